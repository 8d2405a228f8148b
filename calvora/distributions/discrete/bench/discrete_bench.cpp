// Per-call cost of the summed cumulative functions and the searching inverses, with the
// literal algorithm (every term added, every step evaluated) beside each shortcut.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calvora/distributions/discrete.h"
#include "reference.hpp"

namespace {

using ref::LiteralBinoCDF;
using ref::LiteralHygeCDF;
using ref::LiteralPoisCDF;

// The argument n decides which path is timed: 30 stays within the 33 trials that BinoCDF sums term
// by term, while 10000 and above go to the incomplete beta function.
void BM_BinoCDF(benchmark::State &st) {
    const auto n = static_cast<std::int32_t>(st.range(0));
    // DoNotOptimize keeps the otherwise unused result alive, so the call cannot be dropped from
    // the loop.
    for (auto _ : st) benchmark::DoNotOptimize(BinoCDF(n / 2, n, 0.3));
}
void BM_BinoCDF_literal(benchmark::State &st) {
    const auto n = static_cast<std::int32_t>(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(LiteralBinoCDF(n / 2, n, 0.3));
}
// The largest argument must stay below 2147483648, because the cast to int32_t in the benchmark
// would not preserve it.
BENCHMARK(BM_BinoCDF)->Arg(30)->Arg(10000)->Arg(1000000)->Arg(2000000000)->Unit(benchmark::kMicrosecond);
// Stops at 1000000, where a call already adds about 500000 terms; 2000000000 would need about a
// billion.
BENCHMARK(BM_BinoCDF_literal)->Arg(30)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_HygeCDF(benchmark::State &st) {
    const auto N = static_cast<std::int32_t>(st.range(0));
    // Integer division sets the arguments: N = 60 gives HygeCDF(15, 30, 20, 60).
    for (auto _ : st) benchmark::DoNotOptimize(HygeCDF(N / 4, N / 2, N / 3, N));
}
void BM_HygeCDF_literal(benchmark::State &st) {
    const auto N = static_cast<std::int32_t>(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(LiteralHygeCDF(N / 4, N / 2, N / 3, N));
}
BENCHMARK(BM_HygeCDF)->Arg(60)->Arg(10000)->Arg(1000000)->Arg(2000000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HygeCDF_literal)->Arg(60)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// At n = 30 the inverse bisects over prefix sums shared between its steps; from 34 on it searches
// from a Cornish-Fisher start.
void BM_BinoINV(benchmark::State &st) {
    const auto n = static_cast<std::int32_t>(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(BinoINV(0.6, n, 0.3));
}
void BM_BinoINV_literal(benchmark::State &st) {
    const auto n = static_cast<std::int32_t>(st.range(0));
    // Each step calls LiteralBinoCDF afresh, with no sums carried over from the step before.
    for (auto _ : st)
        benchmark::DoNotOptimize(ref::Search(0.6, 0, n, [n](std::int32_t k) { return LiteralBinoCDF(k, n, 0.3); }));
}
BENCHMARK(BM_BinoINV)->Arg(30)->Arg(10000)->Arg(1000000)->Arg(2000000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BinoINV_literal)->Arg(30)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_PoisINV(benchmark::State &st) {
    const double lambda = static_cast<double>(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(PoisINV(0.6, lambda));
}
void BM_PoisINV_literal(benchmark::State &st) {
    const double lambda = static_cast<double>(st.range(0));
    auto g = [lambda](std::int32_t k) { return LiteralPoisCDF(k, lambda); };
    // Doubling runs inside the loop, so the time includes finding the upper end of the bracket as
    // well as the search.
    for (auto _ : st) benchmark::DoNotOptimize(ref::Search(0.6, 0, ref::Doubling(0.6, g), g));
}
BENCHMARK(BM_PoisINV)->Arg(3)->Arg(1000)->Arg(1000000)->Arg(1000000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoisINV_literal)->Arg(3)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// q = 1 runs the doubling to 2^30 and the bisection to its end.
void BM_PoisINV_q1(benchmark::State &st) {
    for (auto _ : st) benchmark::DoNotOptimize(PoisINV(1.0, 3.0));
}
BENCHMARK(BM_PoisINV_q1)->Unit(benchmark::kMicrosecond);

}  // namespace
