// fastpath trig: Sin, Cos, Tan and Cot (model first, the unit where the model
// cannot tell) against the stored value of the unit's expression alone, bit
// for bit.
//
//   fastpath trig [--n N] [--threads T] [--seed S] [--range quarter]
//
// N random arguments per export (default 10^9), an eighth each: |x| < pi/4
// uniform in the bit pattern (every binade alike, both signs; two eighths),
// uniform on [-2 pi, 2 pi], pi/4 <= |x| <= 21350 uniform in the bit pattern
// (two eighths), uniform on [-21350, 21350], the doubles next to k pi/2 + d
// with |k| < 13600 and d = +-u 2^-e (e in 0..62: the region test's threshold
// and the exact reduction's arguments), and any 64-bit pattern.  With
// --range quarter all N lie below pi/4 (where the exports' models are written
// out in fast_trig.hpp): half uniform in the bit pattern, half uniform on
// [-pi/4, pi/4].  Then the edges, and arguments whose unit value lies within
// 2^-62 of a rounding boundary, found by scanning runs of consecutive doubles
// from random starting points of the same ranges.
// Prints per export: arguments compared, differences, the share the model
// decided and its differences there (and the share of all arguments the
// export's own rounding test decided, whose half-width below pi/4 comes from
// x), and the largest relative distance of the model from the unit's
// extended value (units of 2^-64) where the unit's value is kept (literal)
// and where the argument is reduced exactly (mended).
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
#include "elementary/fast_log.hpp"
#include "elementary/fast_trig.hpp"
#include "elementary/tests/trig_families.hpp"
#include "frame/numenv.hpp"

namespace {

using calvora::ext;
using calvora::store;
namespace ft = calvora::fasttrig;
namespace env = calvora::env;

using Export = trigfamilies::TrigFamily;
const auto &kExports = trigfamilies::kTrigFamilies;

// The unit's instructions, for telling the regions apart.
ext RawSin(ext x) { ext r; asm("fsin" : "=t"(r) : "0"(x)); return r; }
ext RawCos(ext x) { ext r; asm("fcos" : "=t"(r) : "0"(x)); return r; }
ext RawTan(ext x) { ext r; asm("fptan\n\tfstp %%st(0)" : "=t"(r) : "0"(x)); return r; }

// True where the export keeps the unit's value (the frame's region test).
bool Literal(const Export &e, double x) {
    const ext a = std::fabs(static_cast<ext>(x));
    if (!(a <= ft::kModelLimit)) return false;
    if (e.tangent) {
        const ext t = RawTan(x);
        return a * env::kUnitPiError * (1 + t * t) <= env::kLiteralTolerance * std::fabs(t);
    }
    const ext v = e.fast == Sin ? RawSin(x) : RawCos(x);
    return a * env::kUnitPiError <= env::kLiteralTolerance * std::fabs(v);
}

struct Stats : fastpath::Counts {
    std::uint64_t mended = 0, near_boundary = 0, export_decided = 0;
    long double max_literal = 0, max_mended = 0;
    double at_literal = 0, at_mended = 0;   // where they occur
    void Merge(const Stats &o) {
        MergeCounts(o);
        mended += o.mended;
        near_boundary += o.near_boundary;
        export_decided += o.export_decided;
        if (o.max_literal > max_literal) { max_literal = o.max_literal; at_literal = o.at_literal; }
        if (o.max_mended > max_mended) { max_mended = o.max_mended; at_mended = o.at_mended; }
    }
};

void Check(const Export &e, double x, Stats &s) {
    ++s.compared;
    const ext w = e.unit(x);
    const double want = store(w);
    const double got = e.fast(x);
    if (std::memcmp(&want, &got, sizeof want) != 0) {
        ++s.differences;
        s.Note(x);
    }
    double m;
    if (!calvora::fastlog::DecideStored(w, 0x1p-62L, &m)) ++s.near_boundary;
    if (e.decide(x, &m)) ++s.export_decided;
    ext y;
    if (!e.model(x, &y)) return;
    ++s.in_model;
    double r;
    if (calvora::fastlog::DecideStored(y, e.err, &r)) {
        ++s.decided;
        if (std::memcmp(&r, &want, sizeof r) != 0) {
            ++s.model_differences;
            s.Note(x);
        }
    }
    if (w == 0 || !std::isfinite(w)) return;
    const ext err = std::fabs((y - w) / w);
    if (Literal(e, x)) {
        if (err > s.max_literal) { s.max_literal = err; s.at_literal = x; }
    } else {
        ++s.mended;
        if (err > s.max_mended) { s.max_mended = err; s.at_mended = x; }
    }
}

using fastpath::SplitMix;

constexpr double kHalfPi = 1.5707963267948966;
constexpr std::uint64_t kQuarterPiBits = 0x3fe921fb54442d18ULL;
constexpr std::uint64_t kLimitBits = 0x40d4d98000000000ULL;   // 21350

bool below_quarter_pi = false;   // --range quarter

double Random(std::uint64_t &st, std::uint64_t i) {
    const std::uint64_t u = SplitMix(st);
    const std::uint64_t sign = (u & 1) << 63;
    const double f = static_cast<double>(u >> 11) * 0x1p-53;
    if (below_quarter_pi)
        return i & 1 ? (2 * f - 1) * 0.7853981633974483 : calvora::from_bits(sign | ((u >> 1) % kQuarterPiBits));
    switch (i & 7) {
        case 0:
        case 1: return calvora::from_bits(sign | ((u >> 1) % kQuarterPiBits));
        case 2: return (2 * f - 1) * 6.283185307179586;
        case 3:
        case 4: return calvora::from_bits(sign | (kQuarterPiBits + (u >> 1) % (kLimitBits - kQuarterPiBits)));
        case 5: return (2 * f - 1) * ft::kModelLimit;
        case 6: {
            const std::uint64_t v = SplitMix(st);
            const long k = static_cast<long>(v % 27199) - 13599;
            const int ex = static_cast<int>((v >> 20) % 63);
            const double d = std::ldexp(f, -ex) * ((v >> 30) & 1 ? -1 : 1);
            return static_cast<double>(static_cast<long double>(k) * 1.5707963267948966192313216916L + d);
        }
        default: return calvora::from_bits(u);
    }
}

std::vector<double> Edges() {
    std::vector<double> v = {0.0, -0.0, DBL_TRUE_MIN, -DBL_TRUE_MIN, DBL_MIN, -DBL_MIN, DBL_MAX, -DBL_MAX,
                             HUGE_VAL, -HUGE_VAL, NAN, -NAN, ft::kModelLimit, -ft::kModelLimit,
                             std::nextafter(ft::kModelLimit, 0.0), std::nextafter(ft::kModelLimit, 1e9),
                             21350.4, 21351.0, 0x1p63, std::nextafter(0x1p63, 0.0)};
    for (int k = -1074; k <= 1023; ++k) {   // powers of two and their neighbours
        const double p = std::ldexp(1.0, k);
        for (double q : {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)}) { v.push_back(q); v.push_back(-q); }
    }
    // The doubles nearest k pi/4 (zeros, ones and the quadrant boundaries) and
    // three steps either side, up to the model's limit.
    for (long k = 1; k <= 27200; ++k) {
        double x = static_cast<double>(k * 0.78539816339744830961566084581988L);
        for (int j = 0; j < 3; ++j) x = std::nextafter(x, 0.0);
        for (int j = 0; j < 7; ++j, x = std::nextafter(x, HUGE_VAL)) { v.push_back(x); v.push_back(-x); }
    }
    for (int n = 1; n <= 21350; ++n) { v.push_back(n); v.push_back(-n); v.push_back(n + 0.5); }
    for (int j = 1; j <= 100000; ++j) v.push_back(j * 0x1p-20);   // a fine grid from 0 to 0.1
    return v;
}

