// Exp, the logarithms, Sqrt, _FrExp and _LdExp through the public header.
#include <cfloat>

#include "calvora/elementary.h"
#include "support.hpp"

namespace {

using eltest::kInf;
using eltest::kNaN;
using eltest::SameDouble;

// The second argument of Log is the base, and base 1 behaves as a division by ln 1 = 0: Log(3, 1)
// is inf, Log(1, 1) is NaN as 0/0. _Exp2 gives the base-2 logarithm (8 gives 3), with 0 instead of
// NaN or -inf for zero, negative and NaN input. Exp overflows to inf at 710, yet an infinite
// argument gives NaN.
TEST(ExpLog, KnownValuesAndNonFiniteCases) {
    struct Row { const char *what; double got, want; };
    const Row rows[] = {
        {"Log(8, 2)", Log(8, 2), 3},                       {"Log(2, 8)", Log(2, 8), 1.0 / 3},
        {"Log10(10)", Log10(10), 0.9999999999999999},      // ln 10 is the literal 2.302585092994046
        {"Log10(100)", Log10(100), 1.9999999999999998},    {"_Exp2(8)", _Exp2(8), 3},
        {"_Exp2(0.25)", _Exp2(0.25), -2},                  {"_Exp2(0)", _Exp2(0), 0},
        {"_Exp2(-4)", _Exp2(-4), 0},                       {"_Exp2(NaN)", _Exp2(kNaN), 0},
        {"_Exp2(-inf)", _Exp2(-kInf), 0},                  {"_Exp2(inf)", _Exp2(kInf), kInf},
        {"Exp(0)", Exp(0), 1},                             {"Exp(1)", Exp(1), 2.718281828459045},
        {"Exp(709)", Exp(709), 8.218407461554972e307},     {"Exp(710)", Exp(710), kInf},
        {"Exp(-746)", Exp(-746), 0},                       {"Exp(inf)", Exp(kInf), kNaN},
        {"Exp(-inf)", Exp(-kInf), kNaN},                   {"Exp(NaN)", Exp(kNaN), kNaN},
        {"Ln(1)", Ln(1), 0},                               {"Ln(0)", Ln(0), -kInf},
        {"Ln(-1)", Ln(-1), kNaN},                          {"Ln(inf)", Ln(kInf), kInf},
        {"Ln(DBL_MAX)", Ln(DBL_MAX), 709.782712893384},    {"Ln(DBL_TRUE_MIN)", Ln(4.9406564584124654e-324), -744.4400719213812},
        {"Log(3, 1)", Log(3, 1), kInf},                    {"Log(0.5, 1)", Log(0.5, 1), -kInf},
        {"Log(1, 1)", Log(1, 1), kNaN},                    {"Log10(-1)", Log10(-1), kNaN},
        {"Sqrt(2)", Sqrt(2), 1.4142135623730951},          {"Sqrt(-1)", Sqrt(-1), kNaN},
        {"Sqrt(-0)", Sqrt(-0.0), -0.0},                    {"Sqrt(inf)", Sqrt(kInf), kInf},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(r.got, r.want)) << r.what;
}

// For DBL_MAX the pair is not the one std::frexp gives (just under 1, with 1024): the fraction is
// halved and e is one larger, which still multiplies back to the same value.
TEST(FrExp, StatedSplits) {
    struct Row { double x, m; int32_t e; };
    const Row rows[] = {
        {3, 0.75, 2},        {0.3, 0.6, -1},      {0.75, 0.75, 0},     {-8, -0.5, 4},
        {0.5, 0.5, 0},       {-0.5, -0.5, 0},     {1, 0.5, 1},         {4.9406564584124654e-324, 0.5, -1073},
        {DBL_MIN, 0.5, -1021},
        // just below a power of two the stored logarithm rounds up: a hair under 0.5, e one larger
        {DBL_MAX, 0.49999999999999994, 1025},
        // |x| >= 2^1023: the power of two is formed without overflowing
        {0x1p1023, 0.5, 1024},  {-0x1.8p1023, -0.75, 1024},
    };
    for (const Row &r : rows) {
        // No row expects 12345, so a call that leaves e unwritten fails.
        int32_t e = 12345;
        EXPECT_TRUE(SameDouble(_FrExp(r.x, &e), r.m)) << r.x;
        EXPECT_EQ(e, r.e) << r.x;
    }
}

TEST(FrExp, NonFiniteAndZeroPassThrough) {
    const double xs[] = {0.0, -0.0, kInf, -kInf, kNaN};
    for (double x : xs) {
        int32_t e = 77;
        EXPECT_TRUE(SameDouble(_FrExp(x, &e), x)) << x;
        EXPECT_EQ(e, 0) << x;
    }
}

// Below 2^1023 the split is the literal one, with the math library's pow, bit for bit.
TEST(FrExp, SameAsTheLiteralSplitBelowTheTopBinade) {
    // The grid runs from the smallest subnormal to the last double below 2^1023, in both signs.
    for (double sign : {1.0, -1.0}) {
        for (double x : eltest::LogGrid(4.9406564584124654e-324, 0x1.fffffffffffffp1022, 20000, sign)) {
            int32_t e, le;
            const double m = _FrExp(x, &e), lm = eltest::literal::FrExp(x, &le);
            ASSERT_TRUE(SameDouble(m, lm)) << x;
            ASSERT_EQ(e, le) << x;
            // This check does not depend on the literal split: a mistake shared by both would
            // still fail to rebuild x.
            ASSERT_EQ(std::ldexp(m, e), x) << "the split is exact";
        }
    }
}

TEST(LdExp, ReturnsTheValueAndNormalisesThePair) {
    // Both arguments are read and then overwritten: 3 * 2^2 = 12 comes back as 0.75 * 2^4.
    double m = 3;
    int32_t e = 2;
    EXPECT_TRUE(SameDouble(_LdExp(&m, &e), 12));
    EXPECT_TRUE(SameDouble(m, 0.75));
    EXPECT_EQ(e, 4);

    struct Row { double m; int32_t e; double v; };
    // The subnormal rows pin a single rounding, ties to even: 2^-1075 is half the smallest double
    // and goes to 0, while 3 * 2^-1075 is 1.5 times it and goes up to 2^-1073. The INT32_MIN and
    // INT32_MAX rows require the exponent arithmetic not to wrap.
    const Row rows[] = {
        {1, 1023, 0x1p1023},     {0x1.fffffffffffffp-1, 1024, DBL_MAX},   // pow(2, 1024) would be inf
        {0x1p-1000, 1100, 0x1p100},                                        // beyond pow's range, exact
        {0x1p1000, -1100, 0x1p-100},  {1, 1024, kInf},  {1, -1075, 0},     {3, -1075, 0x1p-1073},
        {0, 5000, 0},            {-0.0, 3, -0.0},        {kInf, -5, kInf},  {kNaN, 1, kNaN},
        {1, INT32_MIN, 0},       {-1, INT32_MAX, -kInf},
    };
    for (const Row &r : rows) {
        // The call writes through both pointers, so it gets copies and the row stays intact for
        // the messages.
        double mm = r.m;
        int32_t ee = r.e;
        const double v = _LdExp(&mm, &ee);
        EXPECT_TRUE(SameDouble(v, r.v)) << r.m << " * 2^" << r.e;
        if (std::isfinite(v) && v != 0) {
            // The lower bound lies 2^-54 under 0.5 because the DBL_MAX row may normalise to
            // 0.49999999999999994 with exponent 1025, as _FrExp splits it.
            EXPECT_TRUE(std::fabs(mm) >= 0.5 - 0x1p-54 && std::fabs(mm) < 1) << mm;
            EXPECT_EQ(std::ldexp(mm, ee), v);
        } else {
            // A zero, infinite or NaN result has no normalised split, so the pair becomes the
            // result itself with exponent 0: {1, 1024} ends as {inf, 0}, and the original fraction
            // is gone.
            EXPECT_TRUE(SameDouble(mm, v));
            EXPECT_EQ(ee, 0);
        }
    }
}

}  // namespace
