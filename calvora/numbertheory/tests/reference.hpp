// calvora/numbertheory/tests/reference.hpp: the literal algorithms, kept as reference models
//
// Slow and bounded (32-bit sieve indices, trial division up to the largest factor);
// the fast exports must give the same results wherever these are defined.
#ifndef CALVORA_NUMBERTHEORY_TESTS_REFERENCE_HPP
#define CALVORA_NUMBERTHEORY_TESTS_REFERENCE_HPP

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ref {

inline std::vector<std::int64_t> primes(std::uint64_t n) {
    static const int table[70] = {
        2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,
        67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151,
        157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251,
        257, 263, 269, 271, 277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349};
    std::vector<std::int64_t> out;
    if (n < 2) return out;
    if (n <= 352) {
        for (int i = 0; i < 70 && static_cast<std::uint64_t>(table[i]) <= n; ++i) out.push_back(table[i]);
        return out;
    }
    const double root = std::sqrt(static_cast<double>(n));
    if (n <= 100000) {
        const std::int32_t m = static_cast<std::int32_t>((n - 1) / 2);
        std::vector<std::int32_t> flag(m + 1, 1);
        flag[0] = 0;
        const std::int32_t lim = static_cast<std::int32_t>(std::floor((root - 1) / 2));
        for (std::int32_t i = 1; i <= lim; ++i) {
            if (!flag[i]) continue;
            for (std::int32_t j = 3 * i + 1; j <= m; j += 2 * i + 1) flag[j] = 0;
        }
        out.push_back(2);
        for (std::int32_t i = 1; i <= m; ++i)
            if (flag[i]) out.push_back(2 * i + 1);
        return out;
    }
    const std::int32_t m1 = static_cast<std::int32_t>((n + 1) / 6), m2 = static_cast<std::int32_t>((n - 1) / 6);
    std::vector<std::int32_t> a(m1 + 1, 1), b(m2 + 1, 1);
    const std::int32_t lim = static_cast<std::int32_t>(std::floor((root + 1) / 6));
    for (std::int32_t i = 1; i <= lim; ++i) {
        if (a[i]) {
            const std::int32_t p = 6 * i - 1;
            for (std::int32_t j = 7 * i - 1; j <= m1; j += p) a[j] = 0;
            for (std::int32_t j = 5 * i - 1; j <= m2; j += p) b[j] = 0;
        }
        if (b[i]) {
            const std::int32_t p = 6 * i + 1;
            for (std::int32_t j = 7 * i + 1; j <= m2; j += p) b[j] = 0;
            for (std::int32_t j = 5 * i + 1; j <= m1; j += p) a[j] = 0;
        }
    }
    out.push_back(2);
    out.push_back(3);
    std::int32_t i = 1, j = 1;
    for (;;) {
        while (i <= m1 && !a[i]) ++i;
        while (j <= m2 && !b[j]) ++j;
        if (i > m1 && j > m2) break;
        if (j > m2 || (i <= m1 && 6 * i - 1 < 6 * j + 1)) out.push_back(6 * i++ - 1);
        else out.push_back(6 * j++ + 1);
    }
    return out;
}

// Trial division with the quotient test at extended precision (defined below 2^62).
inline bool is_prime(std::uint64_t n) {
    if (n < 2) return false;
    const std::uint64_t lim = static_cast<std::uint64_t>(std::floor(std::sqrt(static_cast<long double>(n))));
    for (std::uint64_t d = 2; d <= lim; ++d) {
        const long double q = static_cast<long double>(n) / static_cast<long double>(d);
        if (q == std::floor(q)) return false;
    }
    return true;
}

// Trial division of the double nearest n by every integer from 2 up; the elements and the console text.
// (The divisor is 64-bit here so that it may run past 2^31 in a test; the inputs keep it small.)
struct Factored {
    std::vector<std::int64_t> out;
    std::string text;
};
inline Factored fctr(std::uint64_t n) {
    Factored f;
    double x = static_cast<double>(n);
    f.text = "n = " + std::to_string(n) + "\r\n";
    std::vector<std::int32_t> list(2, 0);
    std::int64_t d = 2;
    std::int32_t e = 0;
    std::size_t k = 0;
    while (x > 1) {
        const long double q = static_cast<long double>(x) / static_cast<long double>(d);
        if (q == std::floor(q)) {
            ++e;
            list[2 * k] = static_cast<std::int32_t>(d);
            list[2 * k + 1] = e;
            x = static_cast<double>(q);
        } else {
            if (e != 0) {
                ++k;
                list.resize(2 * k + 2, 0);
            }
            ++d;
            e = 0;
        }
    }
    for (std::size_t i = 0; i < 2 * k + 2; ++i) {
        f.out.push_back(list[i]);
        f.text += " " + std::to_string(list[i]) + "\r\n";
    }
    return f;
}

}  // namespace ref

#endif
