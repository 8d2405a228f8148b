// Beta, gamma and chi-square distributions, through the public header.
#include <gtest/gtest.h>

#include <string>

#include "calvora.h"
#include "test_util.hpp"

namespace {

using namespace testutil;

TEST(BetaDistribution, DensityAndMoments) {
    const Row rows[] = {
        {"BetaPDF(0.3,2,3)", BetaPDF(0.3, 2, 3), 1.764, 1e-13},
        {"BetaPDF(0,0.5,2)", BetaPDF(0, 0.5, 2), 1e+31, 0},
        {"BetaPDF(1,2,0.5)", BetaPDF(1, 2, 0.5), 1e+31, 0},
        {"BetaPDF(0,1,1)", BetaPDF(0, 1, 1), 0, 0},
        {"BetaPDF(1.2,2,3)", BetaPDF(1.2, 2, 3), 0, 0},
        {"BetaPDF(0.5,0,3)", BetaPDF(0.5, 0, 3), 0, 0},
        {"BetaMEAN(0.5,2,3)", BetaMEAN(0.5, 2, 3), 0.4, 0},
        {"BetaMEAN(2,2,3)", BetaMEAN(2, 2, 3), 0, 0},
        {"BetaVAR(0.5,2,3)", BetaVAR(0.5, 2, 3), 0.04, 1e-15},
        {"BetaCDF(0.3,2,3)", BetaCDF(0.3, 2, 3), 0.3483, 1e-7},
    };
    CHECK_ROWS(rows);
}

TEST(BetaDistribution, CdfOutsideTheUnitIntervalPrintsExit) {
    testing::internal::CaptureStdout();
    const double below = BetaCDF(-0.1, 2, 3), above = BetaCDF(1.5, 2, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(SameDouble(below, 0));
    EXPECT_TRUE(SameDouble(above, 0));
    EXPECT_EQ(out, "Exit\r\nExit\r\n");
}

TEST(BetaDistribution, Inverse) {
    const Row rows[] = {
        {"BetaINV(0.3,2,3)", BetaINV(0.3, 2, 3), 0.2723839420751051, 1e-13},
        {"BetaINV(0.05,2,3)", BetaINV(0.05, 2, 3), 0.0976114628864143, 1e-13},
        {"BetaINV(0.9,5,1)", BetaINV(0.9, 5, 1), 0.9791483623611, 1e-12},
        {"BetaINV(0,2,3)", BetaINV(0, 2, 3), 0, 0},
        {"BetaINV(1,2,3)", BetaINV(1, 2, 3), 1, 0},
        {"BetaINV(1.5,2,3)", BetaINV(1.5, 2, 3), -1, 0},
        {"BetaINV(-0.5,2,3)", BetaINV(-0.5, 2, 3), -1, 0},
    };
    CHECK_ROWS(rows);
}

TEST(BetaDistribution, InverseEndsOnUnsearchableInput) {
    // BetaInc is NaN at every point here, so the coarse start search can move neither
    // end of its bracket; it stops on its point and the inverse reports failure.
    EXPECT_TRUE(SameDouble(BetaINV(kNaN, 2, 3), -1));
    EXPECT_TRUE(SameDouble(BetaINV(0.3, kNaN, 3), -1));
    EXPECT_TRUE(SameDouble(BetaINV(0.3, -2, -3), -1));
}

TEST(GammaDistribution, Values) {
    const Row rows[] = {
        {"GamPDF(2,3,2)", GamPDF(2, 3, 2), 0.0919698602928607, 1e-14},
        {"GamCDF(1,2,1)", GamCDF(1, 2, 1), 0.264241117657, 1e-11},
        {"GamCDF(10,3,2)", GamCDF(10, 3, 2), 0.875347980517, 1e-11},
        {"GamMEAN(1,3,2)", GamMEAN(1, 3, 2), 6, 0},
        {"GamVAR(1,3,2)", GamVAR(1, 3, 2), 12, 0},
        {"GamMEAN(-1,3,2)", GamMEAN(-1, 3, 2), 0, 0},
        {"GamPDF(-1,3,2)", GamPDF(-1, 3, 2), 0, 0},
        {"GamCDF(-1,3,2)", GamCDF(-1, 3, 2), 0, 0},
        {"GamINV(0.5,2,1)", GamINV(0.5, 2, 1), 1.67834699001666, 1e-13},
        {"GamINV(0.95,3,2)", GamINV(0.95, 3, 2), 12.591587243744, 1e-12},
        {"GamINV(1.2,2,1)", GamINV(1.2, 2, 1), 0, 0},
        {"GamINV(-0.2,2,1)", GamINV(-0.2, 2, 1), 0, 0},
    };
    CHECK_ROWS(rows);
}

TEST(GammaDistribution, CumulativeFunctionsStayInsideTheUnitInterval) {
    // Tiny shapes carried the incomplete functions past the ends (BetaCDF was -1.3e-4,
    // GamCDF 1 + 2^-52); those now give the end, and the upper tails built as 1 - P
    // stay at or above 0.
    const Row rows[] = {
        {"BetaCDF(0.99985,0.875,5.2e-322)", BetaCDF(0.99985, 0.875, 5.2e-322), 0, 0},
        {"BetaCDF(0.1,5e-324,2)", BetaCDF(0.1, 5e-324, 2), 1, 0},
        {"GamCDF(0.0971...,2e-66,1)", GamCDF(0.097129137728433804, 2.0036173645808187e-66, 1), 1, 0},
        {"GamCDF(0.0971...,1e-3,1), 1 - a E1(x)", GamCDF(0.097129137728433804, 1e-3, 1), 0.99815166, 1e-7},
        {"ChiCDF(1e4,3)", ChiCDF(1e4, 3), 0, 0},
        {"ChiCDF(500,1) = erfc(sqrt(250)), the upper tail itself", ChiCDF(500, 1), 9.50539776655409e-111, 1e-9},
        {"ChiCDF(3.84,1)", ChiCDF(3.84, 1), 0.0500435, 1e-6},
    };
    CHECK_ROWS(rows);
}

TEST(GammaDistribution, LimitsAtZeroAndInfinity) {
    const Row rows[] = {
        {"GamCDF(0,2,3)", GamCDF(0, 2, 3), 0, 0},
        {"GamCDF(0,0.5,3)", GamCDF(0, 0.5, 3), 0, 0},
        {"GamPDF(0,2,3), a > 1", GamPDF(0, 2, 3), 0, 0},
        {"GamPDF(0,1,4), a = 1", GamPDF(0, 1, 4), 0.25, 1e-15},
        {"GamPDF(0,0.5,3), a < 1", GamPDF(0, 0.5, 3), kInf, 0},
        {"ChiCDF(0,3) upper tail", ChiCDF(0, 3), 1, 0},
        {"ChiPDF(0,4)", ChiPDF(0, 4), 0, 0},
        {"ChiPDF(0,2)", ChiPDF(0, 2), 0.5, 1e-15},
        {"ChiPDF(0,1)", ChiPDF(0, 1), kInf, 0},
        {"GamPDF(+inf,2,1)", GamPDF(kInf, 2, 1), 0, 0},
        {"GamCDF(+inf,2,1)", GamCDF(kInf, 2, 1), 1, 0},
        {"ChiCDF(+inf,3)", ChiCDF(kInf, 3), 0, 0},
    };
    CHECK_ROWS(rows);
    // The density just above 0 approaches the limit.
    EXPECT_TRUE(Near(GamPDF(1e-12, 1, 4), 0.25, 1e-11));
}

TEST(GammaDistribution, InverseBeyondTheGrid) {
    // Quantiles above 100 are searched for beyond the grid of 0 .. 100.
    const double median = GamINV(0.5, 2, 100);
    EXPECT_TRUE(Near(median, 167.834699001666, 1e-12)) << median;   // 100 x the shape-2 median
    EXPECT_TRUE(Near(GamCDF(median, 2, 100), 0.5, 1e-13));
    const double chi = ChiINV(0.05, 100);
    EXPECT_TRUE(Near(chi, 124.342113404, 1e-10)) << chi;
    EXPECT_TRUE(Near(ChiCDF(chi, 100), 0.05, 1e-12));
    const double far = GamINV(0.999, 1000, 1);   // Wilson-Hilferty: about 1100.58
    EXPECT_TRUE(Near(far, 1100.58, 1e-5)) << far;
    EXPECT_TRUE(Near(GamCDF(far, 1000, 1), 0.999, 1e-12));
    EXPECT_TRUE(Near(GamINV(0.5, 3, 1e200), 2.674060313723561e200, 1e-11));
    // Probability 1 has its quantile at infinity (upper tail 0 for the chi-square).
    EXPECT_TRUE(SameDouble(GamINV(1, 2, 3), kInf));
    EXPECT_TRUE(SameDouble(ChiINV(0, 5), kInf));
    // Inside the grid nothing changes: the literal search is compared in searches_test.
    EXPECT_TRUE(Near(ChiINV(0.05, 6), 12.591587243744, 1e-12));
}

TEST(GammaDistribution, InverseBelowTheFirstGridStep) {
    // Quantiles below 0.1 bisect from the bracket [-0.1, 0.1], whose first midpoint is 0.
    for (double p : {1e-6, 0.001, 0.01, 0.05}) {
        const double x = GamINV(p, 2, 1);
        EXPECT_GT(x, 0) << p;
        EXPECT_LT(x, 0.5) << p;
        EXPECT_TRUE(Near(GamCDF(x, 2, 1), p, 1e-10)) << p;
    }
    // ChiINV(0.9, 1): the chi-square 10% point with one degree of freedom is 0.0158.
    EXPECT_TRUE(Near(ChiINV(0.9, 1), 0.01579077409343122, 1e-9));
}

TEST(ChiSquare, ValuesAndGuards) {
    const Row rows[] = {
        {"ChiCDF(3.84,1)", ChiCDF(3.84, 1), 0.0500435, 1e-6},
        {"ChiINV(0.05,6)", ChiINV(0.05, 6), 12.591587243744, 1e-12},
        {"ChiMEAN(3,4)", ChiMEAN(3, 4), 4, 0},
        {"ChiVAR(3,4)", ChiVAR(3, 4), 8, 0},
        {"ChiMEAN(-3,4)", ChiMEAN(-3, 4), 0, 0},
        {"ChiVAR(-3,4)", ChiVAR(-3, 4), 0, 0},
        {"ChiINV(1.5,4)", ChiINV(1.5, 4), 0, 0},
        {"ChiCDF(-1,4)", ChiCDF(-1, 4), 0, 0},
        // 2n is a 32-bit product and wraps.
        {"ChiVAR(1, 2^30)", ChiVAR(1, 1073741824), -2147483648.0, 0},
        {"ChiVAR(1, INT32_MAX)", ChiVAR(1, INT32_MAX), -2, 0},
        {"ChiVAR(1, INT32_MIN)", ChiVAR(1, INT32_MIN), 0, 0},
    };
    CHECK_ROWS(rows);
}

}  // namespace
