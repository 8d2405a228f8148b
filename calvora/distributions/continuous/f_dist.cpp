// calvora/distributions/continuous/f_dist.cpp: the F distribution and the Fisher transformation
//
// Arguments: F (x, d1, d2), the degrees of freedom as doubles; FTrans(r) a
//   correlation coefficient, FTransINV(z) its transform.
// Method: density from GammaLn; cumulative function BetaInc(d1 x / (d1 x + d2),
//   d1/2, d2/2); the inverse by the bisection shared with TINV over
//   [0, 1.44115188075856e+17], rounded to 16 decimals, its far steps decided from a
//   band around the quantile; beyond the literal region (degrees of freedom above
//   2e4, tails below 1e-9, quantiles where the variate rounds towards 1) the quantile
//   from the beta quantile.
// Guards: 0.0 for x < 0; FINV gives 0.0 unless 0 <= p <= 1; FMEAN 0.0 for
//   d2 <= 2, FVAR for d2 <= 4.  FTrans gives 0.0 outside
//   [Epsilon() - 1, 1 - Epsilon()]; FTransINV has none.
#include <cmath>

#include <boost/math/special_functions/gamma.hpp>

#include "calvora/distributions/continuous.h"
#include "special/boost_policy.hpp"
#include "calvora/frame.h"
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

// d1 x / (d1 x + d2); 1 at x = +inf.
double FVariate(double x, double d1, double d2) {
    // compat FCDF.infinity: FCDF | x = +inf | the variate d1 x / (d1 x + d2) is inf / inf = NaN, where BetaInc writes "Exit" and answers 0: 1 instead
    // by design: the limit at x = +inf, where the quotient is inf / inf.
    if (x == dist::kInf && d1 > 0) return 1;
    const ext u = static_cast<ext>(d1) * x;
    return store(u / (u + d2));
}

// The density as the beta density of u = d1 x / (d1 x + d2) times du / dx, which
// is x^a y^b / B(a, b) / x with a = d1 / 2, b = d2 / 2, y = 1 - u, the factor from
// Stirling's series around the mean; u - a / (a + b) = d1 d2 (x - 1) / ((d1 x + d2)(d1 + d2)).
double FDensityMended(double x, double d1, double d2) {
    const ext e1 = d1, e2 = d2, den = e1 * x + e2;
    const double d = store(e1 * e2 * (static_cast<ext>(x) - 1) / (den * (e1 + e2)));
    return store(calvora::BetaPowerTerms(store(e1 / 2), store(e2 / 2), e1 * x / den, e2 / den, d) /
                 static_cast<ext>(x));
}

// --- where the literal search holds ------------------------------------------------
// The bisection is right (to BetaInc's accuracy) for probabilities at least 1e-9 from
// 0 and 1, degrees of freedom up to 2e4 (from about 5e4 one call nears a millisecond), and quantiles x whose variate
// d1 x / (d1 x + d2) stays 1e-8 below 1.  Beyond: the absolute stop ends the search on
// a midpoint whose probability is merely tiny (FINV(1e-20, 4, 6)), 1 - tiny keeps only
// 1.1e-16 of the tail, BetaInc's error grows to 1e-4 at 1e10 degrees of freedom, and
// where the variate rounds towards 1 the probability saturates (FINV(0.9, 1, 0.1) was
// 1.8e15 for 2.7e18, beyond the bracket).  Measured with the quantile sweep
// (tools/accuracy/quantiles) against MPFR.
constexpr double kLiteralTail = 1e-9;
constexpr double kLiteralDegrees = 2e4;
constexpr double kLiteralVariateGap = 1e-8;

// The quantile from the beta quantile of the shapes d1/2, d2/2: (d2 / d1) x / (1 - x),
// with 1 - x found directly where it is the smaller (Boost's F quantile fails at
// huge degrees of freedom, as its beta functions do).
double FQuantile(double p, double d1, double d2) {
    const dist::BetaQuantiles q =
        dist::MendedBetaQuantiles(p, store(1 - static_cast<ext>(p)), store(d1 / 2.0L), store(d2 / 2.0L));
    return store(static_cast<ext>(d2) / d1 * q.x / q.y);
}

