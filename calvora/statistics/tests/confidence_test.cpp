// _ArrayConfidence: the normal half-width of the mean.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calvora.h"
#include "reference.hpp"

namespace {

using namespace stats_test;

TEST(Confidence, NormalHalfWidth) {
    const std::vector<double> v = {2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 4.0};
    const std::size_t n = v.size();
    const double se = ArrStd(v.data(), n) / std::sqrt(static_cast<double>(n));
    struct Row { double alpha, z; };
    const Row rows[] = {
        {0.05, 1.959963984540054},   // 95 %
        {0.01, 2.5758293035489004},  // 99 %
        {0.3173105078629141, 1.0},   // one standard error
        {1.0, 0.0},                  // level 0
    };
    for (const Row &r : rows)
        EXPECT_NEAR(_ArrayConfidence(v.data(), r.alpha, n), r.z * se, 1e-13 * se) << r.alpha;
    // the half-width shrinks like 1/sqrt(n) for the same spread
    std::vector<double> four;
    for (int k = 0; k < 4; ++k) four.insert(four.end(), v.begin(), v.end());
    EXPECT_NEAR(_ArrayConfidence(four.data(), 0.05, four.size()) /
                    _ArrayConfidence(v.data(), 0.05, n),
                std::sqrt(ArrVar(four.data(), four.size()) / ArrVar(v.data(), n)) / 2, 1e-14);
}

// t = 1 - alpha stored as a double kept alpha to 1.1e-16 absolutely: small alphas
// moved z by up to 4e-12 relative; there the half-width takes z from alpha itself.
// Elsewhere the formula's bits.
TEST(Confidence, SmallAlphaAndTheFormulaElsewhere) {
    const std::vector<double> v = {2.1, 3.4, 1.9, 5.6, 4.4, 3.3, 2.8, 4.0};
    const std::size_t n = v.size();
    const long double se = ArrStd(v.data(), n) / std::sqrt(static_cast<long double>(n));
    struct Row { double alpha, z; };   // 200-bit MPFR: sqrt 2 erf^-1(1 - alpha)
    const Row rows[] = {{1e-6, 4.8916384756985902}, {1e-4, 3.8905918864130942}, {1e-9, 6.1094102048693975}};
    for (const Row &r : rows)
        EXPECT_NEAR(_ArrayConfidence(v.data(), r.alpha, n) / (r.z * se), 1.0, 6e-15) << r.alpha;
    for (double alpha : {0.5, 0.3, 0.2, 0.1, 0.05}) {
        const double t = static_cast<double>((1 - static_cast<long double>(alpha) / 2) * 2 - 1);
        const double z = static_cast<double>(static_cast<long double>(ErfINV(t)) * 1.414213562373095);
        const double h = static_cast<double>(static_cast<long double>(ArrStd(v.data(), n)) * z / std::sqrt(static_cast<long double>(n)));
        EXPECT_TRUE(SameDouble(_ArrayConfidence(v.data(), alpha, n), h)) << alpha;
    }
}

TEST(Confidence, UncheckedAlphaAndSmallSamples) {
    const std::vector<double> v = {1, 2, 3, 4};
    const double s = ArrStd(v.data(), 4);
    EXPECT_NEAR(_ArrayConfidence(v.data(), 0.0, 4), 1e31 * 1.414213562373095 * s / 2, 1e17);
    EXPECT_TRUE(SameDouble(_ArrayConfidence(v.data(), -0.5, 4), 0.0));   // |1 - alpha| > 1
    EXPECT_TRUE(SameDouble(_ArrayConfidence(v.data(), 2.5, 4), 0.0));
    EXPECT_TRUE(SameDouble(_ArrayConfidence(v.data(), 0.05, 1), kNaN));
    EXPECT_TRUE(SameDouble(_ArrayConfidence(nullptr, 0.05, 0), kNaN));
}

}  // namespace
