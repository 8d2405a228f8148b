// Single-sample statistics through the public header.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calvora.h"
#include "reference.hpp"

namespace {

using namespace stats_test;
using Vec = std::vector<double>;

TEST(Extremes, FirstOfEqualValuesWins) {
    struct Row { Vec v; double max, min; };
    const Row rows[] = {
        {{3, 7, 7, 1}, 7, 1},
        {{2, 1, 5, 1}, 5, 1},
        {{0.0, -0.0}, 0.0, 0.0},
        {{-0.0, 0.0}, -0.0, -0.0},
        {{-kInf, kInf}, kInf, -kInf},
        {{4}, 4, 4},
        {{1, kNaN, 3}, 3, 1},            // a later NaN never compares greater or less
        {{kNaN, 1, 3}, kNaN, kNaN},      // a leading NaN is never displaced
    };
    for (const Row &r : rows) {
        EXPECT_TRUE(SameDouble(ArrMax(r.v.data(), r.v.size()), r.max));
        EXPECT_TRUE(SameDouble(ArrMin(r.v.data(), r.v.size()), r.min));
    }
}

TEST(SumsAndMeans, StatedValues) {
    const Vec a = {1, 2, 3, 4};
    EXPECT_EQ(ArrSum(a.data(), 4), 10.0);
    EXPECT_EQ(ArrProd(a.data(), 4), 24.0);
    EXPECT_EQ(ArrMean(a.data(), 4), 2.5);
    EXPECT_DOUBLE_EQ(ArrVar(a.data(), 4), 5.0 / 3);             // divisor n - 1
    EXPECT_DOUBLE_EQ(ArrStd(a.data(), 4), std::sqrt(5.0 / 3));
    EXPECT_DOUBLE_EQ(_ArrayKurt(a.data(), 4), -1.36);           // 1.64 - 3
    const Vec g = {1, 4, 16};
    EXPECT_DOUBLE_EQ(_ArrayGeoMean(g.data(), 3), 4.0);
    const Vec h = {1, 2, 4};
    EXPECT_DOUBLE_EQ(_ArrayHarMean(h.data(), 3), 12.0 / 7);
    const Vec neg = {-2, 8}, zero = {0, 5}, hz = {3, 0, 5};
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(neg.data(), 2), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(zero.data(), 2), 0.0));
    EXPECT_TRUE(SameDouble(_ArrayHarMean(hz.data(), 3), 0.0));  // 1/0 makes the sum infinite
}

TEST(SumsAndMeans, RunningSumsAreRoundedEachStep) {
    // 1 + 2^-53 + 2^-53: each addition rounds back to 1, an unrounded sum would not.
    const Vec v = {1.0, 0x1p-53, 0x1p-53};
    EXPECT_TRUE(SameDouble(ArrSum(v.data(), 3), 1.0));
    // but a single expression keeps its extended bits: the mean of {2^1023, 2^1023} is finite
    const Vec big = {0x1p1023, 0x1p1023};
    EXPECT_TRUE(SameDouble(ArrSum(big.data(), 2), kInf));       // stored sum overflows
    // a running product that overflows on the way to a finite value gives that value
    const Vec prod = {1e200, 1e200, 1e-200};
    EXPECT_TRUE(SameDouble(ArrProd(prod.data(), 3), 1e200));
}

