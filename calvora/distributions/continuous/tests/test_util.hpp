// Helpers shared by the continuous distribution tests.
#ifndef CALVORA_DIST_CONTINUOUS_TEST_UTIL_HPP
#define CALVORA_DIST_CONTINUOUS_TEST_UTIL_HPP

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <cstring>
#include <limits>

namespace testutil {

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
inline const double kInf = std::numeric_limits<double>::infinity();

// Equal as bit patterns, except that any NaN matches any NaN.
inline ::testing::AssertionResult Same(double got, double want) {
    if (std::isnan(got) && std::isnan(want)) return ::testing::AssertionSuccess();
    if (std::memcmp(&got, &want, sizeof got) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "got " << got << ", want " << want
                                         << std::defaultfloat << " (" << got << " vs " << want << ")";
}

// |got - want| <= tol * max(|want|, 1e-300); tol = 0 means bit-identical.
inline ::testing::AssertionResult Near(double got, double want, double tol) {
    if (tol == 0) return Same(got, want);
    if (std::isnan(want) || std::isinf(want)) return Same(got, want);
    const double err = std::fabs(got - want);
    if (err <= tol * std::fmax(std::fabs(want), 1e-300)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "got " << got << ", want " << want
                                         << " (rel. error " << err / std::fabs(want) << ")";
}

}  // namespace testutil

#endif
