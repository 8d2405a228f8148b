// calvora/numbertheory/primes.cpp: Primes and IsPrime
// Method: Primes copies its built-in table up to 352 and sieves above that: the numbers prime
//         to 30, one bit each, in heap segments of 32 KiB; 7, 11 and 13 are presieved by one
//         repeating pattern and 17 ... 61 by patterns of whole words; every sieving prime
//         crosses off its multiples a full turn of eight classes at a time.  IsPrime is trial
//         division by the primes to 37, then strong probable-prime tests to the bases 2 ... 37
//         (deterministic for all 64-bit numbers).
// Guards: n < 2 gives 0 in both (Primes writes nothing).
#include "calvora/numbertheory.h"
#include "numbertheory/numbertheory.hpp"

namespace calvora {
namespace wheel {
constexpr Tables kTables = make_tables();
}

namespace {
// The first 70 primes; 353 is the 71st.
constexpr std::int64_t kSmallPrimes[70] = {
    2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,
    67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151,
    157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251,
    257, 263, 269, 271, 277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349};

struct OutSink {
    std::int64_t *out;
    u64 n = 0;
    void put(u64 p) noexcept { out[n++] = static_cast<std::int64_t>(p); }
    u64 prime(u64 i) const noexcept { return static_cast<u64>(out[i]); }
    u64 count() const noexcept { return n; }
};

// Strong probable prime to base a (n odd, n > a).
bool strong_probable_prime(const Montgomery &m, u64 d, int s, u64 a) noexcept {
    const u64 one = m.one, minus_one = m.n - m.one;
    u64 x = one, b = m.to(a);
    for (u64 e = d; e; e >>= 1) {   // x = a^d
        if (e & 1) x = m.mul(x, b);
        b = m.mul(b, b);
    }
    if (x == one || x == minus_one) return true;
    for (int r = 1; r < s; ++r) {
        x = m.mul(x, x);
        if (x == minus_one) return true;
        if (x == one) return false;
    }
    return false;
}
}  // namespace

bool IsPrime64(u64 n) noexcept {
    static constexpr u64 kBases[12] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2) return false;
    for (u64 p : kBases) {
        if (n % p == 0) return n == p;
    }
    if (n < 41 * 41) return true;   // no factor up to 37, and 41 would be the least one left
    u64 d = n - 1;
    int s = 0;
    while (!(d & 1)) {
        d >>= 1;
        ++s;
    }
    const Montgomery m(n);
    for (u64 a : kBases) {
        if (!strong_probable_prime(m, d, s, a)) return false;
    }
    return true;
}

}  // namespace calvora

extern "C" {

int64_t Primes(uint64_t n, int64_t *out) {
    if (n < 2) return 0;
    if (n <= 352) {
        int64_t i = 0;
        while (i < 70 && calvora::kSmallPrimes[i] <= static_cast<int64_t>(n)) {
            out[i] = calvora::kSmallPrimes[i];
            ++i;
        }
        return i;
    }
    // by design: the sieve keeps one bit per number prime to 30 in a 32 KiB segment and works for every
    // 64-bit bound; the listed primes are those of the table, odd-number and 6k +- 1 sieves.
    calvora::OutSink sink{out};
    calvora::SievePrimes(n, sink);
    return static_cast<int64_t>(sink.n);
}

int8_t IsPrime(uint64_t n) {
    // note: below 2^62 the same answers as trial division with the quotient test; above, where the
    // extended quotient can no longer show a fraction of 1/d, still exact.
    return calvora::IsPrime64(n) ? 1 : 0;
}

}  // extern "C"
