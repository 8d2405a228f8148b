// Angle units, circular functions and their inverses through the public header.
#include <cfloat>

#include "calvora/elementary.h"
#include "support.hpp"

namespace {

using eltest::kInf;
using eltest::kNaN;
using eltest::SameDouble;

TEST(Circular, KnownValuesAndNonFiniteCases) {
    struct Row { const char *what; double got, want; };
    const Row rows[] = {
        {"Rad(180)", Rad(180), 3.141592653589794},        // the constant is 1 ulp above pi/180
        {"Deg(pi)", Deg(3.141592653589793), 180},         {"Rad(-90)", Rad(-90), -1.570796326794897},
        {"Sin(0)", Sin(0), 0},                            {"Sin(-0)", Sin(-0.0), -0.0},
        {"Sin(pi/2)", Sin(1.5707963267948966), 1},        {"Cos(0)", Cos(0), 1},
        {"Tan(pi/4)", Tan(0.7853981633974483), 0.9999999999999999},
        {"Sin(inf)", Sin(kInf), kNaN},                    {"Cos(-inf)", Cos(-kInf), kNaN},
        {"Tan(NaN)", Tan(kNaN), kNaN},                    {"Cot(0)", Cot(0), kInf},
        {"Cot(-0)", Cot(-0.0), -kInf},                    {"Cot(pi/4)", Cot(0.7853981633974483), 1},
        {"ASin(1)", ASin(1), 1.5707963267948966},         {"ASin(-1)", ASin(-1), -1.5707963267948966},
        {"ASin(0.5)", ASin(0.5), 0.5235987755982989},     {"ASin(2)", ASin(2), kNaN},
        {"ACos(-1)", ACos(-1), 3.141592653589793},        {"ACos(1)", ACos(1), 0},
        {"ACos(0)", ACos(0), 1.5707963267948966},         {"ACos(-1.5)", ACos(-1.5), kNaN},
        {"ATan(1)", ATan(1), 0.7853981633974483},         {"ATan(inf)", ATan(kInf), 1.5707963267948966},
        {"ATan(-inf)", ATan(-kInf), -1.5707963267948966}, {"ATan(NaN)", ATan(kNaN), kNaN},
        {"ACot(1)", ACot(1), 0.7853981633974483},         {"ACot(0)", ACot(0), 1.5707963267948966},
        {"ACot(-1)", ACot(-1), 2.356194490192345},        {"ACot(NaN)", ACot(kNaN), kNaN},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(r.got, r.want)) << r.what;
}

// Large |x|: y = x / sqrt(x^2 + 1) rounds to +-1 and the formula collapsed to 0 or pi.
TEST(ACot, LargeArgumentsKeepTheirAngle) {
    struct Row { double x, want; };
    const Row rows[] = {
        {1e10, 1e-10},   {1e300, 1e-300},   {DBL_MAX, 5.5626846462680035e-309},   {kInf, 0},
        {-1e10, 3.1415926534897931},        {-1e300, 3.141592653589793},          {-kInf, 3.141592653589793},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(ACot(r.x), r.want)) << r.x;
    // between the switch-over points the angle is within 1 ulp of atan2(1, x) in long double
    for (double sign : {1.0, -1.0}) {
        for (double x : eltest::LogGrid(32, 1e300, 5000, sign)) {
            const double want = static_cast<double>(std::atan2(1.0L, static_cast<long double>(x)));
            ASSERT_LE(eltest::UlpsApart(ACot(x), want), 1) << x;
        }
    }
}

// Where the formula is within 1 ulp the export is that formula, bit for bit.
TEST(ACot, SameAsTheFormulaWhereItHoldsItsAccuracy) {
    for (double x : eltest::LogGrid(1e-300, 32, 20000, 1, 3)) ASSERT_TRUE(SameDouble(ACot(x), eltest::literal::ACot(x))) << x;
    for (double x : eltest::LogGrid(1e-300, 4096, 20000, -1, 4)) ASSERT_TRUE(SameDouble(ACot(x), eltest::literal::ACot(x))) << x;
}

}  // namespace
