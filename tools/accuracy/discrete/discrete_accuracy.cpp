// discrete-accuracy: measured error of the discrete distributions against MPFR.
//
// References at 160 bits: each mass function from MPFR's log-gamma, each cumulative
// probability as the sum of its tail on the far side of the mode (P(X <= k) below
// it, P(X > k) above), term by term with the exact term ratios until a term falls
// below 2^-100 of the sum; the other tail is 1 minus it.  A quantile is checked
// against its definition, the smallest k with P(X <= k) >= q, both compared in MPFR.
//
// Errors: mass functions relative; cumulative functions relative where the value is
// below 1/2 and absolute above; quantiles as the distance (in counts) from the true
// one.  Each row of the table is one export and region: literal (the small-count
// algorithms the library keeps bit for bit) or mended (the large-count methods).
//
// Usage: discrete-accuracy [--quick] [--csv FILE]
#include <mpfr.h>

#include "../report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calvora/distributions/discrete.h"

namespace {

constexpr mpfr_prec_t kPrec = 160;

struct Mp {
    mpfr_t v;
    Mp() { mpfr_init2(v, kPrec); mpfr_set_zero(v, 1); }
    explicit Mp(double d) { mpfr_init2(v, kPrec); mpfr_set_d(v, d, MPFR_RNDN); }
    Mp(const Mp &o) { mpfr_init2(v, kPrec); mpfr_set(v, o.v, MPFR_RNDN); }
    Mp &operator=(const Mp &o) { mpfr_set(v, o.v, MPFR_RNDN); return *this; }
    ~Mp() { mpfr_clear(v); }
    double d() const { return mpfr_get_d(v, MPFR_RNDN); }
};

// ln Gamma(x + 1) for an integer x >= 0.
void LnFact(mpfr_t out, std::int64_t x) {
    mpfr_set_si(out, x + 1, MPFR_RNDN);
    mpfr_lngamma(out, out, MPFR_RNDN);
}
void LnChoose(mpfr_t out, std::int64_t u, std::int64_t l) {
    Mp a, b;
    LnFact(out, u);
    LnFact(a.v, l);
    LnFact(b.v, u - l);
    mpfr_sub(out, out, a.v, MPFR_RNDN);
    mpfr_sub(out, out, b.v, MPFR_RNDN);
}

// A reference distribution on [lo, hi] (hi may be the largest 32-bit count for the
// unbounded ones): ln pmf, and the ratio pmf(i + 1) / pmf(i) applied to t.
struct RefDist {
    std::int64_t lo, hi, mode;
    std::function<void(mpfr_t, std::int64_t)> lnpmf;
    std::function<void(mpfr_t, std::int64_t)> up;     // t *= pmf(i + 1) / pmf(i)
    std::function<void(mpfr_t, std::int64_t)> down;   // t *= pmf(i - 1) / pmf(i)
    std::function<void(std::int64_t, mpfr_t, mpfr_t)> tails;   // if set: P(X <= k), P(X > k)
};

void Pmf(const RefDist &d, std::int64_t k, mpfr_t out) {
    if (k < d.lo || k > d.hi) { mpfr_set_zero(out, 1); return; }
    d.lnpmf(out, k);
    mpfr_exp(out, out, MPFR_RNDN);
}

// P(X <= k) and P(X > k).
void Tails(const RefDist &d, std::int64_t k, Mp &below, Mp &above) {
    if (d.tails && k >= d.lo) { d.tails(k, below.v, above.v); return; }
    if (k < d.lo) { mpfr_set_zero(below.v, 1); mpfr_set_ui(above.v, 1, MPFR_RNDN); return; }
    if (k >= d.hi) { mpfr_set_ui(below.v, 1, MPFR_RNDN); mpfr_set_zero(above.v, 1); return; }
    Mp t, s, lim;
    const bool lower = k < d.mode;
    std::int64_t i = lower ? k : k + 1;
    Pmf(d, i, t.v);
    mpfr_set(s.v, t.v, MPFR_RNDN);
    for (;;) {
        if (lower ? i <= d.lo : i >= d.hi) break;
        if (lower) d.down(t.v, i); else d.up(t.v, i);
        i += lower ? -1 : 1;
        mpfr_add(s.v, s.v, t.v, MPFR_RNDN);
        mpfr_mul_2si(lim.v, s.v, -100, MPFR_RNDN);
        if (mpfr_zero_p(t.v) || mpfr_cmp(t.v, lim.v) < 0) break;
    }
    Mp &tail = lower ? below : above;
    Mp &other = lower ? above : below;
    mpfr_set(tail.v, s.v, MPFR_RNDN);
    mpfr_ui_sub(other.v, 1, s.v, MPFR_RNDN);
}

RefDist Binomial(std::int64_t n, double p) {
    RefDist d;
    d.lo = 0;
    d.hi = n;
    d.mode = static_cast<std::int64_t>(std::floor((n + 1) * p));
    Mp lp(p), lq, ratio;
    mpfr_ui_sub(lq.v, 1, lp.v, MPFR_RNDN);
    mpfr_div(ratio.v, lp.v, lq.v, MPFR_RNDN);   // p / (1 - p)
    mpfr_log(lp.v, lp.v, MPFR_RNDN);
    mpfr_log(lq.v, lq.v, MPFR_RNDN);
    d.lnpmf = [n, lp, lq](mpfr_t out, std::int64_t k) {
        Mp t;
        LnChoose(out, n, k);
        mpfr_mul_si(t.v, lp.v, k, MPFR_RNDN);
        mpfr_add(out, out, t.v, MPFR_RNDN);
        mpfr_mul_si(t.v, lq.v, n - k, MPFR_RNDN);
        mpfr_add(out, out, t.v, MPFR_RNDN);
    };
    d.up = [n, ratio](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, n - i, MPFR_RNDN);
        mpfr_div_ui(t, t, i + 1, MPFR_RNDN);
        mpfr_mul(t, t, ratio.v, MPFR_RNDN);
    };
    d.down = [n, ratio](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, i, MPFR_RNDN);
        mpfr_div_ui(t, t, n - i + 1, MPFR_RNDN);
        mpfr_div(t, t, ratio.v, MPFR_RNDN);
    };
    return d;
}

