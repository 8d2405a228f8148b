// Angle units, circular functions and their inverses through the public header.
#include <cfloat>
#include <cmath>
#include <random>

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

// Near |x| = 1, 1 - x^2 formed after the square lost digits (ACos(0.9999999998318655)
// was off by 3.9e-11); elsewhere the formula's bits stand.
TEST(ArcSineArcCosine, FormulaBitsAwayFromOneExactDifferenceNear) {
    EXPECT_LE(eltest::UlpsApart(ACos(0.9999999998318655), 1.8337639233134508e-05), 1);   // MPFR
    std::vector<double> literal, mended;
    for (double d : eltest::LogGrid(0x1p-11, 1, 20000, 1, 31)) literal.push_back(1 - d);   // ACos near +1 switches here
    for (double d : eltest::LogGrid(0x1p-53, 0x1p-11, 20000, 1, 32)) mended.push_back(1 - d);
    for (double x : literal) {
        ASSERT_TRUE(SameDouble(ACos(x), eltest::literal::ACos(x))) << x;
        ASSERT_TRUE(SameDouble(ASin(x), eltest::literal::ASin(x))) << x;
    }
    auto near = [](double got, long double want) { return eltest::UlpsApart(got, static_cast<double>(want)) <= 1; };
    for (double x : mended) {
        ASSERT_TRUE(near(ACos(x), std::acos(static_cast<long double>(x)))) << x;
        ASSERT_TRUE(near(ASin(x), std::asin(static_cast<long double>(x)))) << x;
        ASSERT_TRUE(near(ACos(-x), std::acos(-static_cast<long double>(x)))) << x;
        ASSERT_TRUE(near(ASin(-x), std::asin(-static_cast<long double>(x)))) << x;
    }
    // the arcsine and the arccosine near -1 keep the formula very close to 1 and from 2^-23 on
    for (double d : eltest::LogGrid(0x1p-53, 0x1p-38, 5000, 1, 33)) {
        ASSERT_TRUE(SameDouble(ASin(1 - d), eltest::literal::ASin(1 - d))) << d;
        ASSERT_TRUE(SameDouble(ACos(d - 1), eltest::literal::ACos(d - 1))) << d;
    }
    for (double d : eltest::LogGrid(0x1p-23, 0x1p-11, 5000, 1, 34)) {
        ASSERT_TRUE(SameDouble(ASin(d - 1), eltest::literal::ASin(d - 1))) << d;
        ASSERT_TRUE(SameDouble(ACos(d - 1), eltest::literal::ACos(d - 1))) << d;
    }
}

// Sine, cosine and tangent keep the unit's result where its reduction by a
// 66-bit pi moves the value by a small part of an ulp: for moderate |x| away
// from the zeros of each function.
TEST(Circular, UnitResultWhereItsReductionHolds) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> small(-0.7853981633974483, 0.7853981633974483);
    std::uniform_real_distribution<double> moderate(-500, 500);
    for (int i = 0; i < 20000; ++i) {
        const double x = small(rng);   // nothing to reduce: every x
        ASSERT_TRUE(SameDouble(Sin(x), eltest::literal::Sin(x))) << x;
        ASSERT_TRUE(SameDouble(Cos(x), eltest::literal::Cos(x))) << x;
        ASSERT_TRUE(SameDouble(Tan(x), eltest::literal::Tan(x))) << x;
    }
    for (double x : eltest::LogGrid(1e-300, 0.78, 5000, -1, 12)) ASSERT_TRUE(SameDouble(Sin(x), eltest::literal::Sin(x))) << x;
    int sines = 0, cosines = 0, tangents = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = moderate(rng);
        const double s = eltest::literal::Sin(x), c = eltest::literal::Cos(x), t = eltest::literal::Tan(x);
        if (std::fabs(s) > 0.05) { ++sines; ASSERT_TRUE(SameDouble(Sin(x), s)) << x; }
        if (std::fabs(c) > 0.05) { ++cosines; ASSERT_TRUE(SameDouble(Cos(x), c)) << x; }
        if (std::fabs(t) > 0.1 && std::fabs(t) < 10) {
            ++tangents;
            ASSERT_TRUE(SameDouble(Tan(x), t)) << x;
            ASSERT_TRUE(SameDouble(Cot(x), eltest::literal::Cot(x))) << x;
        }
    }
    EXPECT_GT(sines, 90000);
    EXPECT_GT(cosines, 90000);
    EXPECT_GT(tangents, 40000);
}

