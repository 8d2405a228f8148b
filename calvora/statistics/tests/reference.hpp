// Reference models for the statistics tests: the straight insertion sort and the
// counter-table mode, written as plainly as possible, and helpers shared by the tests.
#ifndef CALVORA_STATISTICS_TESTS_REFERENCE_HPP
#define CALVORA_STATISTICS_TESTS_REFERENCE_HPP

#include <gtest/gtest.h>

#include "same_double.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace stats_test {

using calvora_testing::kInf;
using calvora_testing::kNaN;
using calvora_testing::SameDouble;

// Straight insertion sort: only strictly greater elements are shifted.
inline void InsertionSort(std::vector<double> &v) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        const double x = v[i];
        std::size_t j = i;
        while (j > 0 && v[j - 1] > x) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = x;
    }
}

// Mode: insertion sort, a table of run counters, the first strictly largest counter wins.
inline double ModeByCounters(std::vector<double> v) {
    InsertionSort(v);
    std::vector<double> counter(v.size(), 0.0);
    counter[0] = 1;
    for (std::size_t i = 1; i < v.size(); ++i) counter[i] = v[i - 1] == v[i] ? counter[i - 1] + 1 : 1;
    std::size_t best = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (counter[i] > counter[best]) best = i;
    return v[best];
}


// Doubles between a and b (finite, same sign or zero).
inline std::int64_t UlpsApart(double a, double b) {
    auto ord = [](double x) {
        std::int64_t i;
        std::memcpy(&i, &x, sizeof i);
        return i < 0 ? INT64_MIN - i : i;
    };
    const std::int64_t d = ord(a) - ord(b);
    return d < 0 ? -d : d;
}

// The same elements as bit patterns, in the same order.
inline ::testing::AssertionResult SameArray(const std::vector<double> &got, const std::vector<double> &want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::memcmp(&got[i], &want[i], sizeof(double)) != 0)
            return ::testing::AssertionFailure() << std::hexfloat << "at " << i << ": got " << got[i]
                                                 << ", want " << want[i] << " (n = " << got.size() << ")";
    return ::testing::AssertionSuccess();
}

// Arrays that make sorting hard to get exactly right: few distinct values (long runs of
// ties), both zeros, infinities, subnormals, arbitrary bit patterns, and (when nan_rate > 0)
// NaNs scattered among them.
class ArrayMaker {
public:
    explicit ArrayMaker(std::uint64_t seed) : rng_(seed) {}

    std::vector<double> Make(std::size_t n, int kind, double nan_rate) {
        static const double pool[] = {0.0, -0.0, 1.0, -1.0, 2.5, -2.5, 1e-310, -1e-310,
                                      kInf, -kInf, 3.0, 0.1, 1e300, -7.0};
        std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(pool)) - 1);
        std::uniform_int_distribution<int> small(-3, 3);
        std::uniform_int_distribution<std::uint64_t> any_bits;
        std::normal_distribution<double> normal(0.0, 1.0);
        std::bernoulli_distribution nan(nan_rate);
        std::vector<double> v(n);
        for (double &x : v) {
            switch (kind % 5) {
                case 0: x = pool[pick(rng_)]; break;                                  // many ties
                case 1: x = small(rng_) == 0 ? (rng_() & 1 ? 0.0 : -0.0) : small(rng_); break;
                case 2: x = normal(rng_); break;                                       // one exponent range
                case 3: {                                                              // any bit pattern
                    std::uint64_t u = any_bits(rng_);
                    std::memcpy(&x, &u, sizeof x);
                    if (std::isnan(x)) x = 1.5;                                          // NaNs only on purpose
                    break;
                }
                default: x = std::ldexp(1.0 + (rng_() % 4) / 4.0, static_cast<int>(rng_() % 2000) - 1000); break;
            }
            if (nan_rate > 0 && nan(rng_)) x = rng_() & 1 ? kNaN : -kNaN;
        }
        return v;
    }

    std::mt19937_64 &rng() { return rng_; }

private:
    std::mt19937_64 rng_;
};

}  // namespace stats_test

#endif
