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

// The double that every value within err (relative) of y rounds to; false
// where that interval holds a rounding boundary.  The two ends are compared as
// bit patterns (the same test as ==: for finite y both ends carry y's sign, and
// y = 0 gives +0 twice), so the logarithms need no SSE comparison and their
// exports only the x87 check at the entry.
inline bool DecideStored(ext y, ext err, double *out) noexcept {
    const ext e = __builtin_fabsl(y) * err;
    const double a = store(y - e);
    const double b = store(y + e);
    *out = a;
    return bits(a) == bits(b);
}

}  // namespace calvora::fastlog

#endif
