// calvora/complex/regions.hpp: where the complex tangents' quotient formula
// stands (direct.cpp).
#ifndef CALVORA_COMPLEX_REGIONS_HPP
#define CALVORA_COMPLEX_REGIONS_HPP

#include "frame/numenv.hpp"

namespace calvora::cplx {

// ch = Cosh(2h), c = cos 2t, d = ch + sign c: true where d has not cancelled.
bool InLiteralRegionTangent(double ch, ext c, ext d) noexcept;

// The inverse functions (inverse.cpp): true where a part got of the closed form or
// chain stands beside the careful value want, of a result whose modulus is size.
bool InLiteralRegionInversePart(ext got, long double want, long double size) noexcept;

}  // namespace calvora::cplx

#endif
