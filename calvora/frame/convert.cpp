// calvora/frame/convert.cpp: rounding of extended values to integral values
//
// The three roundings behind the float-to-integer conversions; the range
// check and the narrowing are in numenv.hpp.
#include <cmath>

#include "frame/numenv.hpp"

namespace calvora {

// rint rounds in the current mode, which the library never leaves: to nearest, ties to even.
ext round_even(ext x) noexcept { return std::rint(x); }
ext trunc_ext(ext x) noexcept { return std::trunc(x); }
ext floor_ext(ext x) noexcept { return std::floor(x); }

}  // namespace calvora
