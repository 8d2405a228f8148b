// calvora/special/gamma.cpp: GammaLn, Gamma, Fac and the regularized incomplete gamma function
//
// Method: ln Gamma by the six-term Lanczos series with shift 5.5; Gamma and the
//   factorials above 32 as e^GammaLn; P(a, x) by its power series where x <= 1 or
//   x < a, otherwise as 1 - Q(a, x) with Q by the modified Lentz evaluation of its
//   continued fraction; the result is kept inside [0, 1].  Running terms are
//   doubles; each evaluation goes on past its 99 literal steps until its tolerance
//   is met, within the budget of special/steps.hpp.  GammaLn at the integers 1 to 1024 comes from a table
//   of the series' own values (gamma_integers.inc); searches that keep the shape
//   pass its GammaLn values in (GammaIncWith, and GammaIncUpperWith for Q).
//   Beyond shape 1e5 (InLiteralRegionGammaInc) the prefactor's logarithms have lost
//   the digits the result needs; there Temme's uniform asymptotic expansion takes
//   over, good to about 1e-14.
// Guards: GammaLn(0) = GammaLn(+inf) = +inf and NaN for every negative x;
//   Gamma(0) is NaN (e^(+inf) is NaN in this library), Gamma(+inf) = +inf.  Fac(n) is 0.0 for n < 0.  P(a, 0) = 0, P(a, +inf) = 1.
#include <cmath>
#include <limits>

#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/log1p.hpp>

#include "calvora/special.h"
#include "special/boost_policy.hpp"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"
#include "special/steps.hpp"

using calvora::ext;
using calvora::store;
namespace env = calvora::env;
using calvora::special::ln_stored;

namespace {

constexpr double kLanczosLead = 1.000000000190015;
constexpr double kLanczos[6] = {76.18009172947146,     -86.50532032941678,
                                24.01409824083091,     -1.231739572450155,
                                0.001208650973866179, -5.395239384953e-06};
constexpr double kSqrtTwoPi = 2.506628274631001;
constexpr double kShift = 5.5;

constexpr double kIncTolerance = 1e-14;
constexpr double kIncTiny = 1e-290;
constexpr int kIncSteps = 99;

constexpr int kFacProductMax = 32;

// note: the factorials and binomial coefficients of the distributions take GammaLn
//   at integers over and over; up to 1024 it is read from the series' own values.
constexpr int kTabulated = 1024;
constexpr double kAtIntegers[kTabulated] = {
#include "special/gamma_integers.inc"
};

}  // namespace

namespace calvora {

double GammaLnSeries(double x) noexcept {
    double tmp = store(static_cast<ext>(x) + kShift);
    tmp = store((static_cast<ext>(x) + 0.5) * ln_stored(tmp) - tmp);
    double ser = kLanczosLead;
    double y = x;
    for (double c : kLanczos) {
        y = store(static_cast<ext>(y) + 1);
        ser = store(ser + c / static_cast<ext>(y));
    }
    return store(tmp + ln_stored(kSqrtTwoPi * static_cast<ext>(ser) / x));
}

}  // namespace calvora

extern "C" {

double GammaLn(double x) {
    // by design: no reflection; every negative x is NaN (the series alone gives finite
    // values for some x in (-5.5, 0), where ser / x happens to be positive).
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) x = 0;   // by design: -0 is read as 0 (ln Gamma = +inf), not as a negative number
    // compat GammaLn.infinity: GammaLn, Gamma | x = +inf (GammaLn also x = -0, read as 0) | the series meets inf - inf (and is NaN at -0), and e^(+inf) is NaN: +inf instead
    // by design: ln Gamma(+inf) = +inf; the series would meet inf - inf in its second step.
    if (x == std::numeric_limits<double>::infinity()) return x;
    if (x >= 1 && x <= kTabulated) {
        const int j = static_cast<int>(x);
        if (j == x) return kAtIntegers[j - 1];
    }
    return calvora::GammaLnSeries(x);
}

double Gamma(double x) {
    // by design: Gamma(+inf) = +inf, where the library's e^(+inf) would be NaN.
    if (x == std::numeric_limits<double>::infinity()) return x;
    return store(env::exp(GammaLn(x)));
}

double Fac(int32_t n) {
    if (n < 0) return 0.0;
    if (n == 0) return 1.0;
    if (n <= kFacProductMax) {
        double f = 1;
        for (int32_t j = 1; j <= n; ++j) f = store(static_cast<ext>(j) * f);
        return f;
    }
    return store(env::exp(GammaLn(store(static_cast<ext>(n) + 1))));
}

}  // extern "C"

