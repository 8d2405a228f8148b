// Arithmetic, integer parts, rounding and constants, through the public header.
#include <gtest/gtest.h>

#include "same_double.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include "calvora.h"

namespace {

using calvora_testing::kInf;
using calvora_testing::kNaN;
using calvora_testing::SameDouble;



// Round strips the sign, takes floor(|x| * 10^n + 0.5) and restores the sign, so halves move away
// from zero: -2.5 gives -3.
TEST(Round, Table) {
    struct Row { double x; int32_t n; double want; };
    // 2.675 is stored slightly low, and the extended product 267.49999999999998 keeps that, so it
    // becomes 2.67; a double product would round to 267.5 and give 2.68. An n outside 0 to
    // WorkingDigits() counts as 0, hence 123 for n = 17 and n = -3.
    const Row rows[] = {
        {1.23456, 2, 1.23},      {-1.235, 2, -1.24},      {2.5, 0, 3.0},
        {-2.5, 0, -3.0},         {0.5, 0, 1.0},           {2.675, 2, 2.67},
        {123.456, 17, 123.0},    {123.456, -3, 123.0},    {123.456, 16, 123.456},
        {-0.4, 0, -0.0},         {0.0, 5, 0.0},           {-0.0, 3, -0.0},
        {1e300, 0, 1e300},       {0.1 + 0.2, 16, 0.3000000000000000},
        {kInf, 3, kInf},         {-kInf, 0, -kInf},       {kNaN, 2, kNaN},
        {1e-320, 16, 0.0},       {-1e-320, 16, -0.0},     {4.35, 1, 4.3},   // 4.35 is stored below itself
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(Round(r.x, r.n), r.want)) << r.x << " " << r.n;
}

TEST(Round, LargeValuesHaveNoDecimalsLeft) {
    // |x| * 10^n beyond the double range: x comes back unchanged, not as an infinity.
    EXPECT_TRUE(SameDouble(Round(1e300, 16), 1e300));
    EXPECT_TRUE(SameDouble(Round(-1e300, 16), -1e300));
    EXPECT_TRUE(SameDouble(Round(1.7976931348623157e308, 1), 1.7976931348623157e308));
    // 1.8e292 * 10^16 is 1.8e308, just past the largest double of about 1.797e308, so the stored
    // scaled value is infinite.
    EXPECT_TRUE(SameDouble(Round(1.8e292, 16), 1.8e292));
    // just inside the range the scaled value is still finite and the rounding is literal
    EXPECT_TRUE(SameDouble(Round(1.7e292, 16), 1.7e292));
}

// Mod converts both operands to the nearest int32 first, but Quot subtracts that remainder from
// the unconverted x and divides by the unconverted y. For 7.6 and 2, Mod is 8 % 2 = 0 and Quot
// rounds 7.6 / 2 = 3.8 to 4.
TEST(ModQuot, Table) {
    struct Row { double x, y; int32_t mod, quot; };
    const Row rows[] = {
        {7, 3, 1, 2},        {-7, 3, -1, -2},     {7, -3, 1, -2},       {-7, -3, -1, 2},
        {2.5, 2, 0, 1},      {3.5, 2, 0, 2},      {7, 2, 1, 3},         {-7, 2, -1, -3},
        {7.6, 2, 0, 4},      {7.4, 2, 1, 3},      {0, 5, 0, 0},
        {3e9, 7, (int32_t)(INT32_MIN % 7), (int32_t)std::lrint((3e9 - INT32_MIN % 7) / 7)},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(Mod(r.x, r.y), r.mod) << r.x << " " << r.y;
        EXPECT_EQ(Quot(r.x, r.y), r.quot) << r.x << " " << r.y;
    }
}

TEST(ModQuot, DivisionsWithoutAResultDoNotTrap) {
    EXPECT_EQ(Mod(7, 0), 0);
    EXPECT_EQ(Mod(7, 0.4), 0);          // 0.4 converts to 0
    EXPECT_EQ(Mod(kNaN, 0), 0);
    EXPECT_EQ(Mod(-2147483648.0, -1), 0);
    EXPECT_EQ(Mod(kNaN, -1), 0);        // NaN converts to -2147483648
    EXPECT_EQ(Quot(7, 0), INT32_MIN);   // 7 / 0 = +inf, out of range
    // The quotient must stay in the extended format: stored as a double it would become 17.5 and
    // round to the even 18.
    EXPECT_EQ(Quot(7, 0.4), 17);        // (7 - 0) / 0.4 is a hair below 17.5
    // The true quotient 2147483648 is one above INT32_MAX, so the conversion gives INT32_MIN.
    EXPECT_EQ(Quot(-2147483648.0, -1), INT32_MIN);
    EXPECT_EQ(Quot(kNaN, 3), INT32_MIN);
}

TEST(Arith, OperationsAndGuards) {
    EXPECT_EQ(Add(1, 2), 3);
    EXPECT_EQ(Sub(1, 3), -2);
    EXPECT_EQ(Mul(-1.5, 4), -6);
    EXPECT_EQ(Div(1, 4), 0.25);
    EXPECT_TRUE(SameDouble(Div(1, 0), kInf));
    EXPECT_TRUE(SameDouble(Div(-1, 0), -kInf));
    EXPECT_TRUE(std::isnan(Div(0, 0)));
    EXPECT_TRUE(SameDouble(Inv(0), 0.0));
    EXPECT_TRUE(SameDouble(Inv(-0.0), 0.0));
    EXPECT_TRUE(SameDouble(Inv(kNaN), 0.0));
    EXPECT_EQ(Inv(4), 0.25);
    EXPECT_TRUE(SameDouble(Inv(kInf), 0.0));
    EXPECT_EQ(Pow(2, 10), 1024);
    EXPECT_NEAR(_NRt(27, 3), 3, 4e-16);
    EXPECT_TRUE(SameDouble(_NRt(27, 0), 0.0));
    EXPECT_TRUE(SameDouble(_NRt(27, kNaN), 0.0));
    // The exponent 1/3 is no integer, so pow has no real result for a negative base; with n = 1
    // the exponent is 1 and -8 survives.
    EXPECT_TRUE(std::isnan(_NRt(-8, 3)));
    EXPECT_EQ(_NRt(-8, 1), -8);
}

// Odd returns n % 2, which takes the sign of n, so odd negatives give -1; test it against 0, not
// 1.
TEST(Arith, Parity) {
    struct Row { int32_t n; int8_t odd, even; };
    const Row rows[] = {{3, 1, 0}, {-3, -1, 0}, {4, 0, 1}, {-4, 0, 1}, {0, 0, 1},
                        {INT32_MIN, 0, 1}, {INT32_MAX, 1, 0}};
    for (const Row &r : rows) {
        EXPECT_EQ(Odd(r.n), r.odd) << r.n;
        EXPECT_EQ(Even(r.n), r.even) << r.n;
    }
}

// A comparison with NaN is false, which makes Max return its second argument and Min its first.
// Equal zeros give the second argument in both.
TEST(Arith, ExtremesFollowTheirComparisons) {
    EXPECT_TRUE(std::isnan(Max(1, kNaN)));
    EXPECT_EQ(Max(kNaN, 1), 1);
    EXPECT_EQ(Min(1, kNaN), 1);
    EXPECT_TRUE(std::isnan(Min(kNaN, 1)));
    EXPECT_TRUE(SameDouble(Max(0.0, -0.0), -0.0));
    EXPECT_TRUE(SameDouble(Min(0.0, -0.0), -0.0));
    EXPECT_TRUE(SameDouble(Max(-0.0, 0.0), 0.0));
    EXPECT_EQ(Max(2, 3), 3);
    EXPECT_EQ(Min(2, 3), 2);
}

TEST(Arith, Constants) {
    // Rounding every step to a double leaves the iteration a digit away from PiConst(). Its
    // tolerance is below the spacing of doubles near pi, about 4.4e-16, so it normally stops when
    // two successive values are equal.
    EXPECT_TRUE(SameDouble(Pi(), 3.141592653589794));
    EXPECT_TRUE(SameDouble(PiConst(), 3.141592653589793));
    EXPECT_TRUE(SameDouble(E(), 2.718281828459045));
    EXPECT_TRUE(SameDouble(EConst(), 2.718281828459045));
    EXPECT_TRUE(SameDouble(Eps(), 2.22044604925031e-16));
    EXPECT_LT(Eps(), Epsilon());
}

// Fix truncates and Int floors, so they differ on negative fractions: -2.7 gives -2 and -3. Frac
// subtracts the truncated value, which makes infinity NaN.
TEST(Arith, IntegerParts) {
    struct Row { double x, abs, fix, intp, frac, sgn; };
    const Row rows[] = {
        {-2.7, 2.7, -2, -3, -0.7000000000000002, -1},
        {2.5, 2.5, 2, 2, 0.5, 1},
        {-0.0, 0.0, -0.0, -0.0, 0.0, -0.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {-3, 3, -3, -3, 0.0, -1},
        {kInf, kInf, kInf, kInf, kNaN, 1},
        {-kInf, kInf, -kInf, -kInf, kNaN, -1},
        {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN},
        {1e300, 1e300, 1e300, 1e300, 0.0, 1},
    };
    for (const Row &r : rows) {
        EXPECT_TRUE(SameDouble(Abs(r.x), r.abs)) << r.x;
        EXPECT_TRUE(SameDouble(Fix(r.x), r.fix)) << r.x;
        EXPECT_TRUE(SameDouble(Int(r.x), r.intp)) << r.x;
        EXPECT_TRUE(SameDouble(Frac(r.x), r.frac)) << r.x;
        EXPECT_TRUE(SameDouble(Sgn(r.x), r.sgn)) << r.x;
    }
    EXPECT_FALSE(std::signbit(Abs(-kNaN)));
}

// Ceil adds 1 to the floor of a non-integer before the range check, so 2147483647.5 overflows in
// Ceil but still fits in Floor.
TEST(Arith, CeilFloor) {
    struct Row { double x; int32_t ceil, floor; };
    const Row rows[] = {
        {2.1, 3, 2},     {-2.1, -2, -3},   {5, 5, 5},          {-0.0, 0, 0},
        {3e9, INT32_MIN, INT32_MIN},       {kNaN, INT32_MIN, INT32_MIN},
        {kInf, INT32_MIN, INT32_MIN},      {-kInf, INT32_MIN, INT32_MIN},
        {2147483647.5, INT32_MIN, 2147483647},
        {-2147483648.5, -2147483648, INT32_MIN},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(Ceil(r.x), r.ceil) << r.x;
        EXPECT_EQ(Floor(r.x), r.floor) << r.x;
    }
}

TEST(Arith, SwapExchangesBits) {
    double a = -0.0, b = kNaN;
    Swap(&a, &b);
    EXPECT_TRUE(std::isnan(a));
    EXPECT_TRUE(SameDouble(b, -0.0));
    double c = 1.5;
    // Both pointers may name the same double, which is why Swap uses memmove between them.
    Swap(&c, &c);
    EXPECT_EQ(c, 1.5);
}

}  // namespace
