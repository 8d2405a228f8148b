// The searches behind TINV, FINV, GamINV and BetaINV against the literal reference
// models of reference_searches.hpp, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calvora.h"
#include "distributions/continuous/continuous.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"
#include "reference_searches.hpp"
#include "test_util.hpp"

using calvora::ext;
using calvora::store;
using testutil::SameDouble;
namespace dist = calvora::dist;
namespace env = calvora::env;


namespace {

// Inside the literal regions of all four searches but GamINV's, which starts at 1e-6.
const double kProbabilities[] = {1e-9, 1e-4, 0.001, 0.01, 0.025, 0.05, 0.1, 0.2, 0.3,
                                 0.4, 0.5, 0.6, 0.75, 0.9, 0.95, 0.975, 0.99, 0.999, 1 - 1e-8};

TEST(SharedBisection, TinvMatchesTheFullLengthLoop) {
    for (int32_t n : {3, 5, 6, 7, 12, 30, 1000}) {
        for (double p : kProbabilities) {
            const auto want = reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                                   [n](double m) { return dist::TSearchCdf(m, n); });
            EXPECT_TRUE(SameDouble(TINV(p, n), want.expected())) << "p " << p << " n " << n;
        }
    }
    // p = 1 and outside [0, 1]: the search ends on the tolerance or on an end.
    for (double p : {1.0, -0.5, 1.5}) {
        const auto want = reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                               [](double m) { return dist::TSearchCdf(m, 3); });
        EXPECT_TRUE(SameDouble(TINV(p, 3), want.expected())) << p;
    }
}

TEST(SharedBisection, FinvMatchesTheFullLengthLoop) {
    const double dfs[][2] = {{1, 1}, {2, 2}, {2, 3}, {4, 6}, {0.5, 3}, {10, 2.5}, {30, 40}, {3, 200}};
    int matches = 0;
    for (const auto &df : dfs) {
        const double d1 = df[0], d2 = df[1];
        for (double p : kProbabilities) {
            // FINV(1 - 1e-8, 1, 1) = 4e15, where d1 x / (d1 x + d2) has rounded towards 1: mended.
            if (d1 == 1 && d2 == 1 && p > 0.9999) continue;
            const auto want = reference::Bisection(p, 0.0, dist::kBracketEnd,
                                                   [d1, d2](double m) { return dist::FSearchCdf(m, d1, d2); });
            matches += want.match == want.match;
            EXPECT_TRUE(SameDouble(FINV(p, d1, d2), want.expected())) << "p " << p << " d " << d1 << " " << d2;
        }
    }
    EXPECT_GT(matches, 0);   // the grid reaches the case where the midpoint matches p from below
    for (double p : {0.0, 1.0}) {
        const auto want = reference::Bisection(p, 0.0, dist::kBracketEnd,
                                               [](double m) { return dist::FSearchCdf(m, 4, 6); });
        EXPECT_TRUE(SameDouble(FINV(p, 4, 6), want.expected())) << p;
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
            EXPECT_TRUE(SameDouble(dist::TSearchCdf(m, n), literal)) << m << " " << n;
        }
    }
    testing::internal::CaptureStdout();
    const double q = TINV(0.025, 3);
    const double c = TCDF(-1e17, 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(testutil::Near(q, -3.18244630529, 1e-11));
    EXPECT_TRUE(SameDouble(c, 0));
}

TEST(SharedBisection, MatchFromBelowEndsOnTheMidpoint) {
    // The midpoint 148.5000000000001 matches p = 0.999 exactly while the upper end is
    // still 149.0000000000001; the quantile is 148.5 (1 + 2x/3 = 1000^(2/3)).
    const auto literal = reference::Bisection(0.999, 0.0, dist::kBracketEnd,
                                              [](double m) { return dist::FSearchCdf(m, 2, 3); });
    EXPECT_TRUE(SameDouble(literal.literal, 149.0000000000001));
    EXPECT_TRUE(SameDouble(FINV(0.999, 2, 3), 148.5000000000001));
}

TEST(GamInvSearch, MatchesTheLiteralSearchWhereTheGridBracketsTheQuantile) {
    const double shapes[][2] = {{0.5, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 0.5}, {10, 3}, {0.2, 10}, {40, 1}, {60, 1.5}};
    for (const auto &s : shapes) {
        for (double p : kProbabilities) {
            // Beyond the grid the literal search ends on 0.0 (checked on its own elsewhere);
            // below 1e-6 from 0 or 1 the quantile is mended.
            if (!(calvora::GammaInc(s[0], store(100 / static_cast<ext>(s[1]))) > p)) continue;
            if (p < 1e-6 || p > 1 - 1e-6) continue;
            const double want = reference::GamInv(p, s[0], s[1]);
            EXPECT_TRUE(SameDouble(GamINV(p, s[0], s[1]), want)) << "p " << p << " a " << s[0] << " b " << s[1];
        }
    }
    EXPECT_TRUE(SameDouble(GamINV(0.0, 2, 1), reference::GamInv(0.0, 2, 1)));
}

TEST(BetaInvSearch, MatchesTheFullLengthLoop) {
    const double shapes[][2] = {{2, 3},   {0.5, 0.5}, {5, 1},  {1, 5},    {0.3, 4},
                                {20, 20}, {100, 3},   {1, 1},  {0.5, 2},  {3, 0.7}, {200, 150}};
    for (const auto &s : shapes)
        for (double p : kProbabilities) {
            // Where the Newton steps fail on these valid problems, the fallback answers.
            double want = reference::BetaInv(p, s[0], s[1]);
            if (want == -1.0) want = reference::BetaInvFallback(p, s[0], s[1]);
            EXPECT_TRUE(SameDouble(BetaINV(p, s[0], s[1]), want)) << "p " << p << " a " << s[0] << " b " << s[1];
        }
    for (double p : {-0.5, 1.5, 2.0})
        EXPECT_TRUE(SameDouble(BetaINV(p, 2, 3), reference::BetaInv(p, 2, 3))) << p;
}

