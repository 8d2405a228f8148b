// calvora/elementary/fast_exp.hpp: e^x without the unit's f2xm1
//
// Exp stores the unit's 2^t for t = x * (extended log2 e) rounded to the
// extended format: f2xm1 on f = t - rint(t), plus 1, times 2^rint(t).  The
// model forms the same t and evaluates 2^t by a table of 2^(j/256) as double
// pairs and a short polynomial, within kExpModelError (relative) of the unit's
// value (fastpath measures the distance); the hyperbolic functions take e^x
// and e^-x from it in one go.
//
// Everything here is x87 arithmetic and integer work on bit patterns: no SSE
// arithmetic, no SSE comparison, so an export built on it computes in the x87
// unit alone, as its literal path does; the rounding test is
// fastlog::StoredIfDecided, in that form too.
#ifndef CALVORA_ELEMENTARY_FAST_EXP_HPP
#define CALVORA_ELEMENTARY_FAST_EXP_HPP

#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

namespace calvora::fastexp {

// Relative distance the model may lie from the unit's extended e^x.  The
// fastpath tool measured at most 3.98 * 2^-64 over 10^9 arguments (two extended
// ulps just above a power of two: the model's last rounding, the unit's
// rounding of 1 + f2xm1 and f2xm1's own error); 2^-59 leaves a factor 8.
inline constexpr ext kExpModelError = 0x1p-59L;

// Arguments the model covers: |x| < 708 (e^x and e^-x normal and finite,
// 2^rint(t) a normal double).
inline bool InModelRange(double x) noexcept {
    return fastlog::kUnitModelled && (bits(x) & ~(1ULL << 63)) < 0x4086200000000000ULL;   // 708
}

struct Pow2Pair {
    double hi, lo;   // 2^(j/256) = hi + lo to about 2^-106
};
extern const Pow2Pair kPow2Table[256];

namespace detail {

// t = x log2 e as the unit rounds it, times 256: scaling by a power of two
// commutes with the rounding, so x * (256 log2 e) is 256 t exactly.
constexpr ext kLog2e256 = 0x1.71547652b82fe178p8L;   // the unit's fldl2e, to nearest, times 256
// (ln 2 / 256)^i / i! for i = 1 ... 5: the first in the extended format, the
// rest as doubles (their rounding is below 2^-73 of the result).
constexpr ext kC1 = 0x1.62e42fefa39ef358p-9L;
constexpr double kC2 = 0x1.ebfbdff82c58fp-19, kC3 = 0x1.c6b08d704a0c0p-29, kC4 = 0x1.3b2ab6fba4e77p-39,
                 kC5 = 0x1.5d87fe78a6731p-50;
// Adding and taking off 1.5 2^63 rounds to a whole number (to nearest, ties
// to even, as rint) for |v| < 2^62.
constexpr ext kRound = 0x1.8p63L;

// The whole number r held by an extended value, by the unit's fistp.
inline std::int64_t WholeToInt(ext r) noexcept {
#if defined(__x86_64__) || defined(__i386__)
    std::int64_t k;
    asm("fistpll %0" : "=m"(k) : "t"(r) : "st");
    return k;
#else
    return static_cast<std::int64_t>(r);   // never reached: kUnitModelled is false
#endif
}

// 256 t = k + g: k = rint(256 t), g exact with |g| <= 1/2.
struct Split {
    std::int64_t k;
    ext g;
};
inline Split SplitArgument(double x) noexcept {
    const ext t = x * kLog2e256;
    const ext r = (t + kRound) - kRound;
    return {WholeToInt(r), t - r};
}

// 2^(k/256) (1 + p) in the extended format, p = 2^(g/256) - 1.  The power
// 2^(k >> 8) goes into the table's double hi as an exponent (hi is in [1, 2),
// so the product stays normal for k >> 8 >= -1021) and into lo by an exact
// multiplication (lo * 2^(k >> 8) may lie below the doubles' normal range).
inline ext Scale(std::int64_t k, ext p) noexcept {
    const Pow2Pair &T = kPow2Table[k & 255];
    const std::uint64_t n = static_cast<std::uint64_t>(k >> 8) << 52;
    const ext hi = from_bits(bits(T.hi) + n);
    const ext lo = static_cast<ext>(T.lo) * from_bits(n + (1023ULL << 52));
    return hi + (lo + hi * p);
}

}  // namespace detail

// The unit's extended e^x, for InModelRange(x).
inline ext ExpModel(double x) noexcept {
    using namespace detail;
    const Split s = SplitArgument(x);
    const ext g = s.g, g2 = g * g;
    // 2^(g/256) - 1 = c1 g + ... + c5 g^5; the dropped terms from c6 g^6 on
    // are below 2^-66.6 (|g| <= 1/2).
    const ext p = g * kC1 + g2 * (kC2 + g * kC3) + g2 * g2 * (kC4 + g * kC5);
    return Scale(s.k, p);
}

// The unit's extended e^x and e^-x, for InModelRange(x): the unit's t for -x
// is -t, so both share one split and the polynomial's even and odd parts.
inline void ExpPairModel(double x, ext *plus, ext *minus) noexcept {
    using namespace detail;
    const Split s = SplitArgument(x);
    const ext g = s.g, g2 = g * g;
    const ext odd = g * (kC1 + g2 * (kC3 + g2 * kC5));
    const ext even = g2 * (kC2 + g2 * kC4);
    *plus = Scale(s.k, even + odd);
    *minus = Scale(-s.k, even - odd);
}

}  // namespace calvora::fastexp

#endif
