// The searches behind TINV, FINV, GamINV and BetaINV against the literal reference
// models of reference_searches.hpp, bit for bit.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "calvora.h"
#include "distributions/continuous/beta_model.hpp"
#include "distributions/continuous/continuous.hpp"
#include "distributions/continuous/gamma_model.hpp"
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
    // TCDF itself forms that tail without the cancellation (exact: 1.1026577908435841e-51).
    EXPECT_TRUE(testutil::Near(c, 1.1026577908435841e-51, 1e-9));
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
            if (p > 1 - 1e-7) continue;   // mended: the acceptance is absolute, the tail unsettled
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

// The fallback decides its far steps from a band: over shapes inside and outside the
// measured range (no band there) and probabilities across (0, 1), its closest point
// must be the full bisection's.
TEST(BetaInvSearch, FallbackMatchesTheFullBisection) {
    const double shapes[][2] = {{2, 3},  {0.5, 0.5}, {0.05, 3}, {1e3, 1e3}, {20, 20}, {1e4, 50},
                                {100, 3}, {0.3, 4},  {0.04, 2}, {2e4, 2e4}, {1, 1}};
    for (const auto &s : shapes)
        for (double p : kProbabilities) {
            if (!(p > 0 && p < 1)) continue;
            const double got = dist::BetaFallback(p, s[0], s[1]);
            EXPECT_TRUE(SameDouble(Round(got, 16), reference::BetaInvFallback(p, s[0], s[1])))
                << "p " << p << " a " << s[0] << " b " << s[1];
        }
    // Random problems, where the band and the model decide most steps near the crossing.
    std::mt19937_64 gen(13);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 3000; ++i) {
        const double a = std::pow(10.0, -2 + 6 * u(gen)), b = i % 3 ? std::pow(10.0, -2 + 6 * u(gen)) : a;
        const double p = u(gen) < 0.5 ? std::pow(10.0, -12 * u(gen)) : u(gen);
        EXPECT_TRUE(SameDouble(Round(dist::BetaFallback(p, a, b), 16), reference::BetaInvFallback(p, a, b)))
            << "p " << p << " a " << a << " b " << b;
    }
}

TEST(BetaInvSearch, StartMatchesThePlainBisection) {
    for (double x0 : {0.0, 0.3, 0.5, 0.9, 1.0})
        for (double p : {-0.5, 0.02, 0.3, 0.7, 0.995, 1.5})
            EXPECT_TRUE(SameDouble(dist::BetaStart(x0, p, 2, 3, 0.01, 0.01), reference::BetaStart(x0, p, 2, 3, 0.01, 0.01)))
                << x0 << " " << p;
}

// The prefactor's bounds hold the computed BetaInc (the complement on the side of
// 1 - x, to the 2^-53 of its rounding): shapes from 1e-3 to 1e5, x over the whole unit
// interval and far into both tails, subnormal values included.
TEST(BetaInvSearch, TailBoundsHoldTheComputedValue) {
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const double a = std::pow(10.0, -3 + 8 * u(gen));
        const double b = i % 3 == 1 ? a * (1 + 0.01 * u(gen)) : std::pow(10.0, -3 + 8 * u(gen));
        double x = i % 2 ? u(gen) : std::pow(10.0, -20 * u(gen));
        if (i % 5 == 0) x = store(1 - static_cast<ext>(x));
        if (!calvora::InLiteralRegionBetaInc(x, a, b)) continue;
        const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(a, b);
        const dist::TailBounds t = dist::BetaIncTailBounds(x, logs);
        if (!t.bounded) continue;
        const double v = calvora::BetaIncWith(x, logs);
        if (!t.lower && v < calvora::kBetaIncUpperSideMin) continue;   // another form answers there
        const ext tail = t.lower ? static_cast<ext>(v) : 1 - static_cast<ext>(v);
        const ext rounding = t.lower ? 0 : 0x1p-53L;
        ++checked;
        ASSERT_TRUE(tail >= t.lo - rounding && tail <= t.hi + rounding)
            << "x " << x << " a " << a << " b " << b << " value " << v << " bounds " << t.lo << " " << t.hi;
    }
    EXPECT_GT(checked, 100000);
}

