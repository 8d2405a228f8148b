// tools/accuracy/special/special_accuracy.cpp: measured accuracy of the special functions
//
// Compares GammaLn, Erf, Erfc, ErfINV, GammaInc and BetaInc with references
// computed by MPFR at 256 bits (the incomplete beta function and the inverse
// error function, which MPFR lacks, by a high-precision continued fraction and
// by Newton's method on mpfr_erf) over fixed grids, and prints one table row
// per function and domain: the largest error in units of the last place of the
// reference (as a double), relative and absolute, and where it occurred.
//
// Each row is one region: literal (the specified algorithm's bits) or mended (the
// method beyond it, as the library's own predicates place the point).
//
//   special-accuracy              the whole table (about a minute)
//   special-accuracy --quick      every grid thinned tenfold
//   special-accuracy --csv FILE   also the worst error per small bin, for the plots
#include <mpfr.h>

#include "../mpfr_big.hpp"
#include "../mpfr_reference.hpp"
#include "../report.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calvora/special.h"
#include "special/special.hpp"

namespace {

using accuracy::kPrec;

using accuracy::Big;

double ulp_of(double r) {
    if (r == 0 || !std::isfinite(r)) return std::ldexp(1.0, -1074);
    const int e = std::ilogb(r);
    return std::ldexp(1.0, std::max(e - 52, -1074));
}

struct Row {
    std::string name, domain, region = "literal", param = "x";
    long samples = 0, nonfinite = 0;
    double max_ulps = 0, max_rel = 0, max_abs = 0;
    std::string at_ulps, at_abs;
};

Row row(const char *name, const char *domain, const char *region = "literal", const char *param = "x") {
    Row r;
    r.name = name;
    r.domain = domain;
    r.region = region;
    r.param = param;
    return r;
}

// The worst relative error of each of 50 bins per decade of the swept quantity.
std::map<std::tuple<std::string, std::string, std::string>, std::map<long, std::pair<double, double>>> g_bins;
double g_px = 0;   // the swept quantity of the point being recorded

void bin(const Row &row, double rel) {
    const double lx = std::fabs(g_px) > 0 ? std::log10(std::fabs(g_px)) : -400;
    const long b = static_cast<long>(std::floor(lx * 50)) * (g_px < 0 ? -1 : 1);
    auto &slot = g_bins[{row.name, row.region, row.param}][b];
    if (rel > slot.second || slot.second == 0) slot = {g_px, std::fmax(rel, slot.second)};
}

// Records got against the reference ref; `where` names the arguments.
void record(Row &row, double got, const mpfr_t ref, const std::string &where) {
    ++row.samples;
    const double r = mpfr_get_d(ref, MPFR_RNDN);
    if (!std::isfinite(got)) {
        if (got != r) ++row.nonfinite;
        if (got != r) bin(row, 1.0);
        return;
    }
    Big diff;
    mpfr_sub_d(diff.v, ref, got, MPFR_RNDN);
    mpfr_abs(diff.v, diff.v, MPFR_RNDN);
    const double abs_err = mpfr_get_d(diff.v, MPFR_RNDN);
    if (r != 0) {   // at an exact zero only the absolute error means something
        const double ulps = abs_err / ulp_of(r);
        const double rel = abs_err / std::fabs(r);
        if (ulps > row.max_ulps) { row.max_ulps = ulps; row.at_ulps = where; }
        if (rel > row.max_rel) row.max_rel = rel;
        bin(row, rel);
    }
    if (abs_err > row.max_abs) { row.max_abs = abs_err; row.at_abs = where; }
}

using accuracy::Args;

// erf^-1(y) for |y| < 1: Newton's method on mpfr_erf from a double start.
void ref_erfinv(mpfr_t x, double y, double start) {
    Big fx, d, t, yy(y), two_over_sqrt_pi;
    mpfr_const_pi(two_over_sqrt_pi.v, MPFR_RNDN);
    mpfr_rec_sqrt(two_over_sqrt_pi.v, two_over_sqrt_pi.v, MPFR_RNDN);
    mpfr_mul_2ui(two_over_sqrt_pi.v, two_over_sqrt_pi.v, 1, MPFR_RNDN);
    mpfr_set_d(x, std::isfinite(start) && start != 0 ? start : y, MPFR_RNDN);
    for (int i = 0; i < 60; ++i) {
        mpfr_erf(fx.v, x, MPFR_RNDN);
        mpfr_sub(fx.v, fx.v, yy.v, MPFR_RNDN);
        mpfr_sqr(t.v, x, MPFR_RNDN);
        mpfr_neg(t.v, t.v, MPFR_RNDN);
        mpfr_exp(t.v, t.v, MPFR_RNDN);
        mpfr_mul(t.v, t.v, two_over_sqrt_pi.v, MPFR_RNDN);
        mpfr_div(d.v, fx.v, t.v, MPFR_RNDN);
        mpfr_sub(x, x, d.v, MPFR_RNDN);
        if (mpfr_zero_p(d.v) || mpfr_get_exp(d.v) < mpfr_get_exp(x) - static_cast<long>(kPrec) + 8) break;
    }
}

// P(a, x) = 1 - Gamma(a, x) / Gamma(a), or the series where the difference cancels.
void ref_gammainc(mpfr_t p, double a, double x) {
    Big aa(a), xx(x), g, q;
    mpfr_gamma(g.v, aa.v, MPFR_RNDN);
    if (x < a + 1) {   // series: x^a e^-x / Gamma(a + 1) * sum x^n / ((a+1)...(a+n))
        Big sum, t;
        accuracy::GammaSeriesSum(sum.v, aa.v, xx.v, 200000);
        // ln P = a ln x - x - lnGamma(a + 1) + ln sum
        Big lx, la1, a1;
        mpfr_log(lx.v, xx.v, MPFR_RNDN);
        mpfr_mul(lx.v, lx.v, aa.v, MPFR_RNDN);
        mpfr_sub(lx.v, lx.v, xx.v, MPFR_RNDN);
        mpfr_add_ui(a1.v, aa.v, 1, MPFR_RNDN);
        mpfr_lngamma(la1.v, a1.v, MPFR_RNDN);
        mpfr_sub(lx.v, lx.v, la1.v, MPFR_RNDN);
        mpfr_log(t.v, sum.v, MPFR_RNDN);
        mpfr_add(lx.v, lx.v, t.v, MPFR_RNDN);
        mpfr_exp(p, lx.v, MPFR_RNDN);
        return;
    }
    mpfr_gamma_inc(q.v, aa.v, xx.v, MPFR_RNDN);
    mpfr_div(q.v, q.v, g.v, MPFR_RNDN);
    mpfr_ui_sub(p, 1, q.v, MPFR_RNDN);
}

// I_x(a, b) by the continued fraction at high precision, taken on the side where
// it converges fast, to a tolerance far below double precision.
void ref_betainc(mpfr_t out, double x, double a, double b) {
    const bool swap = !(x < (a + 1) / (a + b + 2));
    Big xx(swap ? 1 - x : x), aa(swap ? b : a), bb(swap ? a : b);
    if (swap) {   // 1 - x exactly: use the high-precision difference
        Big one(1.0), x0(x);
        mpfr_sub(xx.v, one.v, x0.v, MPFR_RNDN);
    }
    Big yy;
    mpfr_ui_sub(yy.v, 1, xx.v, MPFR_RNDN);
    accuracy::BetaFractionTail(out, xx.v, yy.v, aa.v, bb.v, 1000000);
    if (swap) mpfr_ui_sub(out, 1, out, MPFR_RNDN);
}

void print(const std::vector<Row> &rows) {
    std::printf("| %-9s | %-7s | %-38s | %7s | %10s | %9s | %9s | %-26s | %-26s |\n", "function", "region",
                "domain", "samples", "max ulps", "max rel", "max abs", "worst ulps at", "worst abs at");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Row &r : rows) {
        std::printf("| %-9s | %-7s | %-38s | %7ld | %10.3g | %9.2e | %9.2e | %-26s | %-26s |\n", r.name.c_str(),
                    r.region.c_str(), r.domain.c_str(), r.samples, r.max_ulps, r.max_rel, r.max_abs,
                    r.at_ulps.c_str(), r.at_abs.c_str());
        if (r.nonfinite) std::printf("|           |   %ld non-finite results where the reference is finite\n", r.nonfinite);
    }
}


