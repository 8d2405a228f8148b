// calvora/distributions/continuous/student_t.cpp: TPDF, TCDF, TINV, TMEAN, TVAR
//
// Arguments (x, n), n degrees of freedom as a 32-bit integer; n / 2 and (n + 1) / 2
//   are formed from the integers n and n + 1 (which wraps at the top of the range).
// Method: density from GammaLn; cumulative function BetaInc(t, n/2, n/2) with
//   t = (x + sqrt(x^2 + n)) / (2 sqrt(x^2 + n)); the inverse in closed form for
//   n = 1, 2, 4 and otherwise by the bisection shared with FINV over
//   +-1.44115188075856e+17, rounded to 16 decimals, its far steps decided from a band
//   around Boost.Math's quantile; beyond the literal region (n above 2e4, tails below
//   1e-9) the quantile from the inverse incomplete beta function.
// Guards: TINV gives 0.0 for n < 1 and has no guard on p; TVAR gives 0.0 for
//   n <= 2; TMEAN is 0.0.  Nothing else is tested.
#include <cmath>

#include <boost/math/special_functions/log1p.hpp>

#include "calvora/distributions/continuous.h"
#include "special/boost_policy.hpp"
#include "calvora/special.h"
#include "distributions/continuous/beta_model.hpp"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"
#include "distributions/continuous/boost_quantiles.hpp"
#include "special/special.hpp"

#include <boost/math/special_functions/beta.hpp>

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kThird = 0.3333333333333333;

double Half(std::int32_t n) { return store(static_cast<ext>(n) / 2); }
double HalfNext(std::int32_t n) { return store(static_cast<ext>(calvora::wrap_add32(n, 1)) / 2); }

// t = (x + r) / (2 r), r = sqrt(xx + n), the variate of BetaInc.
double TVariate(double x, double xx, std::int32_t n) {
// compat TCDF.infinity: TCDF | x = +inf | the variate (x + r) / (2 r) is inf / inf = NaN, where BetaInc writes "Exit" and answers 0: 1 instead (at -inf the same 0 without the line)
    if (x == dist::kInf) return 1;   // by design: the limits at +-inf (the quotient is inf / inf there)
    if (x == -dist::kInf) return 0;
    const ext r = env::sqrt(static_cast<ext>(xx) + n);
    double t = store((x + r) / (2 * r));
    // by design: far below 0 the rounded root can fall a little short of |x|, and t
    //   comes out a few 1e-20 below 0.  BetaInc would write "Exit" and give 0.0,
    //   which BetaInc(0) gives as well, without the console line.
    if (n >= 1 && t < 0) t = 0;
    return t;
}

// BetaInc at t = (x + r) / (2 r), r = sqrt(xx + n).
double TCumulative(double x, double xx, std::int32_t n) {
    return BetaInc(TVariate(x, xx, n), Half(n), Half(n));
}

// note: GammaLn((n + 1) / 2) - GammaLn(n / 2) subtracts two stored values of about
//   (n / 2) ln(n / 2): 1e-10 relative at n = 1e5 and 1.4e-9 at 1e6.  Up to 1e5 the
//   literal bits are kept.
constexpr std::int32_t kLiteralDensityDegreesMax = 100000;
// note: x + r cancels for x far below 0, by about 2 x^2 / n; its extended rounding then
//   costs about 1e-19 x^2 relative in the probability, 1e-10 at x = -3e4.
constexpr double kLiteralCdfLow = -3e4;

// The density as e^(z log1pmx(1 / (2z)) + s(z + 1/2) - s(z) - (n + 1)/2 log1p(x^2 / n)) / sqrt(2 pi),
// z = n / 2 and s Stirling's error: Gamma(z + 1/2) / Gamma(z) without the cancellation.
// by design: (n + 1) / 2 is formed in floating point here; from the wrapped n + 1 the
//   density of n = 2147483647 was NaN.
double TDensityMended(double x, std::int32_t n) {
    const double z = Half(n);
    const double z1 = store((static_cast<ext>(n) + 1) / 2);
    const ext t = z * static_cast<ext>(boost::math::log1pmx(store(0.5L / z), calvora::BoostPolicy())) +
                  calvora::StirlingError(z1) - calvora::StirlingError(z) -
                  static_cast<ext>(z1) * std::log1p(static_cast<ext>(x) * x / n);
    return store(std::exp(t) / 2.5066282746310005024L);
}

