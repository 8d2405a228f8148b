// tools/compat/examples/geometry.cpp: the figures' entries.
//
// References: mpmath at 300 bits (Heron's formula on the exact sides, pi/6 d^3),
// rounded to the nearest double.
#include <cmath>
#include <string>

#include "../compat.hpp"
#include "calvora/geometry.h"
#include "geometry/regions.hpp"
#include "geometry/tests/literal.hpp"

namespace compat {

namespace {

// The two flags of Heron's sum-of-squares form at (a, b, c): the form stands where
// its stored powers are in range and the triangle is not thin.
bool HeronStands(double a, double b, double c) {
    bool in_range = true, thin = false;
    calvora::geometry::HeronStored(a, b, c, &in_range, &thin);
    return in_range && !thin;
}

}  // namespace

ExampleList GeometryExamples() {
    return {
        {"_TriaA.thin", "_TriaA(1, 1e-7, 1)",
         [] { return HeronStands(1, 1e-7, 1); },
         [] { return Num(_TriaA(1, 1e-7, 1)); },
         [] { return Num(geotest::HeronLiteral(1, 1e-7, 1)); }, "",
         "4.999999999999994e-08"},   // t sqrt(4 - t^2) / 4 for the base t
        {"_TriaA.range", "_TriaA(1e100, 1e100, 1e100)",
         [] { return HeronStands(1e100, 1e100, 1e100); },
         [] { return Num(_TriaA(1e100, 1e100, 1e100)); },
         [] { return Num(geotest::HeronLiteral(1e100, 1e100, 1e100)); }, "",
         "4.330127018922193e+199"},
        {"_SphV.cube", "_SphV(6e102)",
         [] { return !(std::isinf(std::pow(6e102, 3.0)) && std::isfinite(6e102)); },   // the guard's test
         [] { return Num(_SphV(6e102)); },
         [] { return Num(geotest::SphVLiteral(6e102)); }, "",
         "1.1309733552923253e+308"},
    };
}

}  // namespace compat