RefDist Poisson(double lambda) {
    RefDist d;
    d.lo = 0;
    d.hi = std::int64_t{1} << 40;   // unbounded: beyond every 32-bit count
    d.mode = static_cast<std::int64_t>(std::floor(lambda));
    Mp lam(lambda), ll;
    mpfr_log(ll.v, lam.v, MPFR_RNDN);
    d.lnpmf = [lam, ll](mpfr_t out, std::int64_t k) {
        Mp t;
        mpfr_mul_si(out, ll.v, k, MPFR_RNDN);
        mpfr_sub(out, out, lam.v, MPFR_RNDN);
        LnFact(t.v, k);
        mpfr_sub(out, out, t.v, MPFR_RNDN);
    };
    d.up = [lam](mpfr_t t, std::int64_t i) {
        mpfr_mul(t, t, lam.v, MPFR_RNDN);
        mpfr_div_ui(t, t, i + 1, MPFR_RNDN);
    };
    d.down = [lam](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, i, MPFR_RNDN);
        mpfr_div(t, t, lam.v, MPFR_RNDN);
    };
    return d;
}

// k events of probability p before the r-th event of probability 1 - p.
RefDist NegBinomial(std::int64_t r, double p) {
    RefDist d;
    d.lo = 0;
    d.hi = std::int64_t{1} << 40;   // unbounded: beyond every 32-bit count
    // P(X <= k) = P(at most k events of probability p in k + r trials): the binomial
    // tails, whose spread is far smaller than the negative binomial's.
    d.tails = [r, p](std::int64_t k, mpfr_t below, mpfr_t above) {
        const RefDist b = Binomial(k + r, p);
        Mp lo, hi;
        Tails(b, k, lo, hi);
        mpfr_set(below, lo.v, MPFR_RNDN);
        mpfr_set(above, hi.v, MPFR_RNDN);
    };
    d.mode = r > 1 ? static_cast<std::int64_t>(std::floor((r - 1) * p / (1 - p))) : 0;
    Mp lp(p), lq, pp(p);
    mpfr_ui_sub(lq.v, 1, lp.v, MPFR_RNDN);
    mpfr_log(lp.v, lp.v, MPFR_RNDN);
    mpfr_log(lq.v, lq.v, MPFR_RNDN);
    d.lnpmf = [r, lp, lq](mpfr_t out, std::int64_t k) {
        Mp t;
        LnChoose(out, k + r - 1, k);
        mpfr_mul_si(t.v, lp.v, k, MPFR_RNDN);
        mpfr_add(out, out, t.v, MPFR_RNDN);
        mpfr_mul_si(t.v, lq.v, r, MPFR_RNDN);
        mpfr_add(out, out, t.v, MPFR_RNDN);
    };
    d.up = [r, pp](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, i + r, MPFR_RNDN);
        mpfr_div_ui(t, t, i + 1, MPFR_RNDN);
        mpfr_mul(t, t, pp.v, MPFR_RNDN);
    };
    d.down = [r, pp](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, i, MPFR_RNDN);
        mpfr_div_ui(t, t, i - 1 + r, MPFR_RNDN);
        mpfr_div(t, t, pp.v, MPFR_RNDN);
    };
    return d;
}

