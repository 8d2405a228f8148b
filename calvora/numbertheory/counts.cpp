// calvora/numbertheory/counts.cpp: Fib, nCr, nCr2, nPr
// Method: exact counts, reduced to their low 32 bits (Fib: the exact 64-bit value).  A binomial
//         coefficient modulo 2^32 is 2^v times an odd part: v counts the carries of k + (n - k)
//         in binary, and the odd parts of the factorials are products of odd numbers, taken in
//         blocks whose products collapse to short polynomials modulo 2^32.
// Guards: k > n gives 0; Fib outside -92 ... 92, beyond 64 bits, gives INT64_MIN.
#include "calvora/numbertheory.h"
#include "frame/numenv.hpp"

namespace calvora {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

struct FibTable {
    std::int64_t f[93];
};
constexpr FibTable make_fib() {
    FibTable t{};
    t.f[1] = 1;
    for (int i = 2; i <= 92; ++i) t.f[i] = t.f[i - 1] + t.f[i - 2];
    return t;
}
constexpr FibTable kFib = make_fib();

// The product of x + 1, x + 3, ..., x + 2B - 1 as a polynomial in x with coefficients mod 2^32,
// cut after degree D - 1: exact modulo 2^32 whenever x is a multiple of 2^ceil(32 / D).
template <u64 B, int D>
struct OddBlock {
    u32 c[D];
};
template <u64 B, int D>
constexpr OddBlock<B, D> make_block() {
    OddBlock<B, D> p{};
    p.c[0] = 1;
    for (u64 i = 0; i < B; ++i) {
        const u32 a = static_cast<u32>(2 * i + 1);
        for (int j = D - 1; j > 0; --j) p.c[j] = p.c[j] * a + p.c[j - 1];
        p.c[0] *= a;
    }
    return p;
}
constexpr u64 kBig = u64{1} << 16;     // x = 2^17 t: x^2 = 0 mod 2^32
constexpr u64 kSmall = u64{1} << 11;   // x = 2^12 t: x^3 = 0 mod 2^32
constexpr OddBlock<kBig, 2> kBigBlock = make_block<kBig, 2>();
constexpr OddBlock<kSmall, 3> kSmallBlock = make_block<kSmall, 3>();

u32 inverse(u32 odd) noexcept {
    u32 x = odd;   // three correct bits
    for (int i = 0; i < 4; ++i) x *= 2 - odd * x;
    return x;
}

u32 power(u32 b, u64 e) noexcept {
    u32 r = 1;
    for (; e; e >>= 1, b *= b)
        if (e & 1) r *= b;
    return r;
}

// 1 * 3 * 5 * ... up to m, modulo 2^32.
u32 odd_product(u64 m) noexcept {
    const u64 c = (m + 1) / 2;   // the factors are 2i + 1 for i < c
    // Big blocks t = 0 ... T-1: A0 + A1 2^17 t each; their product is A0^T (1 + u 2^17 T(T-1)/2), u = A1 / A0.
    const u64 big = c / kBig;
    const u32 a0 = kBigBlock.c[0], u = kBigBlock.c[1] * inverse(a0);
    u32 r = power(a0, big) * (1 + u * static_cast<u32>((big * (big - 1) / 2) << 17));
    u64 i = big * kBig;
    for (; c - i >= kSmall; i += kSmall) {
        const u32 x = static_cast<u32>(2 * i);
        r *= kSmallBlock.c[0] + x * (kSmallBlock.c[1] + x * kSmallBlock.c[2]);
    }
    for (; i < c; ++i) r *= static_cast<u32>(2 * i + 1);
    return r;
}

// The odd part of m!, modulo 2^32: every i <= m is 2^a times an odd number at most m / 2^a.
u32 odd_factorial(u64 m) noexcept {
    u32 r = 1;
    for (; m > 1; m >>= 1) r *= odd_product(m);
    return r;
}

u64 twos_in_factorial(u64 m) noexcept { return m - static_cast<u64>(__builtin_popcountll(m)); }

}  // namespace

// C(n, k) modulo 2^32.
std::uint32_t BinomialMod32(u64 n, u64 k) noexcept {
    if (k > n) return 0;
    if (n - k < k) k = n - k;
    const u64 v = twos_in_factorial(n) - twos_in_factorial(k) - twos_in_factorial(n - k);
    if (v >= 32) return 0;
    u32 num = 1, den = 1;
    if (k <= 4 * kSmall) {
        for (u64 i = 1; i <= k; ++i) {
            const u64 a = n - k + i;
            num *= static_cast<u32>(a >> __builtin_ctzll(a));
            den *= static_cast<u32>(i >> __builtin_ctzll(i));
        }
    } else {
        num = odd_factorial(n);
        den = odd_factorial(k) * odd_factorial(n - k);
    }
    return (num * inverse(den)) << v;
}

}  // namespace calvora

extern "C" {

int64_t Fib(int32_t n) {
    // by design: exact integers instead of Binet's formula in floating point, which is off in the
    // last places from F(71); F(93) and beyond leave 64 bits.
    // compat Fib.exact: Fib | 71 <= n <= 92 | Binet's formula in doubles is off in the last places (Fib(80) by 8)
    if (n > 92 || n < -92) return calvora::kInt64Invalid;
    if (n >= 0) return calvora::kFib.f[n];
    // by design: F(-m) = (-1)^(m+1) F(m), which the closed formula misses for even m.
    // compat Fib.negative: Fib | n = -2, -4, ..., -92 | the closed formula adds 0.5 and truncates toward zero, which gives -F(m) + 1 for F(-m) = -F(m)
    const int m = -n;
    return m % 2 ? calvora::kFib.f[m] : -calvora::kFib.f[m];
}

int32_t nCr(uint32_t un, uint32_t uk) {
    if (uk > un) return 0;
    // by design: the exact count, not e^(ln n! - ln k! - ln (n-k)!), which drifts once the logarithms
    // run out of digits; where that formula is exact both agree to the bit.
    // compat nCr.exact: nCr, nCr2, nPr | large n where e^(sum of GammaLn) misses the exact count (nCr(10^9, 1)) | the logarithms run out of digits, and counts of 2^63 and more turn into 0
    return static_cast<int32_t>(calvora::BinomialMod32(un, uk));
}

int32_t nCr2(uint32_t un, uint32_t uk) {
    if (uk > un) return 0;
    // by design: choosing nothing from no kinds is one choice (the empty one).
    // compat nCr2.no-kinds: nCr2 | n = 0 (k = 0) | the formula asks GammaLn for the logarithm of Gamma(0)
    if (un == 0) return 1;
    return static_cast<int32_t>(calvora::BinomialMod32(std::uint64_t{un} + uk - 1, uk));
}

int32_t nPr(uint32_t un, uint32_t uk) {
    if (uk > un) return 0;
    // Any 34 consecutive factors hold 2^32, so the product is 0 from there on.
    std::uint32_t p = 1;
    for (std::uint32_t i = 0; i < uk && p != 0; ++i) p *= un - i;
    return static_cast<int32_t>(p);
}

}  // extern "C"
