// fastpath, hyperbolic part: Sinh, Cosh and Tanh (model first, the unit where
// the model cannot tell) against the stored value of the unit's expressions
// alone, bit for bit, on random arguments and edges; and each model against the
// unit's extended value, as a share of the half-width it claims.
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "calvora/elementary.h"
#include "harness.hpp"
#include "elementary/fast_hyperbolic.hpp"

namespace {

using calvora::ext;
using calvora::store;
namespace env = calvora::env;
namespace fh = calvora::fasthyp;

// The exports' literal expressions, series included (hyperbolic.cpp).
ext UnitSinh(double x) {
    const ext v = x;
    // Near zero both exponentials are close to 1 and their difference cancels: at x = 2^-20 about
    // 20 of the 64 bits would be lost. The series stops at v^7 / 5040; the next term, v^9 /
    // 362880, is below 2^-114 of the result here. A zero goes to the subtraction instead, where 1
    // - 1 gives +0 even for -0.0; the series would keep the minus sign, and the comparison sees
    // that bit.
    if (std::fabs(x) < 0x1p-12 && x != 0) {
        const ext v2 = v * v;
        return v + v * v2 * (1.0L / 6 + v2 * (1.0L / 120 + v2 * (1.0L / 5040)));
    }
    return (env::exp(v) - env::exp(-v)) / 2;
}
// A sum of two positive terms cannot cancel, so no series is needed near zero.
ext UnitCosh(double x) { return (env::exp(x) + env::exp(-static_cast<ext>(x))) / 2; }
ext UnitTanh(double x) {
    const ext v = x;
    // Same cancellation in p - q. The first term left out, 62 v^9 / 2835, is below 2^-93 of the
    // result.
    if (std::fabs(x) < 0x1p-11 && x != 0) {
        const ext v2 = v * v;
        return v - v * v2 * (1.0L / 3 - v2 * (2.0L / 15 - v2 * (17.0L / 315)));
    }
    const ext p = env::exp(v), q = env::exp(-v);
    const ext r = (p - q) / (p + q);
    // Past about 11356.5 an exponential overflows even the extended format, so at x = 20000 the
    // quotient is infinity over infinity, a NaN. Finite arguments then get the limit with the sign
    // of x; a NaN from a non-finite x is returned as it is.
    if (calvora::is_nan(r) && calvora::is_finite(x)) return x < 0 ? -1.0L : 1.0L;
    return r;
}

struct Hyperbolic {
    const char *name;
    double (*exported)(double);
    ext (*unit)(double);
    fh::Modelled (*model)(double);
    bool (*in_range)(double);
    double wide;   // the random arguments' second range: [-wide, wide]
};

bool AllOfExp(double x) { return calvora::fastexp::InModelRange(x); }

// 711 lies just past 710.4758..., where Sinh and Cosh overflow a double; 25 lies past 19.06...,
// from where Tanh rounds to 1.
const Hyperbolic kHyperbolic[] = {
    {"Sinh", Sinh, UnitSinh, fh::SinhModel, fh::InCancellingModelRange, 711},
    {"Cosh", Cosh, UnitCosh, fh::CoshModel, AllOfExp, 711},
    {"Tanh", Tanh, UnitTanh, fh::TanhModel, fh::InCancellingModelRange, 25},
};

struct Stats : fastpath::Counts {
    // Above 1 the model has broken its claimed bound, even if every double still came out right.
    // It is only printed and does not affect the exit status.
    long double worst = 0;   // |model - unit| / half-width
    double worst_at = 0;
    void Merge(const Stats &o) {
        MergeCounts(o);
        if (o.worst > worst) { worst = o.worst; worst_at = o.worst_at; }
    }
};

void Check(const Hyperbolic &h, double x, Stats &s) {
    ++s.compared;
    const ext w = h.unit(x);
    const double want = store(w), got = h.exported(x);
    // Comparing bytes tells +0 from -0 and lets equal NaNs match, which == would not.
    if (std::memcmp(&want, &got, sizeof want) != 0) {
        ++s.differences;
        s.Note(x);
    }
    if (!h.in_range(x)) return;
    ++s.in_model;
    const fh::Modelled m = h.model(x);
    double r;
    if (calvora::fastlog::StoredIfDecided(m.value, m.half_width, &r)) {
        ++s.decided;
        if (std::memcmp(&r, &want, sizeof r) != 0) {
            ++s.model_differences;
            // An argument where the export differs too is noted twice, taking two of the eight
            // places.
            s.Note(x);
        }
    }
    // A distance of 3 * 2^-66 with a half-width of 2^-64 gives 0.75. A NaN share fails the test
    // below and leaves the maximum alone.
    const ext share = std::fabs(m.value - w) / m.half_width;
    if (share > s.worst) { s.worst = share; s.worst_at = x; }
}

using fastpath::SplitMix;

// A quarter each: uniform on [-1, 1], uniform on [-wide, wide], log-uniform in
// |x| from 2^-30 to 2^10 with either sign, any 64-bit pattern.
double Random(std::uint64_t &st, std::uint64_t i, double wide) {
    const std::uint64_t u = SplitMix(st);
    // The shift drops bit 0, so the sign taken from it in case 2 is independent of f.
    const double f = static_cast<double>(u >> 11) * 0x1p-53;
    switch (i & 3) {
        case 0: return 2 * f - 1;
        case 1: return (2 * f - 1) * wide;
        // f = 0 gives 2^-30, f = 0.75 gives 1.
        case 2: return (u & 1 ? -1 : 1) * std::exp2(-30 + 40 * f);
        default: return calvora::from_bits(u);
    }
}

std::vector<double> Edges() {
    std::vector<double> v = {0.0, -0.0, DBL_TRUE_MIN, DBL_MIN, DBL_MAX, HUGE_VAL, -HUGE_VAL, NAN,
                             710.4758600739439, 710.475860073944, 709.782712893384, 22.18070977791825,
                             19.061547465398498, 11356.5, 0x1p-12, 0x1p-11, 0.125, 23.0, 708.0};
    // The loop appends to v, which may reallocate, so it walks a copy.
    std::vector<double> base = v;
    for (double b : base) {   // both signs and the neighbours
        for (double s : {1.0, -1.0}) {
            v.push_back(s * b);
            v.push_back(std::nextafter(s * b, 0.0));
            v.push_back(std::nextafter(s * b, s * HUGE_VAL));
        }
    }
    for (int k = -1074; k <= 1023; ++k) { v.push_back(std::ldexp(1.0, k)); v.push_back(-std::ldexp(1.0, k)); }
    for (int n = -2000; n <= 2000; ++n) {   // multiples of ln 2 / 8 and their neighbours
        const double x = n * 0.6931471805599453 / 8;
        v.push_back(x); v.push_back(std::nextafter(x, -HUGE_VAL)); v.push_back(std::nextafter(x, HUGE_VAL));
    }
    for (int n = -711; n <= 711; ++n) v.push_back(n);
    for (int j = 1; j <= 100000; ++j) { v.push_back(j * 0x1p-16); v.push_back(-j * 0x1p-40); }
    return v;
}

}  // namespace

