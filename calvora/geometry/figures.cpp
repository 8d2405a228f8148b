// calvora/geometry/figures.cpp: angles, areas, perimeters, volumes and surfaces
// Method: one formula per export, products left to right as written, carried in
//         the extended format and stored as a double once at the end.
// Guards: the angle exports return 0.0 for an angle above pi (a NaN fails the
//         comparison and so passes through as NaN); _CircA and _CircU return 0.0
//         unless d >= 0 (a NaN fails that test; -0.0 passes it).
//         _TriaA of a thin triangle, where Heron's sum of squares cancels,
//         takes the form of sorted sides that does not.
#include <cfloat>
#include <cmath>
#include <utility>

#include "calvora/geometry.h"
#include "frame/numenv.hpp"
#include "geometry/regions.hpp"

using calvora::ext;
using calvora::store;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kQuarterPi = 0.7853981633974483;   // pi / 4
constexpr double kSixthPi = 0.5235987755982988;     // pi / 6

}  // namespace

namespace calvora::geometry {

// The difference 16 A^2 = S^2 - 2 Q cancels for thin triangles: its error is a
// few ulps of S^2 (S and Q are stored as doubles), so the area's relative error
// grows as S^2 / (16 A^2).  Measured against MPFR over 4e5 random triangles,
// binned by rho = 16 A^2 / S^2: at most 4.9e-15 for rho >= 2^-5, 1.3e-14 just
// below, 2e-10 at rho = 2^-19, NaN once the difference turns negative.
// compat _TriaA.thin: _TriaA | 16 A^2 < (a^2 + b^2 + c^2)^2 / 32 (thin triangles) | S^2 - 2 Q cancels: the area is off by up to 2e-10, or NaN for a valid triangle
bool InLiteralRegionTriangle(ext s, ext radicand) noexcept { return radicand >= s * s / 32; }

// Heron in its sum-of-squares form: 16 A^2 = (a^2 + b^2 + c^2)^2 - 2 (a^4 + b^4 + c^4),
// with the sum of squares and the sum of fourth powers stored as doubles.
// *in_range becomes false when a stored intermediate overflowed, or the fourth power
// of a non-zero side fell below the normal range and lost its digits.  *thin
// tells whether the difference cancelled (InLiteralRegionTriangle fails).
double HeronStored(double a, double b, double c, bool *in_range, bool *thin) {
    const double a4 = std::pow(a, 4.0), b4 = std::pow(b, 4.0), c4 = std::pow(c, 4.0);
    const double s = store(static_cast<ext>(a) * a + static_cast<ext>(b) * b + static_cast<ext>(c) * c);
    double q = store(static_cast<ext>(a4) + b4);
    q = store(static_cast<ext>(c4) + q);
    const auto normal_or_zero = [](double side, double p4) { return side == 0 || p4 >= DBL_MIN; };
    *in_range = std::isfinite(s) && std::isfinite(q) && normal_or_zero(a, a4) &&
                normal_or_zero(b, b4) && normal_or_zero(c, c4);
    const ext radicand = static_cast<ext>(s) * s - 2 * static_cast<ext>(q);
    *thin = !InLiteralRegionTriangle(s, radicand);
    return store(calvora::env::sqrt(radicand) * 0.25);
}

}  // namespace calvora::geometry

using calvora::geometry::HeronStored;

namespace {

// Heron in the form that does not cancel: sides sorted a >= b >= c, the area is
// sqrt((a + (b + c)) (c - (a - b)) (c + (a - b)) (a + (b - c))) / 4, each factor
// as parenthesised.  A few extended ulps for every triangle; no triangle gives
// a negative factor (NaN), a degenerate one a zero factor.  The extended range
// holds the product for every finite side.
double HeronSorted(double a, double b, double c) {
    ext x = std::fabs(a), y = std::fabs(b), z = std::fabs(c);
    if (x < y) std::swap(x, y);
    if (y < z) std::swap(y, z);
    if (x < y) std::swap(x, y);
    const ext p = (x + (y + z)) * (z - (x - y)) * (z + (x - y)) * (x + (y - z));
    return store(calvora::env::sqrt(p) / 4);
}

}  // namespace

extern "C" {

double _AngSup(double a) {
    if (a > kPi) return 0.0;
    return store(static_cast<ext>(kPi) - a);
}

double _AngVer(double a) {
    if (a > kPi) return 0.0;
    return a;
}

double _TriaSum(double a, double b) {
    if (a > kPi || b > kPi || static_cast<ext>(a) + b > kPi) return 0.0;
    return store(static_cast<ext>(kPi) - a - b);
}

double _TriaA(double a, double b, double c) {
    bool in_range = true, thin = false;
    const double area = HeronStored(a, b, c, &in_range, &thin);
    if (CALVORA_LIKELY(in_range && !thin)) return area;
    const double m = std::fmax(std::fabs(a), std::fmax(std::fabs(b), std::fabs(c)));
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || m == 0) return area;
    if (thin && in_range) return HeronSorted(a, b, c);
    // compat _TriaA.range: _TriaA | a side above about 1e77, or a nonzero one below about 1e-77 | the stored fourth powers overflow or lose their digits: NaN or a wrong area
    // by design: sides beyond about 1e77 (or below 1e-77) overflow or underflow the stored
    // fourth powers, which would turn a well-defined area into NaN or a wrong value; such
    // sides are scaled by a power of two (exact) and the area is scaled back by its square.
    const int k = std::ilogb(m);
    const double unit = HeronStored(std::ldexp(a, -k), std::ldexp(b, -k), std::ldexp(c, -k), &in_range, &thin);
    if (thin) return HeronSorted(a, b, c);
    return store(std::ldexp(static_cast<ext>(unit), 2 * k));
}

double _TriaU(double a, double b, double c) { return store(static_cast<ext>(b) + a + c); }
double _RectA(double a, double b) { return store(static_cast<ext>(b) * a); }
double _RectU(double a, double b) { return store((static_cast<ext>(b) + a) * 2); }

double _CircA(double d) {
    if (!(d >= 0)) return 0.0;
    return store(static_cast<ext>(d) * kQuarterPi * d);
}

double _CircU(double d) {
    if (!(d >= 0)) return 0.0;
    return store(static_cast<ext>(d) * kPi);
}

double _QuadV(double a, double b, double c) { return store(static_cast<ext>(b) * a * c); }

double _QuadO(double a, double b, double c) {
    return store((static_cast<ext>(b) * a + static_cast<ext>(c) * b + static_cast<ext>(a) * c) * 2);
}

double _CylV(double d, double h) { return store(static_cast<ext>(d) * kQuarterPi * d * h); }
double _CylO(double d, double h) { return store((static_cast<ext>(d) * 0.5 + h) * d * kPi); }

double _SphV(double d) {
    const double cube = std::pow(d, 3.0);
    // compat _SphV.cube: _SphV | d between 5.64e102 and 7.00e102 in magnitude (d^3 beyond the double range, the volume not) | the cube stored as a double is infinite
    // by design: a cube just beyond the double range would make the volume infinite although
    // the volume itself, a sixth of pi times the cube, is finite; such a cube stays extended.
    if (CALVORA_UNLIKELY(std::isinf(cube) && std::isfinite(d)))
        return store(static_cast<ext>(d) * d * d * kSixthPi);
    return store(static_cast<ext>(cube) * kSixthPi);
}

double _SphO(double d) { return store(static_cast<ext>(d) * kPi * d); }

}  // extern "C"
