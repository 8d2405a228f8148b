// calvora/geometry/regions.hpp: where Heron's sum-of-squares form of _TriaA stands
// (figures.cpp), and the form itself with its two flags.
#ifndef CALVORA_GEOMETRY_REGIONS_HPP
#define CALVORA_GEOMETRY_REGIONS_HPP

#include "frame/numenv.hpp"

namespace calvora::geometry {

bool InLiteralRegionTriangle(ext s, ext radicand) noexcept;
// The area in Heron's sum-of-squares form; *in_range false where a stored power
// overflowed or lost its digits, *thin where InLiteralRegionTriangle fails.
double HeronStored(double a, double b, double c, bool *in_range, bool *thin);

}  // namespace calvora::geometry

#endif