// Runs of consecutive doubles from a few starting points of each range; keep
// the arguments whose unit value (sin, cos and tan alike) lies within 2^-62
// of a rounding boundary.
std::vector<double> HardCases(const Export &e, std::uint64_t seed) {
    std::vector<double> v;
    std::uint64_t st = seed ^ 0x5bd1e995ULL;
    for (int run = 0; run < 2000; ++run) {
        double x = Random(st, static_cast<std::uint64_t>(run));
        if (!(std::fabs(x) <= 1e300)) continue;
        for (int j = 0; j < 4000; ++j, x = std::nextafter(x, HUGE_VAL)) {
            double m;
            if (!calvora::fastlog::DecideStored(e.unit(x), 0x1p-62L, &m)) v.push_back(x);
        }
    }
    return v;
}

}  // namespace

int RunTrig(int argc, char **argv) {
    const fastpath::Options opt = fastpath::ParseOptions(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--range") && !std::strcmp(argv[i + 1], "quarter")) below_quarter_pi = true;
    const std::vector<double> edges = Edges();
    std::printf("%-4s %12s %9s %7s %6s %11s %9s %6s %10s %13s %13s %9s\n", "", "random", "edges", "hard",
                "diffs", "in model", "decided", "m.diff", "mended", "lit err/2^-64", "mend err/2^-64",
                "near bd");
    int status = 0;
    for (const Export &e : kExports) {
        if (!fastpath::Selected(opt, e.name)) continue;
        const auto t0 = std::chrono::steady_clock::now();
        Stats total = fastpath::RunRandom<Stats>(opt, 11, Random, [&e](double x, Stats &s) { Check(e, x, s); });
        const std::uint64_t random = total.compared;
        const std::vector<double> hard = HardCases(e, opt.seed);
        Stats es;
        for (double x : edges) Check(e, x, es);
        for (double x : hard) Check(e, x, es);
        total.Merge(es);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-4s %12llu %9zu %7zu %6llu %11llu %8.4f%% %6llu %10llu %13.3f %13.3f %9llu  (%.0f s)\n",
                    e.name, static_cast<unsigned long long>(random), edges.size(), hard.size(),
                    static_cast<unsigned long long>(total.differences),
                    static_cast<unsigned long long>(total.in_model),
                    total.DecidedPercent(), static_cast<unsigned long long>(total.model_differences),
                    static_cast<unsigned long long>(total.mended), static_cast<double>(total.max_literal * 0x1p64L),
                    static_cast<double>(total.max_mended * 0x1p64L),
                    static_cast<unsigned long long>(total.near_boundary), secs);
        std::printf("     largest distances at %a (literal), %a (mended); the export's own test decided %.4f%%\n",
                    total.at_literal, total.at_mended, 100.0 * total.export_decided / total.compared);
        for (double x : total.first) std::printf("  differs at %a\n", x);
        if (total.differences || total.model_differences) status = 1;
    }
    return status;
}