// Beyond, the argument is reduced exactly: every finite x, and the doubles
// nearest to multiples of pi/2, where the unit's reduction kept few digits or
// none (Sin(1e300) was 0.979, Sin(-7.197441919247503e18) had the wrong sign).
TEST(Circular, ExactReductionForEveryFiniteArgument) {
    struct Row { double x, sin, cos, tan; };
    // 2000-bit MPFR values, rounded once
    const Row rows[] = {
        {1e300, -0.81788191211590855, -0.57538611195754907, 1.4214488238747245},
        {0x1p63, 0.9999303766734422, 0.011800076512800236, 84.739312968755669},
        {-7.1974419192475034e+18, 0.0037888854631004218, 0.99999282214771301, 0.0037889126593558188},
        {3.1415926535897931, 1.2246467991473532e-16, -1, -1.2246467991473532e-16},
        {1.5707963267948966, 1, 6.123233995736766e-17, 16331239353195370},
        {1e22, -0.85220084976718879, 0.52321478539513899, -1.6287782256068988},
        {DBL_MAX, 0.004961954789184062, -0.99998768942655991, -0.0049620158744448951},
        {6381956970095103.0 * 0x1p797, 1, -4.6871659242546277e-19, -2.1334853857537039e+18},
        {1e6, -0.34999350217129294, 0.93675212753314474, -0.37362445398759903},
    };
    for (const Row &r : rows) {
        EXPECT_LE(eltest::UlpsApart(Sin(r.x), r.sin), 1) << r.x;
        EXPECT_LE(eltest::UlpsApart(Cos(r.x), r.cos), 1) << r.x;
        EXPECT_LE(eltest::UlpsApart(Tan(r.x), r.tan), 1) << r.x;
        EXPECT_LE(eltest::UlpsApart(Sin(-r.x), -r.sin), 1) << r.x;
    }
    // the math library's extended sine, cosine and tangent reduce exactly and
    // carry 11 more bits: the two doubles are at most 1 apart
    auto near = [](double got, long double want) { return eltest::UlpsApart(got, static_cast<double>(want)) <= 1; };
    std::vector<double> xs;
    for (double sign : {1.0, -1.0}) {
        for (double x : eltest::LogGrid(1e3, 1e5, 20000, sign, 21)) xs.push_back(x);   // across the switch
        for (double x : eltest::LogGrid(1e5, DBL_MAX, 20000, sign, 22)) xs.push_back(x);
    }
    std::mt19937_64 rng(23);
    for (int i = 0; i < 20000; ++i) {   // the doubles around multiples of pi/2
        const double k = static_cast<double>(rng() % (i < 10000 ? 1000 : 100000000)) + 1;
        const double x = k * 1.5707963267948966;
        xs.push_back(x);
        xs.push_back(std::nextafter(x, 0));
        xs.push_back(std::nextafter(x, DBL_MAX));
    }
    for (double x : xs) {
        ASSERT_TRUE(near(Sin(x), std::sin(static_cast<long double>(x)))) << x;
        ASSERT_TRUE(near(Cos(x), std::cos(static_cast<long double>(x)))) << x;
        ASSERT_TRUE(near(Tan(x), std::tan(static_cast<long double>(x)))) << x;
        ASSERT_TRUE(near(Cot(x), 1 / std::tan(static_cast<long double>(x)))) << x;
    }
}

}  // namespace
