// Sorting and the median for n = 10^6: ArrSort and ArrMed against std::stable_sort
// and std::nth_element on the same inputs, in the same run.  Every case copies the
// unsorted input into its work array first; BM_CopyOnly measures that copy alone.
// Argument 0: normal samples (distinct values); 1: integers 0..99 with both zeros
// (long runs of ties).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "calvora.h"

namespace {

constexpr std::size_t kN = 1000000;

std::vector<double> MakeInput(int kind) {
    std::mt19937_64 rng(1);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_int_distribution<int> small(0, 99);
    std::vector<double> v(kN);
    for (double &x : v) {
        if (kind == 0) {
            x = normal(rng);
        } else {
            const int k = small(rng);
            x = k == 0 ? (rng() & 1 ? 0.0 : -0.0) : k;
        }
    }
    return v;
}

const std::vector<double> &Input(int kind) {
    static const std::vector<double> inputs[2] = {MakeInput(0), MakeInput(1)};
    return inputs[kind];
}

template <typename Work>
void Run(benchmark::State &state, Work work) {
    const std::vector<double> &in = Input(static_cast<int>(state.range(0)));
    std::vector<double> v(in.size());
    for (auto _ : state) {
        std::memcpy(v.data(), in.data(), in.size() * sizeof(double));
        benchmark::DoNotOptimize(work(v));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

void BM_CopyOnly(benchmark::State &s) { Run(s, [](std::vector<double> &v) { return v.data(); }); }
void BM_ArrSort(benchmark::State &s) { Run(s, [](std::vector<double> &v) { return ArrSort(v.data(), v.size()); }); }
void BM_StdStableSort(benchmark::State &s) {
    Run(s, [](std::vector<double> &v) { std::stable_sort(v.begin(), v.end()); return v.data(); });
}
void BM_ArrMed(benchmark::State &s) { Run(s, [](std::vector<double> &v) { return ArrMed(v.data(), v.size()); }); }
// The median alone, leaving the array unsorted: both middle elements of the even count.
void BM_StdNthElement(benchmark::State &s) {
    Run(s, [](std::vector<double> &v) {
        const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
        std::nth_element(v.begin(), mid, v.end());
        const double hi = *mid, lo = *std::max_element(v.begin(), mid);
        return (hi + lo) / 2;
    });
}

}  // namespace

BENCHMARK(BM_CopyOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrMed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdNthElement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