// The same from Boost.Math's inverse incomplete beta function in double, for the
// region test and the bands of the literal search: degrees of freedom up to 2e4 and
// tails of at least 1e-9, where it is good to a few units in the last place (the bands
// allow 1e-12 relative), at a third of the time of the long double one.
double FQuantileFast(double p, double d1, double d2) {
    const double tail = p <= 0.5 ? p : 1 - p;
    double y = 0;
    const double x = dist::Guarded([&] {
        return p <= 0.5 ? boost::math::ibeta_inv(d1 / 2, d2 / 2, tail, &y, calvora::BoostPolicy())
                        : boost::math::ibetac_inv(d1 / 2, d2 / 2, tail, &y, calvora::BoostPolicy());
    });
    return store(static_cast<ext>(d2) / d1 * x / y);
}

// `quantile` is the true quantile of p (needed for the last test).
bool LiteralRegionF(double p, double d1, double d2, double quantile) {
    if (!(0 < p && p < 1)) return true;   // conventions: 0 and the bracket end
    if (!(d1 > 0 && d2 > 0 && calvora::is_finite(d1) && calvora::is_finite(d2))) return true;   // no distribution
    if (!(d1 <= kLiteralDegrees && d2 <= kLiteralDegrees)) return false;
    if (!(p >= kLiteralTail && 1 - static_cast<ext>(p) >= kLiteralTail)) return false;
    return static_cast<ext>(d1) * quantile <= static_cast<ext>(d2) / kLiteralVariateGap;
}

}  // namespace

namespace calvora::dist {

// note: the literal density multiplies e^(GammaLn sums) by powers of d1 / d2, x and
//   1 + (d1 / d2) x; a power that leaves the normal range makes it NaN, 0 or +inf for
//   a representable density (FPDF(1, 342, 3): (342 / 3)^171 overflows), and beyond
//   d1 + d2 = 2e5 the GammaLn values of the constant and the stored base of the last
//   power, raised to (d1 + d2) / 2, carry more than the Lanczos 1e-10 relative (as
//   for the beta density, whose shapes are d1 / 2 and d2 / 2).
// note: from u = 1/2 on, BetaInc takes 1 - u, which keeps only 2^-54 of the stored u
//   absolutely; an upper tail I_y(d2 / 2, d1 / 2) that rises like y^(d2 / 2) then
//   carries about (d2 / 2) |ln(taken / y)| relative, taken the 1 - u it is given
//   (FCDF(1e15, 20, 0.135) was 1 for 0.916).  Up to 1e-10 of that the literal bits
//   are kept.
// compat FCDF.upper-tail: FCDF | d1 x / (d1 x + d2) >= 1/2 where the stored 1 - u differs from d2 / (d1 x + d2) by more than 1e-10 / (d2 / 2) relative | BetaInc takes the stored 1 - u, which keeps 2^-54 absolutely: FCDF(1e15, 20, 0.135) was 1 for 0.916
bool InLiteralRegionFCdf(double u, double y, double d2) noexcept {
    if (!(u >= 0.5)) return true;
    const double taken = store(1 - static_cast<ext>(u));   // the variable BetaInc takes
    if (taken == 0) return !(y > 0);
    return !(d2 / 2 * std::fabs(std::log(static_cast<ext>(taken) / y)) > 1e-10L);
}

// compat FPDF.range: FPDF | a partial power leaves the normal range (large d1 / d2, x or degrees), or d1 + d2 > 2e5 | a power that overflows or underflows makes the density NaN, 0 or inf (FPDF(1, 342, 3) was NaN); beyond 2e5 the GammaLn values lose digits
bool InLiteralRegionFPdf(double c, double r1, double r2, double den, double d1, double d2) noexcept {
    return std::isnormal(c) && std::isnormal(r1) && std::isnormal(r2) && std::isnormal(den) &&
           !(static_cast<ext>(d1) + d2 > 2e5);
}

// compat FINV.region: FINV | d1 or d2 > 2e4, p < 1e-9, p > 1 - 1e-9, or a quantile x with d1 x > 1e8 d2 | the bisection's stop is absolute (FINV(1e-20, 4, 6) ended on a merely tiny probability), 1 - p keeps 1.1e-16 of the tail, and the variate saturates near 1
bool InLiteralRegionF(double p, double d1, double d2) noexcept {
    const bool valid = 0 < p && p < 1 && d1 > 0 && d2 > 0 && calvora::is_finite(d1) && calvora::is_finite(d2);
    const bool small = d1 <= kLiteralDegrees && d2 <= kLiteralDegrees && p >= kLiteralTail && 1 - p >= kLiteralTail;
    return LiteralRegionF(p, d1, d2, valid && small ? FQuantileFast(p, d1, d2) : kNaN);
}

double FSearchCdf(double m, double d1, double d2) noexcept {
    return BetaInc(FVariate(m, d1, d2), store(d1 / 2.0L), store(d2 / 2.0L));
}

}  // namespace calvora::dist

