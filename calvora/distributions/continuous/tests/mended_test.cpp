// Both sides of every switch between a literal formula and its mended form: the
// literal bits up to the switch (the formula as it reads, as a reference model), and
// beyond it the value, where the literal form gave NaN, 0, 1 or lost digits.  Exact
// values were computed with 40-digit arithmetic at the doubles given.
#include "test_util.hpp"

#include <cmath>
#include <cstdint>

#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"

namespace {

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;
using testutil::Near;
using testutil::Row;
using testutil::SameDouble;

// This constant is one unit in the last place below the double nearest to the square root of 2.
// The bitwise comparisons below depend on that, so M_SQRT2 cannot replace it.
constexpr double kSqrtTwo = 1.414213562373095;

TEST(Mended, NormalLiteralInsideTheLowerTailOnItsComplement) {
    // literal side: the formulas over ErfCore and ErfInvCore, bit for bit
    for (int i = 0; i <= 4000; ++i) {
        // The grid is even in the exponent: i = 2000 gives 10^-2. The first point is written as
        // 1e-4 because a pow result rounded just below it would fall outside the literal region
        // and fail the assertion.
        const double p = i == 0 ? 1e-4 : std::pow(10.0, -4 + 4.0 * i / 4000) * (1 - 1e-17);
        ASSERT_TRUE(dist::InLiteralRegionNormInv(p));
        // With mu = 3 and sigma = 2, sigma * sqrt 2 is formed in ext first and only the argument
        // and the final sum are stored. Another grouping could round differently and break the
        // bitwise match. For p = 0.01 the argument is -0.98.
        ASSERT_TRUE(SameDouble(NormINV(p, 3, 2), store(3 + (2 * static_cast<ext>(kSqrtTwo)) *
                                                               calvora::ErfInvCore(store(2 * static_cast<ext>(p) - 1)))))
            << p;
        // Divided by sqrt 2, this range gives z from about -2.19 to 2.19, so its lower end stops
        // just short of the bound at -2.2.
        const double x = -3.1 + 6.2 * i / 4000;
        const double z = store((static_cast<ext>(x) - 0) / 1 / kSqrtTwo);
        if (dist::InLiteralRegionNormCdf(z))
            ASSERT_TRUE(SameDouble(NormCDF(x, 0, 1), store(0.5L * calvora::ErfCore(z, false) + 0.5))) << x;
    }
    // The bound belongs to the literal side: -2.2 itself is inside and the next double below is
    // outside. For the standard normal it lies near x = -3.11.
    EXPECT_TRUE(dist::InLiteralRegionNormCdf(-2.2));
    EXPECT_FALSE(dist::InLiteralRegionNormCdf(std::nextafter(-2.2, -3.0)));
    EXPECT_FALSE(dist::InLiteralRegionNormInv(std::nextafter(1e-4, 0.0)));
    // mended side (NormINV(1e-20) was -1.4e+31, NormCDF(-10) was 0)
    const Row rows[] = {
        {"NormINV(1e-20)", NormINV(1e-20, 0, 1), -9.2623400897984076, 1e-15},
        {"NormINV(1e-15)", NormINV(1e-15, 0, 1), -7.9413453261709968, 1e-15},
        {"NormCDF(-10)", NormCDF(-10, 0, 1), 7.6198530241605261e-24, 1e-15},
        {"NormCDF(-37)", NormCDF(-37, 0, 1), 5.7255712225245768e-300, 1e-13},
        {"NormINV(1e-300)", NormINV(1e-300, 0, 1), -37.047096299361199, 1e-15},
        {"NormINV(2.2e-308)", NormINV(2.2250738585072014e-308, 0, 1), -37.5193793471445, 1e-15},
        // the ends stay conventions
        {"NormINV(0)", NormINV(0, 0, 1), store(-(kSqrtTwo * static_cast<ext>(1e31))), 0},
        {"NormINV(1)", NormINV(1, 0, 1), store(kSqrtTwo * static_cast<ext>(1e31)), 0},
        {"NormINV(1.5)", NormINV(1.5, 3, 1), 3, 0},
        {"NormCDF(-inf)", NormCDF(-testutil::kInf, 0, 1), 0, 0},
    };
    // At p = 1e-20 the stored 2p - 1 is exactly -1, so p is lost before the inverse is taken and
    // the result is the convention for the end. At x = -10 the error function rounds to -1, and
    // 0.5 * -1 + 0.5 leaves 0.
    CHECK_ROWS(rows);
}

TEST(Mended, DensitiesFromStirlingsSeriesWhereTheLiteralPartsLeaveTheRange) {
    // literal side: the formulas as they read
    for (double a : {0.5, 3.0, 200.0, 4e4}) {
        for (double b : {0.7, 2.0, 5e4}) {
            for (double x : {0.01, 0.3, 0.5, 0.9}) {
                // The two powers are stored separately because the region test looks at these
                // intermediate values. With x = 0.01 and a = 200 the first power is 10^-398, which
                // stores as 0.
                const double first = std::pow(x, store(static_cast<ext>(a) - 1));
                const double product = store(first * static_cast<ext>(std::pow(store(1 - static_cast<ext>(x)),
                                                                                store(static_cast<ext>(b) - 1))));
                // Combinations outside the literal region are skipped, so the shapes that get
                // compared depend on the predicate.
                if (!dist::InLiteralRegionBetaPdf(first, product, Beta(a, b), a, b)) continue;
                EXPECT_TRUE(SameDouble(BetaPDF(x, a, b), dist::BetaDensity(x, a, b))) << x << " " << a << " " << b;
            }
            const double x = a / 100;
            // This is the logarithm of the gamma density, summed in ext and exponentiated once.
            // The order of the terms is part of the expected bits. No region check guards the
            // comparison, so new shapes added to the lists must stay on the literal side.
            const ext t = (static_cast<ext>(a) - 1) * dist::ln_stored(x) - x / static_cast<ext>(b) - a * static_cast<ext>(dist::ln_stored(b)) - GammaLn(a);
            EXPECT_TRUE(SameDouble(GamPDF(x, a, b), store(env::exp(t)))) << a << " " << b;
        }
    }
    // The last entry is the largest n on the literal side; 100001 is checked to be outside below.
    for (int32_t n : {1, 3, 30, 1000, 100000}) {
        ASSERT_TRUE(dist::InLiteralRegionTPdf(n));
        const double x = 1.5;
        const ext h = store(static_cast<ext>(n) / 2), h1 = store((static_cast<ext>(n) + 1) / 2);
        const ext t = static_cast<ext>(GammaLn(store(h1))) - GammaLn(store(h)) - 0.5L * dist::ln_stored(static_cast<ext>(n) * 3.141592653589793) -
                      h1 * dist::ln_stored(1 + static_cast<ext>(x) * x / n);
        EXPECT_TRUE(SameDouble(TPDF(x, n), store(env::exp(t)))) << n;
    }
    EXPECT_FALSE(dist::InLiteralRegionTPdf(100001));
    EXPECT_FALSE(dist::InLiteralRegionGamPdf(1, std::nextafter(1e5, 2e5), 1));
    // mended side: NaN for BetaPDF(0.5, 2000, 2000) and FPDF(1, 342, 3), lost digits at large shapes
    const Row rows[] = {
        {"BetaPDF(0.5,2000,2000)", BetaPDF(0.5, 2000, 2000), 50.459496623341338, 1e-13},
        {"BetaPDF(0.5,1e10,1e10)", BetaPDF(0.5, 1e10, 1e10), 112837.91670814078, 1e-13},
        {"FPDF(1,342,3)", FPDF(1, 342, 3), 0.46052359914222196, 1e-13},
        {"GamPDF(1e6+1000,1e6,1)", GamPDF(1e6 + 1000, 1e6, 1), 0.00024180950473148183, 1e-13},
        {"TPDF(1.5,1e6)", TPDF(1.5, 1000000), 0.12951758149982352, 1e-13},
        {"TPDF(0.5,2147483647)", TPDF(0.5, 2147483647), 0.35206532670538239, 1e-13},
        {"WeiPDF(1e10,1,40), underflow", WeiPDF(1e10, 1, 40), 0, 0},
    };
    // For BetaPDF(0.5, 2000, 2000) the first power, 0.5^1999, is about 10^-602 and Beta(2000,
    // 2000) is also below the double range, so the quotient would be 0 / 0 although the density is
    // only about 50.
    CHECK_ROWS(rows);
}

TEST(Mended, CumulativeFunctionsKeepTheirTails) {
    // literal side, as the formulas read
    for (double x : {1.0, 30.0, 89.0, 120.0}) {
        // ChiCDF is an upper tail, so its model is the complement of the gamma cumulative function
        // with shape 89 / 2 = 44.5 and scale 2.
        const double literal = store(1 - static_cast<ext>(GamCDF(x, 44.5, 2)));
        // The predicate takes the literal result itself: what decides is how much the subtraction
        // from 1 has left.
        if (dist::InLiteralRegionChiCdf(literal)) EXPECT_TRUE(SameDouble(ChiCDF(x, 89), literal)) << x;
    }
    for (double x : {1e-3, 0.5, 2.0, 50.0, 1e4}) {
        for (auto [d1, d2] : {std::pair{4.0, 6.0}, std::pair{20.0, 0.135}, std::pair{1e3, 30.0}}) {
            // The variate d1 x / den and its complement d2 / den are passed separately, which
            // avoids forming the complement as 1 minus a rounded number. For x = 50 and shapes 4
            // and 6, den is 206 and the two are about 0.971 and 0.029.
            const ext den = static_cast<ext>(d1) * x + d2;
            if (!dist::InLiteralRegionFCdf(store(d1 * x / den), store(d2 / den), d2)) continue;
            EXPECT_TRUE(SameDouble(FCDF(x, d1, d2), dist::FSearchCdf(x, d1, d2))) << x << " " << d1 << " " << d2;
        }
    }
    for (double x : {-3e4, -100.0, -1.0, 2.0}) {
        ASSERT_TRUE(dist::InLiteralRegionTCdf(x));
        // Here n = 5, so both shapes are 2.5. For x = 2 the root is 3 and the variate 5 / 6; for x
        // = -3e4 the sum x + r cancels down to about 8.3e-5.
        const ext r = env::sqrt(static_cast<ext>(x) * x + 5);
        EXPECT_TRUE(SameDouble(TCDF(x, 5), BetaInc(store((x + r) / (2 * r)), 2.5, 2.5))) << x;
    }
    // mended side: ChiCDF(300, 89) was 0, FCDF(1e15, 20, 0.135) and FCDF(1, 1e20, 1e20) were 1 and 0
    const Row rows[] = {
        {"ChiCDF(300,89)", ChiCDF(300, 89), 1.151540994427017e-24, 1e-9},
        {"FCDF(1e15,20,0.135)", FCDF(1e15, 20, 0.135), 0.91635568968139458, 1e-6},
        {"FCDF(1,1e20,1e20)", FCDF(1, 1e20, 1e20), 0.5, 0},
        {"FCDF(1e-300,1e300,1e-300) = Q(5e-301, 0.5)", FCDF(1e-300, 1e300, 1e-300), 2.7988679738808039e-301, 1e-9},
        // d2 tiny, d1 not large: the gamma limit gave NaN; b (ln(1/y) - psi(a) - gamma) to leading order
        {"FCDF(0.35,0.5,1e-20)", FCDF(0.35, 0.5, 1e-20), 2.397948521164851e-19, 1e-9},
        {"FCDF(0.25,0.375,1.087e-75)", FCDF(0.25, 0.37499046311131456, 1.0872732493092907e-75), 9.5301847759136162e-74, 1e-9},
        {"TCDF(-1e5,3)", TCDF(-1e5, 3), 1.1026577908435841e-15, 1e-6},
    };
    // With equal degrees of freedom, F and 1 / F have the same distribution, so FCDF at 1 must be
    // 0.5 however large the shapes are.
    CHECK_ROWS(rows);
}

TEST(Mended, ClosedFormsWithoutCancellationNearZero) {
    // literal side from 1e-5 on: the formulas' bits
    for (double t : {1e-5, 3e-5, 0.01, 1.0, 30.0}) {
        EXPECT_TRUE(SameDouble(ExpCDF(t, 1), store(1 - env::exp(-static_cast<ext>(t))))) << t;
        // The logarithms of 1 - t need t below 1, so 1.0 and 30.0 serve only ExpCDF and FTransINV.
        if (t < 1) {
            // Dividing by -2 rather than negating the logarithm fixes the sign of zero: at p = 0
            // it gives the -0.0 expected in the rows below.
            EXPECT_TRUE(SameDouble(ExpINV(t, 2), store(dist::ln_stored(1 - static_cast<ext>(t)) / -2.0L))) << t;
            EXPECT_TRUE(SameDouble(FTrans(t), store(0.5L * dist::ln_stored((static_cast<ext>(t) + 1) / (1 - static_cast<ext>(t)))))) << t;
            // WeiCDF switches on the power, not on t. With k = 2, t = 3e-5 gives 9e-10, below
            // 1e-5, so a mismatch is allowed there; only t = 0.01, with power 1e-4, must match.
            EXPECT_TRUE(SameDouble(WeiCDF(t, 1, 2), store(1 - env::exp(-static_cast<ext>(std::pow(t, 2)))) ) || t * t < 1e-5) << t;
        }
        const ext e = env::exp(2 * static_cast<ext>(t));
        EXPECT_TRUE(SameDouble(FTransINV(t), store((e - 1) / (e + 1)))) << t;
    }
    // mended side below it (ExpCDF(1e-20, 1) was 0)
    const Row rows[] = {
        {"ExpCDF(1e-20,1)", ExpCDF(1e-20, 1), 9.9999999999999995e-21, 2e-16},
        {"ExpINV(1e-20,2)", ExpINV(1e-20, 2), 4.9999999999999997e-21, 2e-16},
        {"WeiCDF(1e-12,1,0.5)", WeiCDF(1e-12, 1, 0.5), 9.999995000001666e-7, 2e-16},
        {"WeiINV(1e-20,1,2)", WeiINV(1e-20, 1, 2), 9.9999999999999997e-11, 2e-16},
        {"FTrans(1e-10)", FTrans(1e-10), 1e-10, 2e-16},
        {"FTransINV(1e-10)", FTransINV(1e-10), 1e-10, 2e-16},
        // variances whose double squares overflow
        {"BetaVAR(0.5,1e200,1e200)", BetaVAR(0.5, 1e200, 1e200), 1.25e-201, 1e-15},
        {"FVAR(1,1e200,1e200)", FVAR(1, 1e200, 1e200), 4e-200, 1e-15},
        {"UniVAR(0,-2e154,2e154)", UniVAR(0, -2e154, 2e154), 1.3333333333333333e308, 1e-15},
        {"TriVAR(0,-2e154,2e154,0)", TriVAR(0, -2e154, 2e154, 0), 6.6666666666666667e307, 1e-15},
        {"BetaVAR(0.5,2,3), literal", BetaVAR(0.5, 2, 3), store(6.0L / (25.0L * 6)), 0},
        // the ends keep their bits
        {"ExpINV(0,2)", ExpINV(0, 2), -0.0, 0},
        {"ExpCDF(0,2)", ExpCDF(0, 2), 0.0, 0},
        {"FTrans(0)", FTrans(0), 0.0, 0},
    };
    // For UniVAR the width is 4e154 and its square 1.6e309 overflows, yet a twelfth of it,
    // 1.33e308, still fits a double. WeiCDF(1e-12, 1, 0.5) has the power 1e-6 and so lies below
    // the switch.
    CHECK_ROWS(rows);
}

}  // namespace

