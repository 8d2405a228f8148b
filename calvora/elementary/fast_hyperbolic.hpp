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

inline Modelled SinhModel(double x) noexcept {
    ext p, q;
    fastexp::ExpPairModel(x, &p, &q);
    return {(p - q) / 2, (p + q) / 2 * kSumError};
}

inline Modelled CoshModel(double x) noexcept {
    ext p, q;
    fastexp::ExpPairModel(x, &p, &q);
    const ext c = (p + q) / 2;
    return {c, c * kSumError};
}

inline Modelled TanhModel(double x) noexcept {
    ext p, q;
    fastexp::ExpPairModel(x, &p, &q);
    const ext r = (p - q) / (p + q);
    return {r, (1 + __builtin_fabsl(r)) * kQuotientError};
}

}  // namespace calvora::fasthyp

#endif
