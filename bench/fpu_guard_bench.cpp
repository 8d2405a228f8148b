// bench/fpu_guard_bench.cpp: what the floating-point guard of every export costs
//
// A few cheap exports, each through a function pointer so that no call is inlined:
//   unguarded  the export's own function from its subsystem's archive, as the
//              library's objects hold it (the raw function behind the entry point);
//   guarded    the same function behind the full guard (`fpu::Call<raw>`: the
//              x87 control word and MXCSR);
//   x87guard   the same behind the x87-only guard (`fpu::Call<raw, true>`: the
//              control word alone), what the generated entry point uses for an
//              export that runs on the x87 unit alone when the build has
//              CALVORA_X87_ONLY_ENTRIES;
//   x87keep    the x87-only guard that also keeps the caller's x87 flags (a read of
//              the status word before the call and after, fnclex where the call
//              raised one): the way it could give a thread whose MXCSR alone
//              differs its flags back, measured here to show what it costs;
//   export     the library's export, resolved with dlopen and dlsym (the guard
//              the build chose).
// The cases are Add on operands whose sum is exact and on ones whose sum is not
// (an inexact sum raises the x87 precision flag, which x87keep clears again), Abs,
// and Exp(0.7), Sin(0.7) and Sqrt(2), elementary exports that run on the x87 unit
// alone; each with independent calls and with chained ones (each call's argument
// waits for the previous result).  The thread is in the libraries' own state with
// its x87 flags clear, as an ordinary host's is, so each guard takes its common path.
// After the timings a line per case gives each guard's cost over unguarded in ns
// (the medians with --benchmark_repetitions).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calvora/arith.h"
#include "calvora/elementary.h"
#include "frame/fpu_control.hpp"

namespace {

using D1 = double (*)(double);
using D2 = double (*)(double, double);

template <auto F, class... A>
[[gnu::noinline]] double guarded(A... a) {
    return fpu::Call<F>(a...);
}
template <auto F, class... A>
[[gnu::noinline]] double x87guard(A... a) {
    return fpu::Call<F, true>(a...);
}

inline unsigned short x87_flags() {
    unsigned short sw;
    asm volatile("fnstsw %0" : "=a"(sw) : : "memory");
    return sw & 0x7F;
}
[[gnu::noinline, gnu::cold]] void put_back_x87_flags(unsigned short flags) {
    unsigned short env[14];
    asm volatile("fnstenv %0" : "=m"(env));
    env[2] = static_cast<unsigned short>((env[2] & ~0x7F) | flags);
    asm volatile("fldenv %0" : : "m"(env) : "memory");
}
template <auto F, class... A>
[[gnu::noinline]] double x87keep(A... a) {
    if (__builtin_expect(!fpu::InOurX87State(), 0)) return fpu::CallSwitched<F, fpu::GuardX87>(a...);
    const unsigned short before = x87_flags();
    const double r = F(a...);
    if (x87_flags() != before) {
        if (__builtin_expect(before == 0, 1))
            asm volatile("fnclex" : : : "memory");
        else
            put_back_x87_flags(before);
    }
    return r;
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

// Independent calls: what a loop over many arguments sees.
template <class F, class... A>
void run(benchmark::State &state, F f, A... a) {
    F volatile fp = f;
    f = fp;
    for (auto _ : state) {
        (benchmark::DoNotOptimize(a), ...);
        benchmark::DoNotOptimize(f(a...));
    }
    state.SetItemsProcessed(state.iterations());
}

// Each call's first argument waits for the previous call's result (r * 0 + x is x
// for every finite r): what a computation that feeds one call into the next sees.
template <class F, class X, class... A>
void run_chained(benchmark::State &state, F f, X x, A... a) {
    F volatile fp = f;
    f = fp;
    double zero = 0.0, r = 0.0;
    benchmark::DoNotOptimize(zero);
    for (auto _ : state) {
        r = f(r * zero + x, a...);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

const char *const kVariants[] = {"unguarded", "guarded", "x87guard", "x87keep", "export"};

// Registers the five variants of one case, each with independent and chained calls.
template <auto F, class Fn, class... A>
void add_case(const char *label, const char *name, A... a) {
    const Fn fns[] = {F, guarded<F, A...>, x87guard<F, A...>, x87keep<F, A...>,
                      reinterpret_cast<Fn>(exported(name))};
    for (int v = 0; v < 5; ++v) {
        benchmark::RegisterBenchmark((std::string(label) + "/" + kVariants[v]).c_str(),
                                     [f = fns[v], a...](benchmark::State &s) { run(s, f, a...); });
        benchmark::RegisterBenchmark((std::string(label) + "_chained/" + kVariants[v]).c_str(),
                                     [f = fns[v], a...](benchmark::State &s) { run_chained(s, f, a...); });
    }
}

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
    // Add_exact is Add(1.25, 2.5), Add_inexact Add(0.1, 0.2), the others at the argument shown.
    const char *labels[] = {"Add_exact", "Add_inexact", "Abs", "Exp", "Sin", "Sqrt"};
    add_case<Add, D2>(labels[0], "Add", 1.25, 2.5);
    add_case<Add, D2>(labels[1], "Add", 0.1, 0.2);
    add_case<Abs, D1>(labels[2], "Abs", -1.25);
    add_case<Exp, D1>(labels[3], "Exp", 0.7);
    add_case<Sin, D1>(labels[4], "Sin", 0.7);
    add_case<Sqrt, D1>(labels[5], "Sqrt", 2.0);
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");   // the console reporter's last line ends without one
    std::vector<std::string> rows;
    for (const char *e : labels) {
        rows.push_back(e);
        rows.push_back(std::string(e) + "_chained");
    }
    for (const std::string &e : rows) {
        auto ns = [&](const char *variant) {
            const auto it = g_ns.find(e + "/" + variant);
            return it == g_ns.end() ? -1.0 : it->second;
        };
        const double u = ns("unguarded"), g = ns("guarded"), x87 = ns("x87guard"), k = ns("x87keep"),
                     x = ns("export");
        if (u < 0 || g < 0 || x87 < 0 || k < 0) continue;
        std::printf("%s: over unguarded (%.2f ns) the full guard costs %.2f ns a call, the x87-only guard %.2f, "
                    "the x87-only guard keeping the flags %.2f",
                    e.c_str(), u, g - u, x87 - u, k - u);
        if (x >= 0) std::printf("; the export %.2f ns", x);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
