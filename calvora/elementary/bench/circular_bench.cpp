// Sine and tangent by argument size: the exports against the unit's own
// instruction (no reduction of its own beyond its 66-bit pi) and the math
// library's long double sine (exact reduction), on the same arguments in the
// same run.  Argument 0: |x| < pi/4 (the unit's result kept); 1: |x| < 1000
// (kept but near the zeros); 2: 1e5 .. 1e18 and 3: 1e20 .. 1e300 (exact
// reduction).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "calvora.h"

namespace {

std::vector<double> Arguments(int kind) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> xs(1 << 16);
    for (double &x : xs) {
        switch (kind) {
            case 0: x = (u(rng) * 2 - 1) * 0.78; break;
            case 1: x = (u(rng) * 2 - 1) * 1000; break;
            case 2: x = std::exp(std::log(1e5) + u(rng) * std::log(1e13)); break;
            default: x = std::exp(std::log(1e20) + u(rng) * std::log(1e280)); break;
        }
    }
    return xs;
}

long double UnitSin(long double x) { long double r; asm("fsin" : "=t"(r) : "0"(x)); return r; }

template <class F>
void Run(benchmark::State &state, F f) {
    const std::vector<double> xs = Arguments(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(xs[i]));
        i = (i + 1) & (xs.size() - 1);
    }
}

void BM_Sin(benchmark::State &state) { Run(state, [](double x) { return Sin(x); }); }
void BM_Tan(benchmark::State &state) { Run(state, [](double x) { return Tan(x); }); }
void BM_UnitSin(benchmark::State &state) { Run(state, [](double x) { return static_cast<double>(UnitSin(x)); }); }
void BM_SinL(benchmark::State &state) { Run(state, [](double x) { return static_cast<double>(std::sin(static_cast<long double>(x))); }); }

BENCHMARK(BM_Sin)->DenseRange(0, 3);
BENCHMARK(BM_Tan)->DenseRange(0, 3);
BENCHMARK(BM_UnitSin)->DenseRange(0, 3);
BENCHMARK(BM_SinL)->DenseRange(0, 3);

}  // namespace
