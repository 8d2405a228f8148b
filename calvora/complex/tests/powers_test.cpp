// Powers, roots and logarithms in polar form.
#include <climits>

#include "complex_testing.hpp"

using namespace cplx_test;

namespace {

// Squaring 1 + i doubles its angle from pi/4 to pi/2 and its squared modulus is 2, so the exact
// answer is 2i; both parts get a tolerance because the angle is rounded before it is doubled.
TEST(ComplexPow, StatedValues) {
    Complex r;
    const Complex one_one = {1, 1}, two = {2, 0};
    CPow(&one_one, 2, &r);
    EXPECT_LT(std::fabs(r.re), 1e-15);   // residue of cos of the rounded angle
    EXPECT_NEAR(r.im, 2, 1e-14);
    CPow(&two, 10, &r);
    EXPECT_TRUE(SameBits(r, {1024, 0}));
    CPow(&two, -1, &r);
    EXPECT_EQ(r.re, 0.5);
    // EXPECT_EQ treats -0 and 0 as equal, so the sign of the zero does not matter here.
    EXPECT_EQ(r.im, 0);   // sin(-0) * 0.5: a negative zero
}

TEST(ComplexPow, ZeroBase) {
    const Complex zero = {0, 0};
    Complex r;
    CPow(&zero, 3, &r);
    EXPECT_TRUE(SameBits(r, {0, 0}));
    CPow(&zero, 0, &r);
    EXPECT_TRUE(SameBits(r, {1, 0}));
    CPow(&zero, -2, &r);
    // The modulus 0^-2 is infinite and cos 0 = 1 keeps the real part at +inf.
    EXPECT_EQ(r.re, kInf);
    EXPECT_TRUE(std::isnan(r.im));   // sin 0 * inf
}

// Branch j adds 2 pi j to the angle before the division by the index: -4 has angle pi, so branch 0
// lies at pi/2 (2i) and branch 1 at 3 pi/2 (-2i).
TEST(ComplexRoots, PrincipalAndBranches) {
    Complex r;
    const Complex minus4 = {-4, 0};
    CNRt(&minus4, 2, &r);
    EXPECT_TRUE(Near(r, 0, 2, 1e-15));
    CNRts(&minus4, 2, 1, &r);
    EXPECT_TRUE(Near(r, 0, -2, 1e-15));

    const Complex one = {1, 0};
    const double half_sqrt3 = 0.8660254037844386;
    // Row j is the cube root of 1 at angle 2 pi j / 3: 0, 120 and 240 degrees.
    const double want[3][2] = {{1, 0}, {-0.5, half_sqrt3}, {-0.5, -half_sqrt3}};
    for (int j = 0; j < 3; ++j) {
        CNRts(&one, 3, j, &r);
        EXPECT_TRUE(Near(r, want[j][0], want[j][1], 2e-16)) << "j = " << j;
    }

    // Branch 0 is the principal root, for any argument.
    for (const Complex z : {Complex{-4, 0}, Complex{3, -7}, Complex{-0.2, 0.9}}) {
        for (int k : {-3, 2, 5}) {
            Complex p, b;
            CNRt(&z, k, &p);
            CNRts(&z, k, 0, &b);
            EXPECT_TRUE(SameBits(p, b)) << z.re << ", " << z.im << ", k = " << k;
        }
    }
}

TEST(ComplexRoots, ZeroIndexAndExtremeBranchesDoNotTrap) {
    Complex r;
    for (const Complex z : {Complex{4, 0}, Complex{0.5, 0.5}, Complex{0, 0}, Complex{-1, 0}}) {
        CNRt(&z, 0, &r);
        // One infinite or NaN part is enough to pass; the inputs cover moduli above 1, below 1,
        // zero and exactly 1.
        EXPECT_FALSE(std::isfinite(r.re) && std::isfinite(r.im)) << z.re << ", " << z.im;
        CNRts(&z, 0, 1, &r);
        EXPECT_FALSE(std::isfinite(r.re) && std::isfinite(r.im)) << z.re << ", " << z.im;
    }
    // 2j wraps in 32 bits: j = 2^30 and j = -2^30 both give 2j = -2^31.
    const Complex z = {3, 4};
    Complex a, b;
    CNRts(&z, 7, 1 << 30, &a);
    CNRts(&z, 7, -(1 << 30), &b);
    EXPECT_TRUE(SameBits(a, b));
    CNRts(&z, INT_MIN, INT_MAX, &a);
    EXPECT_TRUE(std::isfinite(a.re) && std::isfinite(a.im));
    // 2 * (2^31 - 1) = 2^32 - 2, which is -2 modulo 2^32, the same doubled branch as j = -1.
    CLns(&z, INT_MAX, &a);   // 2j wraps to -2
    CLns(&z, -1, &b);
    EXPECT_TRUE(SameBits(a, b));
}

TEST(ComplexLog, StatedValues) {
    Complex r;
    const Complex minus1 = {-1, 0}, i = {0, 1}, e = {2.718281828459045, 0};
    CLn(&minus1, &r);
    EXPECT_TRUE(SameBits(r, {0, kPi}));
    CLns(&minus1, 1, &r);
    // Branch 1 adds 2 pi to the principal angle pi, giving 3 pi; branch -1 gives -pi.
    EXPECT_TRUE(SameBits(r, {0, R16(3 * 3.141592653589793L)}));
    CLns(&minus1, -1, &r);
    EXPECT_TRUE(SameBits(r, {0, R16(-3.141592653589793L)}));
    CLn(&i, &r);
    EXPECT_TRUE(SameBits(r, {0, kH}));
    CLn(&e, &r);
    EXPECT_NEAR(r.re, 1, 1e-15);
    EXPECT_EQ(r.im, 0);
}

TEST(ComplexLog, ZeroGivesMinusInfinity) {
    const Complex zero = {0, 0};
    Complex r;
    CLn(&zero, &r);
    EXPECT_TRUE(SameBits(r, {-kInf, 0}));
    // Zero has angle 0, so branch 1 leaves exactly 2 pi in the imaginary part while the real part
    // stays -inf.
    CLns(&zero, 1, &r);
    EXPECT_EQ(r.re, -kInf);
    EXPECT_EQ(r.im, R16(2 * 3.141592653589793L));
}

}  // namespace