RefDist Hypergeometric(std::int64_t n, std::int64_t M, std::int64_t N) {
    RefDist d;
    const std::int64_t F = N - M;
    d.lo = std::max<std::int64_t>(0, n - F);
    d.hi = std::min(n, M);
    d.mode = (n + 1) * (M + 1) / (N + 2);
    Mp total;
    LnChoose(total.v, N, n);
    d.lnpmf = [n, M, F, total](mpfr_t out, std::int64_t k) {
        Mp t;
        LnChoose(out, M, k);
        LnChoose(t.v, F, n - k);
        mpfr_add(out, out, t.v, MPFR_RNDN);
        mpfr_sub(out, out, total.v, MPFR_RNDN);
    };
    d.up = [n, M, F](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, M - i, MPFR_RNDN);
        mpfr_mul_ui(t, t, n - i, MPFR_RNDN);
        mpfr_div_ui(t, t, i + 1, MPFR_RNDN);
        mpfr_div_ui(t, t, F - n + i + 1, MPFR_RNDN);
    };
    d.down = [n, M, F](mpfr_t t, std::int64_t i) {
        mpfr_mul_ui(t, t, i, MPFR_RNDN);
        mpfr_mul_ui(t, t, F - n + i, MPFR_RNDN);
        mpfr_div_ui(t, t, M - i + 1, MPFR_RNDN);
        mpfr_div_ui(t, t, n - i + 1, MPFR_RNDN);
    };
    return d;
}

// --- measuring ---------------------------------------------------------------------
struct Worst {
    double err = 0;
    std::string where;
    long points = 0;
};
std::map<std::string, Worst> g_table;   // "export|region|unit"
std::vector<std::string> g_order;
struct Row {
    std::string exp, region, param;
    double x, err;
    std::string unit;
};
std::vector<Row> g_rows;
long g_ties = 0;   // quantiles at an exact tie of q and P(X <= k)

void Record(const std::string &exp, const std::string &region, const std::string &param, double x,
            double err, const std::string &unit, const std::string &where) {
    const std::string key = exp + "|" + region + "|" + unit;
    if (!g_table.count(key)) g_order.push_back(key);
    Worst &w = g_table[key];
    ++w.points;
    if (err > w.err || std::isnan(err)) { w.err = std::isnan(err) ? INFINITY : err; w.where = where; }
    g_rows.push_back({exp, region, param, x, std::isnan(err) ? INFINITY : err, unit});
}

double RelErr(double got, const Mp &want) {
    if (mpfr_zero_p(want.v)) return got == 0 ? 0 : INFINITY;
    Mp g(got);
    mpfr_sub(g.v, g.v, want.v, MPFR_RNDN);
    mpfr_div(g.v, g.v, want.v, MPFR_RNDN);
    const double e = std::fabs(g.d());
    // A true value below the smallest double: the result's own underflow.
    if (std::fabs(want.d()) < 2.2250738585072014e-308) return std::fabs(got - want.d()) < 1e-300 ? 0 : e;
    return e;
}

// The mass and cumulative function at k against the reference.
void CheckPoint(const std::string &name, const std::string &region, const std::string &param, double x,
                const RefDist &d, std::int64_t k, double pdf, double cdf, const std::string &where,
                std::string cdf_region = "") {
    if (cdf_region.empty()) cdf_region = region;
    Mp want;
    Pmf(d, k, want.v);
    Record(name + "PDF", region, param, x, RelErr(pdf, want), "rel", where);
    Mp below, above;
    Tails(d, k, below, above);
    // The literal cumulative functions are rounded to 16 decimals: absolute errors.
    if (mpfr_cmp_d(below.v, 0.5) < 0 && cdf_region != "literal") {
        Record(name + "CDF", cdf_region, param, x, RelErr(cdf, below), "rel", where);
    } else {
        Mp g(cdf);
        mpfr_sub(g.v, g.v, below.v, MPFR_RNDN);
        Record(name + "CDF", cdf_region, param, x, std::fabs(g.d()), "abs", where);
    }
}