namespace calvora {

// The series' P and the fraction's Q from their sum and value (see GammaIncWith's trace).
double GammaIncFromSum(double x, double sum, double a, double lg_a1) noexcept {
    return store(env::exp(static_cast<ext>(a) * ln_stored(x) - x - lg_a1 + ln_stored(sum)));
}
double GammaIncFromFraction(double x, double f, double a, double lg_a) noexcept {
    return store(env::exp(static_cast<ext>(a) * ln_stored(x) - x - lg_a - ln_stored(f)));
}

namespace {

// The series' sum 1 + x/(a+1) + x^2/((a+1)(a+2)) + ..., until a term is below the
// tolerance relative to the sum (99 terms after the 1 for the common shapes).
double SeriesSum(double a, double x, long &taken) noexcept {
    double sum = 1;
    double term = 1;
    const long steps = special::StepBudget(kIncSteps, a, x);
    taken = 0;
    for (long n = 1; n <= steps; ++n) {
        term = store(term * (static_cast<ext>(x) / (static_cast<ext>(a) + n)));
        sum = store(static_cast<ext>(sum) + term);
        taken = n;
        if (static_cast<ext>(term) / sum < kIncTolerance) break;
    }
    return sum;
}

double Series(double a, double x, double lg_a1) noexcept {
    long steps;
    return GammaIncFromSum(x, SeriesSum(a, x, steps), a, lg_a1);
}

// The continued fraction's value f by Lentz steps until a step changes it by less
// than the tolerance (99 steps for the common shapes).
double FractionValue(double a, double x, long &taken) noexcept {
    double f = store(static_cast<ext>(x) + 1 - a);
    double c = f;
    double d = 0;
    const long steps = special::StepBudget(kIncSteps, a, x);
    taken = 0;
    for (long i = 1; i <= steps; ++i) {
        const double ai = store(i * (static_cast<ext>(a) - i));
        const double bi = store((2 * i + 1) + static_cast<ext>(x) - a);
        d = store(static_cast<ext>(d) * ai + bi);
        if (d < kIncTiny) d = kIncTiny;
        c = store(ai / static_cast<ext>(c) + bi);
        if (c < kIncTiny) c = kIncTiny;
        d = store(1 / static_cast<ext>(d));
        const double delta = store(static_cast<ext>(d) * c);
        f = store(static_cast<ext>(f) * delta);
        taken = i;
        if (std::fabs(static_cast<ext>(delta) - 1) < kIncTolerance) break;
    }
    return f;
}

double Fraction(double a, double x, double lg_a) noexcept {
    long steps;
    return GammaIncFromFraction(x, FractionValue(a, x, steps), a, lg_a);
}

}  // namespace

// --- beyond the literal region --------------------------------------------------
// The literal prefactor e^(a ln x - x - GammaLn(a + 1)) forms a ln x from a logarithm
// rounded to double and GammaLn from a stored value of about a ln a: its exponent
// carries an error of about a ln(a) 2^-53.  Measured against 40-digit references at
// x = a + k sqrt(a), |k| <= 8, the relative error of P is 1.0e-10 at a = 100 (the
// series' own Lanczos error), 2.0e-10 at 1e4, 4.1e-10 at 1e5, 5.1e-10 at 3e5, and from
// there grows with a ln a (2.6e-5 at 1e10; 0 or NaN from 1e16 on).  Up to 1e5 the
// literal result is kept; beyond it the uniform expansion below is used.
namespace {
constexpr double kLiteralShapeMax = 1e5;
// Beyond |x - a| / a = 0.4 the smaller tail of a shape above 1e5 is below e^-6000.
constexpr double kTemmeReach = 0.4;
}  // namespace

// compat GammaInc.large-shape: GamCDF, ChiCDF | shape a > 1e5 (ChiCDF: n > 2e5), 0 < x < inf | the series and fraction carry GammaLn's error times a ln a: 2.6e-5 relative at a = 1e10, 0 or NaN from 1e16 on
bool InLiteralRegionGammaInc(double a, double x) noexcept {
    return !(a > kLiteralShapeMax && is_finite(a) && x > 0 && is_finite(x));
}

// P and Q for a > 1e5 and 0 < x < inf: Temme's uniform asymptotic expansion
// (erfc of the scaled distance sqrt(2 a (s - ln(1 + s))), s = (x - a) / a, plus
// the series in 1/a of its correction; Boost.Math's coefficients for double),
// which gives the smaller of the two tails, so both keep their digits.
IncompleteTails GammaIncMended(double a, double x) noexcept {
    const double s = store((static_cast<ext>(x) - a) / a);
    if (s <= -kTemmeReach) return {0.0, 1.0};
    if (s >= kTemmeReach) return {1.0, 0.0};
    // note: in double the expansion loses about 2 y 2^-53 relative in the far tails, where
    //   y = a (s - ln(1 + s)) is the exponent of the tail (2.1e-13 thirty standard
    //   deviations out); its extended form (the 64-bit coefficients) keeps the digits.
    const ext tail = boost::math::detail::igamma_temme_large(
        static_cast<ext>(a), static_cast<ext>(x), BoostPolicy(), static_cast<const boost::integral_constant<int, 64> *>(nullptr));
    const double small = store(tail);
    const double large = store(1 - tail);
    return x < a ? IncompleteTails{small, large} : IncompleteTails{large, small};
}

namespace {

// The choice between the two evaluations; lg() gives the GammaLn value each needs.
// With a trace, what formed the value is told (GammaIncWith's).
template <class Logs>
double Incomplete(double a, double x, Logs &&lg, GammaIncTrace *trace = nullptr) noexcept {
    // compat GammaInc.ends: GamCDF, ChiCDF, GamPDF, ChiPDF | x = 0 (GamCDF and ChiCDF also x = +inf) | the exponent is -inf at x = 0 (inf - inf at +inf), and the library's e^(-inf) is NaN: the limits 0 and 1 instead (the density's 0, 1/b or +inf)
    // by design: the limits are returned as such.  At x = 0 the series' exponent is
    // -inf, whose e^ is NaN in this library; at x = +inf the fraction meets inf - inf.
    if (x == 0 && a > 0) return 0.0;
    if (x == std::numeric_limits<double>::infinity() && a > 0 && is_finite(a)) return 1.0;
    if (!InLiteralRegionGammaInc(a, x)) return GammaIncMended(a, x).p;
    // by design: the result is kept inside [0, 1], where P(a, x) lies; the series'
    //   rounding and GammaLn's error can carry it a few units past 1.
    long steps;
    if (x <= 1 || x < a) {
        const double sum = SeriesSum(a, x, steps);
        const double value = GammaIncFromSum(x, sum, a, lg(true));
        if (trace) *trace = {GammaIncTrace::kSeries, steps, sum, value};
        return ClampUnit(value);
    }
    const double f = FractionValue(a, x, steps);
    const double q = GammaIncFromFraction(x, f, a, lg(false));
    if (trace) *trace = {GammaIncTrace::kFraction, steps, f, q};
    return ClampUnit(store(1 - static_cast<ext>(q)));
}

}  // namespace

double GammaIncSeries(double a, double x) noexcept {
    return Series(a, x, GammaLn(store(static_cast<ext>(a) + 1)));
}

double GammaIncFraction(double a, double x) noexcept { return Fraction(a, x, GammaLn(a)); }

double GammaInc(double a, double x) noexcept {
    return Incomplete(a, x, [a](bool series) { return series ? GammaLn(store(static_cast<ext>(a) + 1)) : GammaLn(a); });
}

GammaIncLogs PrepareGammaInc(double a) noexcept {
    return {a, GammaLn(store(static_cast<ext>(a) + 1)), GammaLn(a)};
}

double GammaIncWith(double x, const GammaIncLogs &logs) noexcept {
    return Incomplete(logs.a, x, [&logs](bool series) { return series ? logs.lg_a1 : logs.lg_a; });
}

double GammaIncWith(double x, const GammaIncLogs &logs, GammaIncTrace &trace) noexcept {
    trace = {};
    return Incomplete(logs.a, x, [&logs](bool series) { return series ? logs.lg_a1 : logs.lg_a; }, &trace);
}

double GammaIncUpperWith(double x, const GammaIncLogs &logs) noexcept {
    const double a = logs.a;
    if (x == 0 && a > 0) return 1.0;
    if (x == std::numeric_limits<double>::infinity() && a > 0 && is_finite(a)) return 0.0;
    if (!InLiteralRegionGammaInc(a, x)) return GammaIncMended(a, x).q;
    if (x <= 1 || x < a) return store(1 - static_cast<ext>(GammaIncWith(x, logs)));
    return ClampUnit(Fraction(a, x, logs.lg_a));
}

}  // namespace calvora