// GammaLn over (0, 200], split where its zeros at 1 and 2 make relative error meaningless.
void SweepGammaLn(std::vector<Row> &rows, Big &ref, int thin) {
    Row small = row("GammaLn", "(0, 0.5]");
    Row mid = row("GammaLn", "(0.5, 3] (zeros at 1, 2)");
    Row big = row("GammaLn", "(3, 200]");
    const long n = 200000 / thin;
    for (long i = 1; i <= n; ++i) {
        const double x = 200.0 * i / n;
        g_px = x;
        Big xx(x);
        mpfr_lngamma(ref.v, xx.v, MPFR_RNDN);
        record(x <= 0.5 ? small : x <= 3 ? mid : big, GammaLn(x), ref.v, Args({x}));
    }
    for (int k = 1; k <= 1000; k += thin) {   // down to 2^-1000
        const double x = std::ldexp(1.0, -k);
        g_px = x;
        Big xx(x);
        mpfr_lngamma(ref.v, xx.v, MPFR_RNDN);
        record(small, GammaLn(x), ref.v, Args({x}));
    }
    rows.push_back(small), rows.push_back(mid), rows.push_back(big);
}

// Erf and Erfc over [-6, 6]; erfc's zero clamp beyond 5.805 has its own row.
void SweepErf(std::vector<Row> &rows, Big &ref, int thin) {
    Row erf1 = row("Erf", "|x| <= 0.46875");
    Row erf2 = row("Erf", "0.46875 < |x| <= 4");
    Row erf3 = row("Erf", "4 < |x| <= 6");
    Row erfc_neg = row("Erfc", "[-6, 0)");
    Row erfc_pos = row("Erfc", "[0, 5.8]");
    Row erfc_clamp = row("Erfc", "(5.8, 6] (set to 0 below 2.2e-16)");
    const long n = 240000 / thin;
    for (long i = 0; i <= n; ++i) {
        const double x = -6.0 + 12.0 * i / n;
        g_px = x;
        Big xx(x);
        mpfr_erf(ref.v, xx.v, MPFR_RNDN);
        const double y = std::fabs(x);
        record(y <= 0.46875 ? erf1 : y <= 4 ? erf2 : erf3, Erf(x), ref.v, Args({x}));
        mpfr_erfc(ref.v, xx.v, MPFR_RNDN);
        record(x < 0 ? erfc_neg : x <= 5.8 ? erfc_pos : erfc_clamp, Erfc(x), ref.v, Args({x}));
    }
    rows.push_back(erf1), rows.push_back(erf2), rows.push_back(erf3);
    rows.push_back(erfc_neg), rows.push_back(erfc_pos), rows.push_back(erfc_clamp);
}

