// calvora/special/poisson_tails.hpp: both tails of the Poisson distribution at a large
// mean, each with its own relative accuracy
//
// P(X <= k) = Q(k + 1, lambda) and P(X > k) = P(k + 1, lambda), the regularized
// incomplete gamma functions at whole shapes.  Where k lies well away from lambda
// (by a fifth of it or more) the near tail is the mass at k, in its saddle-point
// form, times a series of term ratios that fall by a factor below 0.8 per term.
// Close to lambda the uniform asymptotic expansion of Temme's kind takes over: the
// normal tail at the signed root of the deviance, sqrt(2 k ((lambda - k)/k -
// ln(1 + (lambda - k)/k))), plus a correction in powers of 1/k with seven terms
// (the first omitted one is below 1e-19 for k above 500).  Extended precision
// throughout; the double-precision forms of the expansion leave 1e-7 at lambda =
// 1e9, where the deviance is a small difference of large terms.
#ifndef CALVORA_SPECIAL_POISSON_TAILS_HPP
#define CALVORA_SPECIAL_POISSON_TAILS_HPP

#include <cmath>
#include <cstdint>

#include "frame/numenv.hpp"
#include "special/stirling.hpp"

namespace calvora::special {

struct PoissonTailPair {
    ext below;   // P(X <= k)
    ext above;   // P(X > k)
};

// ln(1 + x) - x without cancellation, x > -1.
inline ext Log1pMinusX(ext x) noexcept {
    if (std::fabs(x) < 0.25L) {
        // sum over n >= 2 of -(-x)^n / n
        ext t = -x, sum = 0;   // (-x)^n
        for (int n = 2; n < 200; ++n) {
            t *= -x;
            const ext add = -t / n;
            sum += add;
            if (std::fabs(add) <= 1e-21L * std::fabs(sum)) break;
        }
        return sum;
    }
    return std::log1p(x) - x;
}

namespace detail {

// One tail of the uniform expansion: P(X <= k) for lower, else P(X > k); k >= 1.
inline ext PoissonAsymptotic(ext k, ext lambda, bool lower) noexcept {
    static constexpr ext kA[8] = {0, 2.0L / 3, -4.0L / 135, 8.0L / 2835, 16.0L / 8505, -8992.0L / 12629925,
                                  -334144.0L / 492567075, 698752.0L / 1477701225};
    static constexpr ext kB[8] = {0, 1.0L / 12, 1.0L / 288, -139.0L / 51840, -571.0L / 2488320,
                                  163879.0L / 209018880, 5246819.0L / 75246796800,
                                  -534703531.0L / 902961561600};
    const ext dfm = lambda - k;
    const ext pt = -Log1pMinusX(dfm / k);
    ext s2pt = env::sqrt(2 * k * pt);
    if (dfm < 0) s2pt = -s2pt;
    ext res12 = 0;
    ext res1_term = env::sqrt(k), res1_ig = res1_term;
    ext res2_term = s2pt, res2_ig = s2pt;
    for (int i = 1; i < 8; ++i) {
        res12 += res1_ig * kA[i] + res2_ig * kB[i];
        res1_term *= pt / i;
        res2_term *= 2 * pt / (2 * i + 1);
        res1_ig = res1_ig / k + res1_term;
        res2_ig = res2_ig / k + res2_term;
    }
    ext elfb = k, elfb_term = 1;
    for (int i = 1; i < 8; ++i) {
        elfb += elfb_term * kB[i];
        elfb_term /= k;
    }
    if (!lower) elfb = -elfb;
    const ext f = res12 / elfb;
    // The normal tail beyond s2pt (lower) or below it (upper), and the density there.
    constexpr ext kInvSqrt2 = 0.7071067811865475244008444L;
    constexpr ext kInvSqrt2Pi = 0.3989422804014326779399461L;
    const ext np = lower ? std::erfc(s2pt * kInvSqrt2) / 2 : std::erfc(-s2pt * kInvSqrt2) / 2;
    const ext nd = kInvSqrt2Pi * env::exp(-s2pt * s2pt / 2);
    return np + f * nd;
}

}  // namespace detail

// For an integer k >= 0 and a finite lambda above a few hundred.
inline PoissonTailPair PoissonTails(std::int64_t k, ext lambda) noexcept {
    const ext kk = static_cast<ext>(k);
    if (lambda <= kk && lambda < 0.8L * (kk + 51)) {
        // Far above the mean: P(X > k) = pmf(k) (lambda/(k+1) + lambda^2/((k+1)(k+2)) + ...).
        ext t = 1, s = 0;
        for (int i = 1; i < 100000; ++i) {
            t *= lambda / (kk + i);
            s += t;
            if (t <= 1e-21L * s) break;
        }
        const ext above = PoissonSaddle(k, lambda) * s;
        return {1 - above, above};
    }
    if (kk < lambda && kk + 1 < 0.8L * (lambda + 50)) {
        // Far below: P(X <= k) = pmf(k) (1 + k/lambda + k(k-1)/lambda^2 + ...).
        ext t = 1, s = 1;
        for (std::int64_t i = 0; i < k && i < 100000; ++i) {
            t *= (kk - i) / lambda;
            s += t;
            if (t <= 1e-21L * s) break;
        }
        const ext below = PoissonSaddle(k, lambda) * s;
        return {below, 1 - below};
    }
    return {detail::PoissonAsymptotic(kk, lambda, true), detail::PoissonAsymptotic(kk, lambda, false)};
}

}  // namespace calvora::special

#endif
