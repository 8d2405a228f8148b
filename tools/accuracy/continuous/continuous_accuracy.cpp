// tools/accuracy/continuous/continuous_accuracy.cpp: measured accuracy of the continuous distributions
//
// Compares the densities, cumulative functions, closed-form quantiles, means and
// variances of the normal, exponential, uniform, triangular, Weibull, beta, gamma,
// chi-square, t and F distributions and the Fisher transformation with references
// computed by MPFR at 256 bits, over grids that run into the far tails (down to
// the smallest normal probability) and out to large shapes and degrees of freedom.
// Each point is counted in the literal region (the library's specified formula) or
// the mended region (the method beyond it), as the library's own predicates place
// it; one table row per export and region gives the largest relative error, where
// it occurred, and how many results were NaN, infinite, or 0 or 1 where the value
// differs ("bad").  The searched quantiles are another tool's.
//
//   continuous-accuracy                 the whole table (a few minutes)
//   continuous-accuracy --quick         every grid thinned
//   continuous-accuracy --csv FILE      also the worst error per small bin, for the plots
#include <mpfr.h>

#include "../mpfr_big.hpp"
#include "../mpfr_reference.hpp"
#include "../report.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "special/special.hpp"

namespace {

using accuracy::kPrec;
// The limit below which record() stops judging relative error. It equals DBL_MIN, is also the
// floor of the error's scale, and is where prob_grid() starts.
constexpr double kSmallest = 2.2250738585072014e-308;

using accuracy::Big;

// ---- results ------------------------------------------------------------------
struct Row {
    // samples counts each recorded result. bad counts those record() flags, and a flagged result
    // with a finite error still competes for max_rel.
    long samples = 0, bad = 0;
    // Holds finite errors only: NaN or a wrong infinity shows up in bad and never here.
    double max_rel = 0;
    // Arguments of the worst point and of the first bad one. at stays empty when no error rises
    // above 0, bad_at while bad is 0.
    std::string at, bad_at;
};
std::map<std::pair<std::string, std::string>, Row> g_rows;   // (export, region)
// The keys of g_rows, each once, pushed when its first sample arrives. print() sorts a copy.
std::vector<std::pair<std::string, std::string>> g_order;
// err starts at -1 so that even an error of exactly 0 replaces the empty bin and brings its x
// along.
struct Bin { double x = 0, err = -1; };
// One series per (export, region, swept quantity), each mapping a bin number to its worst point.
// The inner map is ordered, which write_csv() relies on when it merges neighbours.
std::map<std::tuple<std::string, std::string, std::string>, std::map<long, Bin>> g_bins;
// Divides the density of the grids. main() must set it before the first sweep runs, since
// log_grid(), prob_grid() and the sweeps' own loops read it as they go.
int g_thin = 1;

// Records one result.  The relative error is measured against the reference as a
// double; where the reference is below the smallest normal double only the absolute
// error beyond it counts.  `param` and `px` name the swept quantity for the plots.
void record(const char *name, bool literal, double got, const mpfr_t ref, const std::string &where,
            const char *param, double px) {
    // Literal and mended results of one export go to separate rows, so a large error in one region
    // cannot hide behind the other.
    const std::string region = literal ? "literal" : "mended";
    const auto key = std::make_pair(std::string(name), region);
    if (!g_rows.count(key)) g_order.push_back(key);
    Row &row = g_rows[key];
    ++row.samples;
    const double r = mpfr_get_d(ref, MPFR_RNDN);
    double rel;
    if (!std::isfinite(got)) {
        // An infinity matches only an infinity of the same sign in the rounded reference. NaN
        // equals nothing, so it always gets an infinite error.
        rel = (got == r) ? 0 : INFINITY;
    } else {
        // The difference is taken against the full-precision reference, not against r. Rounding r
        // first would add up to half a unit in the last place to the measured error.
        Big diff;
        mpfr_sub_d(diff.v, ref, got, MPFR_RNDN);
        mpfr_abs(diff.v, diff.v, MPFR_RNDN);
        // The floor keeps the division away from 0 when the reference vanishes. For a reference of
        // 1e-310 and a result of 0 the quotient is 1e-310 / 2.2e-308, about 0.0045, which the next
        // test turns into 0.
        const double scale = std::max(std::fabs(r), kSmallest);
        rel = mpfr_get_d(diff.v, MPFR_RNDN) / scale;
        if (std::fabs(r) < kSmallest && rel <= 1) rel = 0;   // underflow: 0 or a subnormal is right
    }
    // The rel > 1e-6 test belongs to the finite branch only. There a result of exactly 0 or 1 is
    // bad if it is also far off: 1 for a reference of 1 - 1e-10 passes, 1 for a reference of 0.9
    // does not. The comparison with 1 uses the rounded r, so a reference that rounds to 1 may be
    // answered by 1.
    const bool bad = !std::isfinite(got) ? got != r
                                         : ((got == 0 && std::fabs(r) >= kSmallest) ||
                                            (got == 1 && r != 1 && std::fabs(r - 1) > 0)) && rel > 1e-6;
    if (bad) {
        if (!row.bad) row.bad_at = where;
        ++row.bad;
    }
    // Strictly greater, so among equal errors the first point met is the one reported.
    if (std::isfinite(rel) && rel > row.max_rel) {
        row.max_rel = rel;
        row.at = where;
    }
    // worst point of each of 20 bins per decade
    const double lx = std::fabs(px) > 0 ? std::log10(std::fabs(px)) : -400;
    // For px = 0.5 the logarithm is -0.301, times 20 is -6.02, and floor gives bin -7.
    const long bin = static_cast<long>(std::floor(lx * 20)) * (px < 0 ? -1 : 1);
    Bin &b = g_bins[{name, region, param}][bin];
    // A result without a finite error is plotted as 1.0, a total loss, so the series contains no
    // infinities.
    const double e = std::isfinite(rel) ? rel : 1.0;
    // The bin keeps the px of its worst point rather than the bin's centre, so the plotted
    // position is a real sample.
    if (e > b.err) b = {px, e};
}

using accuracy::Args;

// ---- references -----------------------------------------------------------------
void set_ln_gamma(mpfr_t out, double a) {
    Big aa(a);
    mpfr_lngamma(out, aa.v, MPFR_RNDN);
}

// Normal cdf of z: erfc(-z / sqrt 2) / 2.
void ref_norm_cdf(mpfr_t out, const mpfr_t z) {
    // Using erfc, and not 1 - erf, gives the lower tail directly: for z = -38.5 the argument is
    // about +27.2 and the tiny result keeps its full precision instead of being the remainder of a
    // subtraction from 1.
    Big t, s2;
    mpfr_set_ui(s2.v, 2, MPFR_RNDN);
    mpfr_sqrt(s2.v, s2.v, MPFR_RNDN);
    mpfr_div(t.v, z, s2.v, MPFR_RNDN);
    mpfr_neg(t.v, t.v, MPFR_RNDN);
    mpfr_erfc(out, t.v, MPFR_RNDN);
    mpfr_div_2ui(out, out, 1, MPFR_RNDN);
}

// The normal quantile: Newton's method on ln cdf from a double start.
void ref_norm_inv(mpfr_t x, double p, double start) {
    // Solves ln cdf(x) = ln p. The logarithm of the normal cdf is concave and increasing, so after
    // the first step the iterates approach the root from below, and the start affects the number
    // of steps, not the limit.
    Big lp(p), c, pdf, t, two_pi;
    mpfr_log(lp.v, lp.v, MPFR_RNDN);
    mpfr_const_pi(two_pi.v, MPFR_RNDN);
    mpfr_mul_2ui(two_pi.v, two_pi.v, 1, MPFR_RNDN);
    // From here on two_pi holds the square root of 2 pi, the divisor of the density.
    mpfr_sqrt(two_pi.v, two_pi.v, MPFR_RNDN);
    mpfr_set_d(x, start, MPFR_RNDN);
    for (int i = 0; i < 200; ++i) {
        ref_norm_cdf(c.v, x);
        mpfr_sqr(pdf.v, x, MPFR_RNDN);
        mpfr_div_2ui(pdf.v, pdf.v, 1, MPFR_RNDN);
        mpfr_neg(pdf.v, pdf.v, MPFR_RNDN);
        mpfr_exp(pdf.v, pdf.v, MPFR_RNDN);
        mpfr_div(pdf.v, pdf.v, two_pi.v, MPFR_RNDN);
        mpfr_div(pdf.v, pdf.v, c.v, MPFR_RNDN);   // (ln cdf)'
        mpfr_log(c.v, c.v, MPFR_RNDN);
        mpfr_sub(c.v, c.v, lp.v, MPFR_RNDN);
        mpfr_div(t.v, c.v, pdf.v, MPFR_RNDN);
        mpfr_sub(x, x, t.v, MPFR_RNDN);
        // Stops once the step is some 248 bits below x, close to the working precision. The zero
        // test has to come first, because mpfr_get_exp is not defined for a zero; a start that
        // already solves the equation, such as x = 0 for p = 0.5, leaves here on the first pass.
        if (mpfr_zero_p(t.v) || mpfr_get_exp(t.v) < mpfr_get_exp(x) - static_cast<long>(kPrec) + 8) break;
    }
}

// P(a, x) by its series and Q(a, x) by its continued fraction at high precision, each
// where it converges, the other as the complement; lower selects which is returned.
void ref_gamma_inc(mpfr_t out, double a, const mpfr_t x, bool lower) {
    Big aa(a), t, sum, lg, lx;
    // Picks the method by x against a + 1. For a = 2.5, x = 3 goes to the series and x = 4 to the
    // fraction.
    const bool series = mpfr_cmp_d(x, a + 1) < 0;
    if (series) {
        accuracy::GammaSeriesSum(sum.v, aa.v, x, 50000000);
        // P = x^a e^-x / Gamma(a + 1) times the series sum. The factors are added as logarithms
        // and exponentiated once at the end, so huge and tiny factors offset each other before the
        // result is formed.
        mpfr_log(lx.v, x, MPFR_RNDN);
        mpfr_mul(lx.v, lx.v, aa.v, MPFR_RNDN);
        mpfr_sub(lx.v, lx.v, x, MPFR_RNDN);
        Big a1(a);
        mpfr_add_ui(a1.v, a1.v, 1, MPFR_RNDN);   // a + 1 exactly, also for the tiny shapes
        mpfr_lngamma(lg.v, a1.v, MPFR_RNDN);
        mpfr_sub(lx.v, lx.v, lg.v, MPFR_RNDN);
        mpfr_log(t.v, sum.v, MPFR_RNDN);
        mpfr_add(lx.v, lx.v, t.v, MPFR_RNDN);
        mpfr_exp(out, lx.v, MPFR_RNDN);
        if (!lower) mpfr_ui_sub(out, 1, out, MPFR_RNDN);
        return;
    }
    // Q by the Lentz evaluation of Gamma(a, x) = e^-x x^a / (x + 1 - a - 1(1-a)/(x + 3 - a - ...))
    Big h;
    accuracy::GammaFraction(h.v, aa.v, x, 50000000, 8);
    mpfr_log(lx.v, x, MPFR_RNDN);
    mpfr_mul(lx.v, lx.v, aa.v, MPFR_RNDN);
    mpfr_sub(lx.v, lx.v, x, MPFR_RNDN);
    set_ln_gamma(lg.v, a);
    mpfr_sub(lx.v, lx.v, lg.v, MPFR_RNDN);
    mpfr_exp(lx.v, lx.v, MPFR_RNDN);
    mpfr_mul(out, lx.v, h.v, MPFR_RNDN);
    // On this side x is at or past a + 1, beyond the median of the distribution, so P is above one
    // half and the complement loses practically nothing.
    if (lower) mpfr_ui_sub(out, 1, out, MPFR_RNDN);
}

// The gamma density of shape a, scale 1, at x: x^(a-1) e^-x / Gamma(a).
void ref_gamma_density(mpfr_t out, double a, const mpfr_t x) {
    // Formed as exp((a - 1) ln x - x - ln Gamma(a)). The 1 is subtracted at the working precision,
    // so a shape like 1e-20 still counts in the exponent, where a double a - 1 would be just -1.
    Big t, lg, am1(a);
    mpfr_sub_ui(am1.v, am1.v, 1, MPFR_RNDN);
    mpfr_log(t.v, x, MPFR_RNDN);
    mpfr_mul(t.v, t.v, am1.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, x, MPFR_RNDN);
    set_ln_gamma(lg.v, a);
    mpfr_sub(t.v, t.v, lg.v, MPFR_RNDN);
    mpfr_exp(out, t.v, MPFR_RNDN);
}

// I_x(a, b), x given exactly as xx (and 1 - x as yy), by the continued fraction on the
// side where it converges; upper gives 1 - I instead.
void ref_beta_inc(mpfr_t out, const mpfr_t xx0, const mpfr_t yy0, double a0, double b0, bool upper) {
    const double xd = mpfr_get_d(xx0, MPFR_RNDN);
    // The fraction is used for x below (a + 1) / (a + b + 2); otherwise the identity I_x(a, b) = 1
    // - I_(1-x)(b, a) exchanges the arguments. For a = 2, b = 3 the limit is 3/7, so x = 0.5 is
    // exchanged.
    const bool swap = !(xd < (a0 + 1) / (a0 + b0 + 2));
    Big aa(swap ? b0 : a0), bb(swap ? a0 : b0);
    accuracy::BetaFractionTail(out, swap ? yy0 : xx0, swap ? xx0 : yy0, aa.v, bb.v, 100000000);
    // One complement undoes the exchange and one serves upper; when both apply they cancel and no
    // subtraction is made. With a = 2, b = 3, x = 0.5 the fraction yields I_0.5(3, 2) = 0.3125,
    // and the lower value returned is 0.6875.
    if (swap != upper) mpfr_ui_sub(out, 1, out, MPFR_RNDN);
}

// x^(a-1) (1-x)^(b-1) / B(a, b) with x and 1 - x given.
void ref_beta_density(mpfr_t out, const mpfr_t x, const mpfr_t y, double a, double b) {
    // The caller passes 1 - x as y so that its logarithm stays accurate even when x is so near 1
    // that the difference would lose digits. B(a, b) enters as three log-gammas, with a + b summed
    // at the working precision.
    Big t, u, lg;
    Big am1(a), bm1(b);
    mpfr_sub_ui(am1.v, am1.v, 1, MPFR_RNDN);
    mpfr_sub_ui(bm1.v, bm1.v, 1, MPFR_RNDN);
    mpfr_log(t.v, x, MPFR_RNDN);
    mpfr_mul(t.v, t.v, am1.v, MPFR_RNDN);
    mpfr_log(u.v, y, MPFR_RNDN);
    mpfr_mul(u.v, u.v, bm1.v, MPFR_RNDN);
    mpfr_add(t.v, t.v, u.v, MPFR_RNDN);
    Big aa(a), bb(b), ab;
    mpfr_add(ab.v, aa.v, bb.v, MPFR_RNDN);
    mpfr_lngamma(lg.v, ab.v, MPFR_RNDN);
    mpfr_add(t.v, t.v, lg.v, MPFR_RNDN);
    mpfr_lngamma(lg.v, aa.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, lg.v, MPFR_RNDN);
    mpfr_lngamma(lg.v, bb.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, lg.v, MPFR_RNDN);
    mpfr_exp(out, t.v, MPFR_RNDN);
}

// Grids ---------------------------------------------------------------------------
std::vector<double> log_grid(double lo, double hi, int per_decade) {
    std::vector<double> v;
    // Number of intervals, at least 2; the grid has one point more. From 1e-300 to 700 at 6 per
    // decade that is 302.8 * 6, cut to 1817, or 454 with g_thin at 4. lo must be positive.
    const int n = std::max(2, static_cast<int>((std::log10(hi) - std::log10(lo)) * per_decade / g_thin));
    const double l0 = std::log10(lo), l1 = std::log10(hi);
    // Both ends pass through log10 and pow, so they agree with lo and hi only up to rounding.
    for (int i = 0; i <= n; ++i) v.push_back(std::pow(10.0, l0 + (l1 - l0) * i / n));
    return v;
}
// Probabilities from the smallest normal double to 1 - 2^-53.
std::vector<double> prob_grid() {
    // Three overlapping groups: even in the logarithm for the lower tail, even in the exponent of
    // 1 - p for the upper tail, and evenly spaced between. Values such as 0.5 can appear more than
    // once and are then counted again. Neither 0 nor 1 occurs, which the quantile sweeps depend
    // on.
    std::vector<double> v = log_grid(kSmallest, 0.5, 8);
    // Each 1 - 2^-k here is an exact double, and k = 53 gives the largest double below 1. Thinned,
    // k steps 53, 49, ... down to 1.
    for (int k = 53; k >= 1; k -= (g_thin > 1 ? 4 : 1)) v.push_back(1 - std::ldexp(1.0, -k));
    for (int i = 1; i < 200 / g_thin; ++i) v.push_back(i / (200.0 / g_thin));
    return v;
}

// ---- sweeps ----------------------------------------------------------------------
void normal() {
    Big ref, z, t;
    // At z = -38.5 the cdf is about 1e-324, less than the smallest subnormal double, so the sweep
    // runs through gradual underflow to the point where 0 is the right answer.
    for (double zz = -38.5; zz <= 38.5; zz += 0.0137 * g_thin) {
        for (auto [mu, sigma] : {std::pair{0.0, 1.0}, std::pair{3.0, 2.0}}) {
            const double x = mu + sigma * zz;
            // z is recomputed from the rounded x, not taken from zz, so the reference belongs to
            // exactly the argument the library receives and the rounding of mu + sigma * zz is not
            // charged to it.
            mpfr_set_d(z.v, x, MPFR_RNDN);
            mpfr_sub_d(z.v, z.v, mu, MPFR_RNDN);
            mpfr_div_d(z.v, z.v, sigma, MPFR_RNDN);
            ref_norm_cdf(ref.v, z.v);
            const double zs = (x - mu) / sigma / 1.414213562373095;
            record("NormCDF", calvora::dist::InLiteralRegionNormCdf(zs), NormCDF(x, mu, sigma), ref.v,
                   Args({x, mu, sigma}), "z", zz);
            mpfr_sqr(t.v, z.v, MPFR_RNDN);
            mpfr_div_2ui(t.v, t.v, 1, MPFR_RNDN);
            mpfr_neg(t.v, t.v, MPFR_RNDN);
            mpfr_exp(t.v, t.v, MPFR_RNDN);
            // ref is reused as scratch for sigma sqrt(2 pi). This works only because the cdf
            // reference in it has already been recorded above.
            mpfr_const_pi(ref.v, MPFR_RNDN);
            mpfr_mul_2ui(ref.v, ref.v, 1, MPFR_RNDN);
            mpfr_sqrt(ref.v, ref.v, MPFR_RNDN);
            mpfr_mul_d(ref.v, ref.v, sigma, MPFR_RNDN);
            mpfr_div(ref.v, t.v, ref.v, MPFR_RNDN);
            record("NormPDF", true, NormPDF(x, mu, sigma), ref.v, Args({x, mu, sigma}), "z", zz);
        }
    }
    for (double p : prob_grid()) {
        const double got = NormINV(p, 0, 1);
        // The library's own answer serves as a start when it is plausible: the smallest p of the
        // grid lies near -37.5, inside the bound of 40. Otherwise Newton's method starts at 0.
        ref_norm_inv(ref.v, p, std::isfinite(got) && std::fabs(got) < 40 ? got : 0);
        record("NormINV", calvora::dist::InLiteralRegionNormInv(p), got, ref.v, Args({p}), "p", p);
    }
}

void exponential() {
    Big ref, t;
    for (double lambda : {1.0, 2.5}) {
        for (double x : log_grid(1e-300, 700, 6)) {
            const double lx = lambda * x;   // the sweep's own variate: compare at the same lambda x
            mpfr_set_d(t.v, x, MPFR_RNDN);
            // The product of two doubles fits in 106 bits, so -lambda x is exact here.
            mpfr_mul_d(t.v, t.v, -lambda, MPFR_RNDN);
            // expm1 is needed even at 256 bits: for lambda x = 1e-300 the exponential rounds to 1
            // and 1 - e^-t would give 0.
            mpfr_expm1(ref.v, t.v, MPFR_RNDN);
            mpfr_neg(ref.v, ref.v, MPFR_RNDN);
            record("ExpCDF", calvora::dist::InLiteralRegionSmallArgument(static_cast<calvora::ext>(lambda) * x),
                   ExpCDF(x, lambda), ref.v, Args({x, lambda}), "lambda x", lx);
            mpfr_exp(ref.v, t.v, MPFR_RNDN);
            mpfr_mul_d(ref.v, ref.v, lambda, MPFR_RNDN);
            record("ExpPDF", true, ExpPDF(x, lambda), ref.v, Args({x, lambda}), "lambda x", lx);
        }
        for (double p : prob_grid()) {
            // The quantile is -ln(1 - p) / lambda. log1p on -p keeps p = 1e-300, which would
            // vanish in an explicit 1 - p.
            mpfr_set_d(t.v, -p, MPFR_RNDN);
            mpfr_log1p(ref.v, t.v, MPFR_RNDN);
            mpfr_div_d(ref.v, ref.v, -lambda, MPFR_RNDN);
            record("ExpINV", calvora::dist::InLiteralRegionSmallArgument(p), ExpINV(p, lambda), ref.v,
                   Args({p, lambda}), "p", p);
        }
    }
}

void uniform() {
    Big ref, t, u;
    // The pairs are (a, b). The second puts 0 very near the upper end; the third has a width of
    // 2e300, still finite as a double.
    const double ends[][2] = {{1, 5}, {-3, 1e-3}, {-1e300, 1e300}};
    for (const auto &e : ends) {
        const double a = e[0], b = e[1];
        // Runs over both ends. The plots are swept by the index i rather than by x itself.
        for (int i = 0; i <= 400 / g_thin; ++i) {
            const double x = a + (b - a) * (i / (400.0 / g_thin));
            Big aa(a), bb(b), xx(x);
            mpfr_sub(t.v, xx.v, aa.v, MPFR_RNDN);
            mpfr_sub(u.v, bb.v, aa.v, MPFR_RNDN);
            mpfr_div(ref.v, t.v, u.v, MPFR_RNDN);
            record("UniCDF", true, UniCDF(x, a, b), ref.v, Args({x, a, b}), "x", i);
            mpfr_ui_div(ref.v, 1, u.v, MPFR_RNDN);
            record("UniPDF", true, UniPDF(x, a, b), ref.v, Args({x, a, b}), "x", i);
        }
        for (double p : prob_grid()) {
            Big aa(a), bb(b), pp(p);
            mpfr_sub(u.v, bb.v, aa.v, MPFR_RNDN);
            mpfr_mul(ref.v, u.v, pp.v, MPFR_RNDN);
            mpfr_add(ref.v, ref.v, aa.v, MPFR_RNDN);
            const double got = UniINV(p, a, b);
            // Where the quantile crosses 0, a relative error means little. The value recorded is 1
            // + (got - ref) / (b - a) against a reference of 1. On (-3, 1e-3), an error of 3e-15
            // at a quantile of 1e-5 therefore counts as about 1e-15 and not as 3e-10.
            if (std::fabs(mpfr_get_d(ref.v, MPFR_RNDN)) < 1e-3 * (b - a)) {   // near 0: relative to b - a
                Big g(got), one(1.0);
                mpfr_sub(g.v, g.v, ref.v, MPFR_RNDN);
                mpfr_div(g.v, g.v, u.v, MPFR_RNDN);
                mpfr_add_ui(g.v, g.v, 1, MPFR_RNDN);
                record("UniINV", true, mpfr_get_d(g.v, MPFR_RNDN), one.v, Args({p, a, b}), "p", p);
            } else {
                record("UniINV", true, got, ref.v, Args({p, a, b}), "p", p);
            }
        }
    }
}

void triangular() {
    Big ref, t, u;
    // Each triple is minimum, maximum, mode, in the argument order of the library's calls. The
    // mode sits inside, next to the minimum, on it, or on the maximum.
    const double tri[][3] = {{0, 4, 1}, {-1, 1, 0}, {0, 1, 1e-9}, {2, 3, 3}, {0, 1, 0}, {0, 1.4e17, 0}};
    for (const auto &e : tri) {
        const double a = e[0], b = e[1], c = e[2];
        Big aa(a), bb(b), cc(c), ba, ca, bc;
        mpfr_sub(ba.v, bb.v, aa.v, MPFR_RNDN);
        mpfr_sub(ca.v, cc.v, aa.v, MPFR_RNDN);
        mpfr_sub(bc.v, bb.v, cc.v, MPFR_RNDN);
        std::vector<double> xs;
        for (int i = 1; i < 400 / g_thin; ++i) xs.push_back(a + (b - a) * (i / (400.0 / g_thin)));
        // the left tail where the mode sits at or near the minimum
        for (double f : log_grid(1e-300, 0.5, 4)) xs.push_back(a + (b - a) * f);
        for (double x : xs) {
            Big xx(x);
            // The branches divide by c - a and by b - c, either of which may be 0. With the mode
            // on the minimum 0, the sampled x are positive and go to the second branch; with the
            // mode on the maximum, no x exceeds c and the first is used.
            if (x <= c) {
                mpfr_sub(t.v, xx.v, aa.v, MPFR_RNDN);
                mpfr_sqr(t.v, t.v, MPFR_RNDN);
                mpfr_div(t.v, t.v, ba.v, MPFR_RNDN);
                mpfr_div(ref.v, t.v, ca.v, MPFR_RNDN);
            } else {   // ((b - c)(c - a) + (x - c)((b - c) + (b - x))) / ((b - a)(b - c)): no 1 - t
                // All terms of this form are non-negative, so nothing cancels. For a = 0, b = 4, c
                // = 1, x = 2 it gives (1 * 5 + 3 * 1) / (4 * 3) = 2/3, the same as 1 - 4/12.
                mpfr_sub(t.v, bb.v, xx.v, MPFR_RNDN);
                mpfr_add(t.v, t.v, bc.v, MPFR_RNDN);
                mpfr_sub(u.v, xx.v, cc.v, MPFR_RNDN);
                mpfr_mul(t.v, t.v, u.v, MPFR_RNDN);
                mpfr_mul(u.v, bc.v, ca.v, MPFR_RNDN);
                mpfr_add(t.v, t.v, u.v, MPFR_RNDN);
                mpfr_div(t.v, t.v, ba.v, MPFR_RNDN);
                mpfr_div(ref.v, t.v, bc.v, MPFR_RNDN);
            }
            // the falling side's values below 1/64 come without the difference 1 - t, and
            // squares of differences that underflow a double in the extended format
            const double got = TriCDF(x, a, b, c);
            const bool rising = x <= c && a != c;
            // Distance to the end of the support on x's side of the mode. For d = 1e-160 the
            // square is 1e-320, below DBL_MIN, so the point counts as mended; d = 0 is exempt
            // because its square is exact.
            const double d = rising ? x - a : b - x;
            const bool literal = !(d != 0 && d * d < DBL_MIN) && (rising || !(got < 1.0 / 64));
            record("TriCDF", literal, got, ref.v, Args({x, a, b, c}), "x", (x - a) / (b - a));
        }
        for (double p : prob_grid()) {
            Big pp(p), l;
            // The cdf at the mode, (c - a) / (b - a), decides the side. It is 0 when the mode is
            // the minimum and 1 when it is the maximum, so for those triples one branch serves
            // every p.
            mpfr_div(l.v, ca.v, ba.v, MPFR_RNDN);
            if (mpfr_cmp(pp.v, l.v) <= 0) {
                mpfr_mul(t.v, ba.v, ca.v, MPFR_RNDN);
                mpfr_mul(t.v, t.v, pp.v, MPFR_RNDN);
                mpfr_sqrt(t.v, t.v, MPFR_RNDN);
                mpfr_add(ref.v, aa.v, t.v, MPFR_RNDN);
            } else {   // c + (b - c)((b - a) p - (c - a)) / ((b - c) + sqrt((b - c)(b - a)(1 - p)))
                // Measured from the mode and not from the maximum. For a = 0, b = 4, c = 1, p =
                // 0.5: 3 * (2 - 1) / (3 + sqrt(6)) = 0.5505, so the quantile is 1.5505, equal to 4
                // - sqrt(6).
                mpfr_mul(t.v, ba.v, bc.v, MPFR_RNDN);
                mpfr_ui_sub(u.v, 1, pp.v, MPFR_RNDN);
                mpfr_mul(t.v, t.v, u.v, MPFR_RNDN);
                mpfr_sqrt(t.v, t.v, MPFR_RNDN);
                mpfr_add(t.v, t.v, bc.v, MPFR_RNDN);
                mpfr_mul(u.v, ba.v, pp.v, MPFR_RNDN);
                mpfr_sub(u.v, u.v, ca.v, MPFR_RNDN);
                mpfr_mul(u.v, u.v, bc.v, MPFR_RNDN);
                mpfr_div(u.v, u.v, t.v, MPFR_RNDN);
                mpfr_add(ref.v, cc.v, u.v, MPFR_RNDN);
            }
            // relative to the spread b - a where the quantile crosses 0 inside the support
            const double got = TriINV(p, a, b, c);
            const double r = mpfr_get_d(ref.v, MPFR_RNDN);
            // Mended means right of the mode, with both the quantile and the mode smaller than
            // 1/64 of the maximum in size. Those points are always held to plain relative error
            // below.
            const bool literal = mpfr_cmp(pp.v, l.v) <= 0 ||
                                 !(std::fabs(got) < std::fabs(b) / 64 && std::fabs(c) < std::fabs(b) / 64);
            if (!literal) {
                record("TriINV", false, got, ref.v, Args({p, a, b, c}), "p", p);
            } else if (a < 0 && std::fabs(r) < 1e-3 * (b - a)) {
                // The same shift to 1 + error / (b - a) as in uniform(). Only the triple with a
                // negative minimum can get here.
                Big g(got);
                mpfr_sub(g.v, g.v, ref.v, MPFR_RNDN);
                mpfr_div(g.v, g.v, ba.v, MPFR_RNDN);
                mpfr_add_ui(g.v, g.v, 1, MPFR_RNDN);
                Big one(1.0);
                record("TriINV", true, mpfr_get_d(g.v, MPFR_RNDN), one.v, Args({p, a, b, c}), "p", p);
            } else {
                record("TriINV", true, got, ref.v, Args({p, a, b, c}), "p", p);
            }
        }
    }
}

void weibull() {
    Big ref, t, u;
    for (double k : {0.001, 0.01, 0.5, 1.0, 2.0, 5.0, 20.0, 100.0, 1000.0}) {
        const double lambda = 1.5;
        for (double x : log_grid(1e-300, 1e300, 4)) {
            // The rounded product is the argument of both references, so its rounding is not
            // counted as an error; with k = 1000 the power would magnify it a thousandfold.
            const double lx = lambda * x;
            // t = (lambda x)^k at the same lambda x
            Big lxx(lx);
            {
                Big kk(k);
                mpfr_pow(t.v, lxx.v, kk.v, MPFR_RNDN);
            }
            mpfr_neg(u.v, t.v, MPFR_RNDN);
            mpfr_expm1(ref.v, u.v, MPFR_RNDN);
            mpfr_neg(ref.v, ref.v, MPFR_RNDN);
            const double power = std::pow(lx, k);
            record("WeiCDF", calvora::dist::InLiteralRegionWeibull(k, power), WeiCDF(x, lambda, k), ref.v,
                   Args({x, lambda, k}), "(lambda x)^k", power);
            // k lambda (lambda x)^(k-1) e^-t
            Big l;
            // The density is assembled as (k - 1) ln(lambda x) - t and exponentiated once, then
            // scaled by k lambda.
            mpfr_log(l.v, lxx.v, MPFR_RNDN);
            mpfr_mul_d(l.v, l.v, k - 1, MPFR_RNDN);
            mpfr_sub(l.v, l.v, t.v, MPFR_RNDN);
            mpfr_exp(ref.v, l.v, MPFR_RNDN);
            mpfr_mul_d(ref.v, ref.v, k * lambda, MPFR_RNDN);
            record("WeiPDF", calvora::dist::InLiteralRegionWeibull(k, power), WeiPDF(x, lambda, k), ref.v,
                   Args({x, lambda, k}), "(lambda x)^k", power);
        }
        for (double p : prob_grid()) {
            // The quantile is (-ln(1 - p))^(1/k) / lambda.
            mpfr_set_d(t.v, -p, MPFR_RNDN);
            mpfr_log1p(t.v, t.v, MPFR_RNDN);
            mpfr_neg(t.v, t.v, MPFR_RNDN);
            // 1/k is divided at the working precision because an error in the exponent is
            // magnified by the power: at k = 0.001 the logarithm is raised to about the 1000th
            // power.
            Big e(1.0);
            mpfr_div_d(e.v, e.v, k, MPFR_RNDN);
            mpfr_pow(ref.v, t.v, e.v, MPFR_RNDN);
            mpfr_div_d(ref.v, ref.v, lambda, MPFR_RNDN);
            // Literal needs p at or above the small-argument limit and k within 0.01 to 10, both
            // ends included. Of the shapes swept, 0.001, 20, 100 and 1000 are therefore mended at
            // every p.
            const bool literal = !((p < calvora::dist::kLiteralSmallArgument || k < 0.01 || k > 10) && p > 0 && p < 1);
            record("WeiINV", literal, WeiINV(p, lambda, k), ref.v, Args({p, lambda, k}), "p", p);
        }
    }
}

void weibull_moments() {
    Big ref, g1, g2, t;
    for (double k : log_grid(0.05, 1e8, 20)) {
        Big a(1.0), b(1.0);
        // The mean is Gamma(1 + 1/k) / lambda with lambda = 1.5. g1 is kept for the variance
        // below.
        mpfr_div_d(t.v, a.v, k, MPFR_RNDN);
        mpfr_add_ui(t.v, t.v, 1, MPFR_RNDN);
        mpfr_gamma(g1.v, t.v, MPFR_RNDN);
        mpfr_div_d(ref.v, g1.v, 1.5, MPFR_RNDN);
        record("WeiMEAN", true, WeiMEAN(1, 1.5, k), ref.v, Args({k}), "k", k);
        mpfr_mul_2ui(t.v, b.v, 1, MPFR_RNDN);
        mpfr_div_d(t.v, t.v, k, MPFR_RNDN);
        mpfr_add_ui(t.v, t.v, 1, MPFR_RNDN);
        mpfr_gamma(g2.v, t.v, MPFR_RNDN);
        mpfr_sqr(ref.v, g1.v, MPFR_RNDN);
        // The two terms approach each other as k grows. At k = 1e8 the difference is about 1.6e-16
        // of values near 1, which costs some 53 of the 256 bits and leaves ample precision for a
        // double.
        mpfr_sub(ref.v, g2.v, ref.v, MPFR_RNDN);
        // 2.25 is the square of the scale 1.5.
        mpfr_div_d(ref.v, ref.v, 2.25, MPFR_RNDN);
        record("WeiVAR", !(k > 10), WeiVAR(1, 1.5, k), ref.v, Args({k}), "k", k);
    }
}

void beta_family() {
    Big ref, xx, yy;
    // The grids are nested, so the cost grows with the square of their size: 28 by 28 shape pairs
    // in full, 7 by 7 with --quick.
    for (double a : log_grid(0.1, 1e8, 3)) {
        for (double b : log_grid(0.1, 1e8, 3)) {
            const double m = a / (a + b), sd = std::sqrt(m * (1 - m) / (a + b + 1));
            for (double k : {-30.0, -8.0, -3.0, -1.0, 0.0, 0.5, 2.0, 6.0, 20.0}) {
                // Points are placed by standard deviations from the mean, so each shape pair is
                // probed in its bulk and its tails. Offsets that leave the open interval (0, 1)
                // are skipped.
                double x = m + k * sd;
                if (!(x > 0 && x < 1)) continue;
                mpfr_set_d(xx.v, x, MPFR_RNDN);
                mpfr_ui_sub(yy.v, 1, xx.v, MPFR_RNDN);
                ref_beta_density(ref.v, xx.v, yy.v, a, b);
                // Partial products in plain double arithmetic. They may overflow or underflow;
                // they go only to the region predicate and never into the reference.
                const double first = std::pow(x, a - 1), product = first * std::pow(1 - x, b - 1);
                const bool lit = calvora::dist::InLiteralRegionBetaPdf(first, product, Beta(a, b), a, b);
                record("BetaPDF", lit, BetaPDF(x, a, b), ref.v, Args({x, a, b}), "a + b", a + b);
                // The density is compared for all pairs, the cdf not where both shapes are large:
                // a = b = 1e8 is left out here and appears below through its symmetric value.
                if (std::fmax(a, b) <= 1e7 || std::fmin(a, b) < 1e3) {
                    ref_beta_inc(ref.v, xx.v, yy.v, a, b, false);
                    record("BetaCDF", calvora::InLiteralRegionBetaInc(x, a, b), BetaCDF(x, a, b), ref.v,
                           Args({x, a, b}), "a + b", a + b);
                }
            }
        }
    }
    for (double a : {1e8, 1e10, 1e14, 1e20, 1e50, 1e300}) {   // I_(1/2)(a, a) = 1/2 by symmetry
        Big half(0.5);
        record("BetaCDF", calvora::InLiteralRegionBetaInc(0.5, a, a), BetaCDF(0.5, a, a), half.v,
               Args({0.5, a, a}), "a + b", 2 * a);
    }
    for (double a : log_grid(0.1, 1e8, 4)) {
        Big aa(a), bb(2.5), s;
        mpfr_add(s.v, aa.v, bb.v, MPFR_RNDN);
        mpfr_div(ref.v, aa.v, s.v, MPFR_RNDN);
        record("BetaMEAN", true, BetaMEAN(0.5, a, 2.5), ref.v, Args({a}), "a", a);
    }
}

void gamma_family() {
    Big ref, xx;
    for (double a : log_grid(0.05, 1e7, 4)) {
        const double sd = std::sqrt(a);
        for (double k : {-30.0, -8.0, -3.0, -1.0, 0.0, 0.3, 1.0, 3.0, 8.0, 30.0, 100.0}) {
            // The gamma distribution with scale 1 has mean a and variance a, so k counts standard
            // deviations. Non-positive x is skipped because the references take ln x.
            const double x = a + k * sd;
            if (!(x > 0)) continue;
            mpfr_set_d(xx.v, x, MPFR_RNDN);
            ref_gamma_density(ref.v, a, xx.v);
            record("GamPDF", calvora::dist::InLiteralRegionGamPdf(x, a, 1), GamPDF(x, a, 1), ref.v, Args({x, a}),
                   "a", a);
            ref_gamma_inc(ref.v, a, xx.v, true);
            record("GamCDF", calvora::InLiteralRegionGammaInc(a, x), GamCDF(x, a, 1), ref.v, Args({x, a}), "a", a);
        }
    }
    for (double a : {1e-300, 1e-100, 1e-20, 1e-8, 1e-3}) {   // tiny shapes: mass at 0
        for (double x : log_grid(1e-300, 700, 2)) {
            mpfr_set_d(xx.v, x, MPFR_RNDN);
            ref_gamma_inc(ref.v, a, xx.v, true);
            record("GamCDF", calvora::InLiteralRegionGammaInc(a, x), GamCDF(x, a, 1), ref.v, Args({x, a}), "a", a);
            ref_gamma_density(ref.v, a, xx.v);
            record("GamPDF", calvora::dist::InLiteralRegionGamPdf(x, a, 1), GamPDF(x, a, 1), ref.v, Args({x, a}), "a", a);
        }
    }
    for (double a : {1e10, 1e12, 1e16, 1e20, 1e50, 1e300}) {
        Big r;
        // With x equal to the shape, a separate helper supplies the reference, so shapes up to
        // 1e300 need neither the series nor the fraction.
        accuracy::GammaIncAtItsShape(r.v, a);
        record("GamCDF", calvora::InLiteralRegionGammaInc(a, a), GamCDF(a, a, 1), r.v, Args({a, a}), "a", a);
    }
    for (int n : {1, 2, 5, 10, 89, 300, 1000, 10000, 100000, 1000000}) {
        // n degrees of freedom are a gamma distribution of shape n/2 and scale 2, with mean n and
        // variance 2n.
        const double a = n / 2.0, sd = std::sqrt(2.0 * n);
        for (double k : {-3.0, -1.0, 0.0, 1.0, 3.0, 10.0, 30.0, 100.0, 300.0, 1000.0}) {
            const double x = n + k * sd;
            if (!(x > 0)) continue;
            Big half;
            mpfr_set_d(half.v, x / 2, MPFR_RNDN);
            // The reference is the upper tail Q(n/2, x/2), since ChiCDF is compared with that and
            // not with the lower cdf.
            ref_gamma_inc(ref.v, a, half.v, false);
            // The literal formula's own value, a complement of the lower cdf. The predicate judges
            // by its size whether the point is literal.
            const double lit_p = 1 - GamCDF(x, a, 2);
            record("ChiCDF", calvora::dist::InLiteralRegionChiCdf(lit_p), ChiCDF(x, n), ref.v, Args({x, double(n)}),
                   "upper tail", mpfr_get_d(ref.v, MPFR_RNDN));
        }
    }
}

void t_family() {
    Big ref, xx, yy, t;
    for (int n : {1, 2, 3, 5, 10, 30, 100, 1000, 10000, 100000, 1000000, 100000000, 2147483647}) {
        for (double ax : log_grid(1e-3, 1e150, 3)) {
            for (double x : {-ax, ax}) {
                // TCDF: lower tail I_(n / (n + x^2))(n/2, 1/2) / 2, or its complement
                Big xs(x);
                mpfr_sqr(t.v, xs.v, MPFR_RNDN);
                // t now holds n + x^2. It is used for the cdf here and again for the density
                // further down, so it must not be changed in between.
                mpfr_add_si(t.v, t.v, n, MPFR_RNDN);
                mpfr_si_div(xx.v, n, t.v, MPFR_RNDN);     // n / (n + x^2)
                mpfr_ui_sub(yy.v, 1, xx.v, MPFR_RNDN);    // x^2 / (n + x^2)
                // the reference fraction is slow near the bulk of large n: there only n <= 1e4
                if (n <= 10000 || mpfr_get_d(xx.v, MPFR_RNDN) < 1e-6) {
                    ref_beta_inc(ref.v, xx.v, yy.v, n / 2.0, 0.5, false);
                    mpfr_div_2ui(ref.v, ref.v, 1, MPFR_RNDN);
                    // The halved value is the tail beyond |x|, so positive x takes the complement.
                    // For n = 1, x = 1: I_0.5(0.5, 0.5) = 0.5, halved 0.25, giving 0.75.
                    if (x > 0) mpfr_ui_sub(ref.v, 1, ref.v, MPFR_RNDN);
                    record("TCDF", calvora::dist::InLiteralRegionTCdf(x) && calvora::InLiteralRegionBetaInc(0.3, n / 2.0, n / 2.0),
                           TCDF(x, n), ref.v, Args({x, double(n)}), "n", n);
                }
                // TPDF: Gamma((n+1)/2) / (Gamma(n/2) sqrt(n pi)) (1 + x^2/n)^(-(n+1)/2)
                Big lg1, lg2, u;
                // n + 1.0 is a double sum on purpose of range: n reaches 2147483647, where an int
                // n + 1 would overflow.
                set_ln_gamma(lg1.v, (n + 1.0) / 2);
                set_ln_gamma(lg2.v, n / 2.0);
                mpfr_sub(u.v, lg1.v, lg2.v, MPFR_RNDN);
                mpfr_div_si(t.v, t.v, n, MPFR_RNDN);   // 1 + x^2 / n
                mpfr_log(t.v, t.v, MPFR_RNDN);
                mpfr_mul_d(t.v, t.v, (n + 1.0) / 2, MPFR_RNDN);
                mpfr_sub(u.v, u.v, t.v, MPFR_RNDN);
                Big npi;
                // Becomes ln(n pi) / 2, the square root in the density's denominator, so that the
                // whole density is one exponent.
                mpfr_const_pi(npi.v, MPFR_RNDN);
                mpfr_mul_si(npi.v, npi.v, n, MPFR_RNDN);
                mpfr_log(npi.v, npi.v, MPFR_RNDN);
                mpfr_div_2ui(npi.v, npi.v, 1, MPFR_RNDN);
                mpfr_sub(u.v, u.v, npi.v, MPFR_RNDN);
                mpfr_exp(ref.v, u.v, MPFR_RNDN);
                record("TPDF", calvora::dist::InLiteralRegionTPdf(n), TPDF(x, n), ref.v, Args({x, double(n)}), "n", n);
            }
        }
    }
}

void f_family() {
    Big ref, u, y, den, t;
    const double degrees[] = {0.135, 1, 3, 20, 342, 1000, 1e5, 1e7, 1e20};
    for (double d1 : degrees) {
        for (double d2 : degrees) {
            for (double x : log_grid(1e-20, 1e20, 2)) {
                Big xx(x), e1(d1), e2(d2);
                mpfr_mul(den.v, e1.v, xx.v, MPFR_RNDN);
                mpfr_add(den.v, den.v, e2.v, MPFR_RNDN);
                mpfr_mul(u.v, e1.v, xx.v, MPFR_RNDN);
                // u and y are separate quotients over d1 x + d2, not y = 1 - u. Their ratio spans
                // some 40 decades either way over the grid, and this way the smaller of them keeps
                // all its digits.
                mpfr_div(u.v, u.v, den.v, MPFR_RNDN);
                mpfr_div(y.v, e2.v, den.v, MPFR_RNDN);
                // density: beta density of u times d1 d2 / (d1 x + d2)^2
                ref_beta_density(ref.v, u.v, y.v, d1 / 2, d2 / 2);
                mpfr_mul(ref.v, ref.v, e1.v, MPFR_RNDN);
                mpfr_mul(ref.v, ref.v, e2.v, MPFR_RNDN);
                mpfr_div(ref.v, ref.v, den.v, MPFR_RNDN);
                mpfr_div(ref.v, ref.v, den.v, MPFR_RNDN);
                // the literal partials, as FPDF forms them (for the region)
                const double c = Beta(d1 / 2, d2 / 2) == 0 ? 0 : std::exp(GammaLn((d1 + d2) / 2) - GammaLn(d1 / 2) - GammaLn(d2 / 2));
                // Double partials that can overflow or underflow at large degrees. They feed the
                // region predicate alone.
                const double r1 = c * std::pow(d1 / d2, d1 / 2), r2 = r1 * std::pow(x, (d1 - 2) / 2);
                const double dn = std::pow(1 + d1 / d2 * x, (d1 + d2) / 2);
                record("FPDF", calvora::dist::InLiteralRegionFPdf(c, r1, r2, dn, d1, d2), FPDF(x, d1, d2), ref.v,
                       Args({x, d1, d2}), "x", x);
                // Leaves the cdf out for pairs containing 1e20; their densities are still
                // compared.
                if (std::fmax(d1, d2) <= 1e7) {
                    ref_beta_inc(ref.v, u.v, y.v, d1 / 2, d2 / 2, false);
                    const double ud = mpfr_get_d(u.v, MPFR_RNDN), yd = mpfr_get_d(y.v, MPFR_RNDN);
                    record("FCDF", calvora::dist::InLiteralRegionFCdf(ud, yd, d2), FCDF(x, d1, d2), ref.v,
                           Args({x, d1, d2}), "x", x);
                }
            }
        }
    }
}

void fisher() {
    Big ref, t;
    for (double ar : log_grid(1e-300, 0.5, 4)) {
        for (double r : {-ar, ar}) {
            mpfr_set_d(t.v, r, MPFR_RNDN);
            mpfr_atanh(ref.v, t.v, MPFR_RNDN);
            record("FTrans", calvora::dist::InLiteralRegionSmallArgument(r), FTrans(r), ref.v, Args({r}), "r", r);
        }
    }
    // Approaches 1 through exact doubles. k starts at 2 because 0.5 already ends the grid above.
    // At k = 52 the transform is only about 18.4.
    for (int k = 2; k <= 52; ++k) {
        const double r = 1 - std::ldexp(1.0, -k);
        mpfr_set_d(t.v, r, MPFR_RNDN);
        mpfr_atanh(ref.v, t.v, MPFR_RNDN);
        record("FTrans", true, FTrans(r), ref.v, Args({r}), "r", r);
    }
    // Beyond about z = 19 the hyperbolic tangent rounds to 1 as a double, so from there a result
    // of exactly 1 is not counted as bad.
    for (double z : log_grid(1e-300, 700, 4)) {
        mpfr_set_d(t.v, z, MPFR_RNDN);
        mpfr_tanh(ref.v, t.v, MPFR_RNDN);
        record("FTransINV", calvora::dist::InLiteralRegionSmallArgument(z), FTransINV(z), ref.v, Args({z}), "z", z);
    }
}

void print() {
    std::printf("| export | region | samples | max rel | worst at | NaN/inf/0/1 (first at) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::vector<std::pair<std::string, std::string>> keys = g_order;
    // Orders by export, then region, so the literal row of an export comes directly before its
    // mended one.
    std::stable_sort(keys.begin(), keys.end());
    for (const auto &k : keys) {
        const Row &r = g_rows[k];
        // The parentheses with the first bad arguments are printed only when the count is not 0.
        std::printf("| %s | %s | %ld | %.2e | %s | %ld%s%s%s |\n", k.first.c_str(), k.second.c_str(), r.samples,
                    r.max_rel, r.at.c_str(), r.bad, r.bad ? " (" : "", r.bad_at.c_str(), r.bad ? ")" : "");
    }
}

void write_csv(const char *path) {
    FILE *f = accuracy::OpenCsv(path);
    if (!f) return;
    // at most about 300 points a series: neighbouring bins merged, the worst kept
    for (const auto &[key, bins] : g_bins) {
        // Bins per output point, rounded up: 300 bins give groups of 1, 301 give groups of 2 and
        // so 151 points.
        const std::size_t group = (bins.size() + 299) / 300;
        std::size_t i = 0;
        Bin worst;
        for (const auto &[bin, b] : bins) {
            if (b.err > worst.err) worst = b;
            // The second condition writes out the last group even when it is incomplete. i is
            // already incremented when it is compared with the size.
            if (++i % group == 0 || i == bins.size()) {
                std::fprintf(f, "%s,%s,%s,%.6g,%.3e,rel\n", std::get<0>(key).c_str(), std::get<1>(key).c_str(),
                             std::get<2>(key).c_str(), worst.x, worst.err);
                // Back to err = -1, so the next group cannot inherit this group's maximum.
                worst = Bin();
            }
        }
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char **argv) {
    const char *csv = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Must take effect before the sweeps below build their grids. Unknown arguments, and --csv
        // without a file name after it, are ignored.
        if (std::strcmp(argv[i], "--quick") == 0) g_thin = 4;
        if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) csv = argv[++i];
    }
    normal();
    exponential();
    uniform();
    triangular();
    weibull();
    weibull_moments();
    beta_family();
    gamma_family();
    t_family();
    f_family();
    fisher();
    std::printf("Reference: MPFR %s at %ld bits.\n\n", mpfr_get_version(), static_cast<long>(kPrec));
    // Needs all sweeps finished, since they only accumulate into the global tables. The exit
    // status is 0 whatever the errors found: the tool measures and sets no pass mark.
    print();
    if (csv) write_csv(csv);
    return 0;
}
