// The arc functions' part of fastpath: ATan, ASin and ACos (table model first,
// the unit where it cannot tell) against the stored value of the unit's
// expression alone, bit for bit, and the model's own decisions against the
// unit's doubles.
//
// N random arguments per export.  ATan, a quarter each: any finite double
// (uniform in the bit pattern, either sign), |x| in [2^-8, 2^8) uniform in the
// bit pattern (the table's range), uniform on [-4, 4], any 64-bit pattern.
// ASin, ACos: uniform on [-1, 1], |x| in [2^-60, 1) uniform in the bit
// pattern, 1 - u 2^-e (e in 1..60, either sign: both sides of the switches to
// (1 - x)(1 + x) at 1 - |x| = 2^-11, 2^-23 and 2^-38), any 64-bit pattern.
// Then the edges, and arguments whose angle lies near a rounding boundary.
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
#include "elementary/fast_atan.hpp"
#include "frame/numenv.hpp"

namespace {

using calvora::ext;
using calvora::from_bits;
using calvora::store;
namespace fa = calvora::fastatan;

using fastpath::SplitMix;

// The sign from bit 0 of u, which the magnitudes below leave out (u >> 1, u >> 4).
double Signed(std::uint64_t u, double m) { return (u & 1) ? -m : m; }

double RandomATan(std::uint64_t &st, std::uint64_t i) {
    const std::uint64_t u = SplitMix(st);
    switch (i & 3) {
        case 0: return Signed(u, from_bits((u >> 1) % 0x7ff0000000000000ULL));
        case 1: return Signed(u, from_bits(0x3f70000000000000ULL + (u >> 4) % (0x4070000000000000ULL - 0x3f70000000000000ULL)));
        case 2: return static_cast<double>(u >> 11) * 0x1p-50 - 4;
        default: return from_bits(u);
    }
}

double RandomArc(std::uint64_t &st, std::uint64_t i) {
    const std::uint64_t u = SplitMix(st);
    switch (i & 3) {
        case 0: return static_cast<double>(u >> 11) * 0x1p-52 - 1;
        case 1: return Signed(u, from_bits(0x3c30000000000000ULL + (u >> 4) % (0x3ff0000000000000ULL - 0x3c30000000000000ULL)));
        case 2: {
            const int e = 1 + static_cast<int>((u >> 57) % 60);
            const double f = static_cast<double>((u >> 1) & ((1ULL << 53) - 1)) * 0x1p-53;
            return Signed(u, 1 - std::ldexp(f, -e));
        }
        default: return from_bits(u);
    }
}

struct Arc {
    const char *name;
    double (*fast)(double);   // the export
    ext (*unit)(double);      // the unit's extended expression
    ext (*model)(double);     // the model of it
    bool (*in_range)(double);
    double (*random)(std::uint64_t &, std::uint64_t);
    std::vector<double> (*edges)();
    ext err;                  // the model's error bound
};

void Push(std::vector<double> &v, double x, int ulps) {   // x and its ulps neighbours, both signs
    double lo = x, hi = x;
    v.push_back(x); v.push_back(-x);
    for (int k = 0; k < ulps; ++k) {
        lo = std::nextafter(lo, 0.0); hi = std::nextafter(hi, HUGE_VAL);
        v.push_back(lo); v.push_back(hi); v.push_back(-lo); v.push_back(-hi);
    }
}

// Arguments x = tan y (sin y, cos y) for y one half ulp above a double:
// the angle of the rounded x lies within about one ulp of a rounding boundary.
template <class F>
void NearMidpoints(std::vector<double> &v, F f, double from, double to, int count) {
    for (int j = 0; j < count; ++j) {
        const double d = from + (to - from) * j / count;
        const long double y = d + 0.5L * (std::nextafter(d, HUGE_VAL) - d);
        Push(v, static_cast<double>(f(y)), 2);
    }
}

std::vector<double> Common() {
    std::vector<double> v;
    for (double x : {0.0, DBL_TRUE_MIN, DBL_MIN, std::nextafter(DBL_MIN, 0.0), DBL_MAX, HUGE_VAL, double(NAN), 1.0, 0.5})
        v.push_back(x), v.push_back(-x);
    for (int k = -1074; k <= 1023; ++k) Push(v, std::ldexp(1.0, k), 1);
    for (std::uint64_t u = 1; u < 20000; ++u) Push(v, from_bits(u * 225179981368ULL), 0);   // denormals
    return v;
}

std::vector<double> EdgesATan() {
    std::vector<double> v = Common();
    for (std::uint64_t top = 0x3f70; top <= 0x4070; ++top) Push(v, from_bits(top << 48), 3);   // rows' edges
    for (int n = 2; n < 50000; ++n) Push(v, n, 0);
    for (int k = -40; k <= 40; ++k) Push(v, std::pow(10.0, k), 2);
    NearMidpoints(v, [](long double y) { return std::tan(y); }, 0x1p-20, 1.5707963, 200000);
    return v;
}

std::vector<double> EdgesArc() {
    std::vector<double> v = Common();
    for (double d : {0x1p-11, 0x1p-23, 0x1p-38}) Push(v, 1 - d, 8);        // the switches
    for (int k = 1; k <= 53; ++k) Push(v, 1 - std::ldexp(1.0, -k), 3);
    for (std::uint64_t top = 0x3f70; top < 0x3ff0; ++top) Push(v, from_bits(top << 48), 2);
    for (int k = 1; k < 50000; ++k) Push(v, k / 50000.0, 0);
    NearMidpoints(v, [](long double y) { return std::sin(y); }, 0x1p-20, 1.5707963, 100000);
    NearMidpoints(v, [](long double y) { return std::cos(y); }, 0x1p-20, 3.1415926, 100000);
    return v;
}

bool InATan(double x) { return fa::InAtanRange(x); }
bool InASin(double x) { return fa::InSideRange(x); }
bool InACos(double x) { return fa::InSideRange(x); }

const Arc kArcs[] = {
    {"ATan", ATan, fa::UnitATan, fa::ModelATan, InATan, RandomATan, EdgesATan, fa::kATanModelError},
    {"ASin", ASin, fa::UnitASin, fa::ModelASin, InASin, RandomArc, EdgesArc, fa::kSideModelError},
    {"ACos", ACos, fa::UnitACos, fa::ModelACos, InACos, RandomArc, EdgesArc, fa::kSideModelError},
};

using Stats = fastpath::RelativeStats;

// A unit value within the model's own bound of a rounding boundary counts as near one.
void Check(const Arc &e, double x, Stats &s) { fastpath::CheckRelative(e, x, s, e.err); }

}  // namespace

// Runs the arc exports (or the one named by only); nonzero on any difference.
int RunArcExports(const fastpath::Options &opt) {
    int status = 0;
    for (const Arc &e : kArcs) {
        if (!fastpath::Selected(opt, e.name)) continue;
        const auto t0 = std::chrono::steady_clock::now();
        Stats total = fastpath::RunRandom<Stats>(opt, 23, e.random, [&e](double x, Stats &s) { Check(e, x, s); });
        const std::uint64_t random = total.compared;
        Stats es;
        for (double x : e.edges()) Check(e, x, es);
        total.Merge(es);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        status |= fastpath::ReportRelative(e.name, random, es.compared, total, secs);
    }
    return status;
}
