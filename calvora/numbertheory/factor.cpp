// calvora/numbertheory/factor.cpp: Fctr, prime factorisation with console listing
// Method: the double nearest n, as an integer X, is split by trial division by the primes
//         below 1024, then by Pollard's rho (Brent's cycle search, Montgomery arithmetic)
//         down to factors that pass the deterministic Miller-Rabin test.
// Guards: n = 0 and n = 1 give the single pair (0, 0).
#include <cstdio>

#include "calvora/numbertheory.h"
#include "numbertheory/numbertheory.hpp"

namespace calvora {
namespace {

struct SmallPrimes {
    std::uint16_t p[172];   // the odd primes below 1024
    int count;
};
constexpr SmallPrimes make_small_primes() {
    SmallPrimes t{};
    for (int v = 3; v < 1024; v += 2) {
        bool prime = true;
        for (int d = 3; d * d <= v; d += 2) prime = prime && v % d != 0;
        if (prime) t.p[t.count++] = static_cast<std::uint16_t>(v);
    }
    return t;
}
constexpr SmallPrimes kTrial = make_small_primes();

u64 gcd64(u64 a, u64 b) noexcept {
    while (b) {
        const u64 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// A proper factor of the odd composite n (Brent's variant of Pollard's rho).
u64 rho(u64 n) noexcept {
    const Montgomery m(n);
    for (u64 c = 1;; ++c) {
        const u64 cm = m.to(c);
        auto f = [&](u64 v) { return m.add(m.mul(v, v), cm); };
        u64 y = m.to(2), x = y, ys = y, q = m.one, g = 1;
        constexpr u64 kBlock = 128;
        for (u64 r = 1; g == 1; r *= 2) {
            x = y;
            for (u64 i = 0; i < r; ++i) y = f(y);
            for (u64 k = 0; k < r && g == 1; k += kBlock) {
                ys = y;
                const u64 steps = r - k < kBlock ? r - k : kBlock;
                for (u64 i = 0; i < steps; ++i) {
                    y = f(y);
                    q = m.mul(q, x > y ? x - y : y - x);
                }
                g = gcd64(q, n);
            }
        }
        if (g == n) {   // the block overshot: retrace it one step at a time
            do {
                ys = f(ys);
                g = gcd64(x > ys ? x - ys : ys - x, n);
            } while (g == 1);
        }
        if (g != n) return g;
    }
}

void split(u64 x, u64 found[], int &count) noexcept {
    if (x == 1) return;
    if (IsPrime64(x)) {
        found[count++] = x;
        return;
    }
    const u64 d = rho(x);
    split(d, found, count);
    split(x / d, found, count);
}

}  // namespace

int FactorU64(u64 x, u64 prime[], int exponent[]) noexcept {
    int pairs = 0;
    auto take = [&](u64 p) {
        int e = 0;
        while (x % p == 0) {
            x /= p;
            ++e;
        }
        if (e) {
            prime[pairs] = p;
            exponent[pairs++] = e;
        }
    };
    if ((x & 1) == 0) {
        const int e = __builtin_ctzll(x);
        x >>= e;
        prime[pairs] = 2;
        exponent[pairs++] = e;
    }
    for (int i = 0; i < kTrial.count && x > 1; ++i) {
        const u64 p = kTrial.p[i];
        if (p * p > x) break;
        take(p);
    }
    if (x == 1) return pairs;
    if (x < 1024u * 1024u) {   // no factor below 1024 is left, so x is prime
        prime[pairs] = x;
        exponent[pairs++] = 1;
        return pairs;
    }
    // At most 64 prime factors with multiplicity; sort them and count repeats.
    u64 found[64];
    int count = 0;
    split(x, found, count);
    for (int i = 1; i < count; ++i) {
        const u64 v = found[i];
        int j = i;
        for (; j > 0 && found[j - 1] > v; --j) found[j] = found[j - 1];
        found[j] = v;
    }
    for (int i = 0; i < count;) {
        int j = i;
        while (j < count && found[j] == found[i]) ++j;
        prime[pairs] = found[i];
        exponent[pairs++] = j - i;
        i = j;
    }
    return pairs;
}

}  // namespace calvora

extern "C" int64_t Fctr(uint64_t n, int64_t *out) {
    const double x = static_cast<double>(n);
    std::printf("n = %llu\r\n", static_cast<unsigned long long>(n));
    calvora::u64 prime[16];
    int exponent[16];
    int pairs;
    if (x <= 1) {
        prime[0] = 0;
        exponent[0] = 0;
        pairs = 1;
    } else if (x == 18446744073709551616.0) {   // n within 1024 of 2^64 rounds to 2^64 itself
        prime[0] = 2;
        exponent[0] = 64;
        pairs = 1;
    } else {
        // by design: factors above 2^31 - 1, which a 32-bit trial divisor cannot reach, are found too.
        // compat Fctr.large-factor: Fctr | n with a prime factor above 2147483647 (n below 2^64) | the 32-bit trial divisor overflows at 2^31 before it reaches the factor
        pairs = calvora::FactorU64(static_cast<calvora::u64>(x), prime, exponent);
    }
    for (int k = 0; k < pairs; ++k) {
        out[2 * k] = static_cast<int64_t>(prime[k]);
        out[2 * k + 1] = exponent[k];
        std::printf(" %lld\r\n %d\r\n", static_cast<long long>(prime[k]), exponent[k]);
    }
    std::fflush(stdout);
    return pairs;
}
