// bench/fpu_guard_bench.cpp: what the floating-point guard of every export costs
//
// The cheapest exports, Add and Abs, three ways, each through a function pointer so
// that no call is inlined:
//   unguarded  the export's own function from its subsystem's archive, as the
//              library's objects hold it (the raw function behind the entry point);
//   guarded    the same function behind the guard, exactly as the generated entry
//              point puts it (`return fpu::Call<raw>(x, y);`);
//   export     the library's export, resolved with dlopen and dlsym;
//   x87check   the check of the x87 control word alone (not the guard: it shows
//              how the cost splits between the two control registers).
// The thread is in the libraries' own state, as every ordinary host's is, so the
// guard takes its common path: two stores of the control registers, a compare, and a
// jump to the raw function.
// After the timings a line per export gives guarded - unguarded in ns (the medians
// with --benchmark_repetitions).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "calvora/arith.h"
#include "frame/fpu_control.hpp"

namespace {

using D2 = double (*)(double, double);
using D1 = double (*)(double);

[[gnu::noinline]] double guarded_add(double x, double y) { return fpu::Call<Add>(x, y); }
[[gnu::noinline]] double guarded_abs(double x) { return fpu::Call<Abs>(x); }

// The check of the x87 control word alone, for the split of the cost: the rest is
// the reading of MXCSR (stmxcsr), which on some cores takes a dozen cycles or more.
inline bool x87_ours() {
    unsigned short cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return (cw & fpu::kX87Mask) == fpu::kX87Ours;
}
[[gnu::noinline]] double x87check_add(double x, double y) {
    if (__builtin_expect(x87_ours(), 1)) return Add(x, y);
    return fpu::CallSwitched<Add>(x, y);
}
[[gnu::noinline]] double x87check_abs(double x) {
    if (__builtin_expect(x87_ours(), 1)) return Abs(x);
    return fpu::CallSwitched<Abs>(x);
}

void *exported(const char *name) {
    static void *h = dlopen(CALVORA_LIB, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "cannot load %s: %s\n", CALVORA_LIB, dlerror());
        std::abort();
    }
    return dlsym(h, name);
}

std::map<std::string, double> g_ns;   // benchmark name -> ns per call

template <class F, class... A>
void run(benchmark::State &state, F *volatile *fp, A... a) {
    F *f = *fp;
    for (auto _ : state) {
        (benchmark::DoNotOptimize(a), ...);
        benchmark::DoNotOptimize(f(a...));
    }
    state.SetItemsProcessed(state.iterations());
}

D2 volatile add_unguarded = Add, add_guarded = guarded_add, add_x87check = x87check_add;
D1 volatile abs_unguarded = Abs, abs_guarded = guarded_abs, abs_x87check = x87check_abs;
D2 volatile add_export = nullptr;
D1 volatile abs_export = nullptr;

void BM_Add_unguarded(benchmark::State &s) { run(s, &add_unguarded, 1.25, 2.5); }
void BM_Add_guarded(benchmark::State &s) { run(s, &add_guarded, 1.25, 2.5); }
void BM_Add_export(benchmark::State &s) { run(s, &add_export, 1.25, 2.5); }
void BM_Add_x87check(benchmark::State &s) { run(s, &add_x87check, 1.25, 2.5); }
void BM_Abs_unguarded(benchmark::State &s) { run(s, &abs_unguarded, -1.25); }
void BM_Abs_guarded(benchmark::State &s) { run(s, &abs_guarded, -1.25); }
void BM_Abs_export(benchmark::State &s) { run(s, &abs_export, -1.25); }
void BM_Abs_x87check(benchmark::State &s) { run(s, &abs_x87check, -1.25); }

BENCHMARK(BM_Add_unguarded);
BENCHMARK(BM_Add_guarded);
BENCHMARK(BM_Add_export);
BENCHMARK(BM_Add_x87check);
BENCHMARK(BM_Abs_unguarded);
BENCHMARK(BM_Abs_guarded);
BENCHMARK(BM_Abs_export);
BENCHMARK(BM_Abs_x87check);

// Keeps each run's time per call, for the summary.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : !medians_.count(name))
                g_ns[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") medians_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians_;   // with repetitions, the median stands for the function
};

}  // namespace

int main(int argc, char **argv) {
    add_export = reinterpret_cast<D2>(exported("Add"));
    abs_export = reinterpret_cast<D1>(exported("Abs"));
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *e : {"Add", "Abs"}) {
        auto ns = [&](const char *variant) {
            const auto it = g_ns.find(std::string("BM_") + e + "_" + variant);
            return it == g_ns.end() ? -1.0 : it->second;
        };
        const double u = ns("unguarded"), g = ns("guarded"), x = ns("export"), c = ns("x87check");
        if (u < 0 || g < 0) continue;
        std::printf("%s: the guard costs %.2f ns a call (guarded %.2f ns, unguarded %.2f ns", e, g - u, g, u);
        if (x >= 0) std::printf(", the export %.2f ns", x);
        if (c >= 0) std::printf("; the x87 check alone %.2f ns", c - u);
        std::printf(")\n");
    }
    benchmark::Shutdown();
    return 0;
}
