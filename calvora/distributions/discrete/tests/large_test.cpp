// The large region of the discrete distributions: values against high-precision
// references, the cumulative functions against the sums of the masses, the switch
// between the regions seen from both sides, and the inverses as the smallest count
// whose cumulative probability reaches q.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calvora/distributions/discrete.h"

namespace {

constexpr std::int32_t kTop = 2147483647;

void ExpectRel(double got, double want, double tol, const std::string &what) {
    EXPECT_LE(std::fabs(got - want), tol * std::fabs(want)) << what << ": " << got << " vs " << want;
}

// References at 160 bits (tools/accuracy/discrete, MPFR): mass, P(X <= k), P(X > k).
TEST(DiscreteLarge, ValuesAtTheLargestCounts) {
    struct Ref {
        const char *what;
        std::function<double()> pdf, cdf;
        double mass, below, above;
    };
    const Ref refs[] = {
        {"Bino top, mean", [] { return BinoPDF(644245094, kTop, 0.3); }, [] { return BinoCDF(644245094, kTop, 0.3); },
         1.87860505111239865131e-05, 5.00008766824019539912e-01, 4.99991233175980460088e-01},
        {"Bino top, -7 sd", [] { return BinoPDF(644100000, kTop, 0.3); }, [] { return BinoCDF(644100000, kTop, 0.3); },
         1.36943116523510660494e-15, 4.17092743328880800988e-12, 9.99999999995829072567e-01},
        {"Bino 1e9, p 1e-6", [] { return BinoPDF(1100, 1000000000, 1e-6); },
         [] { return BinoCDF(1100, 1000000000, 1e-6); }, 9.49890197204543247952e-05, 9.99132363786020300076e-01,
         8.67636213979699924287e-04},
        {"Pois 1e9, mean", [] { return PoisPDF(1000000000, 1e9); }, [] { return PoisCDF(1000000000, 1e9); },
         1.26156626090494950238e-05, 5.00008410441738992533e-01, 4.99991589558261007467e-01},
        {"Pois 1e9, -6 sd", [] { return PoisPDF(999800000, 1e9); }, [] { return PoisCDF(999800000, 1e9); },
         2.59707651080765656734e-14, 1.26825492714909672900e-10, 9.99999999873174507285e-01},
        {"Pois 2e9", [] { return PoisPDF(2000100000, 2e9); }, [] { return PoisCDF(2000100000, 2e9); },
         7.32261332014550502949e-07, 9.87326218624829475704e-01, 1.26737813751705242959e-02},
        {"Hyge top, +3 sd", [] { return HygePDF(326000000, 1000000000, 700000000, kTop); },
         [] { return HygeCDF(326000000, 1000000000, 700000000, kTop); }, 1.04809412638098643939e-07,
         9.99691434359116394022e-01, 3.08565640883605978262e-04},
        {"Hyge top, mean", [] { return HygePDF(325960000, 1000000000, 700000000, kTop); },
         [] { return HygeCDF(325960000, 1000000000, 700000000, kTop); }, 3.55227735779551246976e-05,
         3.94458091414868912356e-01, 6.05541908585131087644e-01},
        {"NBino r 1e9", [] { return _NBinoPDF(428600000, 1000000000, 0.3); },
         [] { return _NBinoCDF(428600000, 1000000000, 0.3); }, 8.27765589688014626827e-06,
         8.75896745298193196553e-01, 1.24103254701806803447e-01},
        {"NBino r 5, p near 1", [] { return _NBinoPDF(2000000, 5, 0.999999); },
         [] { return _NBinoCDF(2000000, 5, 0.999999); }, 9.02238830599370641653e-08, 5.26533782438458202736e-02,
         9.47346621756154179726e-01},
    };
    for (const Ref &r : refs) {
        ExpectRel(r.pdf(), r.mass, 1e-13, std::string(r.what) + " pdf");
        const double c = r.cdf();
        if (r.below < 0.5) ExpectRel(c, r.below, 1e-13, std::string(r.what) + " cdf");
        else EXPECT_NEAR(c, r.below, 1e-15) << r.what << " cdf";
    }
}

// The sums that used to lose mass: the value is 1 to double precision.
TEST(DiscreteLarge, CumulativeFunctionsReachOne) {
    EXPECT_EQ(BinoCDF(999999, 1000000, 0.3), 1.0);
    EXPECT_EQ(PoisCDF(2000000, 1e6), 1.0);
    for (std::int32_t n : {34, 1000, 123456789, kTop})
        for (double p : {1e-9, 0.3, 0.5, 1 - 1e-9}) EXPECT_EQ(BinoCDF(n, n, p), 1.0) << n << " " << p;
    EXPECT_EQ(HygeCDF(1000, 1000, 5000, 1000000), 1.0);
    EXPECT_EQ(HygeCDF(5000, 1000000, 5000, 1000000), 1.0);
}

// A distribution in the large region, for the sums of its masses.
struct Shape {
    std::string what;
    std::int64_t lo, hi;   // the support, or a range holding all but 1e-30 of it
    std::function<double(std::int32_t)> pdf, cdf;
    std::function<std::int32_t(double)> inv;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> s;
    auto bino = [&](std::int32_t n, double p) {
        s.push_back({"Bino " + std::to_string(n) + " " + std::to_string(p), 0, n,
                     [=](std::int32_t k) { return BinoPDF(k, n, p); }, [=](std::int32_t k) { return BinoCDF(k, n, p); },
                     [=](double q) { return BinoINV(q, n, p); }});
    };
    bino(34, 0.5);
    bino(200, 0.03);
    bino(3000, 0.3);
    bino(20000, 0.97);
    auto pois = [&](double lambda) {
        const auto hi = static_cast<std::int64_t>(lambda + 40 * std::sqrt(lambda) + 100);
        s.push_back({"Pois " + std::to_string(lambda), 0, hi, [=](std::int32_t k) { return PoisPDF(k, lambda); },
                     [=](std::int32_t k) { return PoisCDF(k, lambda); }, [=](double q) { return PoisINV(q, lambda); }});
    };
    pois(709.5);
    pois(5000);
    pois(123456.7);
    auto nbino = [&](std::int32_t r, double p) {
        const double mean = p * r / (1 - p), sd = std::sqrt(p * r) / (1 - p);
        const auto hi = static_cast<std::int64_t>(mean + 45 * sd + 200);
        s.push_back({"NBino " + std::to_string(r) + " " + std::to_string(p), 0, hi,
                     [=](std::int32_t k) { return _NBinoPDF(k, r, p); },
                     [=](std::int32_t k) { return _NBinoCDF(k, r, p); }, [=](double q) { return _NBinoINV(q, r, p); }});
    };
    nbino(1001, 0.3);
    nbino(5000, 0.9);
    nbino(20000, 0.01);
    auto hyge = [&](std::int32_t n, std::int32_t M, std::int32_t N) {
        const std::int64_t lo = std::max(0, n - (N - M)), hi = std::min(n, M);
        s.push_back({"Hyge " + std::to_string(n) + " " + std::to_string(M) + " " + std::to_string(N), lo, hi,
                     [=](std::int32_t k) { return HygePDF(k, n, M, N); },
                     [=](std::int32_t k) { return HygeCDF(k, n, M, N); }, [=](double q) { return HygeINV(q, n, M, N); }});
    };
    hyge(33, 34, 67);
    hyge(500, 700, 1500);
    hyge(2000, 100, 10000);
    hyge(5000, 20000, 40000);
    hyge(30, 990, 1000);
    return s;
}

// Each cumulative value equals the sum of the masses up to k (lower half) or one minus
// the sum above k (upper half), summed in extended precision: the two methods share
// nothing but the definition.
TEST(DiscreteLarge, CumulativeIsTheSumOfTheMasses) {
    for (const Shape &sh : Shapes()) {
        std::vector<long double> below, above;
        long double s = 0;
        for (std::int64_t k = sh.lo; k <= sh.hi; ++k) below.push_back(s += sh.pdf(static_cast<std::int32_t>(k)));
        EXPECT_NEAR(static_cast<double>(s), 1.0, 1e-14) << sh.what;
        above.assign(below.size(), 0);
        s = 0;
        for (std::int64_t i = static_cast<std::int64_t>(below.size()) - 1; i >= 0; --i) {
            above[i] = s;
            s += sh.pdf(static_cast<std::int32_t>(sh.lo + i));
        }
        for (std::size_t i = 0; i < below.size(); ++i) {
            const auto k = static_cast<std::int32_t>(sh.lo + i);
            const double c = sh.cdf(k);
            if (below[i] < 0.5L) {
                ASSERT_LE(std::fabs(c - below[i]), 1e-13L * below[i] + 1e-300L) << sh.what << " k=" << k;
            } else {
                ASSERT_LE(std::fabs(c - (1 - above[i])), 1e-15L) << sh.what << " k=" << k;
            }
        }
    }
}

// The smallest count whose cumulative probability reaches q, checked on the exported
// cumulative function at probabilities between its values, near 0 and near 1, and
// never outside the support.
TEST(DiscreteLarge, InversesAreTheSmallestCountReachingQ) {
    for (const Shape &sh : Shapes()) {
        std::vector<double> cdf;
        for (std::int64_t k = sh.lo; k <= sh.hi; ++k) cdf.push_back(sh.cdf(static_cast<std::int32_t>(k)));
        std::vector<double> qs = {0.0, 1e-300, 1e-15, 1e-6, 1 - 1e-6, 1 - 1e-12, 1 - 1e-15};
        const std::size_t step = std::max<std::size_t>(1, cdf.size() / 300);
        for (std::size_t i = 0; i + 1 < cdf.size(); i += step)
            if (cdf[i + 1] - cdf[i] > 1e-9 * cdf[i + 1]) qs.push_back((cdf[i] + cdf[i + 1]) / 2);
        for (double q : qs) {
            const std::int32_t k = sh.inv(q);
            ASSERT_GE(k, sh.lo) << sh.what << " q=" << q;
            ASSERT_LE(k, sh.hi) << sh.what << " q=" << q;
            const std::size_t i = static_cast<std::size_t>(k - sh.lo);
            // near 1 the values round to 1: there only the lower side is checked
            if (q < 1 - 1e-9) ASSERT_GE(cdf[i], q) << sh.what << " q=" << q << " k=" << k;
            if (i > 0 && q < 1 - 1e-9) ASSERT_LT(cdf[i - 1], q) << sh.what << " q=" << q << " k=" << k;
        }
    }
    // The cases of the earlier failures.
    EXPECT_EQ(PoisINV(1 - 1e-12, 1e6), 1007043);
    const std::int32_t b = BinoINV(1 - 1e-12, 1000000, 0.3);
    EXPECT_TRUE(b > 303000 && b < 303500) << b;
    EXPECT_LT(BinoCDF(b - 1, 1000000, 0.3), 1 - 1e-12);
    EXPECT_LE(HygeINV(1, 1000, 40, 100000), 40);
    EXPECT_EQ(HygeINV(0, 990, 100, 1000), 90);   // the lowest possible count, not 0
    // A quantile beyond the largest count, and q = 1 for the unbounded ones.
    EXPECT_EQ(PoisINV(0.5, 3e9), -2147483648);
    EXPECT_EQ(_NBinoINV(0.5, 1000000000, 0.9), -2147483648);
    EXPECT_EQ(PoisINV(1, 1e6), 1 << 30);   // never reached: where the literal doubling ends
    EXPECT_GE(_NBinoINV(1, 5000, 0.5), (1 << 30) - 1);
    EXPECT_EQ(BinoINV(1, 1000000, 0.3), 1000000);
}

// Both sides of each switch agree to the literal algorithm's accuracy.
TEST(DiscreteLarge, RegionsMeetContinuously) {
    // Binomial: n = 33 literal, 34 large; the mass and the sum obey P(n + 1, k) =
    // p P(n, k - 1) + (1 - p) P(n, k) and the same for the cumulative function.
    for (double p : {0.05, 0.3, 0.5, 0.9})
        for (std::int32_t k = 1; k <= 33; ++k) {
            const double pdf = p * BinoPDF(k - 1, 33, p) + (1 - p) * BinoPDF(k, 33, p);
            ExpectRel(BinoPDF(k, 34, p), pdf, 1e-13, "BinoPDF 33|34 k=" + std::to_string(k));
            const double cdf = p * BinoCDF(k - 1, 33, p) + (1 - p) * BinoCDF(k, 33, p);
            EXPECT_NEAR(BinoCDF(k, 34, p), cdf, 2e-15) << "BinoCDF 33|34 k=" << k << " p=" << p;
        }
    // Poisson: lambda = 709 literal, the next double large.
    const double above709 = std::nextafter(709.0, 1000.0);
    for (std::int32_t k : {500, 650, 700, 709, 720, 780, 900}) {
        ExpectRel(PoisPDF(k, above709), PoisPDF(k, 709), 3e-10, "PoisPDF 709 k=" + std::to_string(k));
        EXPECT_NEAR(PoisCDF(k, above709), PoisCDF(k, 709), 3e-10) << k;
    }
    EXPECT_EQ(PoisINV(0.5, above709), PoisINV(0.5, 709));
    // Negative binomial: k + r = 1000 literal, 1001 large (the literal's seven digits).
    for (std::int32_t r : {1, 10, 500, 999}) {
        const std::int32_t k = 1000 - r;
        const double p = r == 1 ? 0.995 : 0.5;
        ExpectRel(_NBinoPDF(k + 1, r, p), _NBinoPDF(k, r, p) * p * (k + r) / (k + 1), 5e-10, "NBinoPDF 1000|1001");
        EXPECT_NEAR(_NBinoCDF(k + 1, r, p), _NBinoCDF(k, r, p) + _NBinoPDF(k + 1, r, p), 1e-6) << r;
    }
    // Hypergeometric: N = 66 | 67 at n = N / 2 (C(67, 33) passes 2^63), and N = 999 | 1000.
    for (std::int32_t k = 10; k <= 23; ++k) {
        // C(M+1, k) / C(M, k) = (M + 1) / (M + 1 - k): one more success in the population
        const double lit = HygePDF(k, 33, 33, 66) * (34.0 / (34 - k)) * (67 - 33) / 67.0;
        ExpectRel(HygePDF(k, 33, 34, 67), lit, 1e-10, "HygePDF 66|67 k=" + std::to_string(k));
    }
    for (std::int32_t k = 0; k <= 3; ++k) {
        // N = 999 literal, 1000 large, each against the formula in lgamma
        const double exact999 = HygePDF(k, 3, 499, 999), exact1000 = HygePDF(k, 3, 500, 1000);
        const double lgam = std::lgamma(500.0 + 1) - std::lgamma(k + 1.0) - std::lgamma(500.0 - k + 1) +
                            std::lgamma(500.0 + 1) - std::lgamma(3.0 - k + 1) - std::lgamma(500.0 - 3 + k + 1) -
                            (std::lgamma(1001.0) - std::lgamma(4.0) - std::lgamma(998.0));
        ExpectRel(exact1000, std::exp(lgam), 1e-12, "HygePDF N=1000 k=" + std::to_string(k));
        const double lgam9 = std::lgamma(499.0 + 1) - std::lgamma(k + 1.0) - std::lgamma(499.0 - k + 1) +
                             std::lgamma(500.0 + 1) - std::lgamma(3.0 - k + 1) - std::lgamma(500.0 - 3 + k + 1) -
                             (std::lgamma(1000.0) - std::lgamma(4.0) - std::lgamma(997.0));
        ExpectRel(exact999, std::exp(lgam9), 1e-10, "HygePDF N=999 k=" + std::to_string(k));
    }
}

// Geometric: the powers of the stored 1 - p at large k, and the cancelling
// difference at small k p (references from 40-digit arithmetic).
TEST(DiscreteLarge, GeometricAtLargeCountsAndSmallProbabilities) {
    struct G {
        std::int32_t k;
        double p, pdf, cdf;
    };
    const G cases[] = {
        {1000000000, 1e-9, 3.6787944135538204229e-10, 0.63212055901249742198},
        {1, 1e-20, 9.9999999999999994515e-21, 9.9999999999999994515e-21},
        {kTop, 1e-10, 8.0674442008397516943e-11, 0.19325557999669930197},
        {5000, 0.001, 6.7278397996652825341e-6, 0.99327888804013438289},
    };
    for (const G &g : cases) {
        ExpectRel(GeoPDF(g.k, g.p), g.pdf, 1e-14, "GeoPDF k=" + std::to_string(g.k));
        if (g.cdf < 0.5) ExpectRel(GeoCDF(g.k, g.p), g.cdf, 1e-14, "GeoCDF k=" + std::to_string(g.k));
        else EXPECT_NEAR(GeoCDF(g.k, g.p), g.cdf, 1e-15) << g.k;
    }
    // Both sides of the switch: k = 1000 | 1001 and p = 2^-10 | the next double below.
    for (double p : {0.001, 0.3, 0.9}) {
        ExpectRel(GeoPDF(1001, p), GeoPDF(1000, p) * (1 - p), 2e-13, "GeoPDF 1000|1001");
        EXPECT_NEAR(GeoCDF(1001, p), GeoCDF(1000, p) + GeoPDF(1001, p), 1e-15) << p;
    }
    // The inverse: both logarithms of exact differences below 2^-12 (40-digit quotients
    // 1.0, 693147180.21, 3.48e-5); the same result on both sides of the switch.
    EXPECT_EQ(GeoINV(1e-20, 1e-20), 1);
    EXPECT_EQ(GeoINV(0.5, 1e-9), 693147180);
    EXPECT_EQ(GeoINV(1e-5, 0.25), 0);
    EXPECT_EQ(GeoINV(1, 1e-9), -2147483648);
    for (double q : {0.1, 0.5, 0.99})
        EXPECT_EQ(GeoINV(q, std::nextafter(0x1p-12, 0.0)), GeoINV(q, 0x1p-12)) << q;
    const double p = 0x1p-10, below = std::nextafter(p, 0.0);
    for (std::int32_t k : {1, 10, 1000}) {
        ExpectRel(GeoPDF(k, below), GeoPDF(k, p), 2e-13, "GeoPDF 2^-10 k=" + std::to_string(k));
        ExpectRel(GeoCDF(k, below), GeoCDF(k, p), 2e-13, "GeoCDF 2^-10 k=" + std::to_string(k));
    }
}

}  // namespace
