// Samples whose running sums cancel: a large mean over a small spread, sums of
// mixed signs, a product beyond the range.  There the statistics come from
// compensated sums about the accurate mean; elsewhere they are the running-sum
// formulas, bit for bit.
#include <cfloat>

#include "calvora/statistics.h"
#include "literal.hpp"
#include "reference.hpp"

namespace {

using ext = long double;
using stats_test::SameDouble;

namespace literal = stats_test::literal;

// Two-pass statistics in binary128: a reference some 50 bits finer than the library's.
namespace quad {
using q = __float128;
q Mean(const double *v, std::size_t n) {
    q s = 0;
    for (std::size_t i = 0; i < n; ++i) s += v[i];
    return s / n;
}
q Dev2(const double *v, std::size_t n) {
    const q m = Mean(v, n);
    q s = 0;
    for (std::size_t i = 0; i < n; ++i) s += (v[i] - m) * (v[i] - m);
    return s;
}
q Codev(const std::vector<double> &b) {
    const std::size_t n = b.size() / 2;
    const q mx = Mean(b.data(), n), my = Mean(b.data() + n, n);
    q s = 0;
    for (std::size_t i = 0; i < n; ++i) s += (b[i] - mx) * (b[n + i] - my);
    return s;
}
q Kurt(const std::vector<double> &v) {
    const q m = Mean(v.data(), v.size());
    q s2 = 0, s4 = 0;
    for (double x : v) {
        const q d = x - m;
        s2 += d * d;
        s4 += d * d * d * d;
    }
    const q n = v.size(), m2 = s2 / n;
    return (s4 / n) / (m2 * m2) - 3;
}
}  // namespace quad

// The formula's bits where they are within 4e-15 of the reference; within
// 1e-15 of it where they are off by more than 6e-15.
::testing::AssertionResult BitsOrMended(double got, double lit, long double ref) {
    const long double off = std::fabs((lit - ref) / ref);
    if (off <= 4e-15L) {
        if (SameDouble(got, lit)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "formula within " << static_cast<double>(off) << " but got " << got << " for " << lit;
    }
    const long double e = std::fabs((got - ref) / ref);
    if (off < 6e-15L || e <= 1e-15L) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "formula off " << static_cast<double>(off) << ", got off " << static_cast<double>(e);
}

// Samples of moderate size with a spread comparable to their mean: the formulas
// mostly hold here, but the one-pass sums of the paired statistics already
// lose digits now and then.
TEST(Cancellation, FormulaBitsWhereTheyHoldTheirDigits) {
    std::mt19937_64 rng(41);
    std::uniform_real_distribution<double> u(0.5, 2);
    std::normal_distribution<double> g(0, 1);
    int kept = 0, total = 0;
    for (int t = 0; t < 300; ++t) {
        const std::size_t n = 3 + rng() % 40;
        std::vector<double> v(n), b(2 * n);
        for (double &x : v) x = u(rng);
        for (std::size_t i = 0; i < n; ++i) {
            b[i] = u(rng);
            b[n + i] = 2 * b[i] + g(rng);
        }
        const long double sum = static_cast<long double>(quad::Mean(v.data(), n) * n);
        ASSERT_TRUE(BitsOrMended(ArrSum(v.data(), n), literal::Sum(v), sum)) << t;
        ASSERT_TRUE(BitsOrMended(ArrMean(v.data(), n), literal::Mean(v), sum / n)) << t;
        ASSERT_TRUE(BitsOrMended(ArrVar(v.data(), n), literal::Var(v), static_cast<long double>(quad::Dev2(v.data(), n)) / (n - 1))) << t;
        ASSERT_TRUE(BitsOrMended(_ArrayKurt(v.data(), n), literal::Kurt(v), static_cast<long double>(quad::Kurt(v)))) << t;
        const long double qx = static_cast<long double>(quad::Dev2(b.data(), n));
        const long double qy = static_cast<long double>(quad::Dev2(b.data() + n, n));
        const long double cxy = static_cast<long double>(quad::Codev(b));
        ASSERT_TRUE(BitsOrMended(_ArraySumSqrDev(b.data(), n), literal::SumSqrDev(b), qx)) << t;
        ASSERT_TRUE(BitsOrMended(_ArrayCovarn(b.data(), n), literal::Covarn(b), cxy)) << t;
        ASSERT_TRUE(BitsOrMended(_ArrayKorrel(b.data(), n), literal::Korrel(b), cxy / std::sqrt(qx * qy))) << t;
        ASSERT_TRUE(BitsOrMended(_ArrayStdErr(b.data(), n), literal::StdErr(b), std::sqrt((qy - cxy * cxy / qx) / (n - 2)))) << t;
        total += 2;
        kept += SameDouble(_ArrayGeoMean(v.data(), n), literal::GeoMean(v));
        kept += SameDouble(ArrVar(v.data(), n), literal::Var(v));
    }
    EXPECT_EQ(kept, total);   // the geometric mean and the variance of these keep the formula throughout
}

// The statistics do not change when every value moves by the same whole
// number: the small integers' values, exact in long double, are the reference.
TEST(Cancellation, LargeMeanOverSmallSpread) {
    for (double offset : {1e8, 1e12, 3e15}) {
        for (std::size_t n : {5u, 17u, 100u}) {
            std::vector<double> k(n), v(n), b(2 * n), kb(2 * n);
            for (std::size_t i = 0; i < n; ++i) {
                k[i] = static_cast<double>((i * 7) % 11);
                v[i] = offset + k[i];
                kb[i] = k[i];
                kb[n + i] = 3 * k[i] + static_cast<double>(i % 3);
                b[i] = offset + kb[i];
                b[n + i] = 2 * offset + kb[n + i];
            }
            auto rel = [](double got, long double want) { return static_cast<double>(std::fabs((got - want) / want)); };
            EXPECT_LT(rel(ArrVar(v.data(), n), ArrVar(k.data(), n)), 1e-14) << offset << " " << n;
            EXPECT_LT(rel(_ArrayKurt(v.data(), n), _ArrayKurt(k.data(), n)), 1e-14) << offset << " " << n;
            EXPECT_LT(rel(_ArraySumSqrDev(b.data(), n), _ArraySumSqrDev(kb.data(), n)), 1e-14) << offset;
            EXPECT_LT(rel(_ArrayCovarn(b.data(), n), _ArrayCovarn(kb.data(), n)), 1e-14) << offset;
            EXPECT_LT(rel(_ArrayCovar(b.data(), n), _ArrayCovar(kb.data(), n)), 1e-14) << offset;
            EXPECT_LT(rel(_ArrayKorrel(b.data(), n), _ArrayKorrel(kb.data(), n)), 1e-14) << offset;
            EXPECT_LT(rel(_ArrayKorrel2(b.data(), n), _ArrayKorrel2(kb.data(), n)), 1e-14) << offset;
            EXPECT_LT(rel(_ArrayStdErr(b.data(), n), _ArrayStdErr(kb.data(), n)), 1e-14) << offset;
            EXPECT_LT(rel(_ArraySlope(b.data(), n), _ArraySlope(kb.data(), n)), 1e-14) << offset;
            // the intercept moves: a + offset (2 - b)
            const long double want = _ArrayIntSec(kb.data(), n) + offset * (2 - static_cast<long double>(_ArraySlope(kb.data(), n)));
            EXPECT_LT(rel(_ArrayIntSec(b.data(), n), want), 1e-14) << offset;
        }
    }
}

// A variance beyond the double range is infinite or 0 when stored; its square
// root is not.  And the squared correlation holds its own digits.
TEST(Cancellation, StandardDeviationBeyondTheSquareRange) {
    const std::vector<double> big = {1e300, -1e300, 3e299}, tiny = {1e-300, -1e-300, 3e-301};
    const long double sb = std::sqrt((1e600L + 1e600L + 9e598L - 3 * (3e299L / 3) * (3e299L / 3)) / 2);
    EXPECT_TRUE(SameDouble(ArrVar(big.data(), 3), stats_test::kInf));   // the variance itself overflows
    EXPECT_NEAR(ArrStd(big.data(), 3) / static_cast<double>(sb), 1.0, 1e-15);
    EXPECT_TRUE(SameDouble(ArrVar(tiny.data(), 3), 0.0));
    EXPECT_NEAR(ArrStd(tiny.data(), 3) / static_cast<double>(sb * 1e-600L), 1.0, 1e-15);
    const std::vector<double> same = {2, 2, 2};
    EXPECT_TRUE(SameDouble(ArrStd(same.data(), 3), 0.0));
    // a line with tiny noise on a large offset: r^2 near 1, both from the same sums
    std::vector<double> b;
    for (int i = 0; i < 10; ++i) b.push_back(1e8 + i);
    for (int i = 0; i < 10; ++i) b.push_back(3e8 + 3 * i + (i % 2 ? 1e-6 : -1e-6));
    const double r = _ArrayKorrel(b.data(), 10), r2 = _ArrayKorrel2(b.data(), 10);
    EXPECT_NEAR(r2 / (static_cast<long double>(r) * r), 1.0, 1e-15);
    EXPECT_LT(1 - r, 1e-12);
}

TEST(Cancellation, SumsOfMixedSignsAndProductsBeyondTheRange) {
    const std::vector<double> wide = {1e200, 1e200, 1e-200}, up = {1e308, 1e308, -1e308};
    EXPECT_TRUE(SameDouble(ArrProd(wide.data(), 3), 1e200));   // the running product was +inf
    EXPECT_TRUE(SameDouble(ArrSum(up.data(), 3), 1e308));      // the running sum was +inf
    const std::vector<double> ordinary = {1.5, -2.25, 3.125, 0.1};
    EXPECT_TRUE(SameDouble(ArrProd(ordinary.data(), 4), static_cast<double>(static_cast<ext>(0.1) *
        static_cast<double>(static_cast<ext>(3.125) * static_cast<double>(static_cast<ext>(-2.25) * 1.5)))));
    const std::vector<double> mixed = {1e16, 1, -1e16, 0.5};
    EXPECT_TRUE(SameDouble(ArrSum(mixed.data(), 4), 1.5));   // the running sum gave 0.5
    EXPECT_TRUE(SameDouble(ArrMean(mixed.data(), 4), 0.375));
    struct Row { std::vector<double> v; double want; };
    const Row rows[] = {
        {{1e200, 1e200, 1e200}, 1e200},   // the product overflowed: +inf
        {{1e-200, 1e-200, 1e-200}, 1e-200},   // the product underflowed: 0
        {{1e300, 1e-300, 4e300, 1e300}, 1.4142135623730951e150},
        {{DBL_MAX, DBL_MAX}, DBL_MAX},
    };
    for (const Row &r : rows) EXPECT_LE(stats_test::UlpsApart(_ArrayGeoMean(r.v.data(), r.v.size()), r.want), 2) << r.want;
    // a zero element gives 0 (the overflowed running product times 0 was NaN);
    // a negative element or an infinity keeps pow's value
    const std::vector<double> zero = {1e300, 1e300, 0}, negative = {1e300, 1e300, -1}, inf = {1e300, stats_test::kInf};
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(zero.data(), 3), 0.0));
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(negative.data(), 3), literal::GeoMean(negative)));
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(inf.data(), 2), stats_test::kInf));
}

}  // namespace
