// calvora/elementary/fast_log.hpp: the natural logarithm without the unit's fyl2x
//
// The logarithm exports store the unit's extended result (fyl2x times an
// extended ln 2, then for Log10 divided by the double ln 10).  LnModel gives
// that extended value by table and polynomial in the extended format's plain
// arithmetic, within kLnModelError of it (relative, measured with a margin);
// DecideStored says which double the unit's value rounds to whenever every
// value within that bound rounds to the same double, and declines otherwise.
#ifndef CALVORA_ELEMENTARY_FAST_LOG_HPP
#define CALVORA_ELEMENTARY_FAST_LOG_HPP

#include "frame/numenv.hpp"

namespace calvora::fastlog {

// Relative distance the model may lie from the unit's extended ln x.  The
// fastpath tool measured at most 2.67 * 2^-64 (Log10: 3.08 * 2^-64, with its
// division) over 10^9 arguments; 2^-60 leaves a factor 6 (Log10: 6) above that.
inline constexpr ext kLnModelError = 0x1p-60L;
// The division of Log10 adds half an extended ulp to each side.
inline constexpr ext kLog10ModelError = kLnModelError + 0x1p-63L;

// The models reproduce the x87 unit's values; elsewhere (frame/portable) the
// exports keep their primitives alone.
#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool kUnitModelled = true;
#else
inline constexpr bool kUnitModelled = false;
#endif

// True for the arguments the model covers: positive normal finite doubles.
inline bool InModelRange(double x) noexcept {
    return kUnitModelled && bits(x) - 0x0010000000000000ULL < 0x7ff0000000000000ULL - 0x0010000000000000ULL;
}

// ln x for InModelRange(x), in the extended format.
ext LnModel(double x) noexcept;

// The rounding test of every model of the unit (the logarithms, the exponential
// and the hyperbolic functions, the arc and circular functions): the double that
// every value within half_width of y rounds to (y - half_width and y + half_width
// store alike); false where a rounding boundary lies between.  The two ends are
// rounded to the extended format first, by up to half an extended ulp of y, and
// may land on a midpoint between doubles: the answer is sure for values within
// half_width less 2^-63 |y|, which every width the models use leaves (they are
// at least 2^-60 |y|).  The doubles are compared as bit patterns (the same test
// as ==: for finite y both ends carry y's sign, and y = +0 gives +0 twice; y = -0
// gives -0 and +0 and is left to the unit), so no SSE comparison is needed and the
// exports take only the x87 check at the entry.
inline bool StoredIfDecided(ext y, ext half_width, double *out) noexcept {
    const double a = store(y - half_width);
    const double b = store(y + half_width);
    *out = a;
    return bits(a) == bits(b);
}

// The same test for an error bound err relative to y.
inline bool DecideStored(ext y, ext err, double *out) noexcept {
    return StoredIfDecided(y, __builtin_fabsl(y) * err, out);
}

}  // namespace calvora::fastlog

#endif
