// calvora/distributions/discrete/search.hpp: the quantile search of the discrete
// inverses at large counts
//
// The quantile of q is the smallest k of the support with P(X <= k) >= q.  The search
// starts from the Cornish-Fisher approximation (the normal quantile corrected for
// skewness, with the continuity half), which is within a few values of the answer
// once the counts are large, then gallops outwards by doubling steps until the
// answer is bracketed and bisects the bracket: a handful of evaluations.
// For q above 1/2 the test is made on the upper tail, P(X > k) <= 1 - q, where 1 - q
// is exact and the tail keeps its relative accuracy: quantiles stay right up to
// q = 1 - 1e-16.
#ifndef CALVORA_DISTRIBUTIONS_DISCRETE_SEARCH_HPP
#define CALVORA_DISTRIBUTIONS_DISCRETE_SEARCH_HPP

#include <cmath>
#include <cstdint>

#include <boost/math/special_functions/erf.hpp>

#include "frame/numenv.hpp"
#include "special/boost_policy.hpp"

namespace calvora::discrete {

// The moments the start needs.
struct Moments {
    double mean, sd, skew;
};

// The Cornish-Fisher start for q in [0, 1], clamped to [lo, hi].
inline std::int64_t CornishFisherStart(double q, const Moments &m, std::int64_t lo, std::int64_t hi) {
    if (!(q > 0)) return lo;
    if (!(q < 1)) return hi;
    const double z = -1.4142135623730951 * boost::math::erfc_inv(2 * q, BoostPolicy());
    const double w = z + m.skew * (z * z - 1) / 6;
    const double x = std::ceil(m.mean + m.sd * w - 0.5);
    if (!(x > static_cast<double>(lo))) return lo;   // also a NaN moment
    if (!(x < static_cast<double>(hi))) return hi;
    return static_cast<std::int64_t>(x);
}

// The smallest k in [lo, hi] with P(X <= k) >= q, q in [0, 1], given the lower tail
// below(k) = P(X <= k) and the upper tail above(k) = P(X > k) for lo <= k < hi; hi
// is the top of the support (P(X <= hi) = 1) and is never evaluated; it is also the
// answer for q = 1.
template <class Below, class Above>
std::int64_t QuantileSearch(double q, std::int64_t lo, std::int64_t hi, std::int64_t start,
                            Below &&below, Above &&above) {
    // q = 1: the top of the support (for the unbounded ones, the end beyond every count).
    if (q >= 1) return hi;
    const bool upper = q > 0.5;
    const double tail = 1 - q;   // exact for q >= 1/2
    auto reached = [&](std::int64_t k) {
        if (k >= hi) return true;
        return upper ? above(k) <= tail : below(k) >= q;
    };
    std::int64_t good, bad;   // reached(good), !reached(bad); bad = lo - 1 is below the support
    std::int64_t step = 1;
    if (reached(start)) {
        good = start;
        for (;;) {
            if (good == lo) return lo;
            const std::int64_t k = good - step < lo ? lo : good - step;
            if (reached(k)) { good = k; step *= 2; } else { bad = k; break; }
        }
    } else {
        bad = start;
        for (;;) {
            const std::int64_t k = bad + step >= hi ? hi : bad + step;
            if (reached(k)) { good = k; break; }
            bad = k;
            step *= 2;
        }
    }
    while (good - bad > 1) {
        const std::int64_t mid = bad + (good - bad) / 2;
        if (reached(mid)) good = mid; else bad = mid;
    }
    return good;
}

}  // namespace calvora::discrete

#endif