// ErfINV over (-1, 1): a uniform grid and the approach to +-1.
void SweepErfInv(std::vector<Row> &rows, Big &ref, int thin) {
    Row central = row("ErfINV", "|y| <= 0.7");
    Row tail = row("ErfINV", "0.7 < |y| <= 0.999");
    Row edge = row("ErfINV", "0.999 < |y| <= 0.9999");
    Row mended = row("ErfINV", "0.9999 < |y| < 1", "mended", "1 - |y|");
    central.param = tail.param = edge.param = "1 - |y|";
    auto one = [&](double y) {
        const double got = ErfINV(y);
        ref_erfinv(ref.v, y, got);
        const double ay = std::fabs(y);
        g_px = 1 - ay;
        record(!calvora::InLiteralRegionErfInv(y) ? mended : ay <= 0.7 ? central : ay <= 0.999 ? tail : edge, got,
               ref.v, Args({y}));
    };
    const long n = 100000 / thin;
    for (long i = 1; i < n; ++i) one(-1.0 + 2.0 * i / n);
    for (int k = 10; k <= 53; ++k) { one(1 - std::ldexp(1.0, -k)); one(-1 + std::ldexp(1.0, -k)); }
    for (int i = 0; i < 2000 / thin; ++i) one(1 - std::pow(10.0, -4 - 12.0 * i / (2000.0 / thin)));
    rows.push_back(central), rows.push_back(tail), rows.push_back(edge), rows.push_back(mended);
}

// GammaInc over shapes 0.01 .. 500, x from a/100 to 10 a and beyond.
void SweepGammaInc(std::vector<Row> &rows, Big &ref, int thin) {
    Row bands[] = {row("GammaInc", "a in [0.01, 1)"), row("GammaInc", "a in [1, 10)"),
                   row("GammaInc", "a in [10, 100)"), row("GammaInc", "a in [100, 500], x < 0.9 a or x >= a"),
                   row("GammaInc", "a in [100, 500], 0.9 a <= x < a")};
    for (Row &r : bands) r.param = "a";
    const int na = 120 / (thin > 1 ? 4 : 1), nx = 80 / (thin > 1 ? 4 : 1);
    for (int i = 0; i <= na; ++i) {
        const double a = 0.01 * std::pow(50000.0, static_cast<double>(i) / na);
        for (int j = 0; j <= nx; ++j) {
            const double x = a * std::pow(1000.0, static_cast<double>(j) / nx - 2.0 / 3.0);
            ref_gammainc(ref.v, a, x);
            g_px = a;
            int band = a < 1 ? 0 : a < 10 ? 1 : a < 100 ? 2 : 3;
            if (band == 3 && x >= 0.9 * a && x < a) band = 4;
            record(bands[band], calvora::GammaInc(a, x), ref.v, Args({a, x}));
        }
        for (double f : {0.9, 0.93, 0.95, 0.97, 0.98, 0.99, 0.995, 0.999}) {   // just below the shape
            const double x = a * f;
            ref_gammainc(ref.v, a, x);
            g_px = a;
            int band = a < 1 ? 0 : a < 10 ? 1 : a < 100 ? 2 : 4;
            record(bands[band], calvora::GammaInc(a, x), ref.v, Args({a, x}));
        }
    }
    for (const Row &r : bands) rows.push_back(r);
}

