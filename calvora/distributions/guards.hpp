// calvora/distributions/guards.hpp: the guard conventions all distribution functions share
//
// Every distribution function tests a guard of its own and returns the rejected
// value (0.0, or 0 for an integer result) when it fails; nothing else signals an
// error.  A guard is either a condition that must hold ("a <= x <= b", in_unit,
// within) or one that rejects ("x < 0", "p < 0 or p > 1", negative,
// probability_rejected).  Every comparison with a NaN is false, so a NaN fails
// the first kind (rejected, 0.0) and passes the second (it flows into the
// formula); each function uses the kind its own rule states.
// Three inverses keep their own conventions instead of a probability guard:
// NormINV (gives the mean mu outside [0, 1]), BetaINV (gives -1.0) and TINV
// (no guard at all).
#ifndef CALVORA_DISTRIBUTIONS_GUARDS_HPP
#define CALVORA_DISTRIBUTIONS_GUARDS_HPP

#include <cstdint>

namespace calvora::dist {

inline constexpr double kRejected = 0.0;           // rejected input, double results
inline constexpr std::int32_t kRejectedInt = 0;    // rejected input, integer results

// Probability guard of the inverses, rejecting form: p < 0 or p > 1.  0 and 1 pass.
constexpr bool probability_rejected(double p) noexcept { return p < 0.0 || p > 1.0; }
// The same as a condition that must hold: 0 <= p <= 1 (false for a NaN).
constexpr bool in_unit(double p) noexcept { return p >= 0.0 && p <= 1.0; }

// lo <= x <= hi (false for a NaN): density and cumulative function give 0.0
// outside, above the support as well as below it.
constexpr bool within(double x, double lo, double hi) noexcept { return x >= lo && x <= hi; }
// Rejecting form: x < lo or x > hi.
constexpr bool outside(double x, double lo, double hi) noexcept { return x < lo || x > hi; }

// Variate below a support that starts at 0 (rejecting form).
constexpr bool negative(double x) noexcept { return x < 0.0; }
// The same as a condition that must hold: x >= 0 (false for a NaN).
constexpr bool nonnegative(double x) noexcept { return x >= 0.0; }

}  // namespace calvora::dist

#endif
