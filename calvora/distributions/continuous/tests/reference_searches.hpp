// calvora/distributions/continuous/tests/reference_searches.hpp: the literal searches, as reference models
//
// Each model runs its loop for the full step budget (65535 bisection steps, 1001
// gamma bisection steps, 128 Newton steps), exactly as the algorithms read; the
// library's searches, which stop once their state repeats, must agree bit for bit.
// BetaInvFallback is the bisection BetaINV turns to when the Newton steps fail on a
// valid problem.
// The benchmarks time them beside the library.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_TESTS_REFERENCE_SEARCHES_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_TESTS_REFERENCE_SEARCHES_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "calvora.h"
#include "distributions/continuous/continuous.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"

namespace reference {

using calvora::ext;
using calvora::store;
namespace dist = calvora::dist;
namespace env = calvora::env;


// The bisection of TINV and FINV, every one of its 2^16 - 1 steps.  `literal` is
// its rounded upper end; when the search ends on a midpoint that matches a p inside
// (0, 1) but is not above it (so the upper end may lie far off), `match` is that midpoint rounded,
// which the library returns instead; otherwise `match` is NaN.
struct Outcome {
    double literal, match;
    double expected() const { return match == match ? match : literal; }
};
template <class Cdf>
inline Outcome Bisection(double p, double lo, double hi, Cdf cdf) {
    const int32_t d = calvora::WorkingDigits();
    const double limit = std::pow(2.0, d) - 1;
    double it = 0, m, c;
    for (;;) {
        it = it + 1;
        m = store((static_cast<ext>(hi) + lo) / 2);
        c = cdf(m);
        if (c > p) hi = m; else lo = m;
        if (100 * std::fabs(static_cast<ext>(p) - c) < 2.22044604925031e-16 || it >= limit) break;
    }
    const bool low_match = 100 * std::fabs(static_cast<ext>(p) - c) < 2.22044604925031e-16 && !(c > p) && 0 < p && p < 1;
    return {Round(hi, d), low_match ? Round(m, d) : std::numeric_limits<double>::quiet_NaN()};
}

// GamINV by its grid of 0 .. 100 and a bisection of 1001 evaluations.
inline double GamInv(double p, double a, double b) {
    double lo = 0, hi = 0;
    double prev = calvora::GammaInc(a, store(0 / static_cast<ext>(b)));
    for (int k = 0; k <= 1000; ++k) {
        const double c = calvora::GammaInc(a, store((static_cast<ext>(k) / 10) / b));
        if (c > p) { hi = store(static_cast<ext>(k) / 10); break; }
        if (prev < p) lo = store((static_cast<ext>(k) - 1) / 10);
        prev = c;
    }
    double mid = 0;
    for (int it = 0;;) {
        ++it;
        mid = store((static_cast<ext>(lo) + hi) / 2);
        const double c = calvora::GammaInc(a, store(mid / static_cast<ext>(b)));
        if (c > p) hi = mid; else lo = mid;
        const ext diff = std::fabs(static_cast<ext>(c) - p);
        if (diff != diff || diff < 2.22044604925031e-16 || it > 1000) break;
    }
    return Round(mid, calvora::WorkingDigits());
}

// BetaINV's Newton-Halley loop, up to its 128 updates (the start comes from the
// library's BetaStart, compared on its own below).
inline double BetaInv(double p, double a, double b) {
    if (p == 0) return 0.0;
    if (p == 1) return 1.0;
    const double mean = store(a / (static_cast<ext>(a) + b));
    double x0 = mean;
    if (0 < p && p < 0.5 && a > 0 && b > 0) {
        if (p < 0.1)
            x0 = store(env::exp((static_cast<ext>(dist::ln_stored(a)) + GammaLn(a) + GammaLn(b) -
                                 GammaLn(store(static_cast<ext>(a) + b)) + dist::ln_stored(p)) / a));
        if (x0 > mean) x0 = mean;
    }
    double x = dist::BetaStart(x0, p, a, b, 0.01, 0.01);
    double err;
    int it = 0;
    for (;;) {
        err = store(p - static_cast<ext>(BetaInc(x, a, b)));
        const double f = dist::BetaDensity(x, a, b);
        ++it;
        if (err == 0 || it > 128) break;
        const ext t = std::fabs(err / static_cast<ext>(x)) * 2;
        const double dx = store(t <= f ? err / static_cast<ext>(f) : err / t);
        const double h = store(-((static_cast<ext>(a) - 1) / x - (static_cast<ext>(b) - 1) / (1 - static_cast<ext>(x))) *
                               dx * dx / 2);
        const double s = std::fabs(h) < std::fabs(dx) ? store(static_cast<ext>(dx) + h)
                                                      : store(2 * static_cast<ext>(dx) * std::fabs(dx / static_cast<ext>(h)));
        const ext moved = static_cast<ext>(x) + s;
        x = (0 < moved && moved < 1) ? store(moved) : store(env::sqrt(x) * env::sqrt(mean));
        if (!(std::fabs(dx) > 1e-16 * static_cast<ext>(x))) break;
    }
    if (std::fabs(err) <= p * static_cast<ext>(1.490116119384765e-08)) return Round(x, calvora::WorkingDigits());
    return -1.0;
}

// The bisection BetaINV falls back on: [0, 1] halved until the midpoint is an end,
// every midpoint's BetaInc compared with p; the closest one (the last of equals),
// rounded.  A midpoint whose BetaInc is p itself ends the halving.
inline double BetaInvFallback(double p, double a, double b) {
    double lo = 0, hi = 1, best = 0;
    ext gap = std::numeric_limits<ext>::infinity();
    for (;;) {
        const double m = store((static_cast<ext>(lo) + hi) / 2);
        if (m == lo || m == hi) break;
        const double c = BetaInc(m, a, b);
        if (std::fabs(static_cast<ext>(c) - p) <= gap) {
            gap = std::fabs(static_cast<ext>(c) - p);
            best = m;
        }
        if (c == p) break;
        if (c > p) hi = m; else lo = m;
    }
    return Round(best, calvora::WorkingDigits());
}

// BetaStart as a plain coarse bisection (for inputs where BetaInc is a number).
inline double BetaStart(double x, double p, double a, double b, double wx, double wp) {
    double lo = 0, hi = 1;
    for (;;) {
        if (std::fabs(static_cast<ext>(hi) - lo) <= wx) return x;
        const double f = BetaInc(x, a, b);
        if (std::fabs(static_cast<ext>(f) - p) < wp) return x;
        if (f < p) lo = x; else if (f > p) hi = x;
        x = store((static_cast<ext>(lo) + hi) / 2);
    }
}

}  // namespace reference

#endif
