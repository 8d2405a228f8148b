// The searches behind TINV, FINV, GamINV and BetaINV against literal reference
// models: each model runs its loop for the full step budget (65535 bisection steps,
// 1001 gamma bisection steps, 128 Newton steps) and the export must agree bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calvora.h"
#include "distributions/continuous/continuous.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"
#include "test_util.hpp"

using calvora::ext;
using calvora::store;
using testutil::Same;
namespace dist = calvora::dist;
namespace env = calvora::env;

namespace reference {

// The bisection of TINV and FINV, every one of its 2^16 - 1 steps.  `literal` is
// its rounded upper end; when the search ends on a midpoint that matches a p inside
// (0, 1) but is not above it (so the upper end may lie far off), `match` is that midpoint rounded,
// which the library returns instead; otherwise `match` is NaN.
struct Outcome {
    double literal, match;
    double expected() const { return match == match ? match : literal; }
};
template <class Cdf>
Outcome Bisection(double p, double lo, double hi, Cdf cdf) {
    const int32_t d = calvora::WorkingDigits();
    const double limit = std::pow(2.0, d) - 1;
    double it = 0, m, c;
    for (;;) {
        it = it + 1;
        m = store((static_cast<ext>(hi) + lo) / 2);
        c = cdf(m);
        if (c > p) hi = m; else lo = m;
        if (100 * std::fabs(static_cast<ext>(p) - c) < 2.22044604925031e-16 || it >= limit) break;
    }
    const bool low_match = 100 * std::fabs(static_cast<ext>(p) - c) < 2.22044604925031e-16 && !(c > p) && 0 < p && p < 1;
    return {Round(hi, d), low_match ? Round(m, d) : testutil::kNaN};
}

// GamINV by its grid of 0 .. 100 and a bisection of 1001 evaluations.
double GamInv(double p, double a, double b) {
    double lo = 0, hi = 0;
    double prev = calvora::GammaInc(a, store(0 / static_cast<ext>(b)));
    for (int k = 0; k <= 1000; ++k) {
        const double c = calvora::GammaInc(a, store((static_cast<ext>(k) / 10) / b));
        if (c > p) { hi = store(static_cast<ext>(k) / 10); break; }
        if (prev < p) lo = store((static_cast<ext>(k) - 1) / 10);
        prev = c;
    }
    double mid = 0;
    for (int it = 0;;) {
        ++it;
        mid = store((static_cast<ext>(lo) + hi) / 2);
        const double c = calvora::GammaInc(a, store(mid / static_cast<ext>(b)));
        if (c > p) hi = mid; else lo = mid;
        const ext diff = std::fabs(static_cast<ext>(c) - p);
        if (diff != diff || diff < 2.22044604925031e-16 || it > 1000) break;
    }
    return Round(mid, calvora::WorkingDigits());
}

// BetaINV's Newton-Halley loop, up to its 128 updates (the start comes from the
// library's BetaStart, compared on its own below).
double BetaInv(double p, double a, double b) {
    if (p == 0) return 0.0;
    if (p == 1) return 1.0;
    const double mean = store(a / (static_cast<ext>(a) + b));
    double x0 = mean;
    if (0 < p && p < 0.5 && a > 0 && b > 0) {
        if (p < 0.1)
            x0 = store(env::exp((static_cast<ext>(dist::ln(a)) + GammaLn(a) + GammaLn(b) -
                                 GammaLn(store(static_cast<ext>(a) + b)) + dist::ln(p)) / a));
        if (x0 > mean) x0 = mean;
    }
    double x = dist::BetaStart(x0, p, a, b, 0.01, 0.01);
    double err;
    int it = 0;
    for (;;) {
        err = store(p - static_cast<ext>(BetaInc(x, a, b)));
        const double f = dist::BetaDensity(x, a, b);
        ++it;
        if (err == 0 || it > 128) break;
        const ext t = std::fabs(err / static_cast<ext>(x)) * 2;
        const double dx = store(t <= f ? err / static_cast<ext>(f) : err / t);
        const double h = store(-((static_cast<ext>(a) - 1) / x - (static_cast<ext>(b) - 1) / (1 - static_cast<ext>(x))) *
                               dx * dx / 2);
        const double s = std::fabs(h) < std::fabs(dx) ? store(static_cast<ext>(dx) + h)
                                                      : store(2 * static_cast<ext>(dx) * std::fabs(dx / static_cast<ext>(h)));
        const ext moved = static_cast<ext>(x) + s;
        x = (0 < moved && moved < 1) ? store(moved) : store(env::sqrt(x) * env::sqrt(mean));
        if (!(std::fabs(dx) > 1e-16 * static_cast<ext>(x))) break;
    }
    if (std::fabs(err) <= p * static_cast<ext>(1.490116119384765e-08)) return Round(x, calvora::WorkingDigits());
    return -1.0;
}

// BetaStart as a plain coarse bisection (for inputs where BetaInc is a number).
double BetaStart(double x, double p, double a, double b, double wx, double wp) {
    double lo = 0, hi = 1;
    for (;;) {
        if (std::fabs(static_cast<ext>(hi) - lo) <= wx) return x;
        const double f = BetaInc(x, a, b);
        if (std::fabs(static_cast<ext>(f) - p) < wp) return x;
        if (f < p) lo = x; else if (f > p) hi = x;
        x = store((static_cast<ext>(lo) + hi) / 2);
    }
}

}  // namespace reference

