// Values of the discrete distributions: stated cases, guards, the mended faults and
// bad input.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "calvora/distributions/discrete.h"

namespace {

// Exported functions are held here to stated numbers, to closed forms built on std::lgamma and to
// totals of 1, independently of the reference sums. Table tests wrap each call in a lambda inside
// a Case row and pass it to Check, which compares exactly or within the row's tolerance. The
// wide-coefficient and Poisson tests loop over shapes or means instead, joining mass, cumulative
// and inverse functions through identities. The bad-input test compares nothing: it passes when
// all its calls return. No test leaves state for another, so they can run in any order.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One table row. The inverses return 32-bit integers, which a double holds exactly, so their rows
// can use tolerance 0 after the conversion to double.
struct Case {
    const char *what;
    std::function<double()> f;
    double expected;
    double tol;   // absolute; 0 means bit for bit
};

// Uses EXPECT, not ASSERT, so one bad row does not hide the rows after it. A NaN can't be an
// expected value here because NaN equals nothing, itself included; such results are tested with
// std::isnan instead.
void Check(const Case &c) {
    const double v = c.f();
    if (c.tol == 0) EXPECT_EQ(v, c.expected) << c.what;
    else EXPECT_NEAR(v, c.expected, c.tol) << c.what;
}

TEST(DiscreteValues, KnownCases) {
    // Most numbers can be redone by hand. BinoCDF(3,10,.5) is 176/1024 and HygePDF(2,5,4,10) is 6
    // * 20 / 252. In the negative binomial, p is raised to k and 1 - p to r: _NBinoPDF(2,3,.4) is
    // 6 * 0.16 * 0.216 = 0.20736. For _NBinoINV(.5,1,.9) the cumulative value is 1 - 0.9^(k+1);
    // doubling stops at 8 (0.613), then bisection tries 4 (0.410), 6 (0.522) and 5 (0.469), and
    // since 5 is still below .5 the answer is 6.
    const Case cases[] = {
        {"BinoPDF(3,10,.5)", [] { return BinoPDF(3, 10, 0.5); }, 0.1171875, 1e-16},
        {"BinoPDF(11,10,.5)", [] { return BinoPDF(11, 10, 0.5); }, 0, 0},
        {"BinoPDF(0,10,0)", [] { return BinoPDF(0, 10, 0); }, 1, 0},
        {"BinoCDF(3,10,.5)", [] { return BinoCDF(3, 10, 0.5); }, 0.171875, 0},
        {"BinoCDF(10,10,.3) is not 1", [] { return BinoCDF(10, 10, 0.3); }, 0.9999999999999992, 0},
        {"BinoINV(.5,10,.5)", [] { return BinoINV(0.5, 10, 0.5); }, 5, 0},
        {"BinoINV(.1,10,.3)", [] { return BinoINV(0.1, 10, 0.3); }, 1, 0},
        {"BinoINV(0,10,.3): the lower end is the quantile", [] { return BinoINV(0, 10, 0.3); }, 0, 0},
        {"BinoINV(1,10,.3)", [] { return BinoINV(1, 10, 0.3); }, 10, 0},
        {"BinoINV(1.2,10,.3)", [] { return BinoINV(1.2, 10, 0.3); }, 0, 0},
        {"BinoMEAN(3,10,.3)", [] { return BinoMEAN(3, 10, 0.3); }, 3, 1e-15},
        {"BinoVAR(3,10,.3)", [] { return BinoVAR(3, 10, 0.3); }, 2.1, 1e-15},
        {"BinoMEAN(11,10,.3)", [] { return BinoMEAN(11, 10, 0.3); }, 0, 0},
        {"_NBinoPDF(2,3,.4)", [] { return _NBinoPDF(2, 3, 0.4); }, 0.20736, 1e-16},
        {"_NBinoCDF(2,3,.4)", [] { return _NBinoCDF(2, 3, 0.4); }, 0.68256, 1e-6},
        {"_NBinoE(2,3,.4)", [] { return _NBinoE(2, 3, 0.4); }, 2, 1e-15},
        {"_NBinoVAR(2,3,.4)", [] { return _NBinoVAR(2, 3, 0.4); }, 3.3333333333333, 1e-12},
        {"_NBinoINV(.5,1,.9): doubling to 8", [] { return _NBinoINV(0.5, 1, 0.9); }, 6, 0},
        {"HygePDF(2,5,4,10)", [] { return HygePDF(2, 5, 4, 10); }, 0.4761904761904762, 1e-16},
        {"HygeCDF(2,5,4,10)", [] { return HygeCDF(2, 5, 4, 10); }, 0.738095238095238, 1e-15},
        {"HygeMEAN(2,5,4,10)", [] { return HygeMEAN(2, 5, 4, 10); }, 2, 0},
        {"HygeVAR(2,5,4,10)", [] { return HygeVAR(2, 5, 4, 10); }, 0.6666666666666666, 1e-16},
        {"HygeINV(.5,5,4,10)", [] { return HygeINV(0.5, 5, 4, 10); }, 2, 0},
        {"HygeCDF(2,5,8,10): too few failures", [] { return HygeCDF(2, 5, 8, 10); }, 0, 0},
        {"HygePDF(5,6,3,10)", [] { return HygePDF(5, 6, 3, 10); }, 0, 0},
        {"PoisPDF(2,3)", [] { return PoisPDF(2, 3); }, 0.224041807655388, 1e-15},
        {"PoisCDF(2,3)", [] { return PoisCDF(2, 3); }, 0.4231900811268439, 1e-15},
        {"PoisINV(.5,3)", [] { return PoisINV(0.5, 3); }, 3, 0},
        {"PoisMEAN(-1,3)", [] { return PoisMEAN(-1, 3); }, 0, 0},
        {"GeoPDF(3,.5)", [] { return GeoPDF(3, 0.5); }, 0.125, 0},
        {"GeoCDF(3,.5)", [] { return GeoCDF(3, 0.5); }, 0.875, 0},
        {"GeoINV(.6,.5): 1.32 to nearest", [] { return GeoINV(0.6, 0.5); }, 1, 0},
        {"GeoINV(.875,.5)", [] { return GeoINV(0.875, 0.5); }, 3, 0},
        {"GeoINV(1,.5): infinite quotient", [] { return GeoINV(1, 0.5); }, -2147483648.0, 0},
        {"GeoMEAN(1,.25)", [] { return GeoMEAN(1, 0.25); }, 4, 0},
        {"GeoVAR(1,.25)", [] { return GeoVAR(1, 0.25); }, 12, 0},
        {"DUniPDF(0,6)", [] { return DUniPDF(0, 6); }, 0.1666666666666667, 1e-16},
        {"DUniPDF(5.9,6)", [] { return DUniPDF(5.9, 6); }, 0.1666666666666667, 1e-16},
        {"DUniPDF(6,6)", [] { return DUniPDF(6, 6); }, 0, 0},
        {"DUniCDF(.5,6)", [] { return DUniCDF(0.5, 6); }, 0, 0},
        {"DUniCDF(3,6)", [] { return DUniCDF(3, 6); }, 0.5, 0},
        {"DUniINV(.5,6)", [] { return DUniINV(0.5, 6); }, 3, 0},
        {"DUniMEAN(2,6)", [] { return DUniMEAN(2, 6); }, 3.5, 0},
        {"DUniVAR(2,6)", [] { return DUniVAR(2, 6); }, 2.9166666666666665, 0},
        {"DUniPDF(-.5,6)", [] { return DUniPDF(-0.5, 6); }, 0, 0},
    };
    for (const Case &c : cases) Check(c);
}

TEST(DiscreteValues, GuardsGiveZero) {
    // An argument outside its range gives exactly 0, not an error or a NaN, and the inverses treat
    // a NaN q the same way. A 0 from an inverse is therefore ambiguous: it is also a valid
    // quantile.
    const Case cases[] = {
        {"BinoCDF k>n", [] { return BinoCDF(11, 10, 0.5); }, 0, 0},
        {"BinoCDF k<0", [] { return BinoCDF(-1, 10, 0.5); }, 0, 0},
        {"BinoPDF p>1", [] { return BinoPDF(2, 5, 1.5); }, 0, 0},
        {"BinoCDF p<0", [] { return BinoCDF(2, 5, -0.5); }, 0, 0},
        {"BinoINV NaN q", [] { return BinoINV(kNaN, 10, 0.3); }, 0, 0},
        {"_NBinoPDF r=0", [] { return _NBinoPDF(2, 0, 0.4); }, 0, 0},
        {"_NBinoCDF p>1", [] { return _NBinoCDF(2, 3, 1.1); }, 0, 0},
        {"_NBinoE k<0", [] { return _NBinoE(-1, 3, 0.4); }, 0, 0},
        {"_NBinoINV q<0", [] { return _NBinoINV(-0.1, 3, 0.4); }, 0, 0},
        {"_NBinoINV NaN p", [] { return _NBinoINV(0.5, 3, kNaN); }, 0, 0},
        {"HygePDF M>N", [] { return HygePDF(1, 2, 11, 10); }, 0, 0},
        {"HygeVAR n>N", [] { return HygeVAR(1, 11, 3, 10); }, 0, 0},
        {"HygeINV q>1", [] { return HygeINV(1.5, 5, 4, 10); }, 0, 0},
        {"PoisCDF k<0", [] { return PoisCDF(-1, 3); }, 0, 0},
        {"PoisINV NaN q", [] { return PoisINV(kNaN, 3); }, 0, 0},
        {"PoisINV negative lambda", [] { return PoisINV(0.5, -3); }, 0, 0},
        {"GeoPDF k=0", [] { return GeoPDF(0, 0.5); }, 0, 0},
        {"GeoCDF p=0", [] { return GeoCDF(3, 0); }, 0, 0},
        {"GeoINV p>1", [] { return GeoINV(0.5, 1.5); }, 0, 0},
        {"DUniPDF NaN x", [] { return DUniPDF(kNaN, 6); }, 0, 0},
        {"DUniMEAN n=0", [] { return DUniMEAN(0, 0); }, 0, 0},
        {"DUniINV q>1", [] { return DUniINV(1.5, 6); }, 0, 0},
    };
    for (const Case &c : cases) Check(c);
    // Not every function turns a NaN parameter into 0: _NBinoINV does so in the table above, while
    // _NBinoCDF passes the NaN on.
    EXPECT_TRUE(std::isnan(_NBinoCDF(2, 3, kNaN)));   // no console line, no 1.0
    // A negative mean gives NaN here, although PoisINV answers 0 for one.
    EXPECT_TRUE(std::isnan(PoisCDF(2, -1)));
}

// Wrapping 32-bit products and sums where the formulas form them in 32 bits.
TEST(DiscreteValues, IntegerWidths) {
    // M n = 65536 * 65536 wraps to 0.
    EXPECT_EQ(HygeMEAN(1, 65536, 65536, 2000000000), 0.0);
    // Without the wrap the mean would be about 2.15 and the variance close to it, so the 0 shows
    // that the wrapped product reaches the variance as well.
    EXPECT_EQ(HygeVAR(1, 65536, 65536, 2000000000), 0.0);
    // 50000 * 50000 wraps to -1794967296.
    EXPECT_DOUBLE_EQ(HygeMEAN(1, 50000, 50000, 2000000000), -1794967296.0 / 2000000000.0);
    // Here n + 1 must not be formed in 32 bits: 2^31 / 2 is 1073741824, whereas a wrapped sum
    // would give the same number with a minus sign.
    EXPECT_EQ(DUniMEAN(0, 2147483647), 1073741824.0);
    // ln(1 - q) is -infinity at q = 1, so the quotient is +infinity; its conversion to 32 bits
    // yields the smallest integer.
    EXPECT_EQ(GeoINV(1, 0.25), -2147483648);
}

// Coefficients beyond 32 bits: correct probabilities, never negative.
TEST(DiscreteValues, WideBinomialCoefficients) {
    // C(34, 17) = 2333606220 is above 2^31 - 1, while C(33, 16) = 1166803110 still fits, which
    // makes 34 the first n with a coefficient too wide. The divisor is 2^34.
    EXPECT_NEAR(BinoPDF(17, 34, 0.5), 2333606220.0 / 17179869184.0, 1e-12);
    for (int n : {34, 40, 64, 200, 1500, 100000}) {
        double total = 0;
        // For n = 100000 a seventh of the counts is enough to look for negative values.
        const int step = n > 2000 ? 7 : 1;
        for (int k = 0; k <= n; k += step) {
            const double v = BinoPDF(k, n, 0.37);
            ASSERT_GE(v, 0) << n << " " << k;
            total += v;
        }
        // A stepped loop leaves out most of the mass, so the total means something only when every
        // k was visited. The cumulative check below covers the large n too.
        if (step == 1) {
            EXPECT_NEAR(total, 1.0, 1e-9) << n;
        }
        EXPECT_NEAR(BinoCDF(n, n, 0.37), 1.0, 1e-9) << n;
    }
    // log-space: every power underflows while the probability is ordinary.
    const double mode = BinoPDF(1000000, 2000000, 0.5);
    // Stirling's formula gives C(2m, m) / 4^m as about 1 / sqrt(pi m), here 5.64e-4 for m =
    // 1000000. Its relative error, about 1 / (8m), is some 7e-11 in absolute terms and fits inside
    // the tolerance.
    EXPECT_NEAR(mode, 1 / std::sqrt(std::acos(-1.0) * 1000000), 1e-9);
    // With p = 0.5 the mass is symmetric about the middle count, so the sum up to it is one half
    // plus half of the middle term.
    EXPECT_NEAR(BinoCDF(1000000, 2000000, 0.5), 0.5 + mode / 2, 1e-8);
    // negative binomial: C(k + r - 1, k) above 2^31 for k + r - 1 = 40, k = 20
    double total = 0;
    // The mean is 21 and the standard deviation about 6.5, so the mass beyond 400 is negligible
    // against the tolerance.
    for (int k = 0; k <= 400; ++k) {
        const double v = _NBinoPDF(k, 21, 0.5);
        ASSERT_GE(v, 0) << k;
        total += v;
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
    // This is ln C(40, 20); the 41 halvings subtracted below are the 20 of p^k and the 21 of (1 -
    // p)^r.
    const double lg = std::lgamma(40.0 + 1) - 2 * std::lgamma(20.0 + 1);
    // GammaLn's Lanczos series is good to about 1e-10.
    EXPECT_NEAR(_NBinoPDF(20, 21, 0.5), std::exp(lg - 41 * std::log(2.0)), 1e-10);
    // The expected value is C(5999, 3000) / 2^6000. It has to be formed in logarithms, because
    // 2^-6000 underflows a double and the coefficient overflows one.
    EXPECT_NEAR(_NBinoPDF(3000, 3000, 0.5),
                std::exp(std::lgamma(6000.0) - std::lgamma(3001.0) - std::lgamma(3000.0) -
                         6000 * std::log(2.0)),
                1e-10);
}

// Hypergeometric: where the 64-bit product wraps or a coefficient saturates.
TEST(DiscreteValues, WideHypergeometricCoefficients) {
    // Takes ln C(u, l) for the three coefficients and exponentiates only the combined result, so
    // nothing overflows on the way. It needs k <= M and n - k <= N - M.
    auto exact = [](int k, int n, int M, int N) {
        auto lc = [](double u, double l) { return std::lgamma(u + 1) - std::lgamma(l + 1) - std::lgamma(u - l + 1); };
        return std::exp(lc(M, k) + lc(N - M, n - k) - lc(N, n));
    };
    // Each row is n, M, N with n no larger than M or N - M, so every k in 0..n lies in the support
    // and the formula above applies. Even the smallest shape is too wide for 64 bits: C(120, 30)
    // is about 1.7e28.
    const int shapes[][3] = {{30, 60, 120}, {50, 70, 140}, {500, 1000, 3000}, {20000, 30000, 100000}};
    for (const auto &s : shapes) {
        const int n = s[0], M = s[1], N = s[2];
        double total = 0;
        for (int k = 0; k <= n; ++k) {
            const double v = HygePDF(k, n, M, N);
            ASSERT_GE(v, 0) << n << " " << k;
            // The absolute part of the tolerance serves the tails, where the probabilities are
            // almost 0, and the relative part the larger values.
            ASSERT_NEAR(v, exact(k, n, M, N), 1e-9 + 1e-6 * exact(k, n, M, N)) << n << " " << k;
            total += v;
        }
        EXPECT_NEAR(total, 1.0, 1e-8) << n;
        EXPECT_NEAR(HygeCDF(n, n, M, N), 1.0, 1e-8) << n;
    }
}

TEST(DiscreteValues, PoissonLargeAndZeroMean) {
    // The literal sum overflows above lambda ~ 709.78; the probabilities stay correct.
    for (double lambda : {700.0, 709.0, 710.0, 750.0, 1000.0, 1e5}) {
        const int median = static_cast<int>(lambda);
        const double c = PoisCDF(median, lambda);
        // At a whole-number mean the cumulative value lies slightly above one half, by roughly 2 /
        // (3 sqrt(2 pi lambda)): about 0.510 for 700 and 0.501 for 1e5.
        EXPECT_TRUE(c > 0.49 && c < 0.52) << lambda << " " << c;
        EXPECT_NEAR(PoisCDF(static_cast<int>(lambda * 2 + 100), lambda), 1.0, 1e-9) << lambda;
        // The tail below half the mean is at most e^(-0.153 lambda), about 1e-47 for 700, far
        // under this limit.
        EXPECT_LT(PoisCDF(static_cast<int>(lambda / 2), lambda), 1e-20) << lambda;
        EXPECT_NEAR(PoisINV(0.5, lambda), median, 2) << lambda;
    }
    // With mean 0 all the mass sits at 0. The plain exponent would contain 0 * ln 0, which is 0
    // times -infinity and so NaN, yet the result has to be 1.
    EXPECT_EQ(PoisPDF(0, 0), 1.0);
    EXPECT_EQ(PoisPDF(3, 0), 0.0);
    EXPECT_EQ(PoisCDF(0, 0), 1.0);
    EXPECT_EQ(PoisCDF(7, 0), 1.0);
    EXPECT_EQ(PoisINV(0.5, 0), 0);
}

// Where the cumulative probability at 0 already reaches q, every searching inverse
// gives 0 (the bisection alone never evaluates its lower end).
TEST(DiscreteValues, InversesReturnTheLowerEnd) {
    // The pair at .904 and .905 straddles BinoCDF(0, 10, .01) = 0.99^10 = 0.90438, so the answer
    // moves from 0 to 1. In the first row bisection alone would try 5, 2 and 1 and stop at 1,
    // having never looked at 0.
    const Case cases[] = {
        {"BinoINV(.5,10,.01)", [] { return BinoINV(0.5, 10, 0.01); }, 0, 0},
        {"BinoINV(.904,10,.01)", [] { return BinoINV(0.904, 10, 0.01); }, 0, 0},
        {"BinoINV(.905,10,.01)", [] { return BinoINV(0.905, 10, 0.01); }, 1, 0},
        {"HygeINV(.5,10,1,100)", [] { return HygeINV(0.5, 10, 1, 100); }, 0, 0},
        {"HygeINV(0,5,4,10)", [] { return HygeINV(0, 5, 4, 10); }, 0, 0},
        {"PoisINV(.3,1)", [] { return PoisINV(0.3, 1); }, 0, 0},
        {"PoisINV(0,3)", [] { return PoisINV(0, 3); }, 0, 0},
        {"_NBinoINV(.5,1,.3)", [] { return _NBinoINV(0.5, 1, 0.3); }, 0, 0},
        {"_NBinoINV(0,4,.5)", [] { return _NBinoINV(0, 4, 0.5); }, 0, 0},
        // q below 5e-17, where the rounded cumulative values are 0: BinoCDF(0, 33, 0.7)
        // is 5.6e-18 and rounds to 0, BinoCDF(1, 33, 0.7) 4.3e-16; PoisCDF(4, 709) is
        // 1.3e-298, PoisCDF(3, 709) below 1e-300
        {"BinoINV(1e-300,33,1-1e-7)", [] { return BinoINV(1e-300, 33, 1 - 1e-7); }, 0, 0},
        {"BinoINV(1e-18,33,.7)", [] { return BinoINV(1e-18, 33, 0.7); }, 0, 0},
        {"BinoINV(1e-17,33,.7)", [] { return BinoINV(1e-17, 33, 0.7); }, 1, 0},
        {"PoisINV(1e-300,709)", [] { return PoisINV(1e-300, 709); }, 4, 0},
        {"PoisINV(1e-20,3)", [] { return PoisINV(1e-20, 3); }, 0, 0},
        {"HygeINV(1e-20,20,20,40)", [] { return HygeINV(1e-20, 20, 20, 40); }, 0, 0},
    };
    for (const Case &c : cases) Check(c);
}

// Every export accepts every argument: no trap, no hang, no undefined behaviour.
TEST(DiscreteValues, BadInputIsHarmless) {
    // The integers take in both ends of the 32-bit range, where adding or subtracting 1 can wrap,
    // and the pair 33 and 34, where binomial coefficients outgrow 32 bits.
    const int32_t ints[] = {INT32_MIN, -1, 0, 1, 2, 33, 34, 1000, 2147483646, INT32_MAX};
    const double reals[] = {kNaN, -kInf, -1.0, -0.0, 0.0, 1e-300, 0.5, 1.0, 1.0 + DBL_EPSILON, 1e300, kInf};
    for (int32_t a : ints)
        for (int32_t b : ints)
            for (double x : reals) {
                // Skip the few genuinely large sums; they are timed in the benchmarks.
                const bool big = (b > 1000 && a > 1000 && x > 0 && x < 1);
                // Results are dropped on purpose. A trap or a hang shows by itself, but undefined
                // behaviour is reported dependably only in a build with a sanitizer.
                BinoPDF(a, b, x);
                if (!big) BinoCDF(a, b, x);
                BinoMEAN(a, b, x);
                BinoVAR(a, b, x);
                _NBinoPDF(a, b, x);
                _NBinoCDF(a, b, x);
                _NBinoE(a, b, x);
                _NBinoVAR(a, b, x);
                PoisPDF(a, x);
                PoisCDF(a, x);
                GeoPDF(a, x);
                GeoCDF(a, x);
                GeoMEAN(a, x);
                GeoVAR(a, x);
                DUniPDF(x, a);
                DUniCDF(x, a);
                DUniMEAN(x, a);
                DUniVAR(x, a);
                DUniINV(x, a);
                // The same value serves as q and p. At x = 1 both logarithms in the formula are
                // -infinity and their quotient is NaN, a different case from the infinite quotient
                // tested above.
                GeoINV(x, x);
                for (int32_t c : ints) {
                    // Passing b twice sets n equal to N, so the whole population is drawn.
                    HygePDF(a, b, c, b);
                    HygePDF(a, b, c, INT32_MAX);
                    HygeMEAN(a, b, c, a);
                    HygeVAR(a, b, c, a);
                    HygeVAR(a, b, c, 1);
                    if (!(a > 1000 && c > 1000)) HygeCDF(a, b, c, INT32_MAX);
                }
            }
    // Each list mixes values inside the valid range with values on and beyond its ends; n is
    // passed in turn as the number of trials, as r, as the sample size and as M.
    for (double q : {kNaN, -0.5, 0.0, 0.3, 1.0, 2.0})
        for (int32_t n : {INT32_MIN, -5, 0, 1, 2, 40})
            for (double p : {kNaN, -1.0, 0.0, 0.5, 1.0, kInf}) {
                BinoINV(q, n, p);
                _NBinoINV(q, n, p);
                HygeINV(q, n, 3, 40);
                HygeINV(q, 5, n, 40);
                PoisINV(q, p);
                // Scaling turns 0.5 into a mean of 5e299, whose quantile cannot fit 32 bits, so
                // the search has to end without finding one.
                PoisINV(q, p * 1e300);
            }
}

}  // namespace
