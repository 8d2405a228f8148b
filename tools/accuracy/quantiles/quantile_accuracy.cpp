// tools/accuracy/quantiles/quantile_accuracy.cpp: measured accuracy of the searched quantiles
//
// For TINV, FINV, GamINV, ChiINV and BetaINV over grids of probabilities (from the
// smallest normal double to 1 - 2^-53) and parameters, computes the quantile x, then
// the tail of the distribution at x with MPFR at 256 bits (incomplete gamma by its
// series or Legendre's continued fraction, incomplete beta by its continued
// fraction, each on the side where it converges), and measures how far that tail lies
// from the one asked for (p, or 1 - p above 1/2), relative to it.  The rounding of
// every quantile to 16 decimals (and the last place of the double) is a convention:
// the error it alone explains, density times 5e-17 + 1 ulp, is not counted.  Rows
// for the literal and the mended region apart (the library's own region predicates),
// with the slowest call of each.
//
//   quantile-accuracy                 the whole table (a few minutes)
//   quantile-accuracy --quick         every grid thinned
//   quantile-accuracy --csv FILE      also the worst point of each bin of p, for the plots
#include <mpfr.h>

#include "../mpfr_big.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calvora.h"
#include "distributions/continuous/continuous.hpp"

namespace {

using accuracy::kPrec;

using accuracy::Big;

// Both tails of a distribution at one point, and its density there.
struct Tails {
    Big lower, upper, density;
};

bool Tiny(const mpfr_t t, const mpfr_t ref) {
    return mpfr_zero_p(t) || mpfr_get_exp(t) < mpfr_get_exp(ref) - static_cast<long>(accuracy::g_prec) - 4;
}

// P(a, x) and Q(a, x) (x > 0), and the density x^(a-1) e^-x / Gamma(a).
void GammaTails(Tails &out, const mpfr_t x, double a_d) {
    if (mpfr_zero_p(x)) {
        mpfr_set_ui(out.lower.v, 0, MPFR_RNDN);
        mpfr_set_ui(out.upper.v, 1, MPFR_RNDN);
        return;
    }
    Big a(a_d), lx, t, lg, term, sum;
    mpfr_log(lx.v, x, MPFR_RNDN);
    // ln density = (a - 1) ln x - x - lnGamma(a)
    mpfr_lngamma(lg.v, a.v, MPFR_RNDN);
    mpfr_sub_ui(t.v, a.v, 1, MPFR_RNDN);
    mpfr_mul(t.v, t.v, lx.v, MPFR_RNDN);
    mpfr_sub(t.v, t.v, x, MPFR_RNDN);
    mpfr_sub(t.v, t.v, lg.v, MPFR_RNDN);
    mpfr_exp(out.density.v, t.v, MPFR_RNDN);
    // prefactor x^a e^-x / Gamma(a) = density * x
    Big pre;
    mpfr_mul(pre.v, out.density.v, x, MPFR_RNDN);
    if (mpfr_cmp_d(x, a_d + 1) < 0) {
        // P = pre / a * sum x^n / ((a+1)...(a+n))
        mpfr_set_ui(term.v, 1, MPFR_RNDN);
        mpfr_set_ui(sum.v, 1, MPFR_RNDN);
        for (long n = 1; n < 50000000; ++n) {
            mpfr_add_ui(t.v, a.v, n, MPFR_RNDN);
            mpfr_div(t.v, x, t.v, MPFR_RNDN);
            mpfr_mul(term.v, term.v, t.v, MPFR_RNDN);
            mpfr_add(sum.v, sum.v, term.v, MPFR_RNDN);
            if (Tiny(term.v, sum.v)) break;
        }
        mpfr_mul(out.lower.v, pre.v, sum.v, MPFR_RNDN);
        mpfr_div(out.lower.v, out.lower.v, a.v, MPFR_RNDN);
        mpfr_ui_sub(out.upper.v, 1, out.lower.v, MPFR_RNDN);
        return;
    }
    // Q = pre * 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - ...)), modified Lentz
    Big b, c, d, h, an, del, tiny;
    mpfr_set_d(tiny.v, 1e-300, MPFR_RNDN);
    mpfr_add_ui(b.v, x, 1, MPFR_RNDN);
    mpfr_sub(b.v, b.v, a.v, MPFR_RNDN);
    mpfr_ui_div(c.v, 1, tiny.v, MPFR_RNDN);
    mpfr_ui_div(d.v, 1, b.v, MPFR_RNDN);
    mpfr_set(h.v, d.v, MPFR_RNDN);
    for (long i = 1; i < 50000000; ++i) {
        mpfr_sub_ui(an.v, a.v, i, MPFR_RNDN);
        mpfr_mul_si(an.v, an.v, i, MPFR_RNDN);   // -i (i - a) = i (a - i)
        mpfr_add_ui(b.v, b.v, 2, MPFR_RNDN);
        mpfr_mul(d.v, d.v, an.v, MPFR_RNDN);
        mpfr_add(d.v, d.v, b.v, MPFR_RNDN);
        if (mpfr_cmpabs(d.v, tiny.v) < 0) mpfr_set(d.v, tiny.v, MPFR_RNDN);
        mpfr_div(t.v, an.v, c.v, MPFR_RNDN);
        mpfr_add(c.v, b.v, t.v, MPFR_RNDN);
        if (mpfr_cmpabs(c.v, tiny.v) < 0) mpfr_set(c.v, tiny.v, MPFR_RNDN);
        mpfr_ui_div(d.v, 1, d.v, MPFR_RNDN);
        mpfr_mul(del.v, d.v, c.v, MPFR_RNDN);
        mpfr_mul(h.v, h.v, del.v, MPFR_RNDN);
        mpfr_sub_ui(t.v, del.v, 1, MPFR_RNDN);
        if (mpfr_zero_p(t.v) || mpfr_get_exp(t.v) < -static_cast<long>(accuracy::g_prec) + 4) break;
    }
    mpfr_mul(out.upper.v, pre.v, h.v, MPFR_RNDN);
    mpfr_ui_sub(out.lower.v, 1, out.upper.v, MPFR_RNDN);
}

// I_x(a, b) by its continued fraction (x < (a + 1) / (a + b + 2)), given x and 1 - x.
void BetaFractionTail(mpfr_t out, const mpfr_t x, const mpfr_t y, const mpfr_t a, const mpfr_t b) {
    Big qab, qap, qam, c, d, h, coef, t, u, tiny;
    mpfr_set_d(tiny.v, 1e-300, MPFR_RNDN);
    mpfr_add(qab.v, a, b, MPFR_RNDN);
    mpfr_add_ui(qap.v, a, 1, MPFR_RNDN);
    mpfr_sub_ui(qam.v, a, 1, MPFR_RNDN);
    mpfr_set_ui(c.v, 1, MPFR_RNDN);
    mpfr_mul(t.v, qab.v, x, MPFR_RNDN);
    mpfr_div(t.v, t.v, qap.v, MPFR_RNDN);
    mpfr_ui_sub(d.v, 1, t.v, MPFR_RNDN);
    mpfr_ui_div(d.v, 1, d.v, MPFR_RNDN);
    mpfr_set(h.v, d.v, MPFR_RNDN);
    auto step = [&](bool last) {
        mpfr_mul(d.v, coef.v, d.v, MPFR_RNDN);
        mpfr_add_ui(d.v, d.v, 1, MPFR_RNDN);
        if (mpfr_cmpabs(d.v, tiny.v) < 0) mpfr_set(d.v, tiny.v, MPFR_RNDN);
        mpfr_div(c.v, coef.v, c.v, MPFR_RNDN);
        mpfr_add_ui(c.v, c.v, 1, MPFR_RNDN);
        if (mpfr_cmpabs(c.v, tiny.v) < 0) mpfr_set(c.v, tiny.v, MPFR_RNDN);
        mpfr_ui_div(d.v, 1, d.v, MPFR_RNDN);
        mpfr_mul(t.v, d.v, c.v, MPFR_RNDN);
        mpfr_mul(h.v, h.v, t.v, MPFR_RNDN);
        if (!last) return false;
        mpfr_sub_ui(t.v, t.v, 1, MPFR_RNDN);
        return mpfr_zero_p(t.v) || mpfr_get_exp(t.v) < -static_cast<long>(accuracy::g_prec) + 8;
    };
    for (long m = 1; m < 50000000; ++m) {
        mpfr_sub_ui(t.v, b, m, MPFR_RNDN);
        mpfr_mul_ui(t.v, t.v, m, MPFR_RNDN);
        mpfr_mul(t.v, t.v, x, MPFR_RNDN);
        mpfr_add_ui(u.v, qam.v, 2 * m, MPFR_RNDN);
        mpfr_div(t.v, t.v, u.v, MPFR_RNDN);
        mpfr_add_ui(u.v, a, 2 * m, MPFR_RNDN);
        mpfr_div(coef.v, t.v, u.v, MPFR_RNDN);
        step(false);
        mpfr_add_ui(t.v, a, m, MPFR_RNDN);
        mpfr_add_ui(u.v, qab.v, m, MPFR_RNDN);
        mpfr_mul(t.v, t.v, u.v, MPFR_RNDN);
        mpfr_mul(t.v, t.v, x, MPFR_RNDN);
        mpfr_neg(t.v, t.v, MPFR_RNDN);
        mpfr_add_ui(u.v, a, 2 * m, MPFR_RNDN);
        mpfr_div(t.v, t.v, u.v, MPFR_RNDN);
        mpfr_add_ui(u.v, qap.v, 2 * m, MPFR_RNDN);
        mpfr_div(coef.v, t.v, u.v, MPFR_RNDN);
        if (step(true)) break;
    }
    // x^a y^b / (a B(a, b)) * h
    Big lg, l1, l2, lx, ly;
    mpfr_lngamma(lg.v, qab.v, MPFR_RNDN);
    mpfr_lngamma(l1.v, a, MPFR_RNDN);
    mpfr_lngamma(l2.v, b, MPFR_RNDN);
    mpfr_sub(lg.v, lg.v, l1.v, MPFR_RNDN);
    mpfr_sub(lg.v, lg.v, l2.v, MPFR_RNDN);
    mpfr_log(lx.v, x, MPFR_RNDN);
    mpfr_mul(lx.v, lx.v, a, MPFR_RNDN);
    mpfr_log(ly.v, y, MPFR_RNDN);
    mpfr_mul(ly.v, ly.v, b, MPFR_RNDN);
    mpfr_add(lg.v, lg.v, lx.v, MPFR_RNDN);
    mpfr_add(lg.v, lg.v, ly.v, MPFR_RNDN);
    mpfr_exp(lg.v, lg.v, MPFR_RNDN);
    mpfr_mul(lg.v, lg.v, h.v, MPFR_RNDN);
    mpfr_div(out, lg.v, a, MPFR_RNDN);
}

// Both tails of the beta distribution at the point x (with y = 1 - x given exactly),
// and the density there.
void BetaTails(Tails &out, const mpfr_t x, const mpfr_t y, double a_d, double b_d) {
    if (mpfr_zero_p(x) || mpfr_zero_p(y)) {
        mpfr_set_ui(out.lower.v, mpfr_zero_p(x) ? 0 : 1, MPFR_RNDN);
        mpfr_set_ui(out.upper.v, mpfr_zero_p(x) ? 1 : 0, MPFR_RNDN);
        return;
    }
    Big a(a_d), b(b_d), t, lg, l1, l2, u;
    if (mpfr_cmp_d(x, (a_d + 1) / (a_d + b_d + 2)) < 0) {
        BetaFractionTail(out.lower.v, x, y, a.v, b.v);
        mpfr_ui_sub(out.upper.v, 1, out.lower.v, MPFR_RNDN);
    } else {
        BetaFractionTail(out.upper.v, y, x, b.v, a.v);
        mpfr_ui_sub(out.lower.v, 1, out.upper.v, MPFR_RNDN);
    }
    mpfr_add(t.v, a.v, b.v, MPFR_RNDN);
    mpfr_lngamma(lg.v, t.v, MPFR_RNDN);
    mpfr_lngamma(l1.v, a.v, MPFR_RNDN);
    mpfr_lngamma(l2.v, b.v, MPFR_RNDN);
    mpfr_sub(lg.v, lg.v, l1.v, MPFR_RNDN);
    mpfr_sub(lg.v, lg.v, l2.v, MPFR_RNDN);
    mpfr_log(t.v, x, MPFR_RNDN);
    mpfr_sub_ui(u.v, a.v, 1, MPFR_RNDN);
    mpfr_mul(t.v, t.v, u.v, MPFR_RNDN);
    mpfr_add(lg.v, lg.v, t.v, MPFR_RNDN);
    mpfr_log(t.v, y, MPFR_RNDN);
    mpfr_sub_ui(u.v, b.v, 1, MPFR_RNDN);
    mpfr_mul(t.v, t.v, u.v, MPFR_RNDN);
    mpfr_add(lg.v, lg.v, t.v, MPFR_RNDN);
    mpfr_exp(out.density.v, lg.v, MPFR_RNDN);
}

// --- the distributions at a quantile x -----------------------------------------------
void TTails(Tails &out, double x, std::int32_t n) {
    // P(T <= -|x|) = I_z(n/2, 1/2) / 2, z = n / (n + x^2); density by the chain rule.
    Big xx(x), z, w, nn(static_cast<double>(n)), t;
    mpfr_sqr(t.v, xx.v, MPFR_RNDN);
    mpfr_add(w.v, t.v, nn.v, MPFR_RNDN);
    mpfr_div(z.v, nn.v, w.v, MPFR_RNDN);
    mpfr_div(w.v, t.v, w.v, MPFR_RNDN);   // 1 - z
    Tails bt;
    BetaTails(bt, z.v, w.v, n / 2.0, 0.5);
    Big half;
    mpfr_div_ui(half.v, bt.lower.v, 2, MPFR_RNDN);
    if (x <= 0) {
        mpfr_set(out.lower.v, half.v, MPFR_RNDN);
        mpfr_ui_sub(out.upper.v, 1, half.v, MPFR_RNDN);
    } else {
        mpfr_set(out.upper.v, half.v, MPFR_RNDN);
        mpfr_ui_sub(out.lower.v, 1, half.v, MPFR_RNDN);
    }
    // t density: Gamma((n+1)/2) / (sqrt(n pi) Gamma(n/2)) (1 + x^2/n)^(-(n+1)/2)
    Big l1, l2, lp, h1, h2;
    mpfr_set_d(h1.v, (n + 1.0) / 2, MPFR_RNDN);
    mpfr_set_d(h2.v, n / 2.0, MPFR_RNDN);
    mpfr_lngamma(l1.v, h1.v, MPFR_RNDN);
    mpfr_lngamma(l2.v, h2.v, MPFR_RNDN);
    mpfr_sub(l1.v, l1.v, l2.v, MPFR_RNDN);
    mpfr_const_pi(lp.v, MPFR_RNDN);
    mpfr_mul(lp.v, lp.v, nn.v, MPFR_RNDN);
    mpfr_log(lp.v, lp.v, MPFR_RNDN);
    mpfr_div_ui(lp.v, lp.v, 2, MPFR_RNDN);
    mpfr_sub(l1.v, l1.v, lp.v, MPFR_RNDN);
    mpfr_div(t.v, t.v, nn.v, MPFR_RNDN);
    mpfr_log1p(t.v, t.v, MPFR_RNDN);
    mpfr_mul(t.v, t.v, h1.v, MPFR_RNDN);
    mpfr_sub(l1.v, l1.v, t.v, MPFR_RNDN);
    mpfr_exp(out.density.v, l1.v, MPFR_RNDN);
}

void FTails(Tails &out, double x, double d1, double d2) {
    Big xx(x), u, w, s, t;
    mpfr_mul_d(u.v, xx.v, d1, MPFR_RNDN);
    mpfr_add_d(s.v, u.v, d2, MPFR_RNDN);
    mpfr_div(t.v, u.v, s.v, MPFR_RNDN);   // d1 x / (d1 x + d2)
    mpfr_set_d(w.v, d2, MPFR_RNDN);
    mpfr_div(w.v, w.v, s.v, MPFR_RNDN);   // d2 / (d1 x + d2)
    BetaTails(out, t.v, w.v, d1 / 2, d2 / 2);
    // density of x: beta density times d(t)/dx = d1 d2 / (d1 x + d2)^2
    mpfr_sqr(s.v, s.v, MPFR_RNDN);
    mpfr_mul_d(out.density.v, out.density.v, d1 * d2, MPFR_RNDN);
    mpfr_div(out.density.v, out.density.v, s.v, MPFR_RNDN);
}

// --- the measurement ------------------------------------------------------------------
struct Row {
    double worst = 0, slowest_us = 0;
    long points = 0, nonfinite = 0;
    std::string at, slow_at;
};
std::map<std::string, Row> rows;              // key: export/region
std::map<std::string, double> csv_bins;       // key: export,region,bin -> worst
std::map<std::string, double> csv_x;          // the p of that worst point

// One quantile: `got` the result for probability p, `tails(t, x)` the distribution at
// x, `upper_target` true when the export's p is an upper-tail probability (ChiINV),
// [lo, hi] the support.  The rounding to 16 decimals and the last place are a
// convention: the true quantile may lie anywhere in got -+ (5e-17 + 1 ulp), and only
// the distance of the asked-for tail from the tails at the ends of that interval
// counts, relative to it.
using TailsAt = std::function<void(Tails &, double)>;
void Record(const char *name, bool literal, double p, double got, double us, const TailsAt &tails, bool upper_target,
            const std::string &where, double lo = 0, double hi = INFINITY) {
    Row &row = rows[std::string(name) + (literal ? "/literal" : "/mended")];
    ++row.points;
    if (us > row.slowest_us) { row.slowest_us = us; row.slow_at = where; }
    double err;
    if (!std::isfinite(got)) {
        ++row.nonfinite;
        err = 1;
    } else {
        const double slack = 5e-17 + std::ldexp(std::fabs(got), -52);
        const double left = std::fmax(got - slack, lo), right = std::fmin(got + slack, hi);
        Tails tl, tr;
        tails(tl, left);
        tails(tr, right);
        const double q = upper_target ? 1 - p : p;   // the lower-tail probability asked for
        const bool use_lower = q <= 0.5;
        Big target, d1, d2;
        mpfr_set_d(target.v, use_lower ? q : (upper_target ? p : 1 - p), MPFR_RNDN);   // exact either way
        // lower tail rises with x, upper falls: the interval of tails is [T(left), T(right)] or the reverse
        const mpfr_t &a = use_lower ? tl.lower.v : tr.upper.v;
        const mpfr_t &b = use_lower ? tr.lower.v : tl.upper.v;
        mpfr_sub(d1.v, a, target.v, MPFR_RNDN);   // > 0: the target lies below the interval
        mpfr_sub(d2.v, target.v, b, MPFR_RNDN);   // > 0: above it
        if (mpfr_sgn(d1.v) < 0) mpfr_set_ui(d1.v, 0, MPFR_RNDN);
        if (mpfr_sgn(d2.v) < 0) mpfr_set_ui(d2.v, 0, MPFR_RNDN);
        mpfr_max(d1.v, d1.v, d2.v, MPFR_RNDN);
        mpfr_div(d1.v, d1.v, target.v, MPFR_RNDN);
        err = mpfr_get_d(d1.v, MPFR_RNDN);
        if (err != err) err = 1;
    }
    if (err > row.worst) { row.worst = err; row.at = where; }
    const double tail = std::fmin(p, 1 - p);
    const int bin = static_cast<int>(std::floor(std::log10(tail > 0 ? tail : 1e-308) * 4));
    char key[96];
    std::snprintf(key, sizeof key, "%s,%s,%d,%d", name, literal ? "literal" : "mended", bin, p > 0.5);
    if (!csv_bins.count(key) || err > csv_bins[key]) { csv_bins[key] = err; csv_x[key] = p; }
}

// The time of one call, the second of two (the first pays for cold caches).
template <class F>
double Timed(F f, double &us) {
    f();
    const auto t0 = std::chrono::steady_clock::now();
    const double v = f();
    us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    return v;
}

std::vector<double> Probabilities(bool quick) {
    std::vector<double> ps;
    const double step = quick ? 1.0 : 0.25;
    for (double e = -307.6; e < -0.31; e += (e < -20 ? 10 * step : step)) ps.push_back(std::pow(10.0, e));
    ps.push_back(0x1p-1022);
    for (double p : {0.3, 0.5, 0.6, 0.75, 0.9}) ps.push_back(p);
    for (double e = -1; e >= -15.9; e -= 2 * step) ps.push_back(1 - std::pow(10.0, e));
    ps.push_back(1 - 0x1p-53);
    return ps;
}

std::string Args(const char *name, std::initializer_list<double> xs) {
    std::string s = std::string(name) + "(";
    char buf[40];
    bool first = true;
    for (double x : xs) {
        std::snprintf(buf, sizeof buf, "%s%.6g", first ? "" : ", ", x);
        s += buf;
        first = false;
    }
    return s + ")";
}

void SweepT(const std::vector<double> &ps) {
    namespace dist = calvora::dist;
    double us = 0;
    for (std::int32_t n : {3, 5, 7, 10, 30, 100, 1000, 10000, 20000, 30000, 1000000, 100000000, 2147483647}) {
        for (double p : ps) {
            const double x = Timed([&] { return TINV(p, n); }, us);
            Record("TINV", dist::InLiteralRegionT(p, n), p, x, us, [&](Tails &t, double v) { TTails(t, v, n); }, false,
                   Args("TINV", {p, double(n)}), -INFINITY);
        }
    }
}

void SweepF(const std::vector<double> &ps, bool quick) {
    namespace dist = calvora::dist;
    double us = 0;
    const std::vector<double> dfs = quick ? std::vector<double>{0.5, 3, 100, 1e5}
                                          : std::vector<double>{0.5, 1, 2, 5, 30, 1e3, 2e4, 1e5, 1e6};
    for (double d1 : dfs)
        for (double d2 : dfs)
            for (double p : ps) {
                const double x = Timed([&] { return FINV(p, d1, d2); }, us);
                Record("FINV", dist::InLiteralRegionF(p, d1, d2), p, x, us, [&](Tails &t, double v) { FTails(t, v, d1, d2); },
                       false, Args("FINV", {p, d1, d2}));
            }
}

void SweepGamma(const std::vector<double> &ps) {
    namespace dist = calvora::dist;
    double us = 0;
    for (double a : {0.01, 0.1, 0.5, 1.0, 2.5, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7})
        for (double b : {0.1, 1.0, 30.0})
            for (double p : ps) {
                if (p == 1 - 0x1p-53 && a >= 1e7) continue;
                const double x = Timed([&] { return GamINV(p, a, b); }, us);
                Record("GamINV", dist::InLiteralRegionGamma(p, a, b), p, x, us,
                       [&](Tails &t, double at) {
                           Big v(at);
                           mpfr_div_d(v.v, v.v, b, MPFR_RNDN);
                           GammaTails(t, v.v, a);
                           mpfr_div_d(t.density.v, t.density.v, b, MPFR_RNDN);
                       },
                       false, Args("GamINV", {p, a, b}));
            }
}

void SweepChi(const std::vector<double> &ps) {
    namespace dist = calvora::dist;
    double us = 0;
    for (std::int32_t n : {1, 2, 3, 6, 10, 100, 1000, 10000, 100000, 1000000, 10000000})
        for (double p : ps) {
            const double x = Timed([&] { return ChiINV(p, n); }, us);
            Record("ChiINV", dist::InLiteralRegionChi(p, n), p, x, us,
                   [&](Tails &t, double at) {
                       Big v(at);
                       mpfr_div_ui(v.v, v.v, 2, MPFR_RNDN);
                       GammaTails(t, v.v, n / 2.0);
                       mpfr_div_ui(t.density.v, t.density.v, 2, MPFR_RNDN);
                   },
                   true, Args("ChiINV", {p, double(n)}));
        }
}

void SweepBeta(const std::vector<double> &ps, bool quick) {
    namespace dist = calvora::dist;
    double us = 0;
    const std::vector<double> shapes = quick ? std::vector<double>{0.5, 2, 100, 1e5}
                                             : std::vector<double>{0.1, 0.5, 1, 2, 5, 30, 1e3, 1e5, 1e6, 1e7};
    std::vector<std::pair<double, double>> pairs;
    for (double a : shapes)
        for (double b : shapes) pairs.push_back({a, b});
    // one shape tiny: nearly all the mass below the smallest double, or both tiny
    for (double t : {1e-300, 1e-20, 1e-10, 1e-9})
        for (double o : {1e-20, 0.5, 2.0, 100.0}) {
            pairs.push_back({t, o});
            pairs.push_back({o, t});
        }
    for (const auto &[a, b] : pairs) {
        // one tail of 1e-300 beside the other's 1 - 1e-300: 2048 bits resolve both
        accuracy::PrecisionScope prec(std::fmin(a, b) < 1e-9 ? 2048 : accuracy::kPrec);
            for (double p : ps) {
                const double x = Timed([&] { return BetaINV(p, a, b); }, us);
                Record("BetaINV", dist::InLiteralRegionBeta(p, a, b), p, x, us,
                       [&](Tails &t, double at) {
                           Big xx(at), yy;
                           mpfr_ui_sub(yy.v, 1, xx.v, MPFR_RNDN);
                           BetaTails(t, xx.v, yy.v, a, b);
                       },
                       false, Args("BetaINV", {p, a, b}), 0, 1);
            }
    }
}

void PrintTable() {
    std::printf("| export | region | points | max tail error (relative) | at | not finite | slowest call | at |\n");
    std::printf("|---|---|---:|---:|---|---:|---:|---|\n");
    for (const auto &[key, r] : rows) {
        const auto slash = key.find('/');
        std::printf("| %s | %s | %ld | %.2g | %s | %ld | %.0f us | %s |\n", key.substr(0, slash).c_str(),
                    key.substr(slash + 1).c_str(), r.points, r.worst, r.at.c_str(), r.nonfinite, r.slowest_us,
                    r.slow_at.c_str());
    }
}

// The worst error of each bin for the plots; false when the file cannot be written.
bool WriteCsv(const char *csv) {
    FILE *f = std::fopen(csv, "w");
    if (!f) return false;
    std::fprintf(f, "export,region,param,x,error,unit\n");
    for (const auto &[key, err] : csv_bins) {
        const auto c1 = key.find(','), c2 = key.find(',', c1 + 1);
        std::fprintf(f, "%s,%s,p,%.17g,%.6g,rel\n", key.substr(0, c1).c_str(), key.substr(c1 + 1, c2 - c1 - 1).c_str(),
                     csv_x[key], err);
    }
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    bool quick = false;
    const char *csv = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick")) quick = true;
        else if (!std::strcmp(argv[i], "--csv") && i + 1 < argc) csv = argv[++i];
    }
    const std::vector<double> ps = Probabilities(quick);
    std::fflush(stdout);
    SweepT(ps);
    SweepF(ps, quick);
    SweepGamma(ps);
    SweepChi(ps);
    SweepBeta(ps, quick);
    PrintTable();
    if (csv && !WriteCsv(csv)) return 1;
    return 0;
}
