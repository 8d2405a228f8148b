// calvora/distributions/continuous/large_shapes.cpp: gamma and beta quantiles at huge shapes
//
// Method: see large_shapes.hpp.  Everything runs in long double (64-bit significand):
//   the tails need the distance of x from the centre to about 1e-18 of x.
// Guards: none; the callers pass valid problems.
#include "distributions/continuous/large_shapes.hpp"

#include <boost/math/special_functions/erf.hpp>

#include <cmath>

#include "distributions/continuous/boost_quantiles.hpp"

namespace calvora::dist {
namespace {

using L = long double;

constexpr L kSqrt2 = 1.41421356237309504880L;
constexpr L kInvSqrt2Pi = 0.398942280401432677940L;

// u - ln(1 + u) >= 0, without the cancellation of the two terms for small u.
L LogDistance(L u) {
    if (std::fabs(u) < 0.25L) {
        L power = u * u, sum = 0;
        for (int k = 2; k < 200; ++k) {
            const L t = power / k;
            sum += (k % 2 == 0) ? t : -t;
            if (std::fabs(t) < 1e-21L * sum) break;
            power *= u;
        }
        return sum;
    }
    return u - std::log1p(u);
}

// Both tails from the leading normal terms and the correction phi(w) corr: the lower
// tail Phi(w) - phi(w) corr, the upper Phi(-w) + phi(w) corr.
struct Tails {
    L lower, upper;
};
Tails Uniform(L w, L corr) {
    const L phi = kInvSqrt2Pi * std::exp(-w * w / 2);
    return {std::erfc(-w / kSqrt2) / 2 - phi * corr, std::erfc(w / kSqrt2) / 2 + phi * corr};
}

// The normal quantile of the smaller tail, signed: z with Phi(z) = lower.
L NormalQuantile(double lower, double upper) {
    const double z = Guarded([=] {
        return lower <= upper ? -boost::math::erfc_inv(2 * lower, BoostPolicy())
                              : boost::math::erfc_inv(2 * upper, BoostPolicy());
    });
    return kSqrt2 * z;
}

// --- gamma: P(a, x), lambda = x / a -------------------------------------------------
Tails GammaTails(L a, L x) {
    const L d = x / a - 1;   // lambda - 1
    const L eta = std::copysign(std::sqrt(2 * LogDistance(d)), d);
    L c0, c1;
    if (std::fabs(d) < 1e-4L) {
        c0 = -1.0L / 3 + eta / 12 - 2 * eta * eta / 135;
        c1 = -1.0L / 540;
    } else {
        c0 = 1 / d - 1 / eta;
        c1 = 1 / (eta * eta * eta) - 1 / (d * d * d) - 1 / (d * d) - 1 / (12 * d);
    }
    const L root = std::sqrt(a);
    return Uniform(root * eta, (c0 + c1 / a) / root);
}

L GammaDensity(L a, L x) {
    const L psi = LogDistance(x / a - 1);
    // Stirling: a^a e^-a / Gamma(a) = sqrt(a / 2 pi) / (1 + 1/(12 a) + ...)
    return std::exp(-a * psi) * std::sqrt(a) * kInvSqrt2Pi / (x * (1 + 1 / (12 * a)));
}

// --- beta: I_x(a, b), r = a / (a + b) --------------------------------------------
struct BetaShape {
    L a, b, s, r, sd;   // sd = sqrt(r (1 - r))
};
Tails BetaTails(const BetaShape &k, L x) {
    const L d = x - k.r;
    const L psi = k.r * LogDistance(d / k.r) + (1 - k.r) * LogDistance(-d / (1 - k.r));
    const L zeta = std::copysign(std::sqrt(2 * psi), d);
    const L u = d / k.sd;
    const L c0 = std::fabs(u) < 1e-6L ? (2 * k.r - 1) / (3 * k.sd) : 1 / u - 1 / zeta;
    const L root = std::sqrt(k.s);
    return Uniform(root * zeta, c0 / root);
}

L BetaDensity(const BetaShape &k, L x) {
    const L d = x - k.r;
    const L psi = k.r * LogDistance(d / k.r) + (1 - k.r) * LogDistance(-d / (1 - k.r));
    return std::exp(-k.s * psi) * std::sqrt(k.s) * k.sd * kInvSqrt2Pi / (x * (1 - x));
}

// Newton steps on the logarithm of the smaller tail from x; `tails` and `density`
// evaluate the distribution, [lo, hi] bounds its support.
template <class TailsF, class DensityF>
L Solve(double lower, double upper, L x, L lo, L hi, TailsF tails, DensityF density) {
    const bool use_lower = lower <= upper;
    const L target = std::log(static_cast<L>(use_lower ? lower : upper));
    for (int it = 0; it < 40; ++it) {
        const Tails t = tails(x);
        const L tail = use_lower ? t.lower : t.upper;
        const L f = density(x);
        if (!(tail > 0 && f > 0)) break;
        L step = (std::log(tail) - target) * tail / f;
        if (!use_lower) step = -step;
        L next = x - step;
        if (!(next > lo)) next = (x + lo) / 2;
        if (!(next < hi)) next = (x + hi) / 2;
        const bool done = std::fabs(next - x) <= 1e-19L * std::fabs(x);
        x = next;
        if (done) break;
    }
    return x;
}

}  // namespace

double LargeGammaQuantile(double lower, double upper, double a) noexcept {
    const L z = NormalQuantile(lower, upper);
    const L la = a;
    // Wilson-Hilferty start
    const L c = 1 - 1 / (9 * la) + z / (3 * std::sqrt(la));
    const L x0 = la * c * c * c;
    return static_cast<double>(Solve(
        lower, upper, x0 > 0 ? x0 : la / 2, 0, std::numeric_limits<L>::infinity(),
        [la](L x) { return GammaTails(la, x); }, [la](L x) { return GammaDensity(la, x); }));
}

double LargeBetaQuantile(double lower, double upper, double a, double b) noexcept {
    const L s = static_cast<L>(a) + b;
    const L r = a / s;
    const BetaShape k{a, b, s, r, std::sqrt(r * (1 - r))};
    const L z = NormalQuantile(lower, upper);
    L x0 = r + z * k.sd / std::sqrt(s);
    if (!(x0 > 0 && x0 < 1)) x0 = r;
    return static_cast<double>(Solve(
        lower, upper, x0, 0, 1, [&k](L x) { return BetaTails(k, x); }, [&k](L x) { return BetaDensity(k, x); }));
}

}  // namespace calvora::dist
