// fastpath: Exp, Ln and Log10 (model first, the unit where the model cannot tell)
// against the stored value of the unit's expression alone, bit for bit.
//
//   fastpath [--n N] [--threads T] [--seed S] [--only EXPORT]
//   fastpath trig ...   (Sin, Cos, Tan, Cot: trig.cpp)
//
// N random arguments per export (default 10^9).  Ln, Log10: a quarter each: positive
// normal doubles uniform in the bit pattern (every binade alike), [0.5, 2)
// uniform in the bit pattern, 1 +- u 2^-e (e in 1..60), and any 64-bit
// pattern (negatives, zeros, denormals, infinities, NaNs); Exp: see RandomExp.
// Then the edges.
// Prints per export: arguments compared, differences of the export (the first
// few shown), the share the model decided and its differences there (Exp's
// model is checked although the export does not use it), the largest relative distance of the model
// from the unit's extended value (in units of 2^-64), and how many unit
// values lay within 2^-60 of a rounding boundary.
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "calvora/elementary.h"
#include "harness.hpp"
#include "elementary/fast_exp.hpp"
#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

int RunHyperbolic(const fastpath::Options &opt);   // hyperbolic.cpp

namespace {

using calvora::ext;
using calvora::store;
namespace fl = calvora::fastlog;
namespace fe = calvora::fastexp;


struct Export {
    const char *name;
    double (*fast)(double);             // the export
    ext (*unit)(double);                // the unit's extended expression
    ext (*model)(double);               // the model of that expression
    bool (*in_range)(double);           // the arguments the model covers
    ext err;                            // its error bound
};

ext UnitLn(double x) { return calvora::env::ln(x); }
ext UnitLog10(double x) { return calvora::env::ln(x) / fl::kLn10; }
ext ModelLn(double x) { return fl::LnModel(x); }
ext ModelLog10(double x) { return fl::LnModel(x) * fl::kLog10Scale; }
ext UnitExp(double x) { return calvora::env::exp(x); }

const Export kExports[] = {
    {"Exp", Exp, UnitExp, fe::ExpModel, fe::InModelRange, fe::kExpModelError},
    {"Ln", Ln, UnitLn, ModelLn, fl::InModelRange, fl::kLnModelError},
    {"Log10", Log10, UnitLog10, ModelLog10, fl::InModelRange, fl::kLog10ModelError},
};

using Stats = fastpath::RelativeStats;

using fastpath::SplitMix;

// Every unit value within 2^-60 of a rounding boundary counts as near one.
void Check(const Export &e, double x, Stats &s) { fastpath::CheckRelative(e, x, s, 0x1p-60L); }

double Random(std::uint64_t &st, std::uint64_t i) {
    const std::uint64_t u = SplitMix(st);
    switch (i & 3) {
        case 0: return calvora::from_bits(0x0010000000000000ULL + u % (0x7ff0000000000000ULL - 0x0010000000000000ULL));
        case 1: return calvora::from_bits(0x3fe0000000000000ULL + (u >> 11) % (1ULL << 53));
        case 2: {
            const int ex = 1 + static_cast<int>((u >> 58) % 60);
            const double f = static_cast<double>(u & ((1ULL << 53) - 1)) * 0x1p-53;
            return (u >> 57) & 1 ? 1 + std::ldexp(f, -ex) : 1 - std::ldexp(f, -ex);
        }
        default: return calvora::from_bits(u);
    }
}

// For Exp: a quarter each uniform on [-1, 1], on [-745.2, 709.8] (the whole
// range with finite non-zero results), log-uniform in |x| from 2^-60 to 2^10
// with either sign, and any 64-bit pattern.
double RandomExp(std::uint64_t &st, std::uint64_t i) {
    const std::uint64_t u = SplitMix(st);
    const double f = static_cast<double>(u >> 11) * 0x1p-53;
    switch (i & 3) {
        case 0: return 2 * f - 1;
        case 1: return -745.2 + f * (709.8 + 745.2);
        case 2: return (u & 1 ? -1 : 1) * std::exp2(-60 + 70 * f);
        default: return calvora::from_bits(u);
    }
}

std::vector<double> ExpEdges() {
    std::vector<double> v = {0.0, -0.0, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN, HUGE_VAL, -HUGE_VAL,
                             NAN, -NAN, 708.0, std::nextafter(708.0, 0.0), -708.0,
                             std::nextafter(-708.0, 0.0), 709.782712893384, 709.7827128933841,
                             -745.1332191019411, -745.1332191019412, -708.3964185322641,
                             -708.3964185322642, 1.0, -1.0};
    for (int k = -1074; k <= 1023; ++k) { v.push_back(std::ldexp(1.0, k)); v.push_back(-std::ldexp(1.0, k)); }
    for (int n = -1100; n <= 1100; ++n)                     // whole and half multiples of ln 2
        for (double d : {0.0, 0.5, 1.0 / 64})
            for (double s : {-1.0, 0.0, 1.0}) {
                const double x = (n + d) * 0.6931471805599453;
                v.push_back(s < 0 ? std::nextafter(x, -HUGE_VAL) : s > 0 ? std::nextafter(x, HUGE_VAL) : x);
            }
    for (int n = -745; n <= 709; ++n) v.push_back(n);     // integers
    for (int j = 1; j <= 100000; ++j) { v.push_back(j * 0x1p-40); v.push_back(-j * 0x1p-40); }
    return v;
}

std::vector<double> Edges() {
    std::vector<double> v = {0.0, -0.0, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN, -DBL_MIN,
                             std::nextafter(DBL_MIN, 0.0), std::nextafter(DBL_MIN, 1.0), DBL_MAX,
                             std::nextafter(DBL_MAX, 0.0), HUGE_VAL, -HUGE_VAL, NAN, -NAN, -1.0, 1.0,
                             2.718281828459045, 10.0, 0.1};
    for (int k = -1074; k <= 1023; ++k) {                  // powers of two and their neighbours
        const double p = std::ldexp(1.0, k);
        v.push_back(p); v.push_back(std::nextafter(p, 0.0)); v.push_back(std::nextafter(p, HUGE_VAL));
    }
    for (int j = 1; j <= 200000; ++j) {                     // the first steps away from 1
        v.push_back(1 + j * DBL_EPSILON); v.push_back(1 - j * DBL_EPSILON / 2);
    }
    for (int k = -323; k <= 308; ++k) v.push_back(std::pow(10.0, k));   // decimal powers
    for (std::uint64_t u = 1; u < 100000; ++u) v.push_back(calvora::from_bits(u * 45035996273ULL));   // denormals
    for (int n = 2; n < 100000; ++n) v.push_back(n);        // integers
    return v;
}

}  // namespace

