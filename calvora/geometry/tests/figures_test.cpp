// Plane and solid figures, through the public header.
#include <gtest/gtest.h>

#include "same_double.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "calvora.h"
#include "geometry/tests/literal.hpp"

namespace {

using calvora_testing::kInf;
using calvora_testing::kNaN;
using calvora_testing::SameDouble;

const double kPi = 3.141592653589793;


TEST(Angles, ValuesAndGuards) {
    struct Row { const char *what; double got, want; };
    const Row rows[] = {
        {"AngSup(pi/3)", _AngSup(1.0471975511965976), 2.0943951023931957},
        {"AngSup(pi)", _AngSup(kPi), 0.0},
        {"AngSup(4)", _AngSup(4), 0.0},
        {"AngSup(-1)", _AngSup(-1), 4.141592653589793},
        {"AngSup(NaN) passes the guard", _AngSup(kNaN), kNaN},
        {"AngSup(-inf)", _AngSup(-kInf), kInf},
        {"AngVer(1)", _AngVer(1), 1.0},
        {"AngVer(4)", _AngVer(4), 0.0},
        {"AngVer(pi)", _AngVer(kPi), kPi},
        {"AngVer(NaN)", _AngVer(kNaN), kNaN},
        {"TriaSum(pi/2, pi/4)", _TriaSum(1.5707963267948966, 0.7853981633974483), 0.7853981633974483},
        {"TriaSum(2, 2)", _TriaSum(2, 2), 0.0},
        {"TriaSum(4, -1)", _TriaSum(4, -1), 0.0},
        {"TriaSum(-1, 4)", _TriaSum(-1, 4), 0.0},
        {"TriaSum(1, NaN)", _TriaSum(1, kNaN), kNaN},
        {"TriaSum(pi, 0)", _TriaSum(kPi, 0), 0.0},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(r.got, r.want)) << r.what;
}

TEST(Angles, TriangleSumGuardComparesTheUnroundedSum) {
    // a + b rounds to pi as a double but exceeds it in extended precision: rejected.
    const double a = 2.0, b = std::nextafter(kPi - 2.0, 4.0);
    ASSERT_EQ(a + b, kPi);
    EXPECT_TRUE(SameDouble(_TriaSum(a, b), 0.0));
    // and the third angle is formed before rounding: pi - 1 - tiny keeps the tiny part
    EXPECT_TRUE(SameDouble(_TriaSum(1.0, 1e-17), static_cast<double>(static_cast<long double>(kPi) - 1 - 1e-17L)));
}

TEST(Figures, StatedValues) {
    struct Row { const char *what; double got, want; };
    const Row rows[] = {
        {"TriaA(3,4,5)", _TriaA(3, 4, 5), 6.0},
        {"TriaA(1,1,1)", _TriaA(1, 1, 1), 0.4330127018922193},
        {"TriaA(1,2,3) degenerate", _TriaA(1, 2, 3), 0.0},
        {"TriaA(1,1,3) no triangle", _TriaA(1, 1, 3), kNaN},
        {"TriaA(-3,4,5) sides taken as they are", _TriaA(-3, 4, 5), 6.0},
        {"TriaA(NaN,1,1)", _TriaA(kNaN, 1, 1), kNaN},
        {"TriaU(3,4,5)", _TriaU(3, 4, 5), 12.0},
        {"RectA(2,3)", _RectA(2, 3), 6.0},
        {"RectU(2,3)", _RectU(2, 3), 10.0},
        {"CircA(2)", _CircA(2), kPi},
        {"CircA(-1)", _CircA(-1), 0.0},
        {"CircA(NaN) fails d >= 0", _CircA(kNaN), 0.0},
        {"CircA(-0.0)", _CircA(-0.0), 0.0},
        {"CircU(1)", _CircU(1), kPi},
        {"CircU(-0.0)", _CircU(-0.0), -0.0},
        {"CircU(-2)", _CircU(-2), 0.0},
        {"CircU(NaN)", _CircU(kNaN), 0.0},
        {"CircU(inf)", _CircU(kInf), kInf},
        {"QuadV(1,2,3)", _QuadV(1, 2, 3), 6.0},
        {"QuadO(1,2,3)", _QuadO(1, 2, 3), 22.0},
        {"CylV(2,1)", _CylV(2, 1), kPi},
        {"CylO(2,1)", _CylO(2, 1), 12.566370614359172},
        {"SphV(2)", _SphV(2), 4.1887902047863905},
        {"SphO(1)", _SphO(1), kPi},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(r.got, r.want)) << r.what;
}

TEST(Figures, ProductsAreCarriedBeyondTheDoubleRange) {
    // b * a overflows a double but not the extended format; only the result is stored.
    EXPECT_TRUE(SameDouble(_QuadV(1e200, 1e200, 1e-200), 1e200));
    EXPECT_TRUE(SameDouble(_CylV(1e200, 1e-250), static_cast<double>(1e200L * 0.7853981633974483L * 1e200L * 1e-250L)));
    EXPECT_TRUE(SameDouble(_SphO(1e-200), 0.0));   // underflows only when stored
    EXPECT_TRUE(SameDouble(_RectA(1e200, 1e200), kInf));
}

TEST(Figures, TriangleAreaForVeryLargeAndVerySmallSides) {
    // The stored fourth powers overflow or underflow there; the area is still exact
    // up to rounding, by scaling with a power of two.
    const double unit = _TriaA(1, 1, 1);
    for (int e : {300, 200, 100, -100, -200, -300}) {
        const double s = std::ldexp(1.0, e);
        EXPECT_TRUE(SameDouble(_TriaA(s, s, s), std::ldexp(unit, 2 * e))) << e;
        EXPECT_TRUE(SameDouble(_TriaA(3 * s, 4 * s, 5 * s), std::ldexp(6.0, 2 * e))) << e;
    }
    EXPECT_NEAR(_TriaA(1e100, 1e100, 1e100) / 4.330127018922193e199, 1.0, 1e-15);
    EXPECT_TRUE(SameDouble(_TriaA(1e300, 1e300, 3e300), kNaN));   // still no triangle
    const double big = std::ldexp(1.0, 1000);
    EXPECT_TRUE(SameDouble(_TriaA(big, 2 * big, 3 * big), 0.0));   // degenerate
    EXPECT_TRUE(SameDouble(_TriaA(1e300, 1e300, 1e300), kInf));   // the area itself overflows
    EXPECT_TRUE(SameDouble(_TriaA(kInf, 1, 1), kNaN));
}

using geotest::HeronLiteral;

// Thin triangles: the sum-of-squares form cancelled (an area off by 1e-10
// relative, or NaN for a valid triangle); the formula's bits stand where
// 16 A^2 is at least S^2 / 32.
TEST(Figures, TriangleAreaOfThinTriangles) {
    // integer right triangles (2n + 1, 2n^2 + 2n, 2n^2 + 2n + 1): exact sides, exact area
    for (double n : {10.0, 100.0, 1000.0, 12345.0, 1e5, 1e6, 3e7}) {
        const double a = 2 * n + 1, b = 2 * n * n + 2 * n, c = b + 1;
        const long double area = static_cast<long double>(a) * b / 2;
        EXPECT_NEAR(static_cast<double>(_TriaA(a, b, c) / area), 1.0, 1e-15) << n;
        EXPECT_NEAR(static_cast<double>(_TriaA(c, a, b) / area), 1.0, 1e-15) << n;
    }
    // isosceles with a short base t: t sqrt(4 - t^2) / 4
    for (double t = 1e-1; t > 1e-300; t /= 7.3) {
        const long double want = t * std::sqrt(4 - static_cast<long double>(t) * t) / 4;
        EXPECT_NEAR(static_cast<double>(_TriaA(1, t, 1) / want), 1.0, 1e-15) << t;
    }
    // flat but valid (1, 1, 2 - 2^-52), and still no triangle just beyond degenerate
    EXPECT_NEAR(_TriaA(1, 1, 2 - 0x1p-52) / 1.4901161193847656e-08, 1.0, 1e-15);
    EXPECT_TRUE(SameDouble(_TriaA(1, 1, 2), 0.0));
    EXPECT_TRUE(std::isnan(_TriaA(1, 1, 2 + 0x1p-51)));
    EXPECT_TRUE(std::isnan(_TriaA(1e-300, 1e-300, 3e-300)));
    // away from thin, the formula itself
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(0.1, 10);
    int kept = 0;
    for (int i = 0; i < 50000; ++i) {
        const double a = u(rng), b = u(rng), c = u(rng);
        const double s = a * a + b * b + c * c;
        const double r = (a + b + c) * (a + b - c) * (a - b + c) * (-a + b + c);
        if (!(r > s * s / 16)) continue;   // clear of the switch
        ++kept;
        ASSERT_TRUE(SameDouble(_TriaA(a, b, c), HeronLiteral(a, b, c))) << a << " " << b << " " << c;
    }
    EXPECT_GT(kept, 5000);
}

TEST(Figures, SphereVolumeNearTheTopOfTheRange) {
    // pow(d, 3) overflows, the volume does not.
    const double d = 6e102;
    EXPECT_TRUE(std::isinf(std::pow(d, 3.0)));
    const double v = _SphV(d);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(static_cast<double>(v / (0.5235987755982988L * 2.16e308L)), 1.0, 1e-15);
    EXPECT_TRUE(SameDouble(_SphV(1e103), kInf));
    EXPECT_TRUE(SameDouble(_SphV(-2), -4.1887902047863905));
    EXPECT_TRUE(SameDouble(_SphV(kInf), kInf));
}

}  // namespace