TEST(BetaInvSearch, FallsBackOnBisectionWhereTheNewtonStepsFail) {
    // The Newton steps used to end in "search failed" (-1.0) on these valid problems:
    // large shapes, and p inside the 4e-8 jump of BetaInc where its
    // evaluation changes sides (x = 1/2 for a = b = 1/2).  The quantile of
    // a = b = 1/2 is sin^2(pi p / 2).
    struct Row { double p, a, b, quantile, tol; bool newton_fails; };
    const Row rows[] = {
        {0.5, 1e5, 1e5, 0.5, 1e-9, true},
        {0.5, 0.5, 0.5, 0.5, 1e-7, true},
        {0.999, 0.5, 0.5, 0.9999975326009292, 1e-9, true},
        // next to them the Newton result stands
        {0.3, 0.5, 0.5, 0.2061073738537634, 1e-7, false},
        {0.4, 1e4, 1e4, 0.4991042718, 1e-9, true},
        {0.4, 100, 100, 0.4910323449, 1e-9, false},
        {0.5, 2, 2, 0.5, 1e-7, false},
    };
    for (const Row &r : rows) {
        const double literal = reference::BetaInv(r.p, r.a, r.b);
        ASSERT_EQ(literal == -1.0, r.newton_fails) << r.p << " " << r.a;
        const double got = BetaINV(r.p, r.a, r.b);
        EXPECT_TRUE(SameDouble(got, r.newton_fails ? reference::BetaInvFallback(r.p, r.a, r.b) : literal)) << r.p << " " << r.a;
        EXPECT_TRUE(testutil::Near(got, r.quantile, r.tol)) << r.p << " " << r.a;
    }
    // Outside (0, 1) and for shapes that are not positive and finite, -1.0 stays.
    const double kInf = testutil::kInf, kNaN = testutil::kNaN;
    const double failed[][3] = {{1.5, 2, 3}, {-0.5, 0.5, 0.5}, {kNaN, 2, 3}, {0.3, -2, 3}, {0.3, 0, 3},
                                {0.3, 2, kInf}, {0.3, kNaN, 3}, {0.3, -1e13, 2}, {0.5, 1e6, -1e6}};
    for (const auto &f : failed) EXPECT_TRUE(SameDouble(BetaINV(f[0], f[1], f[2]), -1.0)) << f[0] << " " << f[1] << " " << f[2];
}

TEST(ChiInvSearch, TheUpperTailWhere1MinusPLosesP) {
    // Below about 1.1e-16 the stored 1 - p is 1 and the quantile came out +inf; from
    // 1e-6 down the quantile comes from the upper tail p itself.
    struct Row { double p; int32_t n; };
    const Row tail_rows[] = {{1e-17, 1}, {5e-17, 2}, {1e-20, 10}, {1e-20, 1000}, {1e-300, 1000}, {5e-324, 3},
                             {1e-18, INT32_MAX}, {1e-9, 30}, {9.9e-7, 4}};
    for (const Row &r : tail_rows) {
        const double x = ChiINV(r.p, r.n);
        EXPECT_TRUE(std::isfinite(x) && x > r.n) << r.p << " " << r.n << " " << x;
        const double q = calvora::GammaIncUpperWith(store(x / 2.0L), calvora::PrepareGammaInc(store(r.n / 2.0L)));
        // within the accuracy of the tail itself (about 1e-7 relative at 2^31 degrees)
        EXPECT_LE(std::fabs(q - r.p), 1e-6 * r.p + 5e-324) << r.p << " " << r.n;
    }
    // Wilson-Hilferty: 1000 (1 - 2/9000 + 9.262 sqrt(2/9000))^3 = 1473 for the tail 1e-20.
    EXPECT_TRUE(testutil::Near(ChiINV(1e-20, 1000), 1473, 1e-3));
    // n = 1: Q = erfc(sqrt(x / 2)); erfc(6.0607) = 1.0e-17 gives x = 73.46.
    EXPECT_TRUE(testutil::Near(ChiINV(1e-17, 1), 73.46, 1e-3));
    // Where GamINV(1 - p) is literal, at p = 0 and for n < 1 the literal path stays.
    const Row literal_rows[] = {{1e-6, 5}, {1e-5, 1}, {0.05, 6}, {0.5, 1000}, {1 - 1e-6, 3},
                                {0.0, 4}, {1e-20, 0}, {1e-20, -3}};
    for (const Row &r : literal_rows)
        EXPECT_TRUE(SameDouble(ChiINV(r.p, r.n), GamINV(store(1 - static_cast<ext>(r.p)), store(r.n / 2.0L), 2)))
            << r.p << " " << r.n;
    EXPECT_TRUE(SameDouble(ChiINV(0, 4), testutil::kInf));
}

TEST(BetaInvSearch, StartMatchesThePlainBisection) {
    for (double x0 : {0.0, 0.3, 0.5, 0.9, 1.0})
        for (double p : {-0.5, 0.02, 0.3, 0.7, 0.995, 1.5})
            EXPECT_TRUE(SameDouble(dist::BetaStart(x0, p, 2, 3, 0.01, 0.01), reference::BetaStart(x0, p, 2, 3, 0.01, 0.01)))
                << x0 << " " << p;
}

}  // namespace
