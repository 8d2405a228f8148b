// tests/fuzz/metamorphic.hpp: relations between exports that hold without a reference
//
// After the fuzzer's call, each check whose trigger is the called export makes a few
// more calls with related arguments and tests a relation every correct answer keeps:
// a cumulative function lies in [0, 1] and grows with the variate, it maps its inverse
// back to p, the beta and t distributions are symmetric, a mass is never above 1,
// sin^2 + cos^2 = 1, e^(ln x) = x.  Tolerances are the export's promise (its header
// line) plus the rounding of the relation itself.
//
// A check that fails today for some export on a fault with a mend under way is listed
// in known() with the export and the region of arguments where it fails, and skipped
// there only, so that the fuzz runs stay green until the mend merges.  Each line is a
// switch of its own:
//   CALVORA_FUZZ_CHECKS=all                          every check everywhere,
//   CALVORA_FUZZ_CHECKS=cdf-of-inv/TINV/tail-p,...   also the lines named (or
//                                                    check/Export, or a whole check).
// Enforcing a line for good is deleting it from known().
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "call_rig.hpp"

namespace meta {

using rig::Case;
using rig::Value;

// Calls any export by name with scalar arguments.
class Env {
public:
    explicit Env(const rig::Library &lib) : lib_(lib) {}
    Value call(const char *name, const Value *args) const {
        for (size_t i = 0; i < exports_table::kExportCount; ++i)
            if (std::strcmp(exports_table::kExports[i].name, name) == 0 && lib_.fns[i])
                return exports_table::Call(exports_table::kExports[i], lib_.fns[i], args);
        std::fprintf(stderr, "metamorphic check: no export %s\n", name);
        std::abort();
    }

private:
    const rig::Library &lib_;
};

// "About 7 significant digits" (BetaInc and what is built on it): 2e-7 relative, the
// seventh digit off by a unit or two.
inline constexpr double kBetaIncRel = 2e-7;

inline Value D(double d) {
    Value v{};
    v.d = d;
    return v;
}
inline Value I(int64_t i) {
    Value v{};
    v.i = i;
    return v;
}

inline bool fin(double x) { return std::isfinite(x); }
// Parameters are taken inside [1e-150, 1e150] in magnitude (or 0 where 0 is allowed):
// beyond, the relations' own intermediate values (x + h, the density times x) leave
// the double range, and a broken relation would say nothing about the export.
// Shapes and degrees may be as large as they come: large shapes are where faults live.
inline bool sane(double x) { return fin(x) && (x == 0 || (std::fabs(x) >= 1e-150 && std::fabs(x) <= 1e150)); }
inline bool pos(double x) { return sane(x) && x > 0; }             // a scale or a rate
inline bool shape(double x) { return fin(x) && x >= 1e-150; }      // a shape or a degree

// --- the distributions -------------------------------------------------------------
// The variate (or p, q) is argument 0; the parameters follow in the same order in the
// density, the cumulative function and the inverse.
struct Dist {
    const char *cdf, *inv, *pdf;
    bool discrete;   // integer variate (DUni: a double taken down)
    bool upper;      // the cumulative function is the upper tail (chi-square)
    bool betainc;    // built on BetaInc: about 7 digits
    bool decimals;   // the inverse is rounded to 16 decimals: a unit or two of 1e-16 off
    bool (*valid)(const Value *a);                // parameters a[1..] inside the domain
    double (*lo)(const Value *a);                 // support [lo, hi]
    double (*hi)(const Value *a);
};

inline double zero(const Value *) { return 0; }
inline double neg_inf(const Value *) { return -INFINITY; }
inline double pos_inf(const Value *) { return INFINITY; }
inline double one(const Value *) { return 1; }

inline const std::vector<Dist> &dists() {
    static const std::vector<Dist> t = {
        {"NormCDF", "NormINV", "NormPDF", false, false, false, false, [](const Value *a) { return sane(a[1].d) && pos(a[2].d); }, neg_inf, pos_inf},
        {"ExpCDF", "ExpINV", "ExpPDF", false, false, false, false, [](const Value *a) { return pos(a[1].d); }, zero, pos_inf},
        {"UniCDF", "UniINV", "UniPDF", false, false, false, false,
         [](const Value *a) { return sane(a[1].d) && sane(a[2].d) && a[1].d < a[2].d && sane(a[2].d - a[1].d); },
         [](const Value *a) { return a[1].d; }, [](const Value *a) { return a[2].d; }},
        {"TriCDF", "TriINV", "TriPDF", false, false, false, false,
         [](const Value *a) {
             return sane(a[1].d) && sane(a[2].d) && sane(a[3].d) && a[1].d < a[2].d && a[1].d <= a[3].d &&
                    a[3].d <= a[2].d && sane(a[2].d - a[1].d);
         },
         [](const Value *a) { return a[1].d; }, [](const Value *a) { return a[2].d; }},
        {"WeiCDF", "WeiINV", "WeiPDF", false, false, false, false, [](const Value *a) { return pos(a[1].d) && a[1].d >= 1e-8 && pos(a[2].d) && a[2].d >= 1e-3; },
         zero, pos_inf},   // below k = 1e-3 every quantile but the middle ones leaves the double range,
                           // below lambda = 1e-8 the check's lambda x near 0 underflows
        {"BetaCDF", "BetaINV", "BetaPDF", false, false, true, true, [](const Value *a) { return shape(a[1].d) && shape(a[2].d); }, zero, one},
        {"TCDF", "TINV", "TPDF", false, false, true, true, [](const Value *a) { return a[1].i >= 1; }, neg_inf, pos_inf},
        {"GamCDF", "GamINV", "GamPDF", false, false, false, true, [](const Value *a) { return shape(a[1].d) && pos(a[2].d); }, zero, pos_inf},
        {"ChiCDF", "ChiINV", "ChiPDF", false, true, false, true, [](const Value *a) { return a[1].i >= 1; }, zero, pos_inf},
        {"FCDF", "FINV", "FPDF", false, false, true, true, [](const Value *a) { return shape(a[1].d) && shape(a[2].d); }, zero, pos_inf},
        {"BinoCDF", "BinoINV", "BinoPDF", true, false, false, false,
         [](const Value *a) { return a[1].i >= 0 && a[2].d >= 0 && a[2].d <= 1; }, zero,
         [](const Value *a) { return double(a[1].i); }},
        // The searches of _NBinoINV and PoisINV end at 2^30: the distribution must lie below.
        {"_NBinoCDF", "_NBinoINV", "_NBinoPDF", true, false, true, false,
         [](const Value *a) {
             const double r = double(a[1].i), p = a[2].d;
             return r >= 1 && p >= 0 && p < 1 && r * p / (1 - p) + 40 * std::sqrt(r * p) / (1 - p) < 1073741824.0;
         },
         zero, [](const Value *) { return 2147483647.0; }},
        {"HygeCDF", "HygeINV", "HygePDF", true, false, false, false,
         [](const Value *a) { return a[3].i >= 0 && a[2].i >= 0 && a[2].i <= a[3].i && a[1].i >= 0 && a[1].i <= a[3].i; },
         [](const Value *a) { return std::fmax(0.0, double(a[1].i) + double(a[2].i) - double(a[3].i)); },
         [](const Value *a) { return std::fmin(double(a[1].i), double(a[2].i)); }},
        {"PoisCDF", "PoisINV", "PoisPDF", true, false, false, false,
         [](const Value *a) { return sane(a[1].d) && a[1].d > 0 && a[1].d + 40 * std::sqrt(a[1].d) < 1073741824.0; }, zero,
         [](const Value *) { return 2147483647.0; }},
        {"GeoCDF", nullptr, "GeoPDF", true, false, false, false, [](const Value *a) { return a[1].d > 0 && a[1].d <= 1; }, one,
         [](const Value *) { return 2147483647.0; }},
    };
    return t;
}

// The variate x as argument 0 of export `name` of the distribution.
inline Value variate(const Dist &d, double x) { return d.discrete ? I(static_cast<int64_t>(x)) : D(x); }

inline double cdf_at(const Env &env, const Dist &d, const Value *params, double x) {
    Value a[exports_table::kMaxParams];
    std::memcpy(a, params, sizeof a);
    a[0] = variate(d, x);
    return env.call(d.cdf, a).d;
}

inline std::string fmt(const char *f, double a, double b = 0, double c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// --- the checks ------------------------------------------------------------------
struct Check {
    const char *name;
    // Runs after a call of any export; returns the broken relation, or an empty text.
    std::string (*run)(const Env &env, const Case &c, Value r);
};

// Relations that fail today on faults whose mends are under way: not enforced for the
// export named inside the region named, each its own switch "check/Export/region" (see
// the top).  Outside its region the relation is enforced for that export too.  A mend
// that lands deletes its line here.
struct Known {
    const char *check, *export_name, *region;
    bool (*in)(const Case &c, Value r);
};

inline const Dist *by_cdf(const Case &c) {
    for (const Dist &d : dists())
        if (std::strcmp(d.cdf, c.e->name) == 0) return &d;
    return nullptr;
}
inline const Dist *by_inv(const Case &c) {
    for (const Dist &d : dists())
        if (d.inv && std::strcmp(d.inv, c.e->name) == 0) return &d;
    return nullptr;
}
inline double x_of(const Dist &d, const Case &c) { return d.discrete ? double(c.args[0].i) : c.args[0].d; }

inline std::string cdf_range(const Env &, const Case &c, Value r) {
    const Dist *d = by_cdf(c);
    if (!d || !d->valid(c.args) || !fin(x_of(*d, c))) return {};
    if (!(r.d >= 0 && r.d <= 1 + 4 * DBL_EPSILON)) return fmt("cumulative value %.17g outside [0, 1]", r.d);
    return {};
}

// A larger variate inside the support: its cumulative value is not smaller (upper
// tail: not larger), to the promise.
inline std::string cdf_monotone(const Env &env, const Case &c, Value r) {
    const Dist *d = by_cdf(c);
    if (!d || !d->valid(c.args)) return {};
    const double x = x_of(*d, c), lo = d->lo(c.args), hi = d->hi(c.args);
    if (!fin(x) || x < lo || x > hi || std::isnan(r.d)) return {};
    double x2 = d->discrete ? x + 1 + std::fmod(std::fabs(x), 8) : x + (std::fabs(x) + 1) * 0.25;
    if (x2 > hi) x2 = hi;
    if (!(x2 > x)) return {};
    const double f1 = r.d, f2 = cdf_at(env, *d, c.args, x2);
    const double tol = (d->betainc ? 2 * kBetaIncRel : 1e-14) * std::fmax(std::fabs(f1), std::fabs(f2)) + 4 * DBL_MIN;
    if (std::isnan(f2)) return fmt("NaN at the larger variate %.17g", x2);
    if (d->upper ? f2 > f1 + tol : f2 < f1 - tol)
        return fmt("%.17g at the larger variate %.17g, against %.17g", f2, x2, f1);
    return {};
}

// The cumulative function at INV(p) brackets p: continuous, p lies between the
// cumulative values a hair below and above INV(p); discrete, INV(q) is the least k
// with CDF(k) >= q.
inline std::string cdf_of_inv(const Env &env, const Case &c, Value r) {
    const Dist *d = by_inv(c);
    if (!d || !d->valid(c.args)) return {};
    const double p = c.args[0].d;
    if (!(p > 0 && p < 1)) return {};
    const double lo = d->lo(c.args), hi = d->hi(c.args);
    const double rel = d->betainc ? 1e-6 : 1e-9;   // in p
    const double tp = rel * p + 4 * DBL_MIN;
    if (d->discrete) {
        // The sums are rounded to 16 decimals and carry the coefficients' 1e-10: a q
        // within 1e-9 of 1 may lie above every value the cumulative function takes.
        if (p > 1 - 1e-9) return {};
        // 1 is the least answer a literal search gives, also where the support starts at 0.
        const double k = double(r.i);
        if ((k < lo || k > hi) && k != 1) return fmt("INV(%.17g) = %.17g outside the support", p, k);
        // A sum rounded to 16 decimals is 0 below 5e-17: a q below that is reached at
        // k whose rounded value shows 0 (PoisINV(1e-300, 60) = 0, PoisCDF(0, 60) = 0).
        const double td = tp + 5e-17;
        const double at = cdf_at(env, *d, c.args, k);
        if (!(at >= p - td)) return fmt("CDF(INV(%.17g)) = %.17g, below q", p, at);
        if (k - 1 >= std::fmax(lo, 1.0)) {
            const double below = cdf_at(env, *d, c.args, k - 1);
            if (!(below < p + td)) return fmt("CDF(INV(%.17g) - 1) = %.17g already reaches q", p, below);
        }
        return {};
    }
    const double x = r.d;
    if (std::isnan(x)) return fmt("INV(%.17g) is NaN", p);
    // An infinite quantile is right when p is not reached within the doubles.
    if (std::isinf(x)) {
        const double edge = x > 0 ? DBL_MAX : -DBL_MAX;
        if ((x > 0 ? hi : -lo) != INFINITY) return fmt("INV(%.17g) = %.17g outside the support", p, x);
        const double f = cdf_at(env, *d, c.args, edge);
        // A cumulative value of exactly 1 (upper tail: 0) there may be the function's own
        // overflow (WeiCDF's lambda x): it tells nothing.
        if (f == (d->upper ? 0.0 : 1.0) && x > 0) return {};
        const bool right = d->upper ? (x > 0 ? f >= p - tp : f <= p + tp) : (x > 0 ? f <= p + tp : f >= p - tp);
        return right ? std::string() : fmt("INV(%.17g) = %.17g, but the CDF at the largest double is %.17g", p, x, f);
    }
    if (!(x >= lo && x <= hi)) return fmt("INV(%.17g) = %.17g outside the support", p, x);
    const double h = std::fmax((d->betainc ? 1e-7 : 1e-9) * std::fabs(x) + 4 * DBL_MIN, d->decimals ? 2e-16 : 0.0);
    double a = cdf_at(env, *d, c.args, std::fmax(x - h, lo)), b = cdf_at(env, *d, c.args, std::fmin(x + h, hi));
    if (d->upper) std::swap(a, b);
    if (!(a <= p + tp && p - tp <= b))
        return fmt("INV(%.17g) = %.17g, but CDF there spans [%.17g, ...]", p, x, a) + fmt(" up to %.17g", b);
    return {};
}

inline std::string beta_symmetry(const Env &env, const Case &c, Value) {
    const std::string_view n = c.e->name;
    if (n != "BetaInc" && n != "BetaCDF") return {};
    for (int i = 1; i <= 2; ++i) {
        const double a = c.args[i].d;
        if (!pos(a)) continue;
        const Value args[3] = {D(0.5), D(a), D(a)};
        const double v = env.call("BetaInc", args).d;
        if (!(std::fabs(v - 0.5) <= 0.5 * kBetaIncRel)) return fmt("BetaInc(0.5, a, a) = %.17g at a = %.17g", v, a);
    }
    return {};
}

inline std::string t_symmetry(const Env &env, const Case &c, Value r) {
    if (std::string_view(c.e->name) != "TCDF") return {};
    const double x = c.args[0].d;
    if (!fin(x) || c.args[1].i < 1) return {};
    const Value args[2] = {D(-x), c.args[1]};
    const double m = env.call("TCDF", args).d, q = 1 - r.d;
    // both sides carry TCDF's relative error, each of its own value: TCDF(x) near 1
    // carries it of 1, not of the small tail 1 - TCDF(x) (TCDF(1e6, 1) is 1.4e-11 off,
    // 4.4e-5 of its tail); 1 - TCDF(x) also the rounding of 1 - a value near 1
    if (!(std::fabs(m - q) <= 2 * kBetaIncRel * (m + std::fabs(r.d)) + 2 * DBL_EPSILON))
        return fmt("TCDF(-x) = %.17g, 1 - TCDF(x) = %.17g at x = %.17g", m, q, x);
    return {};
}

inline std::string pmf_at_most_1(const Env &, const Case &c, Value r) {
    static const char *const pmfs[] = {"BinoPDF", "_NBinoPDF", "HygePDF", "PoisPDF", "GeoPDF", "DUniPDF"};
    for (const char *p : pmfs)
        if (std::strcmp(p, c.e->name) == 0 && r.d > 1 + 4 * DBL_EPSILON) return fmt("a mass of %.17g", r.d);
    return {};
}

inline std::string sin2_cos2(const Env &env, const Case &c, Value) {
    const std::string_view n = c.e->name;
    if (n != "Sin" && n != "Cos") return {};
    const double x = c.args[0].d;
    if (!fin(x)) return {};
    const Value a[1] = {D(x)};
    const long double s = env.call("Sin", a).d, co = env.call("Cos", a).d;
    const long double e = s * s + co * co - 1;
    if (!(std::fabs(static_cast<double>(e)) <= 4 * DBL_EPSILON))
        return fmt("Sin^2 + Cos^2 - 1 = %.3g at x = %.17g", static_cast<double>(e), x);
    return {};
}

inline std::string exp_ln(const Env &env, const Case &c, Value r) {
    if (std::string_view(c.e->name) != "Ln") return {};
    const double x = c.args[0].d;
    if (!fin(x) || x < DBL_MIN) return {};
    const Value a[1] = {D(r.d)};
    const double y = env.call("Exp", a).d;
    // Ln(x) carries half an ulp of itself: e^ turns that into |ln x| 2^-53 relative.
    const double tol = (std::fabs(r.d) + 4) * DBL_EPSILON;
    if (!(std::fabs(y - x) <= tol * x)) return fmt("Exp(Ln(x)) = %.17g at x = %.17g", y, x);
    return {};
}

inline const std::vector<Check> &checks() {
    static const std::vector<Check> t = {
        {"cdf-range", cdf_range},         {"cdf-monotone", cdf_monotone}, {"cdf-of-inv", cdf_of_inv},
        {"beta-symmetry", beta_symmetry}, {"t-symmetry", t_symmetry},     {"pmf-at-most-1", pmf_at_most_1},
        {"sin2-cos2", sin2_cos2},         {"exp-ln", exp_ln},
    };
    return t;
}

// The regions, measured with CALVORA_FUZZ_SURVEY over some 10^6 inputs: every failing
// input of these checks lies in one of them.
// p or 1 - p below 1e-6: a tail computed as 1 - (the other side) is off by about
// 1e-16 / p relative, which passes the 1e-9 of the check from there on.
inline bool tail_p(const Case &c, Value) { return c.args[0].d < 1e-6 || c.args[0].d > 1 - 1e-6; }
inline bool tiny_shape(const Case &c, Value) {                              // a shape below 1e-3
    return (c.args[1].d < 1e-3) || (c.args[2].d < 1e-3);
}
inline bool huge_first_shape(const Case &c, Value) { return c.args[1].d > 1e5; }
inline bool huge_shapes(const Case &c, Value) { return c.args[1].d > 1e6 || c.args[2].d > 1e6; }
inline bool huge_degree(const Case &c, Value) { return c.args[1].i > 1000000; }
inline bool large_population(const Case &c, Value) { return c.args[3].i > 1000000; }   // Hyge's N

inline const std::vector<Known> &known() {
    static const std::vector<Known> t = {
        // The far tails of the continuous inverses (p or 1 - p below 1e-6): the guard
        // value, a search that gives up at its bracket end, a quantile lost in 1 - p,
        // or a cumulative function that has already lost the tail (ChiCDF's upper
        // tail, ExpCDF and WeiCDF as 1 - e^(-t), TriCDF's upper branch, FCDF).
        {"cdf-of-inv", "NormINV", "tail-p", tail_p},
        {"cdf-of-inv", "ExpINV", "tail-p", tail_p},
        {"cdf-of-inv", "WeiINV", "tail-p", tail_p},
        {"cdf-of-inv", "GamINV", "tail-p", tail_p},
        {"cdf-of-inv", "ChiINV", "tail-p", tail_p},
        {"cdf-of-inv", "TINV", "tail-p", tail_p},
        {"cdf-of-inv", "FINV", "tail-p", tail_p},
        {"cdf-of-inv", "BetaINV", "tail-p", tail_p},
        // Shapes below 1e-3: BetaINV's bisection lands on a grid point where BetaInc is
        // already 1; BetaInc stops growing with x.
        {"cdf-of-inv", "BetaINV", "tiny-shape", tiny_shape},
        // Shapes beyond the caps: BetaINV gives its failure value -1.0 for positive finite
        // shapes (BetaINV(0.0079, 1.8e308, 17.8)).
        {"cdf-of-inv", "BetaINV", "huge-shape", huge_shapes},
        {"cdf-monotone", "BetaCDF", "tiny-shape", tiny_shape},
        // Huge shapes: GamCDF gives NaN (a = 1.8e308), and GamINV searches it.
        {"cdf-range", "GamCDF", "huge-shape", huge_first_shape},
        {"cdf-monotone", "GamCDF", "huge-shape", huge_first_shape},
        {"cdf-of-inv", "GamINV", "huge-shape", huge_first_shape},
        // Beyond the fuzzer's caps (the uncapped run): BetaInc's 7 digits go at shapes
        // and degrees above 10^6 (TCDF(0, 43843072) = 0.50000010954214402).
        {"t-symmetry", "TCDF", "huge-degree", huge_degree},
        {"beta-symmetry", "BetaInc", "huge-shape", huge_shapes},
        {"beta-symmetry", "BetaCDF", "huge-shape", huge_shapes},
        // Populations above 10^6: HygeCDF's sum over the whole support falls short of 1
        // by 1e-7 and more (the GammaLn values behind the coefficients).
        {"cdf-of-inv", "HygeINV", "large-population", large_population},
        // and HygePDF passes 1 (1.0000076 at k = 0, n = 3, M = 5, N = 1604101696).
        {"pmf-at-most-1", "HygePDF", "large-population", large_population},
    };
    return t;
}

// Whether check k runs after this call (CALVORA_FUZZ_CHECKS).
inline bool active(const Check &k, const Case &c, Value r) {
    const Known *off = nullptr;
    for (const Known &n : known())
        if (std::strcmp(n.check, k.name) == 0 && std::strcmp(n.export_name, c.e->name) == 0 && n.in(c, r)) off = &n;
    if (!off) return true;
    static const std::string want = [] {
        const char *v = std::getenv("CALVORA_FUZZ_CHECKS");
        return "," + std::string(v ? v : "") + ",";
    }();
    const std::string pair = std::string(k.name) + "/" + c.e->name;
    return want == ",all," || want.find("," + std::string(k.name) + ",") != std::string::npos ||
           want.find("," + pair + ",") != std::string::npos ||
           want.find("," + pair + "/" + off->region + ",") != std::string::npos;
}

// Runs every active check; returns "name: what" for the first broken relation.
inline std::string run_all(const Env &env, const Case &c, Value r) {
    for (const Check &k : checks()) {
        if (!active(k, c, r)) continue;
        const std::string broken = k.run(env, c, r);
        if (!broken.empty()) return std::string(k.name) + ": " + broken;
    }
    return {};
}

}  // namespace meta