namespace {

const double kProbabilities[] = {1e-9, 1e-4, 0.001, 0.01, 0.025, 0.05, 0.1, 0.2, 0.3,
                                 0.4, 0.5, 0.6, 0.75, 0.9, 0.95, 0.975, 0.99, 0.999, 1 - 1e-9};

TEST(SharedBisection, TinvMatchesTheFullLengthLoop) {
    for (int32_t n : {3, 5, 6, 7, 12, 30, 1000}) {
        for (double p : kProbabilities) {
            const auto want = reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                                   [n](double m) { return dist::TSearchCdf(m, n); });
            EXPECT_TRUE(Same(TINV(p, n), want.expected())) << "p " << p << " n " << n;
        }
    }
    // p = 1 and outside [0, 1]: the search ends on the tolerance or on an end.
    for (double p : {1.0, -0.5, 1.5}) {
        const auto want = reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                               [](double m) { return dist::TSearchCdf(m, 3); });
        EXPECT_TRUE(Same(TINV(p, 3), want.expected())) << p;
    }
}

TEST(SharedBisection, FinvMatchesTheFullLengthLoop) {
    const double dfs[][2] = {{1, 1}, {2, 2}, {2, 3}, {4, 6}, {0.5, 3}, {10, 2.5}, {30, 40}, {3, 200}};
    int matches = 0;
    for (const auto &df : dfs) {
        const double d1 = df[0], d2 = df[1];
        for (double p : kProbabilities) {
            const auto want = reference::Bisection(p, 0.0, dist::kBracketEnd,
                                                   [d1, d2](double m) { return dist::FSearchCdf(m, d1, d2); });
            matches += want.match == want.match;
            EXPECT_TRUE(Same(FINV(p, d1, d2), want.expected())) << "p " << p << " d " << d1 << " " << d2;
        }
    }
    EXPECT_GT(matches, 0);   // the grid reaches the case where the midpoint matches p from below
    for (double p : {0.0, 1.0}) {
        const auto want = reference::Bisection(p, 0.0, dist::kBracketEnd,
                                               [](double m) { return dist::FSearchCdf(m, 4, 6); });
        EXPECT_TRUE(Same(FINV(p, 4, 6), want.expected())) << p;
    }
}

TEST(SharedBisection, TsearchFarBelowZeroIsSilentAndUnchanged) {
    // Far below 0 the literal t is a tiny negative number: BetaInc writes "Exit" and
    // gives 0.0.  The search gives the same 0.0 without the console line.
    for (int32_t n : {3, 5, 30}) {
        for (double m = -dist::kBracketEnd; m < -1e3; m /= 3) {
            testing::internal::CaptureStdout();
            const ext r = env::sqrt(static_cast<ext>(std::pow(m, 2)) + n);
            const double literal = BetaInc(store((m + r) / (2 * r)), n / 2.0, n / 2.0);
            testing::internal::GetCapturedStdout();
            EXPECT_TRUE(Same(dist::TSearchCdf(m, n), literal)) << m << " " << n;
        }
    }
    testing::internal::CaptureStdout();
    const double q = TINV(0.025, 3);
    const double c = TCDF(-1e17, 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(testutil::Near(q, -3.18244630529, 1e-11));
    EXPECT_TRUE(Same(c, 0));
}

TEST(SharedBisection, MatchFromBelowEndsOnTheMidpoint) {
    // The midpoint 148.5000000000001 matches p = 0.999 exactly while the upper end is
    // still 149.0000000000001; the quantile is 148.5 (1 + 2x/3 = 1000^(2/3)).
    const auto literal = reference::Bisection(0.999, 0.0, dist::kBracketEnd,
                                              [](double m) { return dist::FSearchCdf(m, 2, 3); });
    EXPECT_TRUE(Same(literal.literal, 149.0000000000001));
    EXPECT_TRUE(Same(FINV(0.999, 2, 3), 148.5000000000001));
}

TEST(GamInvSearch, MatchesTheLiteralSearchWhereTheGridBracketsTheQuantile) {
    const double shapes[][2] = {{0.5, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 0.5}, {10, 3}, {0.2, 10}, {40, 1}, {60, 1.5}};
    for (const auto &s : shapes) {
        for (double p : kProbabilities) {
            // Beyond the grid the literal search ends on 0.0 (checked on its own elsewhere).
            if (!(calvora::GammaInc(s[0], store(100 / static_cast<ext>(s[1]))) > p)) continue;
            const double want = reference::GamInv(p, s[0], s[1]);
            EXPECT_TRUE(Same(GamINV(p, s[0], s[1]), want)) << "p " << p << " a " << s[0] << " b " << s[1];
        }
    }
    EXPECT_TRUE(Same(GamINV(0.0, 2, 1), reference::GamInv(0.0, 2, 1)));
}

TEST(BetaInvSearch, MatchesTheFullLengthLoop) {
    const double shapes[][2] = {{2, 3},   {0.5, 0.5}, {5, 1},  {1, 5},    {0.3, 4},
                                {20, 20}, {100, 3},   {1, 1},  {0.5, 2},  {3, 0.7}, {200, 150}};
    for (const auto &s : shapes)
        for (double p : kProbabilities)
            EXPECT_TRUE(Same(BetaINV(p, s[0], s[1]), reference::BetaInv(p, s[0], s[1])))
                << "p " << p << " a " << s[0] << " b " << s[1];
    for (double p : {-0.5, 1.5, 2.0})
        EXPECT_TRUE(Same(BetaINV(p, 2, 3), reference::BetaInv(p, 2, 3))) << p;
}

TEST(BetaInvSearch, StartMatchesThePlainBisection) {
    for (double x0 : {0.0, 0.3, 0.5, 0.9, 1.0})
        for (double p : {-0.5, 0.02, 0.3, 0.7, 0.995, 1.5})
            EXPECT_TRUE(Same(dist::BetaStart(x0, p, 2, 3, 0.01, 0.01), reference::BetaStart(x0, p, 2, 3, 0.01, 0.01)))
                << x0 << " " << p;
}

}  // namespace
