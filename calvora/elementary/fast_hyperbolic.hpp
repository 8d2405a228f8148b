// calvora/elementary/fast_hyperbolic.hpp: Sinh, Cosh and Tanh without the unit's f2xm1
//
// The exports store (e^x - e^-x)/2, (e^x + e^-x)/2 and (e^x - e^-x)/(e^x + e^-x)
// formed in the extended format from the unit's two exponentials.  The models
// put the exponential's model (fast_exp.hpp) into the same expressions and
// return, beside the value, a half-width that holds the unit's value: each
// modelled exponential lies within kExpModelError of the unit's, and each of
// the expression's operations rounds once in the unit's path and once in the
// model's.  The rounding test then decides the stored double or declines.
//
// The half-width is absolute: where e^x - e^-x cancels (small |x|) it is large
// against the value and the test declines; those arguments go to the unit
// (kModelFrom below).
#ifndef CALVORA_ELEMENTARY_FAST_HYPERBOLIC_HPP
#define CALVORA_ELEMENTARY_FAST_HYPERBOLIC_HPP

#include "elementary/fast_exp.hpp"

namespace calvora::fasthyp {

struct Modelled {
    ext value;
    ext half_width;
};

// Two exponentials within kExpModelError each, plus two roundings of at most
// 2^-64 of |e^x +- e^-x| <= e^x + e^-x: a factor for e^x + e^-x.
inline constexpr ext kSumError = fastexp::kExpModelError + 0x1p-62L;
// Tanh: (1 + |tanh|) (kExpModelError + 2^-61) covers the two exponentials'
// errors through the quotient and its six roundings (2^-64 |tanh| each).
inline constexpr ext kQuotientError = fastexp::kExpModelError + 0x1p-61L;

// |x| from which Sinh and Tanh ask the model: below it the cancellation in
// e^x - e^-x leaves the half-width too wide for most arguments.
inline constexpr std::uint64_t kModelFrom = 0x3fc0000000000000ULL;   // 0.125

inline bool InCancellingModelRange(double x) noexcept {
    return fastexp::InModelRange(x) && (bits(x) & ~(1ULL << 63)) >= kModelFrom;
}

// From |x| = 23 on, the smaller of the unit's two exponentials is below
// 2^-66 of the larger (e^-46 = 2^-66.4), less than half an extended ulp of it
// even where the larger is a power of two: their sum and their difference
// round to the larger one.  Sinh and Cosh are then e^|x| / 2 (signed), and
// Tanh is +-1 for every finite x (past |x| ~ 11356 the literal path's ratio of
// two overflowed exponentials gives +-1 as well).
inline constexpr std::uint64_t kOneSidedFrom = 0x4037000000000000ULL;   // 23

inline bool OneSided(double x) noexcept { return (bits(x) & ~(1ULL << 63)) >= kOneSidedFrom; }

// Tanh for finite |x| >= 23: 1 with the sign of x.
inline bool TanhSaturated(double x, double *out) noexcept {
    const std::uint64_t magnitude = bits(x) & ~(1ULL << 63);
    *out = from_bits((bits(x) & (1ULL << 63)) | 0x3ff0000000000000ULL);
    return magnitude >= kOneSidedFrom && magnitude < 0x7ff0000000000000ULL;
}

// e^|x| / 2 with the given sign, for InModelRange(x) and OneSided(x).
inline Modelled HalfExpModel(double x, bool negative) noexcept {
    const ext h = fastexp::ExpModel(from_bits(bits(x) & ~(1ULL << 63))) / 2;
    return {negative ? -h : h, h * fastexp::kExpModelError};
}

inline Modelled SinhModel(double x) noexcept {
    if (OneSided(x)) return HalfExpModel(x, bits(x) >> 63);
    ext p, q;
    fastexp::ExpPairModel(x, &p, &q);
    return {(p - q) / 2, (p + q) / 2 * kSumError};
}

inline Modelled CoshModel(double x) noexcept {
    if (OneSided(x)) return HalfExpModel(x, false);
    ext p, q;
    fastexp::ExpPairModel(x, &p, &q);
    // s kSumError / 2 is c kSumError exactly (halving is exact), formed beside c.
    const ext sum = p + q;
    return {sum / 2, sum * (kSumError / 2)};
}

// min(|x|, 1), at least |tanh x|, from x's bits: Tanh's half-width is then
// formed beside the exponentials instead of after the division (it widens by
// (1 + |x|) / (1 + |tanh x|), at most 1.09 on [-1, 1]; the model decided
// 92.33 % of the fastpath tool's arguments instead of 92.49 %, and Tanh on
// [-1, 1] took 42.2 ns instead of 43.1).
inline ext TanhBound(double x) noexcept {
    const std::uint64_t a = bits(x) & ~(1ULL << 63), one = 0x3ff0000000000000ULL;
    return from_bits(a < one ? a : one);
}

inline Modelled TanhModel(double x) noexcept {
    ext p, q;
    fastexp::ExpPairModel(x, &p, &q);
    const ext r = (p - q) / (p + q);
    return {r, (1 + TanhBound(x)) * kQuotientError};
}

}  // namespace calvora::fasthyp

#endif