namespace {

// The switches of WeiINV, WeiVAR and the variances' squares, on both sides of each bound.
TEST(Mended, WeibullAndSquareSwitchesAtTheirBounds) {
    struct Case {
        const char *what;
        bool got, want;
    };
    const double inf = testutil::kInf;
    // Both bounds on k are inclusive, but p = 0 and p = 1 stay literal for a k outside them. An
    // infinite k also returns to the literal side in WeiVAR. The square test takes the base and
    // its square, and only an infinite square from a finite base leaves the region.
    const Case cases[] = {
        {"WeiINV p = 1e-5", dist::InLiteralRegionWeibullInverse(1e-5, 2), true},
        {"WeiINV p below 1e-5", dist::InLiteralRegionWeibullInverse(std::nextafter(1e-5, 0.0), 2), false},
        {"WeiINV k = 0.01", dist::InLiteralRegionWeibullInverse(0.5, 0.01), true},
        {"WeiINV k below 0.01", dist::InLiteralRegionWeibullInverse(0.5, std::nextafter(0.01, 0.0)), false},
        {"WeiINV k = 10", dist::InLiteralRegionWeibullInverse(0.5, 10), true},
        {"WeiINV k above 10", dist::InLiteralRegionWeibullInverse(0.5, std::nextafter(10.0, 11.0)), false},
        {"WeiINV p = 0, k = 20", dist::InLiteralRegionWeibullInverse(0, 20), true},
        {"WeiINV p = 1, k = 0.001", dist::InLiteralRegionWeibullInverse(1, 0.001), true},
        {"WeiVAR k = 10", dist::InLiteralRegionWeibullVariance(10), true},
        {"WeiVAR k above 10", dist::InLiteralRegionWeibullVariance(std::nextafter(10.0, 11.0)), false},
        {"WeiVAR k = inf", dist::InLiteralRegionWeibullVariance(inf), true},
        {"square finite", dist::InLiteralRegionSquare(1e154, 1e308), true},
        {"square overflows", dist::InLiteralRegionSquare(2e154, inf), false},
        {"base infinite", dist::InLiteralRegionSquare(inf, inf), true},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // the literal side keeps the formula's bits next to the bound
    EXPECT_TRUE(SameDouble(WeiVAR(1, 2, 10), store((1 / (2.0L * 2)) * (env::exp(GammaLn(store(1 + 2 / 10.0L))) -
                                                                        std::pow(store(env::exp(GammaLn(store(1 + 1 / 10.0L)))), 2)))));
    // The width 1.2e154 squares to 1.44e308, just under the largest double of about 1.8e308, so
    // the plain formula still applies.
    EXPECT_TRUE(SameDouble(UniVAR(0, -6e153, 6e153), store(std::pow(1.2e154, 2) / 12)));
}

}  // namespace