int RunArcExports(const fastpath::Options &opt);   // arc.cpp
int RunTrig(int argc, char **argv);   // trig.cpp

int main(int argc, char **argv) {
    if (argc > 1 && !std::strcmp(argv[1], "trig")) return RunTrig(argc - 1, argv + 1);
    const fastpath::Options opt = fastpath::ParseOptions(argc, argv);
    const std::vector<double> edges = Edges(), exp_edges = ExpEdges();
    std::printf("%-6s %14s %11s %9s %11s %9s %11s %13s %8s\n", "export", "random", "edges", "diffs",
                "in model", "decided", "model diffs", "max err/2^-64", "near bd");
    int status = 0;
    for (const Export &e : kExports) {
        if (!fastpath::Selected(opt, e.name)) continue;
        const auto t0 = std::chrono::steady_clock::now();
        const bool exp = e.fast == Exp;
        Stats total = fastpath::RunRandom<Stats>(
            opt, 7, [exp](std::uint64_t &st, std::uint64_t i) { return exp ? RandomExp(st, i) : Random(st, i); },
            [&e](double x, Stats &s) { Check(e, x, s); });
        const std::uint64_t random = total.compared;
        Stats es;
        for (double x : exp ? exp_edges : edges) Check(e, x, es);
        total.Merge(es);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        status |= fastpath::ReportRelative(e.name, random, es.compared, total, secs);
    }
    return status | RunArcExports(opt) | RunHyperbolic(opt);
}
