// calvora/complex/regions.hpp: where the complex tangents' quotient formula
// stands (direct.cpp).
#ifndef CALVORA_COMPLEX_REGIONS_HPP
#define CALVORA_COMPLEX_REGIONS_HPP

#include "frame/numenv.hpp"

namespace calvora::cplx {

// ch = Cosh(2h), c = cos 2t, d = ch + sign c: true where d has not cancelled.
bool InLiteralRegionTangent(double ch, ext c, ext d) noexcept;

}  // namespace calvora::cplx

#endif
