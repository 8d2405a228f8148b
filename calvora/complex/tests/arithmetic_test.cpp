// Complex values and the four operations: stated values, rounding, guards.
#include "complex_testing.hpp"

using namespace cplx_test;

namespace {

TEST(ComplexArg, QuadrantsAxesAndSignedZeros) {
    struct Row { double x, y, want; };
    const Row rows[] = {
        {-1, 0.0, kPi},            // negative real axis: +pi from either zero
        {-1, -0.0, kPi},
        {0, 2, kH},                // the literal quarter turn, not the double nearest pi/2
        {-0.0, -2, -kH},
        {0, 0, 0.0},
        {-0.0, -0.0, 0.0},
        {1, 1, 0.7853981633974483},
        {-1, 1, 2.356194490192345},
        {-1, -1, -2.356194490192345},
        {1e-310, 1e300, R16(1.5707963267948966)},   // the quotient overflows no double: arctan near pi/2
        {-kInf, 1, kPi},
    };
    for (const Row &r : rows) {
        const Complex z = {r.x, r.y};
        EXPECT_EQ(bits(CArg(&z)), bits(r.want)) << r.x << ", " << r.y;
    }
    EXPECT_NE(bits(kH), bits(std::atan2(1.0, 0.0)));
}

TEST(ComplexArg, NaNPartGivesNaN) {
    for (const Complex z : {Complex{kNaN, 1}, Complex{0, kNaN}, Complex{kNaN, 0}, Complex{-1, kNaN}})
        EXPECT_TRUE(std::isnan(CArg(&z))) << z.re << ", " << z.im;
}

TEST(ComplexAbs, ValuesAndRange) {
    const Complex a = {3, 4}, b = {1e300, 1e300}, c = {1.5e308, 1.5e308}, d = {1e-200, 1e-200};
    EXPECT_EQ(CAbs(&a), 5.0);
    EXPECT_NEAR(CAbs(&b) / 1.4142135623730951e300, 1.0, 1e-15);   // squares do not overflow inside
    EXPECT_EQ(CAbs(&c), kInf);
    EXPECT_EQ(CAbs(&d), 0.0);   // rounded to 16 decimals
}

TEST(ComplexValues, ConstructionAndPartsAreNotRounded) {
    const double unrounded = 0.1 + 0.2;   // 0.30000000000000004
    Complex z;
    GetCmplx(unrounded, -0.0, &z);
    EXPECT_TRUE(SameBits(z, {unrounded, -0.0}));
    EXPECT_EQ(bits(CReal(&z)), bits(unrounded));
    EXPECT_EQ(bits(CImag(&z)), bits(-0.0));

    GetCmplxPol(2, 0, &z);
    EXPECT_TRUE(SameBits(z, {2, 0}));
    GetCmplxPol(1e-20, 1, &z);   // parts far below the 16th decimal survive
    EXPECT_EQ(z.re, static_cast<double>(std::cos(1.0L) * 1e-20));
    EXPECT_EQ(z.im, static_cast<double>(std::sin(1.0L) * 1e-20));

    Complex c;
    const Complex one = {1, 0};
    CCon(&one, &c);
    EXPECT_TRUE(SameBits(c, {1, -0.0}));
    CCon(&z, &c);
    EXPECT_TRUE(SameBits(c, {z.re, -z.im}));
}

TEST(ComplexArithmetic, StatedValuesAndRounding) {
    const Complex a = {1, 2}, b = {3, 4};
    Complex r;
    CDiv(&a, &b, &r);
    EXPECT_TRUE(SameBits(r, {0.44, 0.08}));
    CMul(&a, &a, &r);
    EXPECT_TRUE(SameBits(r, {-3, 4}));
    CAdd(&a, &b, &r);
    EXPECT_TRUE(SameBits(r, {4, 6}));
    CSub(&a, &b, &r);
    EXPECT_TRUE(SameBits(r, {-2, -2}));

    // Each part is rounded to 16 decimals: 0.1 + 0.2 comes out as the double 0.3.
    const Complex p = {0.1, 0.2}, q = {0.2, 0.1};
    CAdd(&p, &q, &r);
    EXPECT_TRUE(SameBits(r, {0.3, 0.3}));
    // ... and a part below 5e-17 rounds to zero.
    const Complex tiny = {1e-17, 4e-17}, big = {1, 0};
    CMul(&tiny, &big, &r);
    EXPECT_TRUE(SameBits(r, {0, 0}));
}

TEST(ComplexArithmetic, DivisionByZeroLeavesResultUntouched) {
    const Complex a = {1, 2};
    for (const Complex zero : {Complex{0, 0}, Complex{-0.0, 0}, Complex{0, -0.0}, Complex{-0.0, -0.0}}) {
        Complex r = {7.5, -9.25};
        CDiv(&a, &zero, &r);
        EXPECT_TRUE(SameBits(r, {7.5, -9.25}));
    }
    // A divisor that is tiny but not zero is divided by.
    const Complex small = {1e-300, 0};
    Complex r = {7.5, -9.25};
    CDiv(&a, &small, &r);
    EXPECT_DOUBLE_EQ(r.re, 1e300);
    EXPECT_DOUBLE_EQ(r.im, 2e300);
}

TEST(ComplexArithmetic, HugeAndNonFinitePartsFollowTheFormulas) {
    Complex r;
    const Complex big = {1e300, 1e300}, one = {1, 1}, inf = {kInf, 0}, nan = {kNaN, 1};
    CMul(&big, &one, &r);   // finite parts beyond 1.8e292 keep their value through the rounding
    EXPECT_TRUE(SameBits(r, {0, 2e300}));
    CMul(&big, &big, &r);   // beyond the double range: infinite
    EXPECT_EQ(r.im, kInf);
    CAdd(&inf, &one, &r);
    EXPECT_TRUE(SameBits(r, {kInf, 1}));
    CSub(&inf, &inf, &r);
    EXPECT_TRUE(std::isnan(r.re));
    CDiv(&one, &nan, &r);
    EXPECT_TRUE(std::isnan(r.re) && std::isnan(r.im));
}

}  // namespace
