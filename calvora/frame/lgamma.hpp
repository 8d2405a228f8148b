// calvora/frame/lgamma.hpp: ln|Gamma(x)| of the C library in the extended format,
// safe on several threads at once.
//
// std::lgamma also writes the sign of Gamma(x) into the global signgam, so two
// threads calling it race on that variable.  The reentrant form gives the same
// value and keeps the sign to itself; where the C library has none (MinGW-w64),
// Boost.Math's long double lgamma takes its place.
#pragma once

#include <cmath>

#include "frame/numenv.hpp"

#if !defined(__GLIBC__)
#include <boost/math/special_functions/gamma.hpp>
#include "special/boost_policy.hpp"
#endif

namespace calvora {

inline ext lgamma_ext(ext x) noexcept {
#if defined(__GLIBC__)
    int sign = 0;
    return ::lgammal_r(x, &sign);
#else
    return boost::math::lgamma(x, BoostPolicy());
#endif
}

}  // namespace calvora