// BetaInc over shapes 0.5 .. 200 and x in (0, 1).
void SweepBetaInc(std::vector<Row> &rows, Big &ref, int thin) {
    Row bands[] = {row("BetaInc", "a, b in [0.5, 10)"), row("BetaInc", "max(a, b) in [10, 50)"),
                   row("BetaInc", "max(a, b) in [50, 200]")};
    for (Row &r : bands) r.param = "a + b";
    const int ns = thin > 1 ? 8 : 24, nx = thin > 1 ? 19 : 49;
    for (int i = 0; i <= ns; ++i)
        for (int j = 0; j <= ns; ++j) {
            const double a = 0.5 * std::pow(400.0, static_cast<double>(i) / ns);
            const double b = 0.5 * std::pow(400.0, static_cast<double>(j) / ns);
            const double m = std::fmax(a, b);
            Row &row = bands[m < 10 ? 0 : m < 50 ? 1 : 2];
            for (int k = 1; k <= nx; ++k) {
                // x spread over (0, 1) and clustered around the mean, where the mass lies
                const double mean = a / (a + b);
                const double u = static_cast<double>(k) / (nx + 1);
                const double x = (k % 2) ? u : std::fmin(std::fmax(mean + (u - 0.5) * 6 * std::sqrt(mean * (1 - mean) / (a + b + 1)), 1e-6), 1 - 1e-6);
                ref_betainc(ref.v, x, a, b);
                g_px = a + b;
                record(row, BetaInc(x, a, b), ref.v, Args({x, a, b}));
            }
        }
    for (const Row &r : bands) rows.push_back(r);
}

// Gamma over (0, 171.6] and Fac over 0 .. 170: e^GammaLn, GammaLn's Lanczos error.
void SweepGammaFac(std::vector<Row> &rows, Big &ref, int thin) {
    Row gam = row("Gamma", "(0, 171.6]");
    for (long i = 1; i <= 20000 / thin; ++i) {
        const double x = 171.6 * i / (20000.0 / thin);
        g_px = x;
        Big xx(x);
        mpfr_gamma(ref.v, xx.v, MPFR_RNDN);
        record(gam, Gamma(x), ref.v, Args({x}));
    }
    Row fac = row("Fac", "0 .. 170", "literal", "n");
    for (int n = 0; n <= 170; ++n) {
        g_px = n;
        mpfr_fac_ui(ref.v, n, MPFR_RNDN);
        record(fac, Fac(n), ref.v, Args({double(n)}));
    }
    rows.push_back(gam), rows.push_back(fac);
}

// GammaInc beyond shape 1e5 (Temme's expansion): x = a + k sqrt(a) against the
// high-precision series, and P(a, a) = 1/2 + 1 / (3 sqrt(2 pi a)) + O(a^-3/2)
// for the shapes where that series is out of reach.
void SweepGammaIncHuge(std::vector<Row> &rows, Big &ref, int thin) {
    Row near = row("GammaInc", "a in (1e5, 1e7], |x - a| <= 30 sqrt(a)", "mended", "a");
    Row huge = row("GammaInc", "P(a, a), a in [1e12, 1e300]", "mended", "a");
    for (double la = 5.05; la <= 7; la += (thin > 1 ? 0.5 : 0.1)) {
        const double a = std::pow(10.0, la);
        for (double k : {-30.0, -8.0, -3.0, -1.0, -0.1, 0.0, 0.3, 1.0, 3.0, 8.0, 30.0}) {
            const double x = a + k * std::sqrt(a);
            if (k > 0) continue;   // the reference series is taken below the shape only
            ref_gammainc(ref.v, a, x);
            g_px = a;
            record(near, calvora::GammaInc(a, x), ref.v, Args({a, x}));
        }
    }
    for (double a : {1e12, 1e14, 1e16, 1e20, 1e50, 1e100, 1e300}) {
        Big r;
        accuracy::GammaIncAtItsShape(r.v, a);
        g_px = a;
        record(huge, calvora::GammaInc(a, a), r.v, Args({a}));
    }
    rows.push_back(near), rows.push_back(huge);
}