// The steps decided from those bounds (the start's far steps, Newton's residuals far in
// the tails) and the start's last value reused: the bits of the full-length loop, on
// random shapes (equal ones too) and probabilities down to 1e-15 and up to 1 - 1e-7.
TEST(BetaInvSearch, RandomProblemsMatchTheFullLengthLoop) {
    std::mt19937_64 gen(12);
    std::uniform_real_distribution<double> u(0, 1);
    int compared = 0;
    for (int i = 0; i < 6000; ++i) {
        double a = std::pow(10.0, -3 + 8 * u(gen)), b = std::pow(10.0, -3 + 8 * u(gen));
        if (i % 4 == 1) b = a;
        if (i % 4 == 2) a = std::pow(10.0, 3 * u(gen)), b = std::pow(10.0, 3 * u(gen));
        const double p = u(gen) < 0.5 ? std::pow(10.0, -15 * u(gen)) : (u(gen) < 0.5 ? u(gen) : 1 - std::pow(10.0, -7 * u(gen)));
        if (!dist::InLiteralRegionBeta(p, a, b)) continue;
        double want = reference::BetaInv(p, a, b);
        if (want == -1.0) want = reference::BetaInvFallback(p, a, b);
        ++compared;
        EXPECT_TRUE(SameDouble(BetaINV(p, a, b), want)) << "p " << p << " a " << a << " b " << b;
    }
    EXPECT_GT(compared, 3000);
}

}  // namespace

// --- the bands: far steps decided without evaluating, the same bits -------------------
namespace {

// Log-uniform probabilities in [smallest, 1/2] and their mirrors, from a fixed generator.
std::vector<double> RandomProbabilities(int count, double smallest, std::uint64_t seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> ps;
    for (int i = 0; i < count; ++i) {
        const double p = std::pow(10.0, std::log10(2 * smallest) * u(gen)) * 0.5;
        ps.push_back(i % 2 ? p : store(1 - static_cast<ext>(p)));
    }
    return ps;
}

TEST(SearchBands, TinvAndFinvGiveTheBitsOfTheSearchThatEvaluatesEveryStep) {
    // The search without a band is the literal one (compared with the full-length loop
    // above); with the band it must take the same path.  Random probabilities put the
    // crossing anywhere between band edges and grid of midpoints.
    const std::vector<double> ps = RandomProbabilities(400, 1e-9, 7);
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    int i = 0;
    for (double p : ps) {
        const int32_t n = 3 + static_cast<int32_t>(std::pow(10.0, 4.3 * u(gen)));
        if (n == 4 || !dist::InLiteralRegionT(p, n)) continue;
        const double want = dist::SharedBisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                                  [n](double m) { return dist::TSearchCdf(m, n); });
        ASSERT_TRUE(SameDouble(TINV(p, n), want)) << "p " << p << " n " << n;
        const double d1 = std::pow(10.0, 5 * u(gen) - 1), d2 = std::pow(10.0, 5 * u(gen) - 1);
        if (!dist::InLiteralRegionF(p, d1, d2)) continue;
        const double fwant = dist::SharedBisection(p, 0.0, dist::kBracketEnd,
                                                   [d1, d2](double m) { return dist::FSearchCdf(m, d1, d2); });
        ASSERT_TRUE(SameDouble(FINV(p, d1, d2), fwant)) << "p " << p << " d " << d1 << " " << d2;
        ++i;
    }
    EXPECT_GT(i, 250);
}

TEST(SearchModel, TinvAndFinvOverWideGridsGiveTheBitsOfTheSearchThatEvaluatesEveryStep) {
    // The steps the fraction's chord decides near the crossing (beside the band's far
    // ones): grid probabilities k / 20 and random ones, shapes over many binades.
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> u(0, 1);
    int compared = 0;
    for (int i = 0; i < 30000; ++i) {
        const double p = i % 3 ? std::floor(u(gen) * 20) / 20 : u(gen);
        const double d1 = std::ldexp(1 + u(gen), static_cast<int>(u(gen) * 24) - 8);
        const double d2 = std::ldexp(1 + u(gen), static_cast<int>(u(gen) * 24) - 8);
        const int32_t n = 3 + static_cast<int32_t>(std::pow(10.0, 4.3 * u(gen)));
        if (!(p > 0 && p < 1)) continue;
        if (i % 2 && n != 4 && dist::InLiteralRegionT(p, n)) {
            const double want = dist::SharedBisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                                      [n](double m) { return dist::TSearchCdf(m, n); });
            ASSERT_TRUE(SameDouble(TINV(p, n), want)) << "p " << p << " n " << n;
            ++compared;
        } else if (dist::InLiteralRegionF(p, d1, d2)) {
            const double want = dist::SharedBisection(p, 0.0, dist::kBracketEnd,
                                                      [d1, d2](double m) { return dist::FSearchCdf(m, d1, d2); });
            ASSERT_TRUE(SameDouble(FINV(p, d1, d2), want)) << "p " << p << " d " << d1 << " " << d2;
            ++compared;
        }
    }
    EXPECT_GT(compared, 15000);
}

