// calvora/complex/complex_ops.hpp: conventions shared by the complex exports
//
// Every export copies its argument records before it writes its result, so a
// result record may alias any argument.  Each computed part is carried in the
// extended format, stored as a double, then rounded to `digits` decimals with
// Round; `digits` is WorkingDigits(), obtained once per call.
#ifndef CALVORA_COMPLEX_COMPLEX_OPS_HPP
#define CALVORA_COMPLEX_COMPLEX_OPS_HPP

#include <cstdint>

#include "calvora/arith.h"
#include "calvora/complex.h"
#include "frame/numenv.hpp"

namespace calvora::cplx {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kQuarterTurn = 1.570796326794897;   // the literal, not the double nearest pi/2

// A part of a result: stored as a double, then rounded to `digits` decimals.
inline double part(ext v, std::int32_t digits) noexcept { return Round(store(v), digits); }

// Writes both parts at once, after everything has been read.
inline void put(Complex *result, double re, double im) noexcept {
    result->re = re;
    result->im = im;
}

// The angle 2j*pi with 2j formed as a wrapping 32-bit product.
inline ext turns(std::int32_t j) noexcept {
    return static_cast<ext>(wrap_mul32(2, j)) * kPi;
}

}  // namespace calvora::cplx

#endif
