// calvora/elementary/regions.hpp: where the elementary exports' one-expression
// formulas stand.  Each predicate is true inside that literal region and sits
// beside the formula and its replacement (circular.cpp, hyperbolic.cpp).
#ifndef CALVORA_ELEMENTARY_REGIONS_HPP
#define CALVORA_ELEMENTARY_REGIONS_HPP

#include "frame/numenv.hpp"

namespace calvora::elementary {

bool InLiteralRegionArcSine(double x) noexcept;
bool InLiteralRegionArcCosine(double x) noexcept;
bool InLiteralRegionArcCotangent(double x) noexcept;
bool InLiteralRegionSinh(double x) noexcept;
bool InLiteralRegionSmall(double x) noexcept;   // Tanh, Coth, ASinh, ATanh
bool InLiteralRegionArcSinh(double x) noexcept;
bool InLiteralRegionArcCosh(double x) noexcept;
bool InLiteralRegionArcCoth(double x) noexcept;
bool InLiteralRegionExpRatio(double x, ext r) noexcept;   // Tanh, Coth

}  // namespace calvora::elementary

#endif
