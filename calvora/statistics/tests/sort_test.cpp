// ArrSort against the straight insertion sort it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "calvora.h"
#include "reference.hpp"

namespace {

using namespace stats_test;

TEST(ArrSort, SmallCases) {
    struct Row { std::vector<double> in, want; };
    const Row rows[] = {
        {{}, {}},
        {{3, 1, 2}, {1, 2, 3}},
        {{0.0, -0.0, -1.0, -0.0, 0.0}, {-1.0, 0.0, -0.0, -0.0, 0.0}},   // zeros keep their order
        {{2, kNaN, 1, 0}, {2, kNaN, 0, 1}},                              // nothing passes a NaN
        {{kNaN, 3, 1}, {kNaN, 1, 3}},
        {{kInf, -kInf, 1e-310, -1e-310}, {-kInf, -1e-310, 1e-310, kInf}},
    };
    for (const Row &r : rows) {
        std::vector<double> v = r.in;
        double *p = v.data();
        EXPECT_EQ(ArrSort(p, v.size()), p);
        EXPECT_TRUE(SameArray(v, r.want));
    }
}

// Every length class (insertion, merge, radix), every kind of value, with and without
// NaNs: the result equals the insertion sort's bit for bit.
TEST(ArrSort, SameOrderAsInsertionSort) {
    ArrayMaker make(20261222);
    const std::size_t lengths[] = {1, 2, 7, 24, 25, 100, 1536, 1537, 3000, 20000};
    for (std::size_t n : lengths) {
        const int reps = n > 5000 ? 5 : 40;
        for (int rep = 0; rep < reps; ++rep) {
            for (double nan_rate : {0.0, 0.002, 0.2}) {
                std::vector<double> v = make.Make(n, rep, nan_rate);
                std::vector<double> want = v;
                InsertionSort(want);
                ArrSort(v.data(), v.size());
                ASSERT_TRUE(SameArray(v, want)) << "kind " << rep % 5 << ", NaN rate " << nan_rate;
            }
        }
    }
}

TEST(ArrSort, PresortedReversedAndConstantInputs) {
    for (std::size_t n : {30u, 2000u, 10000u}) {
        std::vector<double> up(n), down(n), flat(n, -0.0);
        for (std::size_t i = 0; i < n; ++i) up[i] = static_cast<double>(i) - 5, down[i] = -up[i];
        flat[n / 2] = 0.0;
        for (std::vector<double> v : {up, down, flat}) {
            std::vector<double> want = v;
            InsertionSort(want);
            ArrSort(v.data(), n);
            EXPECT_TRUE(SameArray(v, want)) << n;
        }
    }
}

}  // namespace