TEST(SearchModel, GamInvOverWideGridsGivesTheBitsOfTheLiteralSearch) {
    // The steps the model decides from the series' or fraction's chord: grid
    // probabilities and random ones, shapes from 0.01 to 1e4, small whole shapes.
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> u(0, 1);
    int compared = 0;
    for (int i = 0; i < 9000; ++i) {
        const double p = i % 3 ? std::floor(u(gen) * 20) / 20 : u(gen);
        double a = std::pow(10.0, 6 * u(gen) - 2), b = std::pow(10.0, 4 * u(gen) - 2);
        if (i % 5 == 0) {
            a = std::floor(1 + u(gen) * 30);
            b = std::floor(1 + 4 * u(gen));
        }
        if (!(p > 0 && p < 1) || !dist::InLiteralRegionGamma(p, a, b)) continue;
        if (!(calvora::GammaInc(a, store(100 / static_cast<ext>(b))) > p)) continue;   // beyond the literal grid
        ASSERT_TRUE(SameDouble(GamINV(p, a, b), reference::GamInv(p, a, b))) << "p " << p << " a " << a << " b " << b;
        ++compared;
    }
    EXPECT_GT(compared, 5000);
}

// How a model's decisions came out against the computed values.
struct DecisionCounts {
    long decided = 0, exact = 0, open = 0;
};

// Two anchors at a random distance around a random point v0 (spans from 1e-4 to a few
// units of the last place, below `top`), p between their values; every point between them that the
// model decides must have that outcome when the function is called (beyond the
// search's stopping tolerance `bound`), and the value itself where the model gives one.
// False when the anchors did not bracket p.
template <class Model, class Cdf>
bool CheckDecisions(Model &model, Cdf cdf, double v0, double top, ext bound, std::mt19937_64 &gen,
                    DecisionCounts &counts) {
    std::uniform_real_distribution<double> u(0, 1);
    const double span = v0 * std::pow(10.0, -4 - 12 * u(gen));
    const double v1 = store(v0 - span * u(gen)), v2 = store(v0 + span * u(gen));
    if (!(v1 > 0 && v2 < top && v1 < v2)) return false;
    const double c1 = cdf(v1), c2 = cdf(v2);
    if (!(c1 < c2)) return false;
    const double p = store(c1 + (static_cast<ext>(c2) - c1) * u(gen));
    if (!(c1 <= p && p < c2)) return false;
    model.Evaluate(v1, p);
    model.Evaluate(v2, p);
    for (int j = 0; j < 40; ++j) {
        const double v = store(v1 + (static_cast<ext>(v2) - v1) * u(gen));
        const dist::search::Decision got = model.Decide(v, p, bound);
        const double c = cdf(v);
        if (got.exact) {
            EXPECT_TRUE(SameDouble(got.c, c)) << "v " << v;
            ++counts.exact;
        } else if (got.side == dist::search::Known::No) {
            ++counts.open;
        } else {
            const bool above = got.side == dist::search::Known::Above;
            EXPECT_TRUE((above ? c > p : c < p) && std::fabs(static_cast<ext>(c) - p) >= bound)
                << "v " << v << " c " << c << " p " << p;
            ++counts.decided;
        }
    }
    return !::testing::Test::HasFailure();
}

