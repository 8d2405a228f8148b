// The inverses: the same results as the literal searches, and the smallest k whose
// cumulative probability exceeds q.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "calvora/distributions/discrete.h"
#include "reference.hpp"

namespace {

using Cdf = std::function<double(std::int32_t)>;

// Probabilities around every attained value of the cumulative function on [0, top],
// just below and just above it, and a few fixed ones.
std::vector<double> Grid(const Cdf &g, std::int32_t top) {
    std::vector<double> qs = {0.0, 1e-300, 0.001, 0.25, 0.5, 0.9, 0.999999, 1.0};
    const std::int32_t step = top > 400 ? top / 200 : 1;
    for (std::int32_t k = 0; k <= top; k += step) {
        const double c = g(k);
        qs.push_back(std::nextafter(c, 0.0));
        qs.push_back(std::nextafter(c, 2.0));
    }
    return qs;
}

// The smallest k in [0, hi] with g(k) > q, or hi: what the search finds when q
// equals no value of g.
std::int32_t SmallestAbove(const Cdf &g, double q, std::int32_t hi) {
    for (std::int32_t k = 0; k < hi; ++k)
        if (g(k) > q) return k;
    return hi;
}

bool Attained(const Cdf &g, double q, std::int32_t hi) {
    for (std::int32_t k = 0; k <= hi; ++k)
        if (g(k) == q) return true;
    return false;
}

struct Family {
    const char *what;
    std::int32_t lowest = 0, highest = 2147483647;   // the support
    std::function<std::int32_t(double)> inv;
    Cdf cdf;
    bool doubling;       // upper end found by doubling, else `top`
    std::int32_t top;    // search range for the brute force
};

// The cumulative function tabulated on 0..4096 for the brute-force checks.
Cdf Tabulated(const Cdf &g) {
    auto table = std::make_shared<std::vector<double>>();
    for (std::int32_t k = 0; k <= 4096; ++k) table->push_back(g(k));
    return [table](std::int32_t k) { return (*table)[k]; };
}

void CheckFamily(const Family &f) {
    const Cdf tab = Tabulated(f.cdf);
    for (double q : Grid(tab, f.top)) {
        if (q < 0 || q > 1) continue;
        const std::int32_t hi = f.doubling ? ref::Doubling(q, f.cdf) : f.top;
        std::int32_t literal = ref::Search(q, 0, hi, f.cdf);
        // The one mend: the lower end, never evaluated by the bisection, where it
        // already reaches q.
        if (literal > 0 && f.cdf(0) >= q) literal = 0;
        literal = std::clamp(literal, f.lowest, f.highest);
        // And where the literal sum settles below q < 1 the doubling gives up at 2^30:
        // the large-region search answers instead (its values are checked elsewhere).
        // So does a q in (0, 5e-17), below every nonzero rounded value.
        if ((q > 0 && q < 5e-17) || (f.doubling && q < 1 && !(f.cdf(hi) > q))) {
            ASSERT_LT(f.inv(q), 4096) << f.what << " q=" << q;
            continue;
        }
        ASSERT_EQ(f.inv(q), literal) << f.what << " q=" << q;
        if (hi <= 4096 && hi >= 2 && !Attained(tab, q, hi)) {
            ASSERT_EQ(literal, SmallestAbove(tab, q, hi)) << f.what << " q=" << q;
        }
    }
}

Family Bino(std::int32_t n, double p) {
    return {"Bino", 0, 2147483647, [=](double q) { return BinoINV(q, n, p); },
            [=](std::int32_t k) { return BinoCDF(k, n, p); }, false, n};
}
// The mends of its search also keep the result within the support.
Family Hyge(std::int32_t n, std::int32_t M, std::int32_t N) {
    return {"Hyge", std::max(0, n - (N - M)), std::min(n, M), [=](double q) { return HygeINV(q, n, M, N); },
            [=](std::int32_t k) { return HygeCDF(k, n, M, N); }, false, n};
}
Family Pois(double lambda, std::int32_t top) {
    return {"Pois", 0, 2147483647, [=](double q) { return PoisINV(q, lambda); },
            [=](std::int32_t k) { return PoisCDF(k, lambda); }, true, top};
}
Family NBino(std::int32_t r, double p, std::int32_t top) {
    return {"NBino", 0, 2147483647, [=](double q) { return _NBinoINV(q, r, p); },
            [=](std::int32_t k) { return _NBinoCDF(k, r, p); }, true, top};
}

TEST(DiscreteSearches, InversesFollowTheLiteralSearch) {
    const Family families[] = {
        Bino(10, 0.3),  Bino(33, 0.5),       Bino(33, 0.01),  Bino(2, 0.5),
        Hyge(5, 4, 10), Hyge(30, 40, 66),    Hyge(4, 700, 999), Pois(3, 64),     Pois(0.01, 16),
        Pois(700, 2048), NBino(1, 0.9, 512), NBino(7, 0.3, 128),
    };
    for (const Family &f : families) CheckFamily(f);
}

// Inverses whose probability never exceeds q run their doubling to 2^30 and their
// bisection up to its end; the sums settle long before and the result is the same.
TEST(DiscreteSearches, SettledSearchesEndAsTheLiteralOnes) {
    for (double lambda : {0.0, 3.0, 40.0}) {
        const Cdf g = [lambda](std::int32_t k) { return PoisCDF(k, lambda); };
        const std::int32_t hi = ref::Doubling(1.0, g);
        EXPECT_EQ(hi, 1 << 30);
        // lambda = 0: every value is 1, and the lower end is the answer
        EXPECT_EQ(PoisINV(1.0, lambda), lambda == 0 ? 0 : ref::Search(1.0, 0, hi, g)) << lambda;
    }
    EXPECT_EQ(BinoINV(1.0, 2000000, 0.5), 2000000);   // the top of the support
    EXPECT_EQ(BinoINV(0.5, -7, 0.5), ref::Search(0.5, 0, -7, [](std::int32_t k) { return BinoCDF(k, -7, 0.5); }));
    // The mean far beyond the largest count: the quantile does not fit 32 bits.
    EXPECT_EQ(PoisINV(0.5, 1e12), -2147483648);
}

// Closed-form inverses: the variate comes back from its cumulative probability.
TEST(DiscreteSearches, ClosedFormInversesRoundTrip) {
    for (double p : {0.05, 0.3, 0.5, 0.9})
        for (std::int32_t k = 1; k <= 40 && GeoCDF(k, p) < 1; ++k) ASSERT_EQ(GeoINV(GeoCDF(k, p), p), k) << k << " " << p;
    for (std::int32_t n : {1, 6, 1000})
        for (std::int32_t f = 0; f < n; f += 1 + n / 50)
            ASSERT_DOUBLE_EQ(DUniINV(DUniCDF(f + 0.5, n), n), f) << f << " " << n;
}

}  // namespace