// --- where the literal search holds ------------------------------------------------
// The bisection is right (to BetaInc's accuracy) for probabilities at least 1e-9 from
// 0 and 1 and up to 2e4 degrees of freedom.  Beyond: its stop 100 |p - c| <
// 2.22044604925031e-16 is absolute, and for small p it ends on a midpoint whose
// probability is merely tiny (TINV(1e-20, 5) was -7.2e16 for -15684; relative errors
// of 1e-5 from p = 1e-13 on, 1e-7 of the tail near 1e-10); near 1 the probability
// 1 - tiny keeps only 1.1e-16 of the tail; quantiles beyond the bracket
// (TINV(1e-300, 3)) are out of its reach; and from about 5e4 degrees of freedom one call nears a millisecond (from 1e7 BetaInc's
// error reaches 1e-6 of the tail).  Measured with
// the quantile sweep (tools/accuracy/quantiles) against MPFR.
constexpr double kLiteralTail = 1e-9;
constexpr std::int32_t kLiteralDegrees = 20000;

bool LiteralRegionT(double p, std::int32_t n) {
    if (!(0 < p && p < 1)) return true;   // conventions: the bracket ends, no guard on p
    return n <= kLiteralDegrees && p >= kLiteralTail && 1 - static_cast<ext>(p) >= kLiteralTail;
}

// The quantile from Boost.Math's inverse incomplete beta function: with y the inverse
// of I_y(n/2, 1/2) = 2 min(p, 1 - p) and py = 1 - y, |x| = sqrt(n) sqrt(py) / sqrt(y)
// (no overflow for p down to the smallest normal, where Boost's own t quantile in
// double overflows), the sign that of p - 1/2.
double TQuantile(double p, std::int32_t n) {
    const double tail = p <= 0.5 ? p : 1 - p;
    double py = 0;
    const double y = dist::Guarded([&] {
        return boost::math::ibeta_inv(n / 2.0, 0.5, 2 * tail, &py, calvora::BoostPolicy());
    });
    const double x = std::sqrt(static_cast<double>(n)) * std::sqrt(py) / std::sqrt(y);
    return p <= 0.5 ? -x : x;
}

}  // namespace

namespace calvora::dist {

// compat TPDF.large-degrees: TPDF | n > 1e5 | the difference of two GammaLn values near n ln n / 2 and the power of the stored 1 + x^2 / n lose digits
// compat TCDF.far-left: TCDF | x < -3e4 | the variate (x + r) / (2 r), r = sqrt(x^2 + n), cancels: 3e-4 relative at x = -1e8
// compat TINV.region: TINV | n > 2e4 (n other than 1, 2, 4), p < 1e-9 or p > 1 - 1e-9 | the bisection's stop is absolute: for a tiny p it stops where the probability is merely tiny (TINV(1e-20, 5) gave 0 for -15684), and 1 - p keeps 1.1e-16 of the tail
bool InLiteralRegionTPdf(std::int32_t n) noexcept { return !(n > kLiteralDensityDegreesMax); }
bool InLiteralRegionTCdf(double x) noexcept { return !(x < kLiteralCdfLow); }
bool InLiteralRegionT(double p, std::int32_t n) noexcept { return n == 1 || n == 2 || n == 4 || n < 1 || LiteralRegionT(p, n); }

double TSearchCdf(double m, std::int32_t n) noexcept { return TCumulative(m, std::pow(m, 2), n); }

}  // namespace calvora::dist