TEST(SearchModel, EveryDecisionIsTheOutcomeOfTheComputedValue) {
    // BetaInc with shapes 0.05 to 1e4 on both sides of its switch, against the match
    // tolerance of TINV's and FINV's search; GammaInc with shapes 0.01 to 1e5, x from
    // a / 10 to 10 a, against GamINV's absolute tolerance.
    std::mt19937_64 gen(23);
    std::uniform_real_distribution<double> u(0, 1);
    DecisionCounts beta, gamma;
    for (int i = 0; i < 6000 && !HasFailure(); ++i) {
        const double a = std::pow(10.0, 5.3 * u(gen) - 1.3), b = std::pow(10.0, 5.3 * u(gen) - 1.3);
        const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(a, b);
        dist::BetaIncModel model(logs);
        CheckDecisions(model, [&logs](double v) { return calvora::BetaIncWith(v, logs); }, u(gen), 1.0,
                       dist::ModelPolicy<double (*)(double)>::kMatch, gen, beta);
        if (HasFailure()) ADD_FAILURE() << "BetaInc, a " << a << " b " << b;
    }
    for (int i = 0; i < 6000 && !HasFailure(); ++i) {
        const double a = std::pow(10.0, 7 * u(gen) - 2);
        const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(a);
        dist::GammaIncModel model(logs);
        CheckDecisions(model, [&logs](double x) { return calvora::GammaIncWith(x, logs); },
                       a * std::pow(10.0, 2 * u(gen) - 1), dist::kInf, dist::kGamTolerance, gen, gamma);
        if (HasFailure()) ADD_FAILURE() << "GammaInc, a " << a;
    }
    // All three kinds occur (the bounds are neither void nor everything).
    EXPECT_GT(beta.decided, 10000);
    EXPECT_GT(beta.exact, 1000);
    EXPECT_GT(beta.open, 1000);
    EXPECT_GT(gamma.decided, 20000);
    EXPECT_GT(gamma.exact, 500);
    EXPECT_GT(gamma.open, 5000);
}

TEST(SearchBands, GamInvAndChiInvGiveTheBitsOfTheLiteralSearch) {
    const std::vector<double> ps = RandomProbabilities(300, 2e-6, 13);
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> u(0, 1);
    int compared = 0;
    for (double p : ps) {
        const double a = std::pow(10.0, 7 * u(gen) - 2), b = std::pow(10.0, 4 * u(gen) - 3.5);
        if (!(calvora::GammaInc(a, store(100 / static_cast<ext>(b))) > p)) continue;   // beyond the literal grid
        ASSERT_TRUE(SameDouble(GamINV(p, a, b), reference::GamInv(p, a, b))) << "p " << p << " a " << a << " b " << b;
        ++compared;
    }
    for (double p : RandomProbabilities(60, 2e-6, 19)) {
        for (int32_t n : {1, 2, 5, 17, 60, 150}) {
            const double lower = store(1 - static_cast<ext>(p));
            if (!(calvora::GammaInc(n / 2.0, 50) > lower)) continue;
            ASSERT_TRUE(SameDouble(ChiINV(p, n), reference::GamInv(lower, n / 2.0, 2))) << "p " << p << " n " << n;
            ++compared;
        }
    }
    EXPECT_GT(compared, 400);
}

// Evaluations of one search, counted through its cumulative function.
struct Counted {
    long *count;
    double operator()(double m) const { ++*count; return dist::TSearchCdf(m, 5); }
};

TEST(SearchBands, BracketsInsideOneRoundingUnitEndWithTheLiteralBits) {
    // Quantiles far below 1 in size: the bracket fits inside one unit of the 16th
    // decimal long before its ends are neighbouring doubles, and the search stops
    // there.  Quantiles near 1 and above never fit (their doubles are coarser than a
    // unit), and around 0 the ends round to -0 and +0: both must keep the literal bits.
    for (int32_t n : {3, 5, 30, 1000})
        for (double d : {1e-4, 1e-8, 1e-12, 3e-15, 0.0}) {
            for (double p : {0.5 + d, 0.5 - d}) {
                const auto want = reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                                       [n](double m) { return dist::TSearchCdf(m, n); });
                EXPECT_TRUE(SameDouble(TINV(p, n), want.expected())) << "p " << p << " n " << n;
            }
        }
    const double fcases[][3] = {{1e-9, 4, 6}, {1e-6, 20, 3}, {1e-4, 0.5, 3}, {0.02, 2, 2}};
    for (const auto &f : fcases) {
        const auto want = reference::Bisection(f[0], 0.0, dist::kBracketEnd,
                                               [&f](double m) { return dist::FSearchCdf(m, f[1], f[2]); });
        EXPECT_TRUE(SameDouble(FINV(f[0], f[1], f[2]), want.expected())) << f[0] << " " << f[1] << " " << f[2];
    }
    // The stop fires: TINV(0.5 + 1e-8, 1000) halved its bracket 89 times without it.
    long count = 0;
    auto cdf = [&count](double m) { ++count; return dist::TSearchCdf(m, 1000); };
    const auto quantile = [](double q) {
        return boost::math::quantile(boost::math::students_t_distribution<double>(1000), q);
    };
    dist::SharedBisection(0.5 + 1e-8, -dist::kBracketEnd, dist::kBracketEnd, cdf, dist::BetaIncBand(0.5 + 1e-8, quantile));
    EXPECT_LE(count, 50);
}

