// Helpers shared by the continuous distribution tests.
#ifndef CALVORA_DIST_CONTINUOUS_TEST_UTIL_HPP
#define CALVORA_DIST_CONTINUOUS_TEST_UTIL_HPP

#include <gtest/gtest.h>

#include "same_double.hpp"

#include <cmath>
#include <iomanip>
#include <limits>

// The tests take these names with `using namespace testutil;`.
namespace testutil {

using calvora_testing::kInf;
using calvora_testing::kNaN;
using calvora_testing::SameDouble;

// |got - want| <= tol * max(|want|, 1e-300); tol = 0 means bit-identical.
inline ::testing::AssertionResult Near(double got, double want, double tol) {
    if (tol == 0) return SameDouble(got, want);
    if (std::isnan(want) || std::isinf(want)) return SameDouble(got, want);
    const double err = std::fabs(got - want);
    if (err <= tol * std::fmax(std::fabs(want), 1e-300)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "got " << got << ", want " << want
                                         << " (rel. error " << err / std::fabs(want) << ")";
}

// One stated value: what was called, its result, the value it should have and the
// relative tolerance (0: bit-identical).
struct Row {
    const char *what;
    double got, want, tol;
};

}  // namespace testutil

// Checks every row of a table of stated values.
#define CHECK_ROWS(rows) \
    for (const testutil::Row &r : rows) EXPECT_TRUE(testutil::Near(r.got, r.want, r.tol)) << r.what

#endif