TEST(EmptyAndSingleSamples, DocumentedValues) {
    // A pointer one would fault on: nothing may be read when n = 0.
    double *none = nullptr;
    EXPECT_TRUE(SameDouble(ArrSum(none, 0), 0.0));
    EXPECT_TRUE(SameDouble(ArrProd(none, 0), 1.0));
    EXPECT_TRUE(SameDouble(ArrMean(none, 0), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayHarMean(none, 0), kNaN));
    EXPECT_TRUE(SameDouble(ArrVar(none, 0), 0.0));              // 0 / (2^64 - 1)
    EXPECT_TRUE(SameDouble(ArrStd(none, 0), 0.0));
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(none, 0), 1.0));       // pow(1, 1/0)
    EXPECT_TRUE(SameDouble(_ArrayKurt(none, 0), kNaN));
    EXPECT_EQ(ArrSort(none, 0), none);
    EXPECT_TRUE(SameDouble(ArrMax(none, 0), kNaN));
    EXPECT_TRUE(SameDouble(ArrMin(none, 0), kNaN));
    EXPECT_TRUE(SameDouble(ArrMed(none, 0), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayModus(none, 0), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayQuantile(none, 0.5, 0), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayQuantile(none, 1.5, 0), 0.0));

    double one[] = {-3.5};
    EXPECT_TRUE(SameDouble(ArrVar(one, 1), kNaN));              // 0 / 0
    EXPECT_TRUE(SameDouble(ArrStd(one, 1), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayKurt(one, 1), kNaN));
    EXPECT_TRUE(SameDouble(ArrMean(one, 1), -3.5));
    EXPECT_TRUE(SameDouble(ArrMed(one, 1), -3.5));
    EXPECT_TRUE(SameDouble(_ArrayModus(one, 1), -3.5));
    EXPECT_TRUE(SameDouble(_ArrayQuantile(one, 0.9, 1), -3.5));
    EXPECT_TRUE(SameDouble(_ArrayGeoMean(one, 1), -3.5));
}

TEST(Median, OddAndEvenCountsSortTheArray) {
    Vec odd = {5, 1, 3}, even = {4, 1, 3, 2};
    EXPECT_EQ(ArrMed(odd.data(), 3), 3.0);
    EXPECT_EQ(ArrMed(even.data(), 4), 2.5);
    EXPECT_TRUE(SameArray(odd, {1, 3, 5}));
    EXPECT_TRUE(SameArray(even, {1, 2, 3, 4}));
    Vec zeros = {0.0, -0.0};                                    // (-0.0 + 0.0) / 2 in sorted order
    EXPECT_TRUE(SameDouble(ArrMed(zeros.data(), 2), 0.0));
}

TEST(Mode, SmallestOfTheMostFrequent) {
    struct Row { Vec v; double want; };
    const Row rows[] = {
        {{2, 2, 1, 1, 3}, 1},
        {{4, 9, 6}, 4},
        {{7, 3, 7, 3, 7}, 7},
        {{0.0, -0.0, 5}, -0.0},     // one run of two zeros: its last element wins
        {{-0.0, 0.0, 5}, 0.0},
        {{0.0, -0.0, -0.0, 1}, -0.0},
        {{kNaN, 1, 1}, 1},          // a NaN is a run of its own
        {{kNaN, 2, 1}, kNaN},       // all runs of length 1: the first element
    };
    for (const Row &r : rows) {
        Vec v = r.v;
        EXPECT_TRUE(SameDouble(_ArrayModus(v.data(), v.size()), r.want));
    }
}

// The run-length scan against the counter table it replaces, on arrays with long runs of
// ties, both zeros and NaNs; the array is left as the insertion sort leaves it.
TEST(Mode, SameAsCounterTable) {
    ArrayMaker make(77);
    for (std::size_t n : {1u, 2u, 5u, 30u, 400u, 3000u}) {
        for (int rep = 0; rep < 30; ++rep) {
            for (double nan_rate : {0.0, 0.05}) {
                Vec v = make.Make(n, rep % 2 == 0 ? 0 : 1, nan_rate);
                Vec sorted = v;
                InsertionSort(sorted);
                const double want = ModeByCounters(v);
                ASSERT_TRUE(SameDouble(_ArrayModus(v.data(), n), want)) << n << " " << rep;
                ASSERT_TRUE(SameArray(v, sorted));
            }
        }
    }
}

TEST(Quantile, EmpiricalInverseWithAveragingAtJumps) {
    struct Row { Vec v; double p; double want; };
    const Row rows[] = {
        {{40, 10, 30, 20}, 0.25, 15},     // r = 1 whole: mean of 1st and 2nd smallest
        {{40, 10, 30, 20}, 0.3, 20},      // r = 1.2: the 2nd smallest
        {{40, 10, 30, 20}, 0.5, 25},      // the median
        {{40, 10, 30, 20}, 0.75, 35},
        {{40, 10, 30, 20}, 0.76, 40},
        {{40, 10, 30, 20}, 1e-300, 10},
        {{40, 10, 30, 20}, 0.9999999999999999, 40},
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 0.1, 1.5},   // 0.1 * 10 rounds to exactly 1
        {{5, 1, 3}, 0.5, 3},
    };
    for (const Row &r : rows) {
        Vec v = r.v;
        EXPECT_TRUE(SameDouble(_ArrayQuantile(v.data(), r.p, v.size()), r.want)) << r.p;
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << r.p;
    }
}

