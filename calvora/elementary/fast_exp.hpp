// calvora/elementary/fast_exp.hpp: e^x without the unit's f2xm1
//
// Exp stores the unit's 2^t for t = x * (extended log2 e) rounded to the
// extended format: f2xm1 on f = t - rint(t), plus 1, times 2^rint(t).  ExpModel
// forms the same t and evaluates 2^t by table and polynomial in plain
// arithmetic, within kExpModelError (relative) of the unit's value; the
// rounding test of fast_log.hpp then decides the stored double.
#ifndef CALVORA_ELEMENTARY_FAST_EXP_HPP
#define CALVORA_ELEMENTARY_FAST_EXP_HPP

#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

namespace calvora::fastexp {

// The fastpath tool measured at most 2.00 * 2^-64 over 10^9 arguments: a factor 8.
inline constexpr ext kExpModelError = 0x1p-60L;

// Arguments the model covers: |x| < 708 (results normal and finite, 2^t built exactly).
inline bool InModelRange(double x) noexcept {
    return fastlog::kUnitModelled && (bits(x) & ~(1ULL << 63)) < 0x4086200000000000ULL;   // 708
}

ext ExpModel(double x) noexcept;

}  // namespace calvora::fastexp

#endif
