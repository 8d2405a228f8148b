// Hyperbolic functions and their inverses through the public header.
#include <cfloat>

#include "calvora/elementary.h"
#include "support.hpp"

namespace {

using eltest::kInf;
using eltest::kNaN;
using eltest::LogGrid;
using eltest::SameDouble;
namespace literal = eltest::literal;

// The rows pin range ends and conventions as well as ordinary values. e^710 is about 2.23e308,
// past DBL_MAX, yet half of it is a finite double, so Sinh(710) comes out only if the halving
// precedes the store; half of e^711 is about 3.04e308 and gives infinity. An infinite argument is
// expected to give NaN in Sinh, Cosh, Tanh and Coth, and outside the domain ACosh gives NaN where
// ATanh(2) and ACoth(0.5) give 0.
TEST(Hyperbolic, KnownValuesAndNonFiniteCases) {
    struct Row { const char *what; double got, want; };
    // ATanh(0.5) = ln 3 / 2 is 0.54930614433405489, whose first 16 digits are 0.5493061443340548
    const Row rows[] = {
        {"Tanh(1000)", Tanh(1000), 1},                    {"Coth(1000)", Coth(1000), 1},
        {"Sinh(1000)", Sinh(1000), kInf},                 {"Sinh(710)", Sinh(710), 1.1169973830808555e308},
        {"Sinh(711)", Sinh(711), kInf},                   {"Sinh(-711)", Sinh(-711), -kInf},
        {"Cosh(-711)", Cosh(-711), kInf},                 {"Cosh(0)", Cosh(0), 1},
        {"Sinh(0)", Sinh(0), 0},                          {"Sinh(-0)", Sinh(-0.0), 0},
        {"Sinh(inf)", Sinh(kInf), kNaN},                  {"Cosh(-inf)", Cosh(-kInf), kNaN},
        {"Tanh(inf)", Tanh(kInf), kNaN},                  {"Coth(-inf)", Coth(-kInf), kNaN},
        {"Coth(0)", Coth(0), kInf},                       {"Coth(-0)", Coth(-0.0), kInf},
        {"ASinh(0)", ASinh(0), 0},                        {"ASinh(1)", ASinh(1), 0.881373587019543},
        {"ACosh(1)", ACosh(1), 0},                        {"ACosh(0.5)", ACosh(0.5), kNaN},
        {"ACosh(DBL_MAX)", ACosh(DBL_MAX), 710.475860073944},
        {"ATanh(0.5)", ATanh(0.5), 0.54930614433405489},   {"ATanh(-0.5)", ATanh(-0.5), -0.54930614433405489},
        {"ATanh(2)", ATanh(2), 0},                        {"ATanh(1)", ATanh(1), kInf},
        {"ATanh(-1)", ATanh(-1), -kInf},                  {"ATanh(NaN)", ATanh(kNaN), kNaN},
        {"ACoth(2)", ACoth(2), 0.54930614433405489},       {"ACoth(0.5)", ACoth(0.5), 0},
        {"ACoth(1)", ACoth(1), 0},                        {"ACoth(NaN)", ACoth(kNaN), 0},
        {"ACoth(inf)", ACoth(kInf), 0},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(r.got, r.want)) << r.what;
}

// Beyond |x| ~ 11356 both exponentials leave the extended range; the quotient is +-1.
TEST(Hyperbolic, QuotientsOfOverflowedExponentialsAreOne) {
    // The largest extended value is about e^11356.52, so 11357 is the first whole number whose
    // exponential overflows.
    const double xs[] = {11357, 12000, 1e6, 1e300, DBL_MAX};
    for (double x : xs) {
        // Infinity over infinity is NaN here, which shows that these arguments do reach the case
        // the quotient cannot answer.
        EXPECT_TRUE(std::isnan(literal::Tanh(x))) << "the formula's own result at " << x;
        EXPECT_TRUE(SameDouble(Tanh(x), 1)) << x;
        // A NaN quotient says nothing about the side, so the sign has to come from x.
        EXPECT_TRUE(SameDouble(Tanh(-x), -1)) << x;
        EXPECT_TRUE(SameDouble(Coth(x), 1)) << x;
        EXPECT_TRUE(SameDouble(Coth(-x), -1)) << x;
        // Sinh and Cosh divide by no exponential: the infinite term alone settles the result and
        // its sign.
        EXPECT_TRUE(SameDouble(Sinh(-x), -kInf)) << x;
        EXPECT_TRUE(SameDouble(Cosh(x), kInf)) << x;
    }
}

// The same values as the one-expression formulas wherever they keep their accuracy.
TEST(Hyperbolic, SameAsTheFormulasWhereTheyHoldTheirAccuracy) {
    struct Span { const char *name; double (*f)(double); double (*lit)(double); double lo, hi, sign; };
    // The bounds stop where a formula starts to cancel. For negative x, ASinh adds x to a root of
    // nearly the same size: at -64 the sum is about 1/128, some 13 leading bits gone, hence 64 on
    // that side against 1e300 on the other.
    const Span spans[] = {
        {"Sinh", Sinh, literal::Sinh, 0x1p-12, 11000, 1},   {"Sinh", Sinh, literal::Sinh, 0x1p-12, 11000, -1},
        {"Tanh", Tanh, literal::Tanh, 0x1p-11, 11000, 1},   {"Tanh", Tanh, literal::Tanh, 0x1p-11, 11000, -1},
        {"Coth", Coth, literal::Coth, 0x1p-11, 11000, 1},   {"Coth", Coth, literal::Coth, 0x1p-11, 11000, -1},
        {"ASinh", ASinh, literal::ASinh, 0x1p-11, 1e300, 1}, {"ASinh", ASinh, literal::ASinh, 0x1p-11, 64, -1},
        {"ATanh", ATanh, literal::ATanh, 0x1p-11, 1, 1},    {"ATanh", ATanh, literal::ATanh, 0x1p-11, 1, -1},
        {"ACoth", ACoth, literal::ACoth, 1, 0x1p13, 1},     {"ACoth", ACoth, literal::ACoth, 1, 0x1p14, -1},
        {"ACosh", ACosh, literal::ACosh, 1 + 0x1p-11, 1e300, 1},
    };
    for (const Span &s : spans) {
        // LogGrid's default seed is fixed, so a failing argument turns up again on the next run.
        for (double x : LogGrid(s.lo, s.hi, 10000, s.sign)) ASSERT_TRUE(SameDouble(s.f(x), s.lit(x))) << s.name << "(" << x << ")";
    }
    // Cosh never cancels: the formula everywhere
    for (double x : LogGrid(1e-300, 12000, 10000, -1)) {
        const eltest::ext v = x;
        // Both terms are positive, and the grid runs past 11356.52, so infinite results are
        // compared too.
        ASSERT_TRUE(SameDouble(Cosh(x), static_cast<double>((eltest::env::exp(v) + eltest::env::exp(-v)) / 2))) << x;
    }
}

// Where the formulas cancel: within 1 ulp of the long double math library.
TEST(Hyperbolic, CancellingRangesKeepFullAccuracy) {
    using L = long double;
    struct Span { const char *name; double (*f)(double); L (*ref)(L); double lo, hi, sign, offset; };
    // These spans take over where those of the formula test end, at the same bounds. The library
    // has no coth or acoth, so their references go through tanh and atanh of the reciprocal.
    const Span spans[] = {
        {"Sinh", Sinh, [](L x) { return std::sinh(x); }, 1e-300, 0x1p-12, 1, 0},
        {"Sinh", Sinh, [](L x) { return std::sinh(x); }, 1e-300, 0x1p-12, -1, 0},
        {"Tanh", Tanh, [](L x) { return std::tanh(x); }, 1e-300, 0x1p-11, 1, 0},
        {"Coth", Coth, [](L x) { return 1 / std::tanh(x); }, 1e-300, 0x1p-11, -1, 0},
        {"ASinh", ASinh, [](L x) { return std::asinh(x); }, 1e-300, 0x1p-11, -1, 0},
        {"ASinh", ASinh, [](L x) { return std::asinh(x); }, 64, 1.7e308, -1, 0},
        {"ATanh", ATanh, [](L x) { return std::atanh(x); }, 1e-300, 0x1p-11, 1, 0},
        {"ACoth", ACoth, [](L x) { return std::atanh(1 / x); }, 0x1p13, 1.7e308, 1, 0},
        {"ACoth", ACoth, [](L x) { return std::atanh(1 / x); }, 0x1p14, 1.7e308, -1, 0},
        {"ACosh", ACosh, [](L x) { return std::acosh(x); }, 1e-16, 0x1p-11, 1, 1},
    };
    for (const Span &s : spans) {
        for (double a : LogGrid(s.lo, s.hi, 5000, s.sign)) {
            // ACosh is delicate next to 1, not 0, hence its offset. The smallest steps vanish in
            // the sum (1 + 1e-16 is 1), which does no harm because the reference gets the same
            // rounded x.
            const double x = s.offset + a;
            ASSERT_LE(eltest::UlpsApart(s.f(x), static_cast<double>(s.ref(x))), 1) << s.name << "(" << x << ")";
        }
    }
    // the faults themselves
    EXPECT_TRUE(SameDouble(ASinh(-1e9), -ASinh(1e9)));
    // The formula would add -1e300 to a root that rounds to 1e300 and take the logarithm of 0; the
    // value is -ln(2e300).
    EXPECT_TRUE(SameDouble(ASinh(-1e300), -691.4686750787737));
    EXPECT_TRUE(SameDouble(ASinh(-kInf), -kInf));
    // Both exponentials round to 1 in extended precision, so their difference would be 0; the
    // cubic term is far too small to move the double.
    EXPECT_TRUE(SameDouble(Sinh(1e-20), 1e-20));
    EXPECT_TRUE(SameDouble(Tanh(-4.9406564584124654e-324), -4.9406564584124654e-324));
    EXPECT_TRUE(SameDouble(ATanh(1e-10), 1e-10));
    EXPECT_TRUE(SameDouble(ACoth(1e10), 1e-10));
}

}  // namespace