extern "C" {

double FPDF(double x, double d1, double d2) {
    if (dist::negative(x)) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the quotient is inf / inf there).
    if (x == dist::kInf && d1 > 0 && d2 > 0) return 0.0;
    const double c = store(env::exp(static_cast<ext>(GammaLn(store((static_cast<ext>(d1) + d2) / 2))) -
                                    GammaLn(store(d1 / 2.0L)) - GammaLn(store(d2 / 2.0L))));
    const double ratio = store(d1 / static_cast<ext>(d2));
    const double r1 = store(c * static_cast<ext>(std::pow(ratio, store(d1 / 2.0L))));
    const double r2 = store(r1 * static_cast<ext>(std::pow(x, store((static_cast<ext>(d1) - 2) / 2))));
    const double den = std::pow(store(1 + static_cast<ext>(d1) / d2 * x), store((static_cast<ext>(d1) + d2) / 2));
    if (!dist::InLiteralRegionFPdf(c, r1, r2, den, d1, d2) && x > 0 && x < dist::kInf && d1 > 0 && d2 > 0 &&
        calvora::is_finite(d1) && calvora::is_finite(d2))
        return FDensityMended(x, d1, d2);
    return store(r2 / static_cast<ext>(den));
}

double FCDF(double x, double d1, double d2) {
    if (dist::negative(x)) return dist::kRejected;
    if (x > 0 && x < dist::kInf && d1 > 0 && d2 > 0) {
        const ext den = static_cast<ext>(d1) * x + d2;
        const double u = store(d1 * static_cast<ext>(x) / den), y = store(d2 / den);
        // The upper tail on the exact 1 - u; its complement where the tail is the larger part.
        if (!dist::InLiteralRegionFCdf(u, y, d2)) {
            const double a = store(d1 / 2.0L), b = store(d2 / 2.0L);
            const double tail = BetaInc(y, b, a);
            if (tail <= 0.5) return store(1 - static_cast<ext>(tail));
            // The probability itself is the small part: where d1 exceeds d2 1e8 times it
            // is the gamma limit's upper tail Q(b, u'), u' = -(a + (b - 1) / 2) ln(1 - y)
            // (FCDF(1e-300, 1e300, 1e-300) was 1 for 2.8e-301).
            // note: the limit needs a large as well; where d2 is tiny and d1 is not (a
            //   below 1e3), -(a + (b - 1) / 2) turns negative and the limit gave NaN
            //   (FCDF(0.35, 0.5, 1e-20) for 2.4e-19): there Boost.Math's complement of the
            //   incomplete beta function, whose small-shape series keep the digits.
            if (a > 1e8 * b && !(a > 1e3)) return boost::math::ibetac(b, a, y, calvora::BoostPolicy());
            if (a > 1e8 * b) {
                const ext v = -(static_cast<ext>(a) + (static_cast<ext>(b) - 1) / 2) * std::log1p(-static_cast<ext>(y));
                // note: below shape 1 and at v <= 1 the library's Q is 1 - P and would lose
                //   it; Boost.Math's upper tail for small shapes keeps it.
                if (b < 1) return boost::math::gamma_q(b, store(v), calvora::BoostPolicy());
                return calvora::GammaIncUpperWith(store(v), calvora::PrepareGammaInc(b));
            }
            return store(1 - static_cast<ext>(tail));
        }
    }
    return dist::FSearchCdf(x, d1, d2);
}

