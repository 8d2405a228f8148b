// The figures' formulas as written, a reference model shared by the geometry tests
// and the compatibility page's examples.
#ifndef CALVORA_GEOMETRY_TESTS_LITERAL_HPP
#define CALVORA_GEOMETRY_TESTS_LITERAL_HPP

#include <cmath>

namespace geotest {

// Heron's sum of squares as written: S and Q stored as doubles, one square root.
inline double HeronLiteral(double a, double b, double c) {
    using ext = long double;
    const double s = static_cast<double>(static_cast<ext>(a) * a + static_cast<ext>(b) * b + static_cast<ext>(c) * c);
    double q = static_cast<double>(static_cast<ext>(std::pow(a, 4.0)) + std::pow(b, 4.0));
    q = static_cast<double>(static_cast<ext>(std::pow(c, 4.0)) + q);
    return static_cast<double>(std::sqrt(static_cast<ext>(s) * s - 2 * static_cast<ext>(q)) * 0.25);
}

// pi/6 times the cube, the cube stored as a double (pow's value).
inline double SphVLiteral(double d) {
    return static_cast<double>(static_cast<long double>(std::pow(d, 3.0)) * 0.5235987755982988);
}

}  // namespace geotest

#endif