TEST(SearchBands, EvaluationsPerCallAreBounded) {
    // Without a band the bisection of the whole bracket ends once lo and hi are
    // neighbouring doubles (about 110 steps; the step budget is 65535); with the band
    // of TINV only the steps near the crossing evaluate.
    long plain = 0, banded = 0;
    const double p = 0.6;
    const double want = dist::SharedBisection(p, -dist::kBracketEnd, dist::kBracketEnd, Counted{&plain});
    EXPECT_LE(plain, 1100);
    const auto quantile = [](double q) {
        return boost::math::quantile(boost::math::students_t_distribution<double>(5), q);
    };
    const double got = dist::SharedBisection(p, -dist::kBracketEnd, dist::kBracketEnd, Counted{&banded},
                                             dist::BetaIncBand(p, quantile));
    EXPECT_TRUE(SameDouble(got, want));
    EXPECT_LE(banded, 45);
    EXPECT_LT(banded, plain / 2);

    // GamINV's bisection on a bracket of two grid steps: well under its 1001 steps.
    long gam = 0;
    const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(2.5);
    auto gcdf = [&gam, &logs](double m) { ++gam; return calvora::GammaIncWith(m, logs); };
    dist::search::GamPolicy<decltype(gcdf)> gpol{0.3, gcdf, {}, {dist::kGamTolerance, false}, dist::kGamSteps};
    dist::search::Bisect(gpol, 1.3, 1.5);
    EXPECT_LE(gam, 60);
    // A probability that jumps over p never meets the tolerance: the search ends where
    // its ends are neighbouring doubles (about 55 halvings), not after 1001 steps.
    long jumps = 0;
    auto step_cdf = [&jumps](double m) { ++jumps; return m < 1.4 ? 0.0 : 1.0; };
    dist::search::GamPolicy<decltype(step_cdf)> spol0{0.5, step_cdf, {}, {dist::kGamTolerance, false}, dist::kGamSteps};
    const double at = dist::search::Bisect(spol0, 1.3, 1.5);
    EXPECT_LE(jumps, 60);
    EXPECT_NEAR(at, 1.4, 1e-15);

    // A cumulative function that is nowhere a number: the coarse start and the
    // fallback end at once, where they would otherwise repeat their point for ever.
    long nan_calls = 0;
    auto nan_cdf = [&nan_calls](double) { ++nan_calls; return testutil::kNaN; };
    dist::search::StartPolicy<decltype(nan_cdf)> spol{0.3, 0.5, 0.01, 0.01, nan_cdf};
    EXPECT_TRUE(SameDouble(dist::search::Bisect(spol, 0.0, 1.0), 0.5));
    dist::search::ClosestPolicy<decltype(nan_cdf)> cpol{0.5, nan_cdf};
    dist::search::Bisect(cpol, 0.0, 1.0);
    EXPECT_LE(nan_calls, 4);
}