// The smallest k in [lo, hi] with P(X <= k) >= q, walking from a guess.
bool Reached(const RefDist &d, std::int64_t k, double q) {
    Mp below, above;
    Tails(d, k, below, above);
    return mpfr_cmp_d(below.v, q) >= 0;
}
std::int64_t TrueQuantile(const RefDist &d, double q, std::int64_t guess) {
    std::int64_t good, bad;   // Reached(good), !Reached(bad); bad = lo - 1 below the support
    std::int64_t step = 1;
    const std::int64_t k = std::clamp(guess, d.lo, d.hi);
    if (Reached(d, k, q)) {
        good = k;
        for (;;) {
            if (good == d.lo) return good;
            const std::int64_t c = std::max(d.lo, good - step);
            if (Reached(d, c, q)) { good = c; step *= 2; } else { bad = c; break; }
        }
    } else {
        bad = k;
        for (;;) {
            const std::int64_t c = std::min(d.hi, bad + step);
            if (c == d.hi || Reached(d, c, q)) { good = c; break; }
            bad = c;
            step *= 2;
        }
    }
    while (good - bad > 1) {
        const std::int64_t mid = bad + (good - bad) / 2;
        if (Reached(d, mid, q)) good = mid; else bad = mid;
    }
    return good;
}

void CheckQuantile(const std::string &name, const std::string &region, const std::string &param, double x,
                   const RefDist &d, double q, std::int64_t got, const std::string &where) {
    std::int64_t want = TrueQuantile(d, q, got);
    // The interface holds counts up to 2^31 - 1; beyond, the conversion's -2147483648.
    if (want > 2147483647) want = -2147483648LL;
    double err = std::fabs(static_cast<double>(got - want));
    // An exact tie, q equal to P(X <= k) to within a few units of its last place (the
    // symmetric shapes have P(X <= k) = 1/2 exactly): either side is the double's answer.
    if (err == 1) {
        Mp below, above;
        Tails(d, std::min(got, want), below, above);
        Mp diff(q);
        mpfr_sub(diff.v, diff.v, below.v, MPFR_RNDN);
        if (std::fabs(diff.d()) <= 4e-16 * q) { err = 0; ++g_ties; }
    }
    Record(name + "INV", region, param, x, err, "abs", where);
}

// The literal searches leave a q in (0, 5e-17) to the large-region search.
std::string SearchRegion(const std::string &region, double q) {
    return q > 0 && q < 5e-17 ? "mended" : region;
}

const double kQs[] = {0.0, 1e-300, 1e-15, 1e-6, 0.01, 0.3, 0.5, 0.7, 0.99, 1 - 1e-6, 1 - 1e-12, 1 - 1e-15};
const double kZs[] = {-38, -30, -20, -10, -5, -2, -1, -0.3, 0, 0.3, 1, 2, 5, 10, 20, 30, 38};

std::string Fmt(const char *f, double a, double b = 0, double c = 0, double e = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b, c, e);
    return buf;
}