extern "C" {

double TPDF(double x, int32_t n) {
    if (!dist::InLiteralRegionTPdf(n) && calvora::is_finite(x)) return TDensityMended(x, n);
    const ext t = static_cast<ext>(GammaLn(HalfNext(n))) - GammaLn(Half(n)) -
                  0.5L * dist::ln_stored(static_cast<ext>(n) * kPi) -
                  static_cast<ext>(HalfNext(n)) * dist::ln_stored(1 + static_cast<ext>(x) * x / n);
    return store(env::exp_lim(t));   // note: the limit 0 at x = +-inf
}

double TCDF(double x, int32_t n) {
    if (x == dist::kInf || x == -dist::kInf) return TCumulative(x, 0, n);
    // x * x at full internal precision: it cannot overflow there.
    const ext r = env::sqrt(static_cast<ext>(x) * x + n);
    // Far below 0, t = n / (2 r (r - x)), the same number without the cancellation.
    if (!dist::InLiteralRegionTCdf(x) && n >= 1) return BetaInc(store(n / (2 * r * (r - x))), Half(n), Half(n));
    double t = store((x + r) / (2 * r));
    if (n >= 1 && t < 0) t = 0;   // by design: as in the search, no "Exit" for a rounding
    return BetaInc(t, Half(n), Half(n));
}

double TINV(double p, int32_t n) {
    if (n == 1) return store(env::tan(kPi * (static_cast<ext>(p) - 0.5)));
    if (n < 1) return dist::kRejected;
    const double alpha = store(4 * static_cast<ext>(p) * (1 - static_cast<ext>(p)));
    if (n == 2) return store((static_cast<ext>(p) - 0.5) * 2 * env::sqrt(2 / static_cast<ext>(alpha)));
    if (n == 4) {
        const ext root = env::sqrt(static_cast<ext>(alpha));
        const double q = store(env::cos(env::atan2(env::sqrt(1 - static_cast<ext>(alpha)), root) * kThird) / root);
        const ext d = static_cast<ext>(p) - 0.5;
        const int s = d > 0 ? 1 : (d < 0 ? -1 : 0);
        return store(2 * s * env::sqrt(static_cast<ext>(q) - 1));
    }
    // compat quantiles.nan: TINV, FINV, GamINV | p NaN (FINV also a NaN degree of freedom) | the literal searches end on the bracket end (TINV, FINV) or on 0.0 (GamINV): NaN instead
    // by design: a NaN probability has no quantile (the bisection would end on the bracket end).
    if (p != p) return dist::kNaN;
    // compat TINV.zero: TINV | p = 0 (n other than 1, 2, 4) | the literal search ends on its upper end 0 (the second midpoint's probability, 0, equals p): the lower bracket end instead
    // by design: probability 0 gives the lower end of the bracket, as probability 1 gives
    //   the upper one (the first midpoint, 0, has probability 1/2 and the second, far
    //   below, probability 0 = p, which would end the search on the upper end 0).
    if (p == 0) return Round(-dist::kBracketEnd, calvora::WorkingDigits());
    if (!LiteralRegionT(p, n)) return Round(TQuantile(p, n), calvora::WorkingDigits());
    // The search's BetaInc has the same shapes at every step: its GammaLn values are
    // formed once (TSearchCdf's bits).  Its far steps are known from the quantile.
    const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(Half(n), Half(n));
    const calvora::dist::search::Band band =
        0 < p && p < 1 ? dist::BetaIncBand(p, [n](double q) { return TQuantile(q, n); }) : calvora::dist::search::Band{};
    return dist::ModelBisection(
        p, -dist::kBracketEnd, dist::kBracketEnd, [n](double m) { return TVariate(m, std::pow(m, 2), n); }, logs, band);
}

double TMEAN(double, int32_t) { return 0.0; }

double TVAR(double, int32_t n) {
    if (!(n > 2)) return dist::kRejected;
    return store(static_cast<ext>(n) / (static_cast<ext>(n) - 2));
}

}  // extern "C"