int RunHyperbolic(const fastpath::Options &opt) {
    const std::vector<double> edges = Edges();
    std::printf("%-6s %14s %11s %9s %11s %9s %11s %16s\n", "export", "random", "edges", "diffs",
                "in model", "decided", "model diffs", "max dist/width");
    int status = 0;
    for (const Hyperbolic &h : kHyperbolic) {
        if (!fastpath::Selected(opt, h.name)) continue;
        const auto t0 = std::chrono::steady_clock::now();
        // The salt 23 keeps these streams apart from those of the other families under the same
        // seed.
        Stats total = fastpath::RunRandom<Stats>(
            opt, 23, [&h](std::uint64_t &st, std::uint64_t i) { return Random(st, i, h.wide); },
            [&h](double x, Stats &s) { Check(h, x, s); });
        // Read before the merge, which adds the edges to the same count.
        const std::uint64_t random = total.compared;
        Stats es;
        for (double x : edges) Check(h, x, es);
        total.Merge(es);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-6s %14llu %11llu %9llu %11llu %8.4f%% %11llu %9.4f at %a  (%.0f s)\n", h.name,
                    static_cast<unsigned long long>(random), static_cast<unsigned long long>(es.compared),
                    static_cast<unsigned long long>(total.differences),
                    static_cast<unsigned long long>(total.in_model),
                    total.DecidedPercent(), static_cast<unsigned long long>(total.model_differences),
                    static_cast<double>(total.worst), total.worst_at, secs);
        for (double x : total.first) std::printf("  differs at %a\n", x);
        if (total.differences || total.model_differences) status = 1;
    }
    return status;
}