TEST(SearchBands, BothSidesOfTheLiteralRegions) {
    // Just inside each region the literal search answers (its bits above); just outside
    // the mended quantile does, accurate where the literal one was not.
    namespace bm = boost::math;
    struct Row { const char *what; double got, want, tol; };
    const Row rows[] = {
        {"TINV(1e-20,5)", TINV(1e-20, 5), -15683.92545436577, 1e-12},
        {"TINV(9e-10,7)", TINV(9e-10, 7), bm::quantile(bm::students_t_distribution<long double>(7), 9e-10L), 1e-12},
        {"TINV(1e-300,3)", TINV(1e-300, 3), -1.0331108360446529e+100, 1e-12},
        {"TINV(0.6,30000)", TINV(0.6, 30000), bm::quantile(bm::students_t_distribution<long double>(30000), 0.6L), 1e-12},
        // 6.1e-11 keeps six digits after the rounding to 16 decimals
        {"FINV(1e-20,4,6)", FINV(1e-20, 4, 6), bm::quantile(bm::fisher_f_distribution<long double>(4, 6), 1e-20L), 1e-5},
        {"FINV(0.9,1,0.1)", FINV(0.9, 1, 0.1), bm::quantile(bm::fisher_f_distribution<long double>(1, 0.1), 0.9L), 1e-12},
        {"GamINV(1e-20,3,1)", GamINV(1e-20, 3, 1), 3.914868024e-07, 1e-9},
        {"GamINV(9e-7,2,1)", GamINV(9e-7, 2, 1), bm::gamma_p_inv(2.0L, 9e-7L), 1e-10},
        {"GamINV(0.5,1e7,1)", GamINV(0.5, 1e7, 1), bm::gamma_p_inv(1e7L, 0.5L), 1e-14},
        {"ChiINV(1e-9,30)", ChiINV(1e-9, 30), 2 * bm::gamma_q_inv(15.0L, 1e-9L), 1e-13},
        {"BetaINV(0.3,1e6,1e6)", BetaINV(0.3, 1e6, 1e6), bm::ibeta_inv(1e6L, 1e6L, 0.3L), 1e-12},
        {"BetaINV(1-1e-8,1e5,1e5)", BetaINV(1 - 1e-8, 1e5, 1e5), 0.50627416897287333, 1e-12},
        {"BetaINV(1-1e-12,2,3)", BetaINV(1 - 1e-12, 2, 3), bm::ibetac_inv(2.0L, 3.0L, static_cast<long double>(1 - (1 - 1e-12))), 1e-12},
        // a shape below 1e-9: the mass below the smallest double (was 0.25 and 0.125),
        // or a quantile the 16-decimal rounding keeps
        {"BetaINV(0.612,6.04e-23,0.00458)", BetaINV(0.61188677805752656, 6.0401474064839549e-23, 0.0045777065690089267), 0, 0},
        {"BetaINV(0.381,2.55e-22,7.46e-4)", BetaINV(0.381441829212836, 2.553487733335945e-22, 0.0007459543573462728), 0, 0},
        {"BetaINV(0.5,3,1e-12)", BetaINV(0.5, 3, 1e-12), 1, 0},
        {"BetaINV(1e-300,1e-300,1e-10)", BetaINV(1e-300, 1e-300, 1e-10), 0, 0},
        {"BetaINV(0.9,1e-10,1e-10)", BetaINV(0.9, 1e-10, 1e-10), 1, 0},
        // b tiny: above the bound on the value at 1 - 2^-54 the quantile is 1 without a
        // search (that one took 2 ms); below it Boost.Math's inverse answers
        {"BetaINV(1e-20,0.5,1e-100)", BetaINV(1e-20, 0.5, 1e-100), 1, 0},
        {"BetaINV(1e-101,0.5,1e-100)", BetaINV(1e-101, 0.5, 1e-100), 0.0024958392284321, 1e-12},
    };
    for (const Row &r : rows) EXPECT_TRUE(testutil::Near(r.got, r.want, r.tol)) << r.what;
    // Just inside: the literal search (its bits against the reference models above).
    EXPECT_TRUE(SameDouble(TINV(1e-9, 7), dist::SharedBisection(1e-9, -dist::kBracketEnd, dist::kBracketEnd,
                                                                [](double m) { return dist::TSearchCdf(m, 7); })));
    EXPECT_TRUE(SameDouble(GamINV(1e-6, 2, 1), reference::GamInv(1e-6, 2, 1)));
    EXPECT_TRUE(SameDouble(BetaINV(0.3, 1e5, 1e5), reference::BetaInvFallback(0.3, 1e5, 1e5)) ||
                SameDouble(BetaINV(0.3, 1e5, 1e5), reference::BetaInv(0.3, 1e5, 1e5)));
    for (const double p : {0.05, 0.4, 0.9}) {   // shapes at 1e-9: still the literal search
        double want = reference::BetaInv(p, 1e-9, 0.5);
        if (want == -1.0) want = reference::BetaInvFallback(p, 1e-9, 0.5);
        EXPECT_TRUE(SameDouble(BetaINV(p, 1e-9, 0.5), want)) << p;
    }
}

}  // namespace