// BetaInc beyond a + b = 1e7: against the high-precision fraction up to 1e8, and
// I_(1/2)(a, a) = 1/2 for the shapes beyond.
void SweepBetaIncHuge(std::vector<Row> &rows, Big &ref, int) {
    Row mid = row("BetaInc", "a + b in (1e7, 1e8]", "mended", "a + b");
    Row sym = row("BetaInc", "I_(1/2)(a, a) = 1/2, a in [1e8, 1e300]", "mended", "a + b");
    const double shapes[][2] = {{6e6, 6e6}, {2e7, 3e7}, {1e5, 3e7}, {1e3, 5e7}, {10, 1e8}, {0.5, 5e7},
                                {5e7, 0.5}, {4e7, 2e3}};
    for (const auto &s : shapes) {
        const double a = s[0], b = s[1], m = a / (a + b), sd = std::sqrt(m * (1 - m) / (a + b));
        for (double k : {-8.0, -3.0, -1.0, 0.0, 1.0, 3.0, 8.0}) {
            const double x = m + k * sd;
            if (!(x > 0 && x < 1)) continue;
            ref_betainc(ref.v, x, a, b);
            g_px = a + b;
            record(mid, BetaInc(x, a, b), ref.v, Args({x, a, b}));
        }
    }
    for (double a : {1e8, 1e10, 1e14, 1e20, 1e50, 1e300}) {
        Big half(0.5);
        g_px = 2 * a;
        record(sym, BetaInc(0.5, a, a), half.v, Args({a}));
    }
    rows.push_back(mid), rows.push_back(sym);
}

// BetaInc on the side of 1 - x where its result is small (shapes b below about 0.05):
// below 0.01 the literal result keeps only the fraction's absolute digits.
void SweepBetaIncSmallSide(std::vector<Row> &rows, Big &ref, int) {
    Row lit = row("BetaInc", "1 - x side, result >= 0.01, b in [1e-6, 0.1]", "literal", "b");
    Row small = row("BetaInc", "1 - x side, result < 0.01, b in [1e-6, 0.1]", "mended", "b");
    for (double b : {1e-6, 1e-5, 1e-4, 1e-3, 0.01, 0.03, 0.1}) {
        for (double a : {0.01, 0.5, 3.0, 100.0, 1e4}) {
            for (double x : {0.5, 0.6, 0.7, 0.9, 0.99, 0.999, 0.99999}) {
                if (!(x >= (a + 1) / (a + b + 2))) continue;   // the side of 1 - x only
                ref_betainc(ref.v, x, a, b);
                const double r = mpfr_get_d(ref.v, MPFR_RNDN);
                if (!(r > 1e-60)) continue;   // the 256-bit reference keeps 1 - (1 - r) to there
                g_px = b;
                record(r < 0.01 ? small : lit, BetaInc(x, a, b), ref.v, Args({x, a, b}));
            }
        }
    }
    rows.push_back(lit), rows.push_back(small);
}
}  // namespace

int main(int argc, char **argv) {
    int thin = 1;
    const char *csv = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) thin = 10;
        if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) csv = argv[++i];
    }
    std::vector<Row> rows;
    Big ref;

    SweepGammaLn(rows, ref, thin);
    SweepErf(rows, ref, thin);
    SweepErfInv(rows, ref, thin);
    SweepGammaInc(rows, ref, thin);
    SweepBetaInc(rows, ref, thin);
    SweepGammaFac(rows, ref, thin);
    SweepGammaIncHuge(rows, ref, thin);
    SweepBetaIncHuge(rows, ref, thin);
    SweepBetaIncSmallSide(rows, ref, thin);

    std::printf("Reference: MPFR %s at %ld bits.\n\n", mpfr_get_version(), static_cast<long>(kPrec));
    print(rows);
    if (csv) {
        if (FILE *f = accuracy::OpenCsv(csv)) {
            for (const auto &[key, bins] : g_bins)
                for (const auto &[b, v] : bins)
                    std::fprintf(f, "%s,%s,%s,%.6g,%.3e,rel\n", std::get<0>(key).c_str(), std::get<1>(key).c_str(),
                                 std::get<2>(key).c_str(), v.first, v.second);
            std::fclose(f);
        }
    }
    return 0;
}
