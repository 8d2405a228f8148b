// calvora/distributions/continuous/boost_quantiles.hpp: Boost.Math's quantiles, as the mended regions use them
//
// The mended regions of TINV, FINV, GamINV, ChiINV and BetaINV, and the bands of the
// literal searches, take their quantiles from Boost.Math under calvora::BoostPolicy.
// Its root finders still raise some evaluation errors by their own default policy
// (BetaINV(0.5, 2, 1e308) meets "range arguments in wrong order"); Guarded keeps
// every exception inside and gives NaN for it, which each caller treats as "no
// estimate".
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_BOOST_QUANTILES_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_BOOST_QUANTILES_HPP

#include <limits>

#include "special/boost_policy.hpp"

namespace calvora::dist {

template <class F>
auto Guarded(F f) noexcept -> decltype(f()) {
    try {
        return f();
    } catch (...) {
        return std::numeric_limits<decltype(f())>::quiet_NaN();
    }
}

}  // namespace calvora::dist

#endif
