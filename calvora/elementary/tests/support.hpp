// Shared by the elementary tests: bit comparisons, ulp distances, argument grids,
// and the one-expression formulas as a reference model of the exports.
#ifndef CALVORA_ELEMENTARY_TESTS_SUPPORT_HPP
#define CALVORA_ELEMENTARY_TESTS_SUPPORT_HPP

#include <gtest/gtest.h>

#include "same_double.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "frame/numenv.hpp"
#include "literal.hpp"

namespace eltest {

using calvora::ext;
using calvora_testing::kInf;
using calvora_testing::kNaN;
using calvora_testing::SameDouble;
namespace env = calvora::env;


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

// n arguments log-uniform in [lo, hi] (0 < lo < hi), times sign.
inline std::vector<double> LogGrid(double lo, double hi, int n, double sign = 1, unsigned seed = 1) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(std::log(lo), std::log(hi));
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(sign * std::exp(u(rng)));
    return xs;
}


}  // namespace eltest

#endif