// Variate values worth checking: both ends and the spread around the mean.
std::vector<std::int64_t> Ks(std::int64_t lo, std::int64_t hi, double mean, double sd) {
    std::vector<std::int64_t> out = {lo, lo + 1, hi - 1, hi};
    for (double z : kZs) {
        const double v = std::floor(mean + z * sd);
        if (v >= lo && v <= hi) out.push_back(static_cast<std::int64_t>(v));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.erase(std::remove_if(out.begin(), out.end(), [&](std::int64_t k) { return k < lo || k > hi || k > 2147483647; }),
              out.end());
    return out;
}

void SweepBinomial(const std::vector<std::int64_t> &ns) {
    const double ps[] = {1e-9, 1e-3, 0.1, 0.3, 0.5, 0.7, 0.999, 1 - 1e-7};
    for (std::int64_t n : ns)
        for (double p : ps) {
            const RefDist d = Binomial(n, p);
            const std::string region = n <= 33 ? "literal" : "mended";
            const double mean = n * p, sd = std::sqrt(n * p * (1 - p));
            for (std::int64_t k : Ks(0, n, mean, sd)) {
                const auto kk = static_cast<std::int32_t>(k);
                CheckPoint("Bino", region, "n", static_cast<double>(n), d, k, BinoPDF(kk, n, p), BinoCDF(kk, n, p),
                           Fmt("k=%.0f n=%.0f p=%g", k, n, p));
            }
            for (double q : kQs)
                CheckQuantile("Bino", SearchRegion(region, q), "n", static_cast<double>(n), d, q, BinoINV(q, n, p),
                              Fmt("q=%.17g n=%.0f p=%g", q, n, p));
        }
}

void SweepPoisson(const std::vector<double> &lambdas) {
    for (double lambda : lambdas) {
        const RefDist d = Poisson(lambda);
        const std::string region = lambda <= 709 ? "literal" : "mended";
        const double sd = std::sqrt(lambda);
        for (std::int64_t k : Ks(0, 2147483647, lambda, sd)) {
            const auto kk = static_cast<std::int32_t>(k);
            CheckPoint("Pois", region, "lambda", lambda, d, k, PoisPDF(kk, lambda), PoisCDF(kk, lambda),
                       Fmt("k=%.0f lambda=%.17g", k, lambda));
        }
        for (double q : kQs)
            CheckQuantile("Pois", SearchRegion(region, q), "lambda", lambda, d, q, PoisINV(q, lambda), Fmt("q=%.17g lambda=%.17g", q, lambda));
    }
}

void SweepNegBinomial(const std::vector<std::int64_t> &rs) {
    const double ps[] = {1e-6, 0.01, 0.3, 0.5, 0.9, 0.999};
    for (std::int64_t r : rs)
        for (double p : ps) {
            const RefDist d = NegBinomial(r, p);
            const double mean = p * r / (1 - p), sd = std::sqrt(p * r) / (1 - p);
            for (std::int64_t k : Ks(0, 2147483647, mean, sd)) {
                const auto kk = static_cast<std::int32_t>(k);
                // The literal cumulative value is kept from 1e-6 on (where k + r <= 1000).
                const double cdf = _NBinoCDF(kk, r, p);
                const std::string region = (k + r <= 1000) ? "literal" : "mended";
                CheckPoint("_NBino", region, "r", static_cast<double>(r), d, k, _NBinoPDF(kk, r, p), cdf,
                           Fmt("k=%.0f r=%.0f p=%g", k, r, p), region == "literal" && cdf < 1e-6 ? "mended" : region);
            }
            for (double q : kQs) {
                // The literal search runs where r <= 488 and its doubling ends by 512.
                const std::string region = r <= 488 && _NBinoCDF(512, r, p) > q ? "literal" : "mended";
                CheckQuantile("_NBino", region, "r", static_cast<double>(r), d, q, _NBinoINV(q, r, p),
                              Fmt("q=%.17g r=%.0f p=%g", q, r, p));
            }
        }
}

void SweepHypergeometric(const std::vector<std::int64_t> &Ns) {
    const double fn[] = {0.001, 0.1, 0.5, 0.9};
    const double fm[] = {0.001, 0.3, 0.5, 0.97};
    for (std::int64_t N : Ns)
        for (double a : fn)
            for (double b : fm) {
                const std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(a * N));
                const std::int64_t M = std::max<std::int64_t>(1, static_cast<std::int64_t>(b * N));
                const RefDist d = Hypergeometric(n, M, N);
                // The literal region: N < 1000 and C(N, n) below 2^63.
                Mp lc;
                LnChoose(lc.v, N, n);
                const std::string region = N < 1000 && lc.d() < 63 * std::log(2.0) ? "literal" : "mended";
                const double mean = static_cast<double>(n) * M / N;
                const double sd = std::sqrt(mean * (1 - static_cast<double>(M) / N) * (N - n) / std::max<double>(1, N - 1));
                for (std::int64_t k : Ks(d.lo, d.hi, mean, sd)) {
                    const auto kk = static_cast<std::int32_t>(k);
                    CheckPoint("Hyge", region, "N", static_cast<double>(N), d, k, HygePDF(kk, n, M, N),
                               HygeCDF(kk, n, M, N), Fmt("k=%.0f n=%.0f M=%.0f N=%.0f", k, n, M, N));
                }
                for (double q : kQs)
                    CheckQuantile("Hyge", SearchRegion(region, q), "N", static_cast<double>(N), d, q, HygeINV(q, n, M, N),
                                  Fmt("q=%.17g n=%.0f M=%.0f N=%.0f", q, n, M, N));
            }
}