double FINV(double p, double d1, double d2) {
    if (dist::probability_rejected(p)) return dist::kRejected;
    // by design: a NaN probability or degree of freedom has no quantile (every step of
    //   the bisection would write "Exit" and it would end on the bracket end).
    if (p != p || d1 != d1 || d2 != d2) return dist::kNaN;
    const bool valid = 0 < p && p < 1 && d1 > 0 && d2 > 0 && calvora::is_finite(d1) && calvora::is_finite(d2);
    const bool small = d1 <= kLiteralDegrees && d2 <= kLiteralDegrees && p >= kLiteralTail &&
                       1 - static_cast<ext>(p) >= kLiteralTail;
    const double estimate = valid && small ? FQuantileFast(p, d1, d2) : dist::kNaN;
    if (!LiteralRegionF(p, d1, d2, estimate)) return Round(valid ? FQuantile(p, d1, d2) : dist::kNaN, calvora::WorkingDigits());
    // The search's BetaInc has the same shapes at every step: its GammaLn values are
    // formed once (FSearchCdf's bits).  Its far steps are known from the quantile.
    const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(store(d1 / 2.0L), store(d2 / 2.0L));
    const calvora::dist::search::Band band =
        valid ? dist::BetaIncBand(p, [d1, d2](double q) { return FQuantileFast(q, d1, d2); }) : calvora::dist::search::Band{};
    return dist::ModelBisection(p, 0.0, dist::kBracketEnd, [d1, d2](double m) { return FVariate(m, d1, d2); }, logs, band);
}

double FMEAN(double x, double, double d2) {
    if (dist::negative(x) || d2 <= 2) return dist::kRejected;
    return store(d2 / (static_cast<ext>(d2) - 2));
}

double FVAR(double x, double d1, double d2) {
    if (dist::negative(x) || d2 <= 4) return dist::kRejected;
    const ext num = 2 * static_cast<ext>(d2) * d2 * (static_cast<ext>(d1) + d2 - 2);
    const double shifted = store(static_cast<ext>(d2) - 2), square = std::pow(shifted, 2);
    // by design: where the double square overflows (d2 beyond 1.3e154) it is taken at
    //   full internal precision; the variance itself is representable there.
    const ext sq = dist::InLiteralRegionSquare(shifted, square) ? static_cast<ext>(square) : static_cast<ext>(shifted) * shifted;
    const ext den = d1 * sq * (static_cast<ext>(d2) - 4);
    return store(num / den);
}

double FTrans(double r) {
    const double e = Epsilon();
    if (r < e - 1.0L || r > 1.0L - e) return dist::kRejected;
    if (!dist::InLiteralRegionSmallArgument(r)) return std::atanh(r);   // (1 + r) / (1 - r) is 1 + 2r there
    return store(0.5L * dist::ln_stored((static_cast<ext>(r) + 1) / (1 - static_cast<ext>(r))));
}

double FTransINV(double z) {
    // compat FTransINV.large: FTransINV | z above about 5678, and z = +-inf | e^(2z) beyond the extended range makes inf / inf, and e^(+-inf) is NaN: +-1 instead
    // by design: the limits +-1 where e^(2z) is infinite (inf / inf) or z itself is
    //   (the exponential of an infinite argument is NaN).
    if (z == dist::kInf) return 1.0;
    if (z == -dist::kInf) return -1.0;
    if (!dist::InLiteralRegionSmallArgument(z)) return std::tanh(z);   // e^(2z) - 1 cancels there
    const ext e1 = env::exp(2 * static_cast<ext>(z));
    const ext e2 = env::exp(2 * static_cast<ext>(z));
    if (e1 == std::numeric_limits<ext>::infinity()) return 1.0;
    return store((e1 - 1) / (e2 + 1));
}

}  // extern "C"
