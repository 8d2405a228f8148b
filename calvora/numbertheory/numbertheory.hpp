// calvora/numbertheory/numbertheory.hpp: internals shared by the prime, factor and count files
//
// Montgomery arithmetic modulo an odd 64-bit n, the deterministic Miller-Rabin
// test and the factoriser behind Fctr (the sieve behind Primes: sieve.hpp).
#ifndef CALVORA_NUMBERTHEORY_NUMBERTHEORY_HPP
#define CALVORA_NUMBERTHEORY_NUMBERTHEORY_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace calvora {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Residues modulo an odd n in Montgomery form (a * 2^64 mod n); any odd n < 2^64.
struct Montgomery {
    u64 n, inv, r2, one;
    explicit Montgomery(u64 odd_n) noexcept : n(odd_n) {
        u64 x = n;  // n * n = 1 mod 8: three correct bits, each step doubles them
        for (int i = 0; i < 5; ++i) x *= 2 - n * x;
        inv = x;
        one = (0 - n) % n;
        r2 = static_cast<u64>(static_cast<u128>(one) * one % n);
    }
    // t / 2^64 mod n for t < n * 2^64; the low words of t and m * n agree, so only the high words are subtracted.
    u64 reduce(u128 t) const noexcept {
        const u64 m = static_cast<u64>(t) * inv;
        const u64 th = static_cast<u64>(t >> 64);
        const u64 mh = static_cast<u64>((static_cast<u128>(m) * n) >> 64);
        return th >= mh ? th - mh : th - mh + n;
    }
    u64 mul(u64 a, u64 b) const noexcept { return reduce(static_cast<u128>(a) * b); }
    u64 to(u64 a) const noexcept { return mul(a % n, r2); }
    u64 add(u64 a, u64 b) const noexcept { return a >= n - b ? a - (n - b) : a + b; }
};

// Exact primality of any 64-bit n: trial division by the primes to 37, then strong
// probable-prime tests to the twelve prime bases 2 ... 37, which no composite below 3.3e24 passes.
bool IsPrime64(u64 n) noexcept;

// The distinct prime factors of x >= 2 with their exponents, ascending; returns the number of pairs (at most 15).
int FactorU64(u64 x, u64 prime[], int exponent[]) noexcept;

}  // namespace calvora

#endif
