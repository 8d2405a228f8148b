// Normal, exponential, uniform, triangular and Weibull distributions, through the public header.
#include <gtest/gtest.h>

#include "calvora.h"
#include "test_util.hpp"
#include "frame/numenv.hpp"
#include <cmath>

using testutil::kInf;
using testutil::kNaN;
using testutil::Near;
using testutil::SameDouble;

namespace {

using testutil::Row;

TEST(Normal, Values) {
    // NormCDF(-inf) goes through LowerTail, which must return on a zero erfc before it forms w -
    // hi, since that would be inf - inf and turn the limit 0 into NaN. NormVAR takes a NaN x
    // because its first two arguments are unnamed and unread.
    const Row rows[] = {
        {"NormPDF(0,0,1)", NormPDF(0, 0, 1), 0.3989422804014327, 0},
        {"NormCDF(1.96,0,1)", NormCDF(1.96, 0, 1), 0.9750021048517796, 1e-15},
        {"NormINV(0.975,10,2)", NormINV(0.975, 10, 2), 13.91992796908, 1e-12},
        {"NormINV(0.5,3,2)", NormINV(0.5, 3, 2), 3, 0},
        {"NormINV(1.2,3,2) gives mu", NormINV(1.2, 3, 2), 3, 0},
        {"NormINV(-0.1,3,2) gives mu", NormINV(-0.1, 3, 2), 3, 0},
        {"NormINV(1,0,1)", NormINV(1, 0, 1), 1.414213562373095e+31, 1e-15},
        {"NormINV(0,0,1)", NormINV(0, 0, 1), -1.414213562373095e+31, 1e-15},
        {"NormMEAN far away", NormMEAN(1e300, 7, 2), 7, 0},
        {"NormVAR", NormVAR(kNaN, 7, 3), 9, 0},
        {"NormPDF at +inf is its limit", NormPDF(kInf, 0, 1), 0, 0},
        {"NormCDF at -inf", NormCDF(-kInf, 0, 1), 0, 0},
        {"NormCDF at +inf", NormCDF(kInf, 0, 1), 1, 0},
    };
    CHECK_ROWS(rows);
    // With x = mu and sigma = 0 the standardised value is 0 / 0, and the NaN has to reach the
    // caller instead of being replaced by the limit 0 kept for infinite arguments.
    EXPECT_TRUE(std::isnan(NormPDF(0, 0, 0)));   // sigma is not tested
}

// The second argument is the rate: the mean for 4 is 1/4, the variance 1/16, and the median for 2
// is ln 2 / 2 = 0.34657. A negative x, a p above 1 and a NaN p all give 0, while x = 0 is accepted
// by the moments.
TEST(Exponential, ValuesAndGuards) {
    // The sign in the -0 row comes from the formula: -ln(1 - p) at p = 0 is the negative of +0,
    // and dividing by a positive rate keeps the sign.
    const Row rows[] = {
        {"ExpPDF(1,2)", ExpPDF(1, 2), 0.2706705664732254, 1e-15},
        {"ExpCDF(1,2)", ExpCDF(1, 2), 0.8646647167633873, 1e-15},
        {"ExpINV(0.5,2)", ExpINV(0.5, 2), 0.3465735902799726, 1e-15},
        {"ExpINV(0,2) is -0", ExpINV(0, 2), -0.0, 0},
        {"ExpINV(1,2)", ExpINV(1, 2), kInf, 0},
        {"ExpINV(1.5,2)", ExpINV(1.5, 2), 0, 0},
        {"ExpINV(NaN,2)", ExpINV(kNaN, 2), 0, 0},
        {"ExpMEAN(-1,2)", ExpMEAN(-1, 2), 0, 0},
        {"ExpMEAN(0,4)", ExpMEAN(0, 4), 0.25, 0},
        {"ExpVAR(0,4)", ExpVAR(0, 4), 0.0625, 0},
        {"ExpPDF(-1,2)", ExpPDF(-1, 2), 0, 0},
        {"ExpCDF(-1,2)", ExpCDF(-1, 2), 0, 0},
        {"ExpPDF at +inf", ExpPDF(kInf, 2), 0, 0},
        {"ExpCDF at +inf", ExpCDF(kInf, 2), 1, 0},
    };
    CHECK_ROWS(rows);
}

// Values above the upper end give 0, not 1, so UniCDF drops from 1 at x = 5 to 0 at x = 6 and is
// not monotone over the whole line. The mean also depends on x: outside the support it is 0.
TEST(Uniform, SupportIsClosedOnBothSides) {
    // On [1, 5] the density is 1/4, the variance 4^2 / 12 = 1.3333 and the quantile of 0.25 is 1 +
    // 0.25 * 4 = 2.
    const Row rows[] = {
        {"UniCDF(5,1,5)", UniCDF(5, 1, 5), 1, 0},
        {"UniCDF(6,1,5) above the support", UniCDF(6, 1, 5), 0, 0},
        {"UniCDF(1,1,5)", UniCDF(1, 1, 5), 0, 0},
        {"UniPDF(3,1,5)", UniPDF(3, 1, 5), 0.25, 0},
        {"UniPDF(0,1,5)", UniPDF(0, 1, 5), 0, 0},
        {"UniMEAN(0,1,5)", UniMEAN(0, 1, 5), 0, 0},
        {"UniMEAN(3,1,5)", UniMEAN(3, 1, 5), 3, 0},
        {"UniVAR(3,1,5)", UniVAR(3, 1, 5), 1.3333333333333333, 0},
        {"UniINV(0.25,1,5)", UniINV(0.25, 1, 5), 2, 0},
        {"UniINV(1.01,1,5)", UniINV(1.01, 1, 5), 0, 0},
        {"UniPDF(NaN,1,5)", UniPDF(kNaN, 1, 5), 0, 0},
    };
    CHECK_ROWS(rows);
}

// Arguments after the variate are minimum, maximum, mode. Unlike the uniform moments, TriMEAN and
// TriVAR accept any x here, yet they still give 0 when the mode lies outside the support.
TEST(Triangular, BranchesAndGuards) {
    // For (0, 4, 1) the falling side at x = 2 gives the density 2 * 2 / (4 * 3) = 1/3 and the
    // probability 1 - 2^2 / 12 = 2/3. The sides meet at probability (1 - 0) / (4 - 0) = 0.25,
    // whose quantile is the mode 1.
    const Row rows[] = {
        {"TriPDF at the mode takes the rising side", TriPDF(1, 0, 4, 1), 0.5, 0},
        {"TriPDF(2,0,4,1)", TriPDF(2, 0, 4, 1), 1.0 / 3, 1e-15},
        {"TriCDF(2,0,4,1)", TriCDF(2, 0, 4, 1), 0.6666666666666667, 1e-15},
        {"TriCDF(0.5,0,4,1)", TriCDF(0.5, 0, 4, 1), 0.0625, 0},
        {"TriCDF(5,0,4,1) above the support", TriCDF(5, 0, 4, 1), 0, 0},
        {"TriCDF(4,0,4,1)", TriCDF(4, 0, 4, 1), 1, 0},
        {"TriINV(0.25,0,4,1)", TriINV(0.25, 0, 4, 1), 1, 0},
        {"TriINV(0.6666...,0,4,1)", TriINV(2.0 / 3, 0, 4, 1), 2, 1e-15},
        {"TriINV(1,0,4,1)", TriINV(1, 0, 4, 1), 4, 0},
        {"TriINV(1.1,0,4,1)", TriINV(1.1, 0, 4, 1), 0, 0},
        {"TriMEAN ignores x", TriMEAN(99, 0, 4, 1), 1.6666666666666667, 1e-15},
        {"TriVAR ignores x", TriVAR(99, 0, 4, 1), 0.7222222222222222, 1e-15},
        {"mode outside: PDF", TriPDF(1, 0, 4, 5), 0, 0},
        {"mode outside: CDF", TriCDF(1, 0, 4, -1), 0, 0},
        {"mode outside: INV", TriINV(0.5, 0, 4, 5), 0, 0},
        {"mode outside: MEAN", TriMEAN(1, 0, 4, 5), 0, 0},
        {"mode outside: VAR", TriVAR(1, 0, 4, 5), 0, 0},
        // The mode at the minimum: the single point of the rising side takes the
        // falling formula, which holds there (the rising one is 0/0).
        {"TriPDF(0,0,4,0)", TriPDF(0, 0, 4, 0), 0.5, 0},
        {"TriCDF(0,0,4,0)", TriCDF(0, 0, 4, 0), 0, 0},
        {"TriPDF(4,0,4,4)", TriPDF(4, 0, 4, 4), 0.5, 0},
        {"TriCDF(4,0,4,4)", TriCDF(4, 0, 4, 4), 1, 0},
    };
    CHECK_ROWS(rows);
}

TEST(Triangular, CumulativeStaysInsideTheUnitInterval) {
    // Where an end meets the mode, the stored square against the extended product
    // carried the probability past 0 or 1; those cases now give the end itself, and
    // their neighbours keep the formula's bits.
    const double kTop = 0.016437899547518304, kLow = -6.7747488333021354e-08;
    // In the first row x lies 1e-20 above a = c, so the probability is about 2 (x - a) / (b - a) =
    // 2e-20. The subtraction b - x rounds to 1 in a double and cannot show it.
    const Row rows[] = {
        {"TriCDF(4e-20,3e-20,1,3e-20), was -1.1e-19, then 0", TriCDF(4e-20, 3e-20, 1, 3e-20), 1.9999999999999989876e-20, 1e-15},
        {"TriCDF at x = a = c, was -7.8e-17",
         TriCDF(0.0078769342573084839, 0.0078769342573084839, 0.042514380353699852, 0.0078769342573084839), 0, 0},
        {"TriCDF at b = c, was 1 + 2^-52", TriCDF(kTop, kLow, kTop, kTop), 1, 0},
        {"TriCDF(0.5,0,1,0)", TriCDF(0.5, 0, 1, 0), 0.75, 0},
        {"TriCDF(0.25,0,1,0)", TriCDF(0.25, 0, 1, 0), 0.4375, 0},
        {"TriCDF(0.999,0,1,1)", TriCDF(0.999, 0, 1, 1), 0.998001, 1e-15},
    };
    CHECK_ROWS(rows);
}

// The falling side's 1 - t and TriINV's b - s cancel where the mode sits near the
// minimum and the variate (or quantile) is small: below the switch the values come
// without the difference (references from 50-digit evaluations), above it the
// literal formulas' bits stay.
TEST(Triangular, SmallValuesOnTheFallingSide) {
    // With a = 0, b = 1 and tiny x and c, the falling side is close to 2x - c: x = 1e-10 and c =
    // 1e-12 give 1.99e-10. Its inverse is close to (p + c) / 2, so p = 3e-12 with the same c gives
    // 2e-12.
    const Row rows[] = {
        {"TriCDF(1e-300,0,1,0), was 0", TriCDF(1e-300, 0, 1, 0), 2e-300, 1e-15},
        {"TriCDF(6.93884e-15,0,1.4e17,0), was 0", TriCDF(6.93884e-15, 0, 1.4e17, 0), 9.9126285714285710902e-32, 1e-15},
        {"TriCDF(1e-10,0,1,1e-12)", TriCDF(1e-10, 0, 1, 1e-12), 1.9899999999019900731e-10, 1e-15},
        {"TriCDF(0.001,0,1,0)", TriCDF(0.001, 0, 1, 0), 0.0019990000000000000416, 1e-15},
        // squares of differences below 2^-511 underflowed a double
        {"TriCDF(1e-301,0,1e-300,1e-300), was 0", TriCDF(1e-301, 0, 1e-300, 1e-300), 0.010000000000000000829, 1e-15},
        {"TriCDF(5e-301,0,1e-300,0), was 1", TriCDF(5e-301, 0, 1e-300, 0), 0.75, 1e-15},
        {"TriCDF(1e-155,0,1,1e-9), was 5e-14 off", TriCDF(1e-155, 0, 1, 1e-9), 9.9999999999999996634e-302, 1e-15},
        {"TriINV(1e-20,0,1,0), was 0", TriINV(1e-20, 0, 1, 0), 4.9999999999999997258e-21, 1e-15},
        {"TriINV(1e-10,0,1,0)", TriINV(1e-10, 0, 1, 0), 5.0000000001250001822e-11, 1e-15},
        {"TriINV(3e-12,0,1,1e-12)", TriINV(3e-12, 0, 1, 1e-12), 2.0000000000005000607e-12, 1e-15},
    };
    CHECK_ROWS(rows);
    // Literal side of both switches: the formulas' own bits.
    const auto literal_cdf = [](double x, double a, double b, double c) {
        using calvora::ext;
        // The rounding is part of the reference: b - x is stored as a double before it is squared,
        // while the products below stay extended. Moving or dropping the inner store can change
        // the last bit, and the comparison is on exact values.
        return calvora::store(1 - std::pow(calvora::store(static_cast<ext>(b) - x), 2) /
                                      ((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)));
    };
    const auto literal_inv = [](double p, double a, double b, double c) {
        using calvora::ext;
        // Here nothing is stored on the way; the difference is rounded once at the end.
        return calvora::store(b - std::sqrt((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)) *
                                      std::sqrt(1 - static_cast<ext>(p)));
    };
    // The smallest probes, x = 0.0079 here and p = 0.032 below, must still take the literal
    // branch, so a switch moved above them can break the exact match.
    for (double x : {0.0079, 0.01, 0.3, 0.99}) EXPECT_TRUE(SameDouble(TriCDF(x, 0, 1, 0), literal_cdf(x, 0, 1, 0))) << x;
    for (double p : {0.032, 0.1, 0.9}) EXPECT_TRUE(SameDouble(TriINV(p, 0, 1, 0), literal_inv(p, 0, 1, 0))) << p;
    // A support around 0 keeps the literal quantile near 0: c is not small beside b.
    EXPECT_TRUE(SameDouble(TriINV(0.5, -1, 1, -1), literal_inv(0.5, -1, 1, -1)));
    // Across the switch the two forms agree to the literal one's accuracy.
    for (double x = 0.0075; x < 0.0083; x += 0.00001) {
        // For a = c = 0 and b = 1, 1 - (1 - x)^2 equals x (2 - x), which has no cancellation; at x
        // = 0.0075 it is 0.01494375.
        const double got = TriCDF(x, 0, 1, 0), want = x * (2 - x);
        // The tolerance is scaled by the value. Rounding 1 - x to a double can shift its square by
        // about 1.1e-16, some 7e-15 of a probability near 0.015, so 1e-15 would be too tight on
        // the literal side.
        EXPECT_NEAR(got, want, 1e-14 * want) << x;
    }
}

// The third argument is the shape k, and k = 0 gives 0 from all five functions. A negative x makes
// the mean 0, though x = 0 is accepted.
TEST(Weibull, ValuesAndGuards) {
    // With k = 2 and unit second argument the median is sqrt(ln 2) = 0.83255, the mean Gamma(1.5)
    // = 0.88623 and the variance 1 - pi / 4. For k = 0.5 the density contains x^(-0.5), hence
    // infinity at 0.
    const Row rows[] = {
        {"WeiPDF(1,1,2)", WeiPDF(1, 1, 2), 0.7357588823428847, 1e-15},
        {"WeiCDF(1,1,2)", WeiCDF(1, 1, 2), 0.6321205588285577, 1e-15},
        {"WeiINV(0.5,1,2)", WeiINV(0.5, 1, 2), 0.8325546111576977, 1e-15},
        {"WeiMEAN(0,1,2)", WeiMEAN(0, 1, 2), 0.886226925452754, 1e-13},
        {"WeiVAR(0,1,2)", WeiVAR(0, 1, 2), 1 - 0.785398163397448, 1e-12},
        {"WeiPDF(0,1,0.5)", WeiPDF(0, 1, 0.5), kInf, 0},
        {"WeiINV(1,1,2)", WeiINV(1, 1, 2), kInf, 0},
        {"WeiPDF k = 0", WeiPDF(1, 1, 0), 0, 0},
        {"WeiCDF k = 0", WeiCDF(1, 1, 0), 0, 0},
        {"WeiINV k = 0", WeiINV(0.5, 1, 0), 0, 0},
        {"WeiMEAN k = 0", WeiMEAN(1, 1, 0), 0, 0},
        {"WeiVAR k = 0", WeiVAR(1, 1, 0), 0, 0},
        {"WeiMEAN x < 0", WeiMEAN(-1, 1, 2), 0, 0},
        {"WeiINV(-0.1,1,2)", WeiINV(-0.1, 1, 2), 0, 0},
        {"WeiCDF at +inf", WeiCDF(kInf, 1, 2), 1, 0},
        {"WeiPDF at +inf", WeiPDF(kInf, 1, 2), 0, 0},
    };
    CHECK_ROWS(rows);
}

}  // namespace
