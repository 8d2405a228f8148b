// Circular and hyperbolic functions and their inverses: stated values,
// axes, guards, and the limits where the real hyperbolic functions overflow.
#include <complex>

#include "calvora/elementary.h"
#include "frame/numenv.hpp"
#include "complex_testing.hpp"
#include "literal.hpp"

using namespace cplx_test;

namespace {

using Fn = void (*)(const Complex *, Complex *);

Complex apply(Fn f, double x, double y) {
    const Complex z = {x, y};
    Complex r;
    f(&z, &r);
    return r;
}

TEST(ComplexCircular, RealAxisAndStatedValues) {
    for (double x : {0.3, -1.2, 2.5, 10.0}) {
        const Complex s = apply(CSin, x, 0), c = apply(CCos, x, 0);
        EXPECT_EQ(s.re, R16(Sin(x))) << x;
        EXPECT_EQ(s.im, 0) << x;
        EXPECT_EQ(c.re, R16(Cos(x))) << x;
        EXPECT_EQ(c.im, 0) << x;
    }
    const long double c1 = std::cos(1.0L), s1 = std::sin(1.0L), ch1 = std::cosh(1.0L), sh1 = std::sinh(1.0L);
    const Complex c = apply(CCos, 1, 1);
    EXPECT_TRUE(Near(c, static_cast<double>(c1 * ch1), static_cast<double>(-s1 * sh1), 2e-16));
    EXPECT_LT(c.im, 0);
    EXPECT_TRUE(Near(apply(CTan, 0.7853981633974483, 0), 1, 0, 1e-15));
    EXPECT_TRUE(Near(apply(CCot, 0.7853981633974483, 0), 1, 0, 1e-15));
}

TEST(ComplexHyperbolic, PartsInTheirPlaces) {
    const long double ch2 = std::cosh(2.0L), sh2 = std::sinh(2.0L), c2 = std::cos(2.0L), s2 = std::sin(2.0L);
    EXPECT_TRUE(Near(apply(CTanh, 1, 1), static_cast<double>(sh2 / (ch2 + c2)),
                     static_cast<double>(s2 / (ch2 + c2)), 2e-16));
    EXPECT_TRUE(Near(apply(CCoth, 1, 1), static_cast<double>(sh2 / (ch2 - c2)),
                     static_cast<double>(-s2 / (ch2 - c2)), 2e-16));
    EXPECT_TRUE(SameBits(apply(CSinh, 0.5, 0), {R16(Sinh(0.5)), 0}));
    EXPECT_TRUE(SameBits(apply(CCosh, 0.5, 0), {R16(Cosh(0.5)), 0}));
}

// Where Sinh and Cosh of twice a part overflow, the tangent family returns
// its limits instead of inf / inf.
TEST(ComplexTangentFamily, LimitsWhereTheRealFunctionsOverflow) {
    struct Row { const char *name; Fn f; double x, y, re, im; };
    const Row rows[] = {
        {"CTanh", CTanh, 400, 0.5, 1, 0},
        {"CTanh", CTanh, -400, 0.5, -1, 0},
        {"CTanh", CTanh, 400, -0.5, 1, -0.0},
        {"CTanh", CTanh, 1e308, 0.5, 1, 0},       // 2x itself overflows
        {"CCoth", CCoth, 400, 0.5, 1, -0.0},
        {"CCoth", CCoth, -1e300, -2, -1, -0.0},
        {"CTan", CTan, 0.5, 400, 0, 1},
        {"CTan", CTan, -0.5, -400, -0.0, -1},
        {"CCot", CCot, 0.5, 400, 0, -1},
        {"CCot", CCot, 0.5, -1e308, 0, 1},
    };
    for (const Row &r : rows)
        EXPECT_TRUE(SameBits(apply(r.f, r.x, r.y), {r.re, r.im})) << r.name << "(" << r.x << ", " << r.y << ")";

    // Just below the overflow the formula itself already gives the limit.
    EXPECT_TRUE(SameBits(apply(CTanh, 355, 0.5), {1, 0}));
    EXPECT_TRUE(SameBits(apply(CTan, 0.5, 355), {0, 1}));
    // Non-finite parts still give what the formulas give.
    EXPECT_TRUE(std::isnan(apply(CTanh, 400, kNaN).re));
    EXPECT_TRUE(std::isnan(apply(CTanh, kInf, 0.5).re));
}

// max(|dRe|, |dIm|) / max(|want|, 0.01): within 1e-14, or within twice the
// 16-decimal rounding of a part for small results.
double NormOff(Complex got, std::complex<long double> want) {
    return static_cast<double>(std::max(std::fabs(got.re - want.real()), std::fabs(got.im - want.imag())) /
                               std::max(0.01L, std::abs(want)));
}

// The denominators Cosh(2h) +- cos 2t cancelled near the poles and, for the
// cotangents, near 0 (cot(1e-8 + 1e-8i) was off by 42 %); 2 (sinh^2 h + cos^2 t)
// and 2 (sinh^2 h + sin^2 t) take over there.  Elsewhere the formula's bits.
TEST(ComplexTangentFamily, CancellingDenominators) {
    using L = std::complex<long double>;
    struct Row { const char *name; Fn f; double x, y; L want; };
    const auto tan = [](double x, double y) { return std::tan(L(x, y)); };
    const auto tanh = [](double x, double y) { return std::tanh(L(x, y)); };
    const Row rows[] = {
        {"CCot", CCot, 1e-8, 1e-8, 1.0L / tan(1e-8, 1e-8)},
        {"CCot", CCot, -3e-5, 2e-6, 1.0L / tan(-3e-5, 2e-6)},
        {"CCoth", CCoth, 1e-8, 1e-8, 1.0L / tanh(1e-8, 1e-8)},
        {"CCoth", CCoth, 2e-6, -3e-5, 1.0L / tanh(2e-6, -3e-5)},
        {"CTan", CTan, 1.5707962267948966, 1e-7, tan(1.5707962267948966, 1e-7)},
        {"CTan", CTan, -4.7111724581914372, -6.1396290080070338e-07, tan(-4.7111724581914372, -6.1396290080070338e-07)},
        {"CTanh", CTanh, 1.8413365384304139e-06, 4.7122175883867508, tanh(1.8413365384304139e-06, 4.7122175883867508)},
    };
    for (const Row &r : rows) EXPECT_LE(NormOff(apply(r.f, r.x, r.y), r.want), 1e-14) << r.name << "(" << r.x << ", " << r.y << ")";
    // away from the poles and from 0 the formula stands
    const auto literal = &cplx_test::TangentLiteral;
    for (double x : {-2.2, -0.7, 0.3, 0.9, 1.3, 3.4})
        for (double y : {-2.6, -0.8, -0.2, 0.45, 1.3, 5.0}) {
            EXPECT_TRUE(SameBits(apply(CTan, x, y), literal(y, x, +1, true))) << x << ", " << y;
            EXPECT_TRUE(SameBits(apply(CCot, x, y), literal(y, x, -1, true))) << x << ", " << y;
            EXPECT_TRUE(SameBits(apply(CTanh, x, y), literal(x, y, +1, false))) << x << ", " << y;
            EXPECT_TRUE(SameBits(apply(CCoth, x, y), literal(x, y, -1, false))) << x << ", " << y;
        }
}

// Small results of the chains and the closed forms kept absolute errors of
// some 1e-16, and atan near +-i lost its imaginary part to the argument of
// artanh rounded to double.
TEST(ComplexInverse, SmallResultsAndNearTheSingularities) {
    using L = std::complex<long double>;
    struct Row { const char *name; Fn f; double x, y; L want; };
    const auto acoth = [](double x, double y) { return 0.5L * (std::log(L(x + 1.0L, y)) - std::log(L(x - 1.0L, y))); };
    const Row rows[] = {
        {"CATanh", CATanh, 1.4864539438223958e-04, -5.2482138152131646e-04, std::atanh(L(1.4864539438223958e-04, -5.2482138152131646e-04))},
        {"CATanh", CATanh, 1e-9, 3e-9, std::atanh(L(1e-9, 3e-9))},
        {"CATan", CATan, 2.4811556496674187e-07, 0.99986846851563338, std::atan(L(2.4811556496674187e-07, 0.99986846851563338))},
        {"CACot", CACot, -4.0674151039774759e-07, 0.99952798050725589,
         1.5707963267948966192L - std::atan(L(-4.0674151039774759e-07, 0.99952798050725589))},
        {"CASinh", CASinh, 3.7964629872653759e-07, -6.6225508454458364e-08, std::asinh(L(3.7964629872653759e-07, -6.6225508454458364e-08))},
        {"CASin", CASin, -0.0010264688075028029, -0.0016760945843330539, std::asin(L(-0.0010264688075028029, -0.0016760945843330539))},
        {"CACoth", CACoth, 1.0000014652857121, 3e-9, acoth(1.0000014652857121, 3e-9)},
        {"CACoth", CACoth, -1.000000000000002, 1e-7, acoth(-1.000000000000002, 1e-7)},
    };
    for (const Row &r : rows) EXPECT_LE(NormOff(apply(r.f, r.x, r.y), r.want), 1e-14) << r.name << "(" << r.x << ", " << r.y << ")";
}

TEST(ComplexDirect, ExactZeroFactorStaysZeroBesideOverflow) {
    EXPECT_TRUE(SameBits(apply(CSinh, 800, 0), {kInf, 0}));
    EXPECT_TRUE(SameBits(apply(CCosh, -800, 0), {kInf, -0.0}));
    EXPECT_TRUE(SameBits(apply(CSin, 0, 800), {0, kInf}));
    EXPECT_TRUE(SameBits(apply(CCos, 0, -800), {kInf, 0}));
    const Complex s = apply(CSinh, 800, 1);   // both parts overflow
    EXPECT_EQ(s.re, kInf);
    EXPECT_EQ(s.im, kInf);
}

TEST(ComplexInverseCircular, StatedValuesAndAxes) {
    const double pi6 = 0.5235987755982988, pi3 = 1.0471975511965976;
    EXPECT_TRUE(Near(apply(CASin, 0.5, 0), pi6, 0, 2e-16));
    // h lies 4e-16 above pi/2, and CACos starts from h.
    EXPECT_TRUE(Near(apply(CACos, 0.5, 0), pi3, 0, 6e-16));
    EXPECT_TRUE(Near(apply(CACos, 0, 0.5), kH, -0.48121182505960347, 2e-16));

    const double at05 = 0.4636476090008061, ath23 = 0.8047189562170503;   // arctan 0.5, artanh(2/3)
    EXPECT_TRUE(Near(apply(CATan, 0.5, 0.5), (kH - at05) / 2, ath23 / 2, 2e-16));
    EXPECT_TRUE(Near(apply(CATan, 0, 0.5), 0, ATanh(0.5), 2e-16));
    EXPECT_TRUE(Near(apply(CACot, 0.5, 0.5), (kPi + at05 - kH) / 2, -ath23 / 2, 2e-16));

    // Real axis beyond +-1: sgn(0) = 0 gives an imaginary part of 0.
    EXPECT_EQ(apply(CASin, 2, 0).im, 0);
    EXPECT_EQ(apply(CACos, -3, 0).im, 0);
    // Imaginary axis beyond +-i.
    EXPECT_TRUE(SameBits(apply(CATan, 0, 2), {R16(kH), R16(ATanh(0.8) / 2)}));
    EXPECT_EQ(apply(CATan, 0, -2).re, -R16(kH));
    EXPECT_EQ(apply(CACot, 0, 2).re, 0);
    EXPECT_EQ(apply(CACot, 0, -2).re, R16(2 * static_cast<long double>(kH)));
    EXPECT_EQ(apply(CACot, 0, 0.5).re, R16(kH));
    // The poles +-i give an infinite imaginary part.
    EXPECT_EQ(apply(CATan, 0, 1).im, kInf);
    EXPECT_EQ(apply(CACot, 0, -1).im, kInf);
    // A NaN part is not mistaken for a point of an axis.
    EXPECT_TRUE(std::isnan(apply(CATan, 0, kNaN).re));
}

// The closed form of asin and acos stores B and S, which round to 1 near the
// axes; those parts come from the careful computation instead.
TEST(ComplexInverseCircular, SmallAndHugePartsKeepTheirDigits) {
    struct Row { const char *name; Fn f; double x, y; };
    const Row rows[] = {
        {"CASin", CASin, 1e-9, 0},     {"CASin", CASin, 0.5, 1e-10},  {"CASin", CASin, 0, -1e-9},
        {"CASin", CASin, 0.5, 1e-4},   {"CASin", CASin, 2e77, 1},     {"CASin", CASin, -1e300, 1e300},
        {"CACos", CACos, 1e-9, 1e-9},  {"CACos", CACos, 0, 1e-9},     {"CACos", CACos, -0.3, -1e-12},
        {"CACos", CACos, 2e77, -1},
    };
    for (const Row &r : rows) {
        const std::complex<long double> z(r.x, r.y);
        const std::complex<long double> want = r.f == CASin ? std::asin(z) : std::acos(z);
        const Complex got = apply(r.f, r.x, r.y);
        // 16 decimals, plus the quarter turn's 4e-16 in CACos
        EXPECT_TRUE(Near(got, static_cast<double>(want.real()), static_cast<double>(want.imag()), 6e-16))
            << r.name << "(" << r.x << ", " << r.y << ")";
    }
    EXPECT_EQ(apply(CASin, 1e-9, 0).re, 1e-9);
}

// Away from the axes the closed form stands, bit for bit.
TEST(ComplexInverseCircular, ClosedFormWhereItIsAccurate) {
    using calvora::ext;
    const auto closed = [](double x, double y, bool cosine) {
        const ext xx = static_cast<ext>(x) * x, yy = static_cast<ext>(y) * y;
        const double a = static_cast<double>(xx + yy - 1);
        const double r = static_cast<double>(
            calvora::env::sqrt(static_cast<ext>(std::pow(a, 2.0)) + (static_cast<ext>(y) * 4) * y));
        const double b = static_cast<double>((r - xx) - yy), s = static_cast<double>((r + xx) + yy);
        const ext acos_b = calvora::env::atan2(calvora::env::sqrt(1 - static_cast<ext>(b) * b), b);
        const ext re = static_cast<ext>(Sgn(x)) / 2 * acos_b, im = static_cast<ext>(Sgn(y)) / 2 * ACosh(s);
        return cosine ? Complex{R16(static_cast<double>(kH - re)), R16(static_cast<double>(-im))}
                      : Complex{R16(static_cast<double>(re)), R16(static_cast<double>(im))};
    };
    for (double x : {-2.7, -1.1, -0.6, -0.2, 0.35, 0.8, 1.3, 4.5})
        for (double y : {-3.2, -0.9, -0.4, 0.3, 0.75, 1.6, 2.5}) {
            EXPECT_TRUE(SameBits(apply(CASin, x, y), closed(x, y, false))) << x << ", " << y;
            EXPECT_TRUE(SameBits(apply(CACos, x, y), closed(x, y, true))) << x << ", " << y;
        }
}

TEST(ComplexInverseHyperbolic, StatedValuesAndArgumentUnchanged) {
    const double half_ln3 = 0.5493061443340548;
    Complex z = {0.5, 0}, r;
    CATanh(&z, &r);
    EXPECT_TRUE(Near(r, half_ln3, 0, 2e-16));
    EXPECT_TRUE(SameBits(z, {0.5, 0}));
    EXPECT_TRUE(Near(apply(CACoth, 2, 0), half_ln3, 0, 2e-16));
    // The chained forms collect a few roundings to 16 decimals.
    EXPECT_TRUE(Near(apply(CASinh, 0.5, 0), 0.48121182505960347, 0, 1e-15));
    EXPECT_TRUE(Near(apply(CACosh, 2, 0), 1.3169578969248166, 0, 1e-15));
}

// The logarithmic chains cancel for x < 0 and overflow for huge |z|; there
// the parts come from the careful computation, on the chain's own branch.
TEST(ComplexInverseHyperbolic, CancellingAndHugeArgumentsKeepTheirDigits) {
    struct Row { const char *name; Fn f; double x, y; bool negated; };
    const Row rows[] = {
        {"CASinh", CASinh, -1e8, 0, false},   {"CASinh", CASinh, -1e6, 1, false},
        {"CASinh", CASinh, -1000, 1, false},  {"CASinh", CASinh, 1e200, 0, false},
        {"CASinh", CASinh, -1e150, 3, false}, {"CACosh", CACosh, -1e8, 1, true},
        {"CACosh", CACosh, -1e6, -1, true},   {"CACosh", CACosh, 1e200, 0, false},
    };
    for (const Row &r : rows) {
        const std::complex<long double> z(r.x, r.y);
        std::complex<long double> want = r.f == CASinh ? std::asinh(z) : std::acosh(z);
        if (r.negated) want = -want;
        const double scale = std::max(1.0, static_cast<double>(std::abs(want)));
        EXPECT_TRUE(Near(apply(r.f, r.x, r.y), static_cast<double>(want.real()), static_cast<double>(want.imag()),
                         1e-15 * scale))
            << r.name << "(" << r.x << ", " << r.y << ")";
    }
}

// Where the chain is accurate it stands bit for bit: ln(z + sqrt(z^2 +- 1))
// through the exports, the shift a plain double sum.
TEST(ComplexInverseHyperbolic, ChainWhereItIsAccurate) {
    const auto chain = [](double x, double y, double shift) {
        const Complex z = {x, y};
        Complex w;
        CPow(&z, 2, &w);
        w.re = static_cast<double>(static_cast<long double>(w.re) + shift);
        CNRt(&w, 2, &w);
        CAdd(&z, &w, &w);
        CLn(&w, &w);
        return Complex{R16(w.re), R16(w.im)};
    };
    // the chain's bits where it is within 4e-15 of the value (either sign for
    // arcosh); where it strays beyond 6e-15 the value
    using L = std::complex<long double>;
    const auto holds = [](Complex got, Complex lit, L want) {
        const long double mag = std::max(0.01L, std::abs(want));
        const auto off = [&](Complex c) {
            return std::max(std::fabs(c.re - want.real()), std::fabs(c.im - want.imag())) / mag;
        };
        if (off(lit) <= 4e-15L) return SameBits(got, lit);
        if (off(lit) <= 6e-15L) return ::testing::AssertionSuccess();   // the switch lies between
        return ::testing::AssertionResult(off(got) <= 1e-15L) << "got off " << static_cast<double>(off(got));
    };
    int kept = 0;
    for (double x : {-2.2, -0.7, 0.3, 0.9, 1.7, 3.4})
        for (double y : {-2.6, -0.8, -0.2, 0.45, 1.3, 5.0}) {
            const L s = std::asinh(L(x, y)), c = std::acosh(L(x, y));
            const Complex cs = chain(x, y, -1);
            EXPECT_TRUE(holds(apply(CASinh, x, y), chain(x, y, 1), s)) << x << ", " << y;
            EXPECT_TRUE(holds(apply(CACosh, x, y), cs, std::fabs(cs.re + c.real()) < std::fabs(cs.re - c.real()) ? -c : c))
                << x << ", " << y;
            kept += SameBits(apply(CASinh, x, y), chain(x, y, 1)) + SameBits(apply(CACosh, x, y), cs);
        }
    EXPECT_GE(kept, 60);
}

TEST(ComplexInverseHyperbolic, StripGuardsLeaveResultUntouched) {
    struct Row { const char *name; Fn f; double x, y; };
    const Row rejected[] = {
        {"CATanh", CATanh, 1, 0.5},   {"CATanh", CATanh, -1, 0},    {"CATanh", CATanh, 2, 0},
        {"CATanh", CATanh, kInf, 0},  {"CACoth", CACoth, 0.5, 2},   {"CACoth", CACoth, 1, 0},
        {"CACoth", CACoth, -1, 3},    {"CACoth", CACoth, kNaN, 0},  {"CACoth", CACoth, 0, 0},
    };
    for (const Row &row : rejected) {
        const Complex z = {row.x, row.y};
        Complex r = {123.25, -0.0};
        row.f(&z, &r);
        EXPECT_TRUE(SameBits(r, {123.25, -0.0})) << row.name << "(" << row.x << ", " << row.y << ")";
    }
    // A NaN real part is not rejected by CATanh: it is computed (and gives NaN).
    const Complex nan = {kNaN, 0};
    Complex r = {123.25, -0.0};
    CATanh(&nan, &r);
    EXPECT_TRUE(std::isnan(r.re));
}

}  // namespace
