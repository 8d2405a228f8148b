// Per-call cost of TINV, FINV, GamINV and BetaINV.  The "FullLength" cases run the
// bisection of TINV and FINV for its whole step budget (the reference the tests
// compare against), to show what stopping on an unchanged bracket saves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "calvora.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/continuous/tests/reference_searches.hpp"
#include "frame/numenv.hpp"

namespace dist = calvora::dist;

namespace {

// The bisection of TINV and FINV for its whole step budget: the tests' reference model.
template <class Cdf>
double FullLengthBisection(double p, double lo, double hi, Cdf cdf) {
    return reference::Bisection(p, lo, hi, cdf).expected();
}

// TINV(0.6, 5) and FINV(0.5, 2, 2) are cases where the literal loop runs all 65535
// steps; TINV(0.975, 3) and FINV(0.95, 4, 6) end on an exact match after ~105 steps
// either way.
void BM_TINV(benchmark::State &state, double p, int32_t n) {
    for (auto _ : state) benchmark::DoNotOptimize(TINV(p, n));
}
void BM_TINV_FullLength(benchmark::State &state, double p, int32_t n) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FullLengthBisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                                     [n](double m) { return dist::TSearchCdf(m, n); }));
}
void BM_FINV(benchmark::State &state, double p, double d1, double d2) {
    for (auto _ : state) benchmark::DoNotOptimize(FINV(p, d1, d2));
}
void BM_FINV_FullLength(benchmark::State &state, double p, double d1, double d2) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FullLengthBisection(p, 0.0, dist::kBracketEnd,
                                                     [d1, d2](double m) { return dist::FSearchCdf(m, d1, d2); }));
}
void BM_GamINV(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(GamINV(0.95, 3, 2));
}
void BM_GamINV_BeyondGrid(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(GamINV(0.5, 2, 100));
}
void BM_BetaINV(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(BetaINV(0.3, 2, 3));
}

}  // namespace

BENCHMARK_CAPTURE(BM_TINV, p0_6_n5, 0.6, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TINV_FullLength, p0_6_n5, 0.6, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TINV, p0_975_n3, 0.975, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TINV_FullLength, p0_975_n3, 0.975, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FINV, p0_5_2_2, 0.5, 2.0, 2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FINV_FullLength, p0_5_2_2, 0.5, 2.0, 2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FINV, p0_95_4_6, 0.95, 4.0, 6.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FINV_FullLength, p0_95_4_6, 0.95, 4.0, 6.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamINV)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamINV_BeyondGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BetaINV)->Unit(benchmark::kMicrosecond);
