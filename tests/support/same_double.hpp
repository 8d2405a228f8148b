// tests/support/same_double.hpp: comparing doubles bit for bit in the tests
#ifndef CALVORA_TESTS_SAME_DOUBLE_HPP
#define CALVORA_TESTS_SAME_DOUBLE_HPP

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ios>
#include <limits>

namespace calvora_testing {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

// Equal as bit patterns (so -0.0 differs from +0.0), except that any NaN matches any NaN.
inline ::testing::AssertionResult SameDouble(double got, double want) {
    if (std::isnan(got) && std::isnan(want)) return ::testing::AssertionSuccess();
    if (std::memcmp(&got, &want, sizeof got) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "got " << got << ", want " << want
                                         << std::defaultfloat << " (" << got << " vs " << want << ")";
}

}  // namespace calvora_testing

#endif
