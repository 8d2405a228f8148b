// Paired-sample statistics and the least-squares line, through the public header.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "calvora.h"
#include "reference.hpp"

namespace {

using namespace stats_test;
using Vec = std::vector<double>;

// The second argument counts pairs, so a buffer of 8 doubles is passed with n = 4: the x values
// first, then the y values.
TEST(Paired, StatedExamples) {
    const Vec line = {1, 2, 3, 4, 2, 4, 6, 8};   // y = 2x
    EXPECT_EQ(_ArraySumSqrDev(line.data(), 4), 5.0);
    EXPECT_EQ(_ArrayCovarn(line.data(), 4), 10.0);
    // The divisor is n, not n - 1: 10 / 4.
    EXPECT_EQ(_ArrayCovar(line.data(), 4), 2.5);
    EXPECT_EQ(_ArraySlope(line.data(), 4), 2.0);
    EXPECT_EQ(_ArrayIntSec(line.data(), 4), 0.0);
    EXPECT_EQ(_ArrayStdErr(line.data(), 4), 0.0);
    EXPECT_NEAR(_ArrayKorrel(line.data(), 4), 1.0, 4e-16);
    EXPECT_NEAR(_ArrayKorrel2(line.data(), 4), 1.0, 8e-16);

    const Vec three = {1, 2, 3, 1, 3, 2};
    // Both means are 2, the x squares sum to 2 and the cross products to 1, so the slope is 1 / 2
    // and the intercept 2 - 0.5 * 2 = 1.
    EXPECT_EQ(_ArraySlope(three.data(), 3), 0.5);
    EXPECT_EQ(_ArrayIntSec(three.data(), 3), 1.0);
    EXPECT_NEAR(_ArrayKorrel(three.data(), 3), 0.5, 2e-16);
    // The residual sum of squares is 2 - 1 * 1 / 2 = 1.5, divided by n - 2 = 1.
    EXPECT_DOUBLE_EQ(_ArrayStdErr(three.data(), 3), std::sqrt(1.5));

    // swapping the halves swaps the roles of x and y
    const Vec swapped = {1, 3, 2, 1, 2, 3};
    EXPECT_EQ(_ArraySumSqrDev(swapped.data(), 3), 2.0);
    EXPECT_EQ(_ArrayCovarn(swapped.data(), 3), 1.0);
    EXPECT_EQ(_ArraySlope(swapped.data(), 3), 0.5);
    EXPECT_EQ(_ArrayIntSec(swapped.data(), 3), 1.0);
}

TEST(Paired, DegenerateSamples) {
    const Vec flat_x = {2, 2, 2, 1, 5, 9};
    EXPECT_EQ(_ArraySumSqrDev(flat_x.data(), 3), 0.0);
    // With no spread in x the slope's divisor is 0; the checks accept NaN and either infinity
    // alike.
    EXPECT_FALSE(std::isfinite(_ArraySlope(flat_x.data(), 3)));
    EXPECT_FALSE(std::isfinite(_ArrayIntSec(flat_x.data(), 3)));
    EXPECT_FALSE(std::isfinite(_ArrayKorrel(flat_x.data(), 3)));
    EXPECT_FALSE(std::isfinite(_ArrayStdErr(flat_x.data(), 3)));

    const Vec two = {1, 2, 5, 3};                            // n = 2: 1 / (n - 2) is infinite
    EXPECT_FALSE(std::isfinite(_ArrayStdErr(two.data(), 2)));
    EXPECT_EQ(_ArraySlope(two.data(), 2), -2.0);            // the line through two points

    const Vec one = {4, 7};                                  // n = 1: Px = 0, n - 2 wraps
    EXPECT_TRUE(SameDouble(_ArrayStdErr(one.data(), 1), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayKorrel(one.data(), 1), kNaN));

    const double *none = nullptr;                            // n = 0 reads nothing
    // The braced list deduces a single function pointer type, so a function with another
    // signature, such as one taking an extra argument, cannot join it.
    for (auto f : {_ArraySumSqrDev, _ArrayCovarn, _ArrayCovar, _ArrayKorrel, _ArrayKorrel2,
                   _ArrayStdErr, _ArraySlope, _ArrayIntSec})
        EXPECT_TRUE(SameDouble(f(none, 0), kNaN));
}

// Random lines with noise against an independent least-squares fit computed from
// centred sums in long double.
TEST(Paired, AgreeWithIndependentLeastSquares) {
    std::mt19937_64 rng(4242);
    // Three pairs are the fewest that leave n - 2 positive, which the standard error needs to be
    // finite.
    for (std::size_t n : {3u, 10u, 1000u, 50000u}) {
        for (double slope : {0.75, -3.0, 1e-3}) {
            // Constructed anew for every case, so no spare normal value held inside a distribution
            // carries over; only rng's state does.
            std::normal_distribution<double> xs(10.0, 4.0), noise(0.0, 0.5);
            Vec buf(2 * n);
            for (std::size_t i = 0; i < n; ++i) {
                buf[i] = xs(rng);
                buf[n + i] = 2.0 + slope * buf[i] + noise(rng);
            }
            // The means must be complete before the second pass, which sums products of deviations
            // and so avoids subtracting large raw sums as the tested formulas may.
            long double sx = 0, sy = 0;
            for (std::size_t i = 0; i < n; ++i) sx += buf[i], sy += buf[n + i];
            const long double mx = sx / n, my = sy / n;
            long double qx = 0, qy = 0, cxy = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const long double dx = buf[i] - mx, dy = buf[n + i] - my;
                qx += dx * dx, qy += dy * dy, cxy += dx * dy;
            }
            const long double b = cxy / qx, a = my - b * mx, r = cxy / std::sqrt(qx * qy);
            // qy - cxy * cxy / qx is the residual sum of squares, what is left of y's spread after
            // the fitted line.
            const long double se = std::sqrt((qy - cxy * cxy / qx) / (n - 2));
            const double *v = buf.data();
            // the raw-sum forms lose about log10(Sxx / Qx) digits to cancellation
            const double tol = 1e-11;
            // Dividing by the reference makes the tolerance relative, and the signs cancel, so the
            // falling line of slope -3 also compares with +1.
            EXPECT_NEAR(_ArraySumSqrDev(v, n) / qx, 1.0, tol) << n;
            EXPECT_NEAR(_ArrayCovarn(v, n) / cxy, 1.0, tol) << n;
            EXPECT_NEAR(_ArrayCovar(v, n) / (cxy / n), 1.0, tol) << n;
            EXPECT_NEAR(_ArraySlope(v, n) / b, 1.0, tol) << n;
            // The intercept can lie near 0, where a ratio would be useless; the bound is absolute
            // there and grows with |a|.
            EXPECT_NEAR(_ArrayIntSec(v, n), static_cast<double>(a), tol * (1 + std::fabs(static_cast<double>(a)))) << n;
            // A correlation is at most 1 in size, so an absolute tolerance serves.
            EXPECT_NEAR(_ArrayKorrel(v, n), static_cast<double>(r), tol) << n;
            EXPECT_NEAR(_ArrayKorrel2(v, n), static_cast<double>(r * r), tol) << n;
            // The looser bound allows for cancellation in the residual: at slope -3 the y variance
            // is about 9 * 16 + 0.25 = 144.25 while the noise leaves only 0.25, so relative errors
            // grow some 577 times.
            EXPECT_NEAR(_ArrayStdErr(v, n) / se, 1.0, 1e-9) << n;
        }
    }
}

}  // namespace
