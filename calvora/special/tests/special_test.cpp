// Gamma, error function and beta families: values, guards and the convergence of
// the continued fractions.  Reference values marked "exact" were computed with
// 40-digit arithmetic; the others are this library's own last bits.
#include <gtest/gtest.h>

#include "same_double.hpp"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>

#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"
#include "special/steps.hpp"
#include "special/tests/literal_models.hpp"

namespace {

using calvora_literal::LiteralBetaInc;
using calvora_literal::LiteralErfInv;
using calvora_literal::LiteralFraction;
using calvora_literal::LiteralGammaInc;
using calvora::ext;
using calvora::store;

using calvora_testing::kInf;
using calvora_testing::kNaN;
using calvora_testing::SameDouble;


::testing::AssertionResult Near(double got, double want, double tol) {
    if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "got " << got << ", want "
                                         << want << ", off by " << got - want;
}

::testing::AssertionResult RelNear(double got, double want, double rel) {
    if (std::fabs(got - want) <= rel * std::fabs(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "got " << got << ", want "
                                         << want << ", relative error " << (got - want) / want;
}

// --- gamma family --------------------------------------------------------------

TEST(GammaLn, LastBitsAndAccuracy) {
    EXPECT_TRUE(SameDouble(GammaLn(1), 0.0));
    EXPECT_TRUE(Near(GammaLn(2), 0.0, 1e-15));
    // The Lanczos form is good to about 1e-13 relative; these are its known errors.
    EXPECT_TRUE(Near(GammaLn(0.5) - 0.5723649429247001, 4e-14, 1e-14));
    EXPECT_TRUE(Near(GammaLn(10) - 12.801827480081469, 5e-13, 1e-13));
    EXPECT_TRUE(Near(GammaLn(100) - 359.13420536957540, 1e-10, 2e-11));
}

// GammaLn reads integers up to 1024 from a table: every entry and its neighbours
// must be what the series gives.
TEST(GammaLn, TableHoldsTheSeriesValues) {
    for (int j = 1; j <= 1025; ++j) {
        const double x = j;
        ASSERT_TRUE(SameDouble(GammaLn(x), calvora::GammaLnSeries(x))) << j;
        for (double y : {std::nextafter(x, 0.0), std::nextafter(x, 2000.0)})
            ASSERT_TRUE(SameDouble(GammaLn(y), calvora::GammaLnSeries(y))) << y;
    }
}

TEST(GammaLn, PolesAndNegativeArguments) {
    EXPECT_TRUE(SameDouble(GammaLn(0), kInf));
    EXPECT_TRUE(SameDouble(GammaLn(-0.0), kInf));
    EXPECT_TRUE(SameDouble(GammaLn(kInf), kInf));
    EXPECT_TRUE(std::isnan(GammaLn(kNaN)));
    // Every negative argument is NaN, including those where the series alone would
    // give a finite number (-5.25, -3.9375) or +inf (-5.5, -4).
    for (double x : {-0.5, -2.0, -1e-300, -5.25, -3.9375, -5.5, -4.0, -170.5, -kInf})
        EXPECT_TRUE(std::isnan(GammaLn(x))) << x;
}

TEST(Gamma, ValuesAndGuards) {
    EXPECT_TRUE(Near(Gamma(5), 24, 1e-14 * 24));
    EXPECT_TRUE(Near(Gamma(0.5), 1.7724538509055159, 1e-13));
    EXPECT_TRUE(RelNear(Gamma(171.5), 9.4833675668247993e307, 3e-10));   // exact
    EXPECT_TRUE(SameDouble(Gamma(kInf), kInf));
    EXPECT_TRUE(SameDouble(Gamma(172), kInf));
    EXPECT_TRUE(std::isnan(Gamma(0)));
    EXPECT_TRUE(std::isnan(Gamma(-0.0)));
    EXPECT_TRUE(std::isnan(Gamma(-1.5)));
}

TEST(Fac, RunningProductThenGammaLn) {
    struct Row { int32_t n; double want; };
    const Row exact[] = {
        {-1, 0.0}, {-2147483647 - 1, 0.0}, {0, 1.0}, {1, 1.0}, {5, 120.0},
        {20, 2432902008176640000.0}, {22, 1124000727777607680000.0},
        {32, 2.631308369336935e+35},   // from 23! on each product rounds
        {171, kInf}, {2147483647, kInf},
    };
    for (const Row &r : exact) EXPECT_TRUE(SameDouble(Fac(r.n), r.want)) << r.n;
    // Above 32 the value comes from GammaLn and carries its error: not 33!.
    EXPECT_TRUE(Near(Fac(33), 8.6833176191e+36, 1e26));
    EXPECT_GT(std::fabs(Fac(33) - 8.683317618811886e+36), 1e25);
    EXPECT_TRUE(RelNear(Fac(170), 7.257415615307999e306, 3e-10));
}

TEST(GammaInc, ValuesOfBothEvaluations) {
    // Continued fraction, ended after one step because a_1 = 0.
    EXPECT_TRUE(SameDouble(calvora::GammaInc(1, 2), 0.8646647167633873));
    EXPECT_TRUE(SameDouble(calvora::GammaInc(2, 150), 1.0));
    struct Row { double a, x, want; };   // exact values
    const Row rows[] = {
        {0.5, 0.25, 0.52049987781304653768},   // erf(0.5), series
        {2, 1, 0.26424111765711535681},        // series
        {5, 3, 0.18473675547622792},           // series
        {0.01, 0.5, 0.99437324380603281585},   {0.01, 3, 0.99986702864342984452},
        {3, 2.5, 0.456186884116670482},        {100, 100, 0.51329879827914866486},
        {500, 520, 0.81530885090125639576},    {10, 30, 0.99999287824913718442},
    };
    for (const Row &r : rows) EXPECT_TRUE(Near(calvora::GammaInc(r.a, r.x), r.want, 1e-10)) << r.a << " " << r.x;
    // Just below a large shape the series needs more than 99 terms; it goes on to its
    // tolerance (after 99 terms it was off in the seventh decimal, and P(10000, 9990)
    // came out 0.3248).
    const Row large[] = {
        {500, 480, 0.18628197319032460066},    {500, 499.5, 0.49702429382911594911},
        {300, 299, 0.48462561924074428325},    {1000, 1000.5, 0.51051071092317903185},
        {10000, 9990, 0.46148242570936408752}, {500, 450, 0.010717238091289741562},
    };
    for (const Row &r : large) EXPECT_TRUE(Near(calvora::GammaInc(r.a, r.x), r.want, 1e-9)) << r.a << " " << r.x;
}


TEST(GammaInc, SameBitsWhereverNinetyNineStepsSuffice) {
    int longer = 0;
    for (double a : {0.01, 0.3, 1.0, 2.5, 7.0, 30.0, 99.0, 150.0, 400.0, 2000.0}) {
        for (double r : {0.01, 0.2, 0.5, 0.8, 0.9, 0.97, 0.995, 1.0, 1.005, 1.05, 1.3, 2.0, 5.0}) {
            const double x = store(static_cast<ext>(a) * r + (r >= 1 ? 1 : 0));
            bool met;
            const double want = LiteralGammaInc(a, x, &met);
            if (!met) { ++longer; continue; }
            if (!(want >= 0 && want <= 1)) continue;   // the result is kept inside [0, 1]
            EXPECT_TRUE(SameDouble(calvora::GammaInc(a, x), want)) << a << " " << x;
        }
    }
    EXPECT_GT(longer, 0);   // the grid reaches shapes where 99 steps are not enough
}

// The incomplete gamma function with its GammaLn value formed at every call, and
// with the shape's values prepared once: the same bits on both sides of the switch.
TEST(GammaInc, PreparedLogarithmsGiveTheSameBits) {
    for (double a : {0.01, 0.5, 1.0, 2.0, 3.0, 4.5, 10.0, 60.0, 450.0}) {
        const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(a);
        for (double x : {0.0, 1e-9, 0.3, 1.0, 1.5, 2.0, 2.9, 3.0, 3.1, 9.9, 12.0, 59.0, 61.0, 440.0, 460.0, 2000.0, kInf}) {
            const double want = (x <= 1 || x < a) ? calvora::GammaIncSeries(a, x)
                                                  : store(1 - static_cast<ext>(calvora::GammaIncFraction(a, x)));
            const double got = calvora::GammaIncWith(x, logs);
            EXPECT_TRUE(SameDouble(got, calvora::GammaInc(a, x))) << a << " " << x;
            if (x != 0 && x != kInf) {
                EXPECT_TRUE(SameDouble(got, want)) << a << " " << x;
            }
        }
    }
}

TEST(GammaInc, EndsOfTheRange) {
    // P(a, 0) = 0 and P(a, inf) = 1, not the NaN of e^(-inf) or of inf - inf.
    for (double a : {0.01, 0.5, 1.0, 7.0, 500.0}) {
        EXPECT_TRUE(SameDouble(calvora::GammaInc(a, 0), 0.0)) << a;
        EXPECT_TRUE(SameDouble(calvora::GammaInc(a, kInf), 1.0)) << a;
    }
    EXPECT_TRUE(std::isnan(calvora::GammaInc(kNaN, 1)));
    EXPECT_TRUE(std::isnan(calvora::GammaInc(1, kNaN)));
}

// --- error function family -------------------------------------------------------

TEST(Erf, RangesAndTheirBoundaries) {
    struct Row { double x; bool complement; double want; double tol; };
    const Row rows[] = {
        {0, false, 0.0, 0},                   {0, true, 1.0, 0},
        {1e-300, false, 1.1283791670955126e-300, 1e-313},
        {0.46875, false, 0.49261347321793799, 1.7e-16},   // range 1, exact
        {-0.46875, false, -0.49261347321793799, 1.7e-16},
        {-0.46875, true, 1.492613473217938, 2.3e-16},
        {0.5, false, 0.5204998778130465, 3e-16},         // range 2, exact
        {1, false, 0.8427007929497149, 3e-16},
        {4, false, 0.9999999845827421, 1.2e-16},
        {-4, true, 1.999999984582742, 2.3e-16},
        {5.8, true, 2.355589375156442e-16, 1e-30},       // range 3, not yet clamped
    };
    for (const Row &r : rows)
        EXPECT_TRUE(Near(calvora::ErfCore(r.x, r.complement), r.want, r.tol)) << r.x << " " << r.complement;
}

TEST(Erf, ExactLimitsAndNonFiniteArguments) {
    struct Row { double got, want; const char *what; };
    const Row rows[] = {
        {Erfc(5.9), 0.0, "Erfc(5.9)"},     {Erfc(-6), 2.0, "Erfc(-6)"},
        {Erf(6), 1.0, "Erf(6)"},           {Erf(-6), -1.0, "Erf(-6)"},
        {Erf(kInf), 1.0, "Erf(inf)"},      {Erf(-kInf), -1.0, "Erf(-inf)"},
        {Erfc(kInf), 0.0, "Erfc(inf)"},    {Erfc(-kInf), 2.0, "Erfc(-inf)"},
        {Erfc(1e300), 0.0, "Erfc(1e300)"}, {Erf(-1.7976931348623157e308), -1.0, "Erf(-max)"},
        {Erf(kNaN), kNaN, "Erf(NaN)"},     {Erfc(kNaN), kNaN, "Erfc(NaN)"},
    };
    for (const Row &r : rows) EXPECT_TRUE(SameDouble(r.got, r.want)) << r.what;
    EXPECT_GT(Erfc(5.8), 0.0);
}

TEST(ErfINV, StartsNewtonStepsAndEndValues) {
    struct Row { double y, want, tol; };
    const Row rows[] = {
        {0, 0.0, 0},
        {0.5, 0.47693627620446987338, 2e-16},     // exact
        {0.7, 0.73286907795921685222, 3e-16},     // central start, exact
        {-0.7, -0.73286907795921685222, 3e-16},
        {0.9, 1.1630871536766740867, 3e-16},      // tail start, exact
        {0.9999, 2.751063905712, 5e-13},          // erf is flat there: x to about 1e-13
        {-0.9999, -2.751063905712, 5e-13},
    };
    for (const Row &r : rows) EXPECT_TRUE(Near(ErfINV(r.y), r.want, r.tol)) << r.y;
    for (double y : {-0.99, -0.3, 0.1, 0.69, 0.71, 0.95}) EXPECT_TRUE(Near(Erf(ErfINV(y)), y, 3e-16)) << y;

    struct Guard { double y, want; };
    const Guard guards[] = {
        {1, 1e+31}, {-1, -1e+31}, {1.5, 0.0}, {-1.0000001, 0.0}, {kInf, 0.0}, {-kInf, 0.0}, {kNaN, kNaN},
    };
    for (const Guard &g : guards) {
        EXPECT_TRUE(SameDouble(ErfINV(g.y), g.want)) << g.y;
        EXPECT_TRUE(SameDouble(calvora::ErfInvCore(g.y), g.want)) << g.y;
    }
}

// --- beta family -------------------------------------------------------------------

TEST(Beta, Values) {
    EXPECT_TRUE(SameDouble(Beta(1, 1), 1.0000000000000004));
    EXPECT_TRUE(Near(Beta(2, 3), 1.0 / 12, 1e-15));
    EXPECT_TRUE(Near(Beta(0.5, 0.5), 3.14159265358979, 2e-12));
    EXPECT_TRUE(std::isnan(Beta(-1, 2)));
}

// Runs BetaInc with stdout captured; returns what it printed.
std::string PrintedBy(double x, double a, double b, double *result) {
    ::testing::internal::CaptureStdout();
    *result = BetaInc(x, a, b);
    return ::testing::internal::GetCapturedStdout();
}

TEST(BetaInc, OutsideTheUnitIntervalPrintsExitOnce) {
    for (double x : {-0.1, 1.5, -kInf, kNaN, -1e-300, 1.0000000000000002}) {
        double r = -1;
        EXPECT_EQ(PrintedBy(x, 2, 3, &r), std::string("Exit\r\n")) << x;
        EXPECT_TRUE(SameDouble(r, 0.0)) << x;
    }
    for (double x : {0.0, 0.3, 1.0}) {
        double r = -1;
        EXPECT_EQ(PrintedBy(x, 2, 3, &r), std::string()) << x;
    }
}

TEST(BetaInc, Values) {
    EXPECT_TRUE(SameDouble(BetaInc(0, 2, 3), 0.0));
    EXPECT_TRUE(SameDouble(BetaInc(1, 2, 3), 1.0));
    // The fraction stops at the tolerance 3e-7: not 0.5.
    EXPECT_TRUE(Near(BetaInc(0.5, 0.5, 0.5), 0.50000001800735, 1e-14));
    EXPECT_TRUE(Near(BetaInc(0.49, 100, 100), 0.388773281337, 1e-12));
    struct Row { double x, a, b, want; };   // exact values
    const Row rows[] = {
        {0.3, 2, 3, 0.3483},        {0.7, 2, 3, 0.9163},
        {0.49, 100, 100, 0.3887733080667462242},
        {0.2, 0.5, 5, 0.85507239459591959242},
        {0.9, 200, 20, 0.30193425571707729542},
    };
    for (const Row &r : rows) EXPECT_TRUE(RelNear(BetaInc(r.x, r.a, r.b), r.want, 1e-7)) << r.x;
}


TEST(BetaInc, PreparedLogarithmsGiveTheSameBits) {
    const double shapes[] = {0.05, 0.5, 1, 1.5, 2.5, 3, 7, 30, 150, 1000};
    const double xs[] = {0, 1e-300, 1e-12, 0.001, 0.1, 0.25, 0.3, 0.5, 0.7, 0.9, 0.999, 1 - 1e-15, 1};
    for (double a : shapes)
        for (double b : shapes) {   // a == b among them: GammaLn(b) is then taken from GammaLn(a)
            const double sum = store(static_cast<ext>(GammaLn(a)) + GammaLn(b));
            const double beta = store(calvora::env::exp(static_cast<ext>(sum) - GammaLn(store(static_cast<ext>(a) + b))));
            EXPECT_TRUE(SameDouble(Beta(a, b), beta)) << a << " " << b;
            const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(a, b);
            for (double x : xs) {
                const double want = LiteralBetaInc(x, a, b);
                EXPECT_TRUE(SameDouble(BetaInc(x, a, b), want)) << x << " " << a << " " << b;
                EXPECT_TRUE(SameDouble(calvora::BetaIncWith(x, logs), want)) << x << " " << a << " " << b;
            }
        }
    testing::internal::CaptureStdout();
    const double outside = calvora::BetaIncWith(1.5, calvora::PrepareBetaInc(2, 3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exit\r\n");
    EXPECT_TRUE(SameDouble(outside, 0.0));
}


TEST(BetaFraction, SameBitsWhereverTheFirst100StepsSuffice) {
    const double shapes[] = {0.05, 0.5, 1, 2.5, 7, 30, 150, 1000, 20000};
    int compared = 0;
    for (double a : shapes)
        for (double b : shapes)
            for (int i = 1; i < 40; ++i) {
                const double x = i / 40.0;
                const double want = LiteralFraction(a, b, x);
                if (want == 0.0) continue;
                ++compared;
                ASSERT_TRUE(SameDouble(calvora::BetaFraction(a, b, x), want)) << a << " " << b << " " << x;
            }
    EXPECT_GT(compared, 2000);
}

TEST(BetaFraction, KeepsGoingPastOneHundredSteps) {
    // Near the switch point with shapes of 1e5 and more the fraction needs more than
    // 100 steps; giving up there made BetaInc answer 0 (or 1 on the other side).
    struct Row { double x, a, b, want; };   // exact values
    const Row rows[] = {
        {0.4996837722, 1e5, 1e5, 0.38864881841962749003},
        {0.4999, 1e6, 1e6, 0.38864871786232204188},
    };
    for (const Row &r : rows) {
        ASSERT_EQ(LiteralFraction(r.a, r.b, r.x), 0.0);
        EXPECT_TRUE(RelNear(BetaInc(r.x, r.a, r.b), r.want, 1e-6)) << r.a;
        EXPECT_TRUE(RelNear(BetaInc(1 - r.x, r.b, r.a), 1 - r.want, 1e-6)) << r.a;   // upper side
    }
}

TEST(BetaFraction, NonFiniteShapesEndAtOnce) {
    for (double s : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(BetaInc(0.5, s, 2))) << s;
        EXPECT_TRUE(std::isnan(BetaInc(0.5, 2, s))) << s;
    }
    EXPECT_FALSE(std::isfinite(BetaInc(0.5, 0, 2)));
    EXPECT_TRUE(std::isnan(BetaInc(0.5, -1, 2)));
}

TEST(BetaFraction, ShapesThatAreNotPositiveAndFiniteGetOneHundredSteps) {
    // Such shapes used to earn the budget of their magnitude (2^24 steps at -1e13, at
    // every point of a search); now they stop after 100 steps with the value reached.
    // Positive finite shapes keep the longer budget.
    struct Row { double a, b, x; bool literal; };
    const Row rows[] = {
        {-1e13, 0, 1, true},           {-1073741824.5, 0, 1, true}, {0, -1e13, 0.5, true},
        {-3, 7e5, 0.25, true},         {kInf, 2, 0.5, true},        {1e6, -kInf, 0.5, true},
        {kNaN, 1e9, 0.5, true},        {-0.0, 1e12, 0.5, true},
        // positive finite: beyond 100 steps where the fraction needs them
        {1e6, 1e6, 0.4999, false},     {2, 3, 0.3, true},           {1e12, 5e-324, 0.5, true},
    };
    for (const Row &r : rows) {
        const double got = calvora::BetaFraction(r.a, r.b, r.x);
        if (r.literal)
            EXPECT_TRUE(SameDouble(got, LiteralFraction(r.a, r.b, r.x, true))) << r.a << " " << r.b << " " << r.x;
        else
            EXPECT_FALSE(SameDouble(got, LiteralFraction(r.a, r.b, r.x, true))) << r.a << " " << r.b << " " << r.x;
    }
}

TEST(IncompleteFunctions, ResultsStayInsideTheUnitInterval) {
    // Out of range before: BetaInc by the shapes' extremes (subnormal b, a = 5e-324),
    // GammaInc by the series at a tiny shape; each is now the nearer end.  Next to
    // them, values already inside [0, 1] keep the bits of the unclamped formula.
    struct Row { double x, a, b, want; };
    const Row beta_rows[] = {
        // (1 - 1e-16, 2, 1e-300) is 3.5736800569677102e-299: the small result on the side
        // of 1 - x, which now comes from the small-shape series (row below)
        {0.99985, 0.875, 5.2e-322, 0.0}, {0.9, 2, 5e-324, 0.0},
        {0.1, 5e-324, 2, 1.0},           {0.1, 5.2e-322, 0.5, 1.0},
        {0.3, 2, 3, kNaN}, {0.5, 0.5, 0.5, kNaN}, {0.99985, 0.875, 3, kNaN}, {0.1, 1e-3, 2, kNaN},
    };
    for (const Row &r : beta_rows) {
        const double want = std::isnan(r.want) ? LiteralBetaInc(r.x, r.a, r.b) : r.want;
        ASSERT_TRUE(std::isnan(r.want) || !SameDouble(LiteralBetaInc(r.x, r.a, r.b), r.want));
        EXPECT_TRUE(SameDouble(BetaInc(r.x, r.a, r.b), want)) << r.x << " " << r.a << " " << r.b;
    }
    const Row gamma_rows[] = {   // b unused
        {0.097129137728433804, 2.0036173645808187e-66, 0, 1.0}, {0.0027293775667733894, 4.5740998953031694e-85, 0, 1.0},
        {0.25, 0.5, 0, kNaN}, {0.097, 1e-3, 0, kNaN}, {10, 3, 0, kNaN}, {150, 2, 0, kNaN},
    };
    for (const Row &r : gamma_rows) {
        const double raw = (r.x <= 1 || r.x < r.a) ? calvora::GammaIncSeries(r.a, r.x)
                                                   : store(1 - static_cast<ext>(calvora::GammaIncFraction(r.a, r.x)));
        ASSERT_TRUE(std::isnan(r.want) || raw > 1) << r.x;
        EXPECT_TRUE(SameDouble(calvora::GammaInc(r.a, r.x), std::isnan(r.want) ? raw : r.want)) << r.a << " " << r.x;
        const calvora::GammaIncLogs logs = calvora::PrepareGammaInc(r.a);
        EXPECT_TRUE(SameDouble(calvora::GammaIncWith(r.x, logs), calvora::GammaInc(r.a, r.x)));
        // The upper tail: the fraction's own bits where it is taken, else 1 - P.
        const double upper = (r.x <= 1 || r.x < r.a) ? store(1 - static_cast<ext>(calvora::GammaInc(r.a, r.x)))
                                                     : calvora::GammaIncFraction(r.a, r.x);
        EXPECT_TRUE(SameDouble(calvora::GammaIncUpperWith(r.x, logs), upper)) << r.a << " " << r.x;
    }
    EXPECT_TRUE(RelNear(BetaInc(1 - 1e-16, 2, 1e-300), 3.5736800569677102e-299, 1e-13));
    EXPECT_TRUE(std::isnan(BetaInc(0.5, kNaN, 2)));   // NaN passes through
    EXPECT_TRUE(std::isnan(calvora::GammaInc(kNaN, 1)));
    const calvora::GammaIncLogs two = calvora::PrepareGammaInc(2);
    EXPECT_TRUE(SameDouble(calvora::GammaIncUpperWith(0, two), 1.0));
    EXPECT_TRUE(SameDouble(calvora::GammaIncUpperWith(kInf, two), 0.0));
}

}  // namespace

// --- beyond the literal regions ---------------------------------------------------


TEST(ErfINV, LiteralBitsUpTo09999ThenTheExactComplement) {
    // Up to |y| = 0.9999 the literal steps' bits, on a grid that ends on the switch.
    for (int i = 0; i <= 20000; ++i) {
        const double y = i == 20000 ? 0.9999 : 0.9999 * i / 20000;
        ASSERT_TRUE(calvora::InLiteralRegionErfInv(y));
        ASSERT_TRUE(SameDouble(ErfINV(y), LiteralErfInv(y))) << y;
        ASSERT_TRUE(SameDouble(ErfINV(-y), LiteralErfInv(-y))) << y;
    }
    // Beyond it the inverse of the exact 1 - |y|, where the Newton steps had lost
    // digits (6.4e-3 relative just below 1); exact values to 17 digits at the doubles.
    struct Row { double y, want; };
    const Row rows[] = {
        {std::nextafter(0.9999, 1.0), 2.7510639057122702},
        {0.99999, 3.1234132743415709},
        {1 - 1e-10, 4.5728249585449249},
        {1 - 0x1p-53, 5.8635847487551679},
    };
    for (const Row &r : rows) {
        EXPECT_FALSE(calvora::InLiteralRegionErfInv(r.y));
        EXPECT_TRUE(RelNear(ErfINV(r.y), r.want, 4e-16)) << r.y;
        EXPECT_TRUE(RelNear(ErfINV(-r.y), -r.want, 4e-16)) << r.y;
    }
    EXPECT_FALSE(RelNear(LiteralErfInv(1 - 0x1p-53), 5.8635847487551679, 1e-6));   // what was mended
    // across the switch the two methods agree to the literal one's accuracy
    EXPECT_TRUE(RelNear(calvora::ErfInvMended(0.9999), LiteralErfInv(0.9999), 5e-14));
}

TEST(GammaInc, LiteralUpToShape1e5ThenTemmesExpansion) {
    // The literal evaluations' bits up to the switch (where 99 steps suffice)...
    int compared = 0;
    for (double a : {2e4, 9e4, 1e5}) {
        for (double k : {-40.0, -8.0, -1.0, 1.0, 8.0, 40.0}) {
            const double x = a + k * std::sqrt(a);
            ASSERT_TRUE(calvora::InLiteralRegionGammaInc(a, x));
            bool met;
            const double want = LiteralGammaInc(a, x, &met);
            if (!met || !(want >= 0 && want <= 1)) continue;
            ++compared;
            EXPECT_TRUE(SameDouble(calvora::GammaInc(a, x), want)) << a << " " << x;
        }
    }
    EXPECT_GT(compared, 4);
    // ...and across it the two agree to the literal accuracy (5e-10).
    const double a = 1e5;
    const double above = std::nextafter(a, 2 * a);
    for (double k : {-3.0, -0.5, 0.0, 0.5, 3.0}) {
        const double x = a + k * std::sqrt(a);
        EXPECT_FALSE(calvora::InLiteralRegionGammaInc(above, x));
        const calvora::IncompleteTails t = calvora::GammaIncMended(above, x);
        EXPECT_TRUE(RelNear(t.p, calvora::GammaInc(a, x), 1e-9)) << k;
        EXPECT_TRUE(Near(t.p + t.q, 1, 2e-16)) << k;
    }
    // Beyond it: P(a, a) = 1/2 + 1 / (3 sqrt(2 pi a)) + O(a^-3/2), which the literal
    // evaluations gave as 0.99966 at 1e12, 0 at 1e16 and NaN from 1e20 on.
    for (double big : {1e12, 1e16, 1e20, 1e100, 1e300}) {
        const double want = 0.5 + 1 / (3 * std::sqrt(2 * M_PI * big));
        EXPECT_TRUE(RelNear(calvora::GammaInc(big, big), want, 2e-16)) << big;
        EXPECT_TRUE(RelNear(calvora::GammaIncUpperWith(big, calvora::PrepareGammaInc(big)), 1 - want, 2e-16)) << big;
    }
    // far tails: the smaller tail is kept to its own digits, and beyond 0.4 relative
    // distance it underflows
    const calvora::IncompleteTails far = calvora::GammaIncMended(1e6, 1e6 + 30 * 1e3);
    EXPECT_GT(far.q, 1e-200);
    EXPECT_LT(far.q, 1e-190);
    EXPECT_TRUE(SameDouble(calvora::GammaIncMended(1e6, 1.5e6).q, 0.0));
    EXPECT_TRUE(SameDouble(calvora::GammaIncMended(1e6, 0.5e6).p, 0.0));
}

TEST(BetaInc, LiteralUpToShapeSum1e7ThenStirlingAndTemme) {
    // The literal bits up to a + b = 1e7, on both sides of the fraction's own switch.
    for (auto [a, b] : {std::pair{5e6, 5e6}, std::pair{1e3, 9.999e6}, std::pair{9.9e6, 0.5}}) {
        const double m = a / (a + b), sd = std::sqrt(m * (1 - m) / (a + b));
        for (double k : {-5.0, -1.0, 0.0, 1.0, 5.0}) {
            const double x = m + k * sd;
            if (!(x > 0 && x < 1)) continue;
            ASSERT_TRUE(calvora::InLiteralRegionBetaInc(x, a, b));
            EXPECT_TRUE(SameDouble(BetaInc(x, a, b), LiteralBetaInc(x, a, b))) << x << " " << a << " " << b;
        }
    }
    // Just beyond, the mended value agrees with the literal one to the fraction's tolerance.
    for (auto [a, b] : {std::pair{5e6, 5e6}, std::pair{1e5, 9.9e6}, std::pair{10.0, 9.99999e6}}) {
        const double m = a / (a + b), sd = std::sqrt(m * (1 - m) / (a + b));
        for (double k : {-3.0, 0.0, 2.0}) {
            const double x = m + k * sd;
            const double bigger = std::nextafter(b, 2 * b);
            EXPECT_FALSE(calvora::InLiteralRegionBetaInc(x, a, bigger));
            EXPECT_TRUE(RelNear(BetaInc(x, a, bigger), LiteralBetaInc(x, a, b), 3e-7)) << x << " " << a;
        }
    }
    // Beyond: exact values of I_x(a, 1) = x^a and I_x(1, b) = 1 - (1 - x)^b through the
    // fraction (ratio below 1e8) and the gamma limit (above), 1/2 by symmetry through
    // Temme's expansion, where the literal result was 0.49998 at 1e10 and 1 from 1e20.
    EXPECT_TRUE(RelNear(BetaInc(1 - 1e-7, 2e7, 1), 0.13533526984555318, 3e-7));
    EXPECT_TRUE(RelNear(BetaInc(1 - 1e-9, 1e9, 1), 0.3678794513918439, 1e-9));
    EXPECT_TRUE(RelNear(BetaInc(2e-9, 1, 1e9), 0.86466471703405789, 1e-9));
    for (double a : {1e10, 1e14, 1e20, 1e100, 1e300}) EXPECT_TRUE(SameDouble(BetaInc(0.5, a, a), 0.5)) << a;
    for (double a : {1e10, 1e14, 1e20}) {
        const double x = 0.5 + 0.3 / std::sqrt(a);   // about 0.85 standard deviations
        const double z = (x - 0.5) * 2 * std::sqrt(2 * a + 1);
        EXPECT_TRUE(Near(BetaInc(x, a, a) + BetaInc(1 - x, a, a), 1, 4e-16)) << a;
        EXPECT_TRUE(RelNear(BetaInc(x, a, a), 0.5 * std::erfc(-z / std::sqrt(2.0)), 1e-9)) << a;   // + O(1/a)
    }
    // On the side of 1 - x a result below 0.01 keeps only the fraction's absolute digits;
    // from the small-shape series instead (exact values), and the literal bits above it.
    EXPECT_FALSE(calvora::InLiteralRegionBetaIncUpperSide(std::nextafter(0.01, 0.0), 0.5, 1e-5));
    EXPECT_TRUE(calvora::InLiteralRegionBetaIncUpperSide(0.01, 0.5, 1e-5));
    EXPECT_TRUE(RelNear(BetaInc(0.6, 0.5, 1e-5), 2.0634017952607497e-5, 1e-13));
    EXPECT_TRUE(RelNear(BetaInc(0.7, 0.01, 1e-300), 1.0083486146101921e-298, 1e-13));
    EXPECT_TRUE(RelNear(BetaInc(1 - 1e-10, 0.5, 1e-20), 2.4412145208269979e-19, 1e-13));
    for (double x : {0.6, 0.9, 0.99}) {
        const double lit = LiteralBetaInc(x, 0.5, 0.1);
        ASSERT_GE(lit, 0.01);
        EXPECT_TRUE(SameDouble(BetaInc(x, 0.5, 0.1), lit)) << x;
    }
    // Across min(a, b) = 1e5, Temme's expansion and the fraction agree to the tolerance.
    const double m = 1e5 / (1e5 + 1e9), sd = std::sqrt(m / (1e9));
    for (double k : {-3.0, 0.0, 3.0}) {
        const double x = m + k * sd;
        EXPECT_TRUE(RelNear(BetaInc(x, 1e5, 1e9), BetaInc(x, std::nextafter(1e5, 0.0), 1e9), 3e-7)) << k;
    }
}

// The one step budget of the gamma series and fraction (99 literal steps) and the beta
// fraction (100): the two rules each function had of its own, compared over a grid,
// and the cases by value.  Below max(u, v) = 1e12 the old rules agreed with the shared
// one; from 1e12 on the gamma rule fell back to its 99 steps, the beta rule (kept)
// to the cap.
TEST(StepBudget, MatchesBothFunctionsRulesAndItsCases) {
    const auto old_rule = [](long literal, double u, double v, bool cap_from_1e12) -> long {
        if (!(u > 0 && v > 0 && std::isfinite(u) && std::isfinite(v))) return literal;
        const double big = std::fmax(u, v);
        if (!(big < 1e12)) return cap_from_1e12 ? (1L << 24) : literal;
        const double n = literal + 64 * std::sqrt(big);
        return n < static_cast<double>(1L << 24) ? static_cast<long>(n) : (1L << 24);
    };
    const double args[] = {-1e13, -1, 0, 5e-324, 1e-300, 0.3, 1, 2.5, 450, 1e4, 9990, 1e5, 3.3e7,
                           6.8e10, 6.9e10, 1e11, 9.99e11, kInf, kNaN};
    for (double u : args) {
        for (double v : args) {
            EXPECT_EQ(calvora::special::StepBudget(100, u, v), old_rule(100, u, v, true)) << u << " " << v;
            EXPECT_EQ(calvora::special::StepBudget(99, u, v), old_rule(99, u, v, false)) << u << " " << v;
        }
    }
    struct Row {
        int literal;
        double u, v;
        long want;
    };
    const Row rows[] = {
        {99, 10000, 9990, 6499},  {100, 1, 1, 164},          {99, -1e13, 2, 99},
        {100, kNaN, 1, 100},      {100, 2, kInf, 100},       {99, 0, 5, 99},
        {99, 1e10, 1, 6400099},   {100, 6.9e10, 1, 1L << 24}, {99, 5, 1e12, 1L << 24},
        {100, 1e300, 1, 1L << 24},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(calvora::special::StepBudget(r.literal, r.u, r.v), r.want) << r.u << " " << r.v;
    }
}