TEST(Quantile, RejectedOrderLeavesTheArrayAlone) {
    for (double p : {0.0, 1.0, -0.5, 2.0, kNaN, -0.0, kInf}) {
        Vec v = {3, 1, 2};
        EXPECT_TRUE(SameDouble(_ArrayQuantile(v.data(), p, 3), 0.0)) << p;
        EXPECT_TRUE(SameArray(v, {3, 1, 2})) << p;
    }
}

TEST(Quantile, HalfIsTheMedian) {
    ArrayMaker make(5);
    for (std::size_t n : {1u, 2u, 9u, 10u, 501u, 2000u}) {
        Vec a = make.Make(n, 2, 0.0), b = a;
        EXPECT_TRUE(SameDouble(_ArrayQuantile(a.data(), 0.5, n), ArrMed(b.data(), n))) << n;
    }
}

// Random samples against an independent computation in long double: two-pass
// variance with divisor n - 1 and kurtosis from the population moments.
TEST(Moments, AgreeWithIndependentComputation) {
    std::mt19937_64 rng(99);
    for (std::size_t n : {2u, 3u, 10u, 1000u, 100000u}) {
        for (double scale : {1.0, 1e-8, 1e6}) {
            std::normal_distribution<double> dist(3.0 * scale, scale);
            Vec v(n);
            for (double &x : v) x = dist(rng);
            long double sum = 0;
            for (double x : v) sum += x;
            const long double mean = sum / n;
            long double m2 = 0, m4 = 0;
            for (double x : v) {
                const long double d = x - mean;
                m2 += d * d;
                m4 += d * d * d * d;
            }
            const double var = static_cast<double>(m2 / (n - 1));
            EXPECT_NEAR(ArrMean(v.data(), n), static_cast<double>(mean), 1e-12 * std::fabs(static_cast<double>(mean)));
            EXPECT_NEAR(ArrVar(v.data(), n), var, 1e-12 * var) << n << " " << scale;
            EXPECT_NEAR(ArrStd(v.data(), n), std::sqrt(var), 1e-12 * std::sqrt(var));
            const double kurt = static_cast<double>((m4 / n) / ((m2 / n) * (m2 / n)) - 3);
            EXPECT_NEAR(_ArrayKurt(v.data(), n), kurt, 1e-11) << n << " " << scale;
        }
    }
}

TEST(Moments, GeometricAndHarmonicMeansOfPositiveSamples) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> dist(0.5, 2.0);
    Vec v(200);
    for (double &x : v) x = dist(rng);
    long double lsum = 0, rsum = 0;
    for (double x : v) lsum += std::log(static_cast<long double>(x)), rsum += 1.0L / x;
    EXPECT_NEAR(_ArrayGeoMean(v.data(), v.size()), static_cast<double>(std::exp(lsum / v.size())), 1e-13);
    EXPECT_NEAR(_ArrayHarMean(v.data(), v.size()), static_cast<double>(v.size() / rsum), 1e-13);
}

// Counts beyond the 32-bit index range: a sparse zero-filled mapping of 2^31 + 2
// doubles with a few elements set past index 2^31 - 1.
TEST(LargeCounts, ElementsBeyondIndex2To31AreVisited) {
    const std::uint64_t n = (std::uint64_t{1} << 31) + 2;
    const std::size_t bytes = n * sizeof(double);
    void *mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mem == MAP_FAILED) GTEST_SKIP() << "cannot map 16 GiB of address space";
    madvise(mem, bytes, MADV_HUGEPAGE);   // fewer page faults where huge pages are on offer
    double *v = static_cast<double *>(mem);
    v[n - 1] = 5.0;
    v[n - 2] = -1.0;
    EXPECT_EQ(ArrMax(v, n), 5.0);         // a 32-bit index would stop at 2^31 - 1
    EXPECT_EQ(ArrMin(v, n), -1.0);
    munmap(mem, bytes);
}

}  // namespace