// Geometric: k trials up to the first success, P(X <= k) = 1 - (1 - p)^k.
void SweepGeometric() {
    const double ps[] = {1e-20, 1e-9, 1e-6, 1e-3, 0x1p-10, 0.1, 0.3, 0.5, 0.9};
    const std::int64_t ks[] = {1, 2, 10, 100, 1000, 1001, 100000, 10000000, 1000000000, 2147483647};
    for (double p : ps)
        for (std::int64_t k : ks) {
            Mp q(p), t, want, cdf;
            mpfr_ui_sub(q.v, 1, q.v, MPFR_RNDN);
            mpfr_pow_si(t.v, q.v, k - 1, MPFR_RNDN);
            mpfr_mul_d(want.v, t.v, p, MPFR_RNDN);
            mpfr_pow_si(t.v, q.v, k, MPFR_RNDN);
            mpfr_ui_sub(cdf.v, 1, t.v, MPFR_RNDN);
            const auto kk = static_cast<std::int32_t>(k);
            const std::string where = Fmt("k=%.0f p=%g", k, p);
            const std::string region = k <= 1000 && p >= 0x1p-10 ? "literal" : "mended";
            Record("GeoPDF", region, "k", static_cast<double>(k), RelErr(GeoPDF(kk, p), want), "rel", where);
            if (mpfr_cmp_d(cdf.v, 0.5) < 0) {
                Record("GeoCDF", region, "k", static_cast<double>(k), RelErr(GeoCDF(kk, p), cdf), "rel", where);
            } else {
                Mp g(GeoCDF(kk, p));
                mpfr_sub(g.v, g.v, cdf.v, MPFR_RNDN);
                Record("GeoCDF", region, "k", static_cast<double>(k), std::fabs(g.d()), "abs", where);
            }
        }
}

// Keep the worst point of each small bin of log x per export, region and unit.
void WriteCsv(const char *path) {
    std::map<std::string, Row> bins;
    for (const Row &r : g_rows) {
        const int bin = static_cast<int>(std::floor(std::log10(std::max(r.x, 1e-300)) * 20));
        const std::string key = r.exp + "|" + r.region + "|" + r.unit + "|" + std::to_string(bin);
        auto it = bins.find(key);
        if (it == bins.end() || r.err > it->second.err) bins[key] = r;
    }
    FILE *f = accuracy::OpenCsv(path);
    if (!f) { std::perror(path); return; }
    for (const auto &kv : bins) {
        const Row &r = kv.second;
        std::fprintf(f, "%s,%s,%s,%.17g,%.6g,%s\n", r.exp.c_str(), r.region.c_str(), r.param.c_str(), r.x, r.err,
                     r.unit.c_str());
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char **argv) {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    bool quick = false;
    const char *csv = nullptr;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--quick")) quick = true;
        else if (!std::strcmp(argv[i], "--csv") && i + 1 < argc) csv = argv[++i];
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else { std::fprintf(stderr, "usage: %s [--quick] [--only Bino|Pois|NBino|Hyge|Geo] [--csv FILE]\n", argv[0]); return 2; }
    }
    std::vector<std::int64_t> counts = {5, 20, 33, 34, 100, 1000, 10000, 100000, 1000000, 10000000,
                                        100000000, 1000000000, 2147483647};
    std::vector<double> lambdas = {0.5, 3, 30, 300, 700, 709, 709.5, 710, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 2e9};
    if (quick) {
        counts = {5, 33, 34, 1000, 1000000, 2147483647};
        lambdas = {3, 700, 710, 1e6, 1e9};
    }
    if (only.empty() || only == "Bino") SweepBinomial(counts);
    if (only.empty() || only == "Pois") SweepPoisson(lambdas);
    if (only.empty() || only == "NBino") SweepNegBinomial(counts);
    if (only.empty() || only == "Hyge") {
        std::vector<std::int64_t> Ns = {10, 40, 66, 67, 200, 1000, 10000, 1000000, 100000000, 2147483647};
        if (quick) Ns = {40, 200, 1000000, 2147483647};
        SweepHypergeometric(Ns);
    }
    if (only.empty() || only == "Geo") SweepGeometric();

    std::printf("%-10s %-8s %-5s %12s %8s  %s\n", "export", "region", "unit", "max error", "points", "worst at");
    for (const std::string &key : g_order) {
        const Worst &w = g_table[key];
        const auto a = key.find('|'), b = key.rfind('|');
        std::printf("%-10s %-8s %-5s %12.3g %8ld  %s\n", key.substr(0, a).c_str(), key.substr(a + 1, b - a - 1).c_str(),
                    key.substr(b + 1).c_str(), w.err, w.points, w.where.c_str());
    }
    std::printf("quantiles at an exact tie of q and P(X <= k), counted as right: %ld\n", g_ties);
    if (csv) WriteCsv(csv);
    return 0;
}
