// Helpers shared by the complex tests.
#ifndef CALVORA_COMPLEX_TESTS_COMPLEX_TESTING_HPP
#define CALVORA_COMPLEX_TESTS_COMPLEX_TESTING_HPP

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>

#include "calvora/arith.h"
#include "calvora/complex.h"

namespace cplx_test {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kH = 1.570796326794897;   // the library's quarter turn

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Both parts equal bit for bit (so -0.0 differs from 0.0 and NaN equals NaN).
inline ::testing::AssertionResult SameBits(const Complex &got, const Complex &want) {
    if (bits(got.re) == bits(want.re) && bits(got.im) == bits(want.im))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.re << ", " << got.im << "), want (" << want.re << ", " << want.im << ")";
}

// Both parts within tol of (re, im).
inline ::testing::AssertionResult Near(const Complex &got, double re, double im, double tol) {
    if (std::fabs(got.re - re) <= tol && std::fabs(got.im - im) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << "got (" << got.re << ", "
                                         << got.im << "), want (" << re << ", " << im << ") within " << tol;
}

inline double R16(double v) { return Round(v, 16); }

}  // namespace cplx_test

#endif
