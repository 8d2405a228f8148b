// Per-call times of the elementary exports beside glibc's libm in the same
// run, on the same 65536 arguments: Ln and Log10 (table model, the unit where
// it cannot decide) against log and log10, with the unit's expression alone
// (fyl2x, stored) for the time the model saves; Exp against exp and the
// unit's f2xm1 path alone; ATan, ASin and ACos (table model, the unit where it
// cannot decide) against atan, asin and acos and the unit's fpatan path alone,
// and behind the entry point's floating-point guard as the library calls them;
// Sinh, Cosh and Tanh (the exponential's model in their expressions) against sinh,
// cosh, tanh and their expressions on the unit's two exponentials.
// Sin, Cos, Tan and Cot (model first) against sin, cos, tan and 1 / tan, the
// unit's fsin, fcos, fptan path alone, and the library's own export through
// dlopen (its entry point included).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "calvora/elementary.h"
#include "elementary/fast_atan.hpp"
#include "elementary/fast_trig.hpp"
#include "frame/fpu_control.hpp"
#include "elementary_arguments.hpp"
#include "frame/numenv.hpp"

namespace {

template <class F>
void Run(benchmark::State &state, F f) {
    const std::vector<double> xs = Arguments(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(xs[i]));
        i = (i + 1) & (xs.size() - 1);
    }
}

double UnitLn(double x) { return calvora::store(calvora::env::ln(x)); }
double UnitLog10(double x) { return calvora::store(calvora::env::ln(x) / 2.302585092994046); }
double UnitExp(double x) { return calvora::store(calvora::env::exp(x)); }
// The hyperbolic exports' expressions on the unit (hyperbolic.cpp; none of
// the arguments here is small enough for their series).
double UnitSinh(double x) {
    const calvora::ext v = x;
    return calvora::store((calvora::env::exp(v) - calvora::env::exp(-v)) / 2);
}
double UnitCosh(double x) {
    const calvora::ext v = x;
    return calvora::store((calvora::env::exp(v) + calvora::env::exp(-v)) / 2);
}
double UnitTanh(double x) {
    const calvora::ext v = x, p = calvora::env::exp(v), q = calvora::env::exp(-v);
    return calvora::store((p - q) / (p + q));
}

double UnitSin(double x) { return calvora::store(calvora::fasttrig::UnitSin(x)); }
double UnitCos(double x) { return calvora::store(calvora::fasttrig::UnitCos(x)); }
double UnitTan(double x) { return calvora::store(calvora::fasttrig::UnitTan(x)); }
double UnitCot(double x) { return calvora::store(calvora::fasttrig::UnitCot(x)); }

// The export of the shared library, behind its entry-point guard.
using Fn = double (*)(double);
Fn Exported(const char *name) {
    static void *h = dlopen(CALVORA_LIB, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::fprintf(stderr, "cannot load %s: %s\n", CALVORA_LIB, dlerror());
        std::abort();
    }
    return reinterpret_cast<Fn>(dlsym(h, name));
}

void BM_Ln(benchmark::State &s) { Run(s, Ln); }
void BM_glibc_log(benchmark::State &s) { Run(s, [](double x) { return std::log(x); }); }
void BM_unit_ln(benchmark::State &s) { Run(s, UnitLn); }
void BM_Log10(benchmark::State &s) { Run(s, Log10); }
void BM_glibc_log10(benchmark::State &s) { Run(s, [](double x) { return std::log10(x); }); }
void BM_unit_log10(benchmark::State &s) { Run(s, UnitLog10); }
void BM_unit_exp(benchmark::State &s) { Run(s, UnitExp); }
void BM_Exp(benchmark::State &s) { Run(s, Exp); }
void BM_glibc_exp(benchmark::State &s) { Run(s, [](double x) { return std::exp(x); }); }
double UnitATan(double x) { return calvora::store(calvora::fastatan::UnitATan(x)); }
double UnitASin(double x) { return calvora::store(calvora::fastatan::UnitASin(x)); }
double UnitACos(double x) { return calvora::store(calvora::fastatan::UnitACos(x)); }
void BM_ATan(benchmark::State &s) { Run(s, ATan); }
void BM_glibc_atan(benchmark::State &s) { Run(s, [](double x) { return std::atan(x); }); }
void BM_unit_atan(benchmark::State &s) { Run(s, UnitATan); }
void BM_ASin(benchmark::State &s) { Run(s, ASin); }
void BM_glibc_asin(benchmark::State &s) { Run(s, [](double x) { return std::asin(x); }); }
void BM_unit_asin(benchmark::State &s) { Run(s, UnitASin); }
void BM_ACos(benchmark::State &s) { Run(s, ACos); }
void BM_glibc_acos(benchmark::State &s) { Run(s, [](double x) { return std::acos(x); }); }
void BM_unit_acos(benchmark::State &s) { Run(s, UnitACos); }
[[gnu::noinline]] double GuardedATan(double x) { return fpu::Call<ATan>(x); }
[[gnu::noinline]] double GuardedASin(double x) { return fpu::Call<ASin>(x); }
[[gnu::noinline]] double GuardedACos(double x) { return fpu::Call<ACos>(x); }
void BM_guarded_ATan(benchmark::State &s) { Run(s, GuardedATan); }
void BM_guarded_ASin(benchmark::State &s) { Run(s, GuardedASin); }
void BM_guarded_ACos(benchmark::State &s) { Run(s, GuardedACos); }
// The library's entry point (its floating-point guard included), beside the
// bodies above, for the guard's share of a call.
void BM_export(benchmark::State &s, const char *name) { Run(s, Exported(name)); }
void BM_Sinh(benchmark::State &s) { Run(s, Sinh); }
void BM_glibc_sinh(benchmark::State &s) { Run(s, [](double x) { return std::sinh(x); }); }
void BM_unit_sinh(benchmark::State &s) { Run(s, UnitSinh); }
void BM_Cosh(benchmark::State &s) { Run(s, Cosh); }
void BM_glibc_cosh(benchmark::State &s) { Run(s, [](double x) { return std::cosh(x); }); }
void BM_unit_cosh(benchmark::State &s) { Run(s, UnitCosh); }
void BM_Tanh(benchmark::State &s) { Run(s, Tanh); }
void BM_glibc_tanh(benchmark::State &s) { Run(s, [](double x) { return std::tanh(x); }); }
void BM_unit_tanh(benchmark::State &s) { Run(s, UnitTanh); }
void BM_Sin(benchmark::State &s) { Run(s, Sin); }
void BM_Sin_export(benchmark::State &s) { Run(s, Exported("Sin")); }
void BM_glibc_sin(benchmark::State &s) { Run(s, [](double x) { return std::sin(x); }); }
void BM_unit_sin(benchmark::State &s) { Run(s, UnitSin); }
void BM_Cos(benchmark::State &s) { Run(s, Cos); }
void BM_Cos_export(benchmark::State &s) { Run(s, Exported("Cos")); }
void BM_glibc_cos(benchmark::State &s) { Run(s, [](double x) { return std::cos(x); }); }
void BM_unit_cos(benchmark::State &s) { Run(s, UnitCos); }
void BM_Tan(benchmark::State &s) { Run(s, Tan); }
void BM_Tan_export(benchmark::State &s) { Run(s, Exported("Tan")); }
void BM_glibc_tan(benchmark::State &s) { Run(s, [](double x) { return std::tan(x); }); }
void BM_unit_tan(benchmark::State &s) { Run(s, UnitTan); }
void BM_Cot(benchmark::State &s) { Run(s, Cot); }
void BM_Cot_export(benchmark::State &s) { Run(s, Exported("Cot")); }
void BM_glibc_cot(benchmark::State &s) { Run(s, [](double x) { return 1 / std::tan(x); }); }
void BM_unit_cot(benchmark::State &s) { Run(s, UnitCot); }

// The fastest repetition, beside the median (--benchmark_repetitions): on a
// shared machine the least disturbed one.
double Fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_Ln)->Arg(0)->Arg(1);
BENCHMARK(BM_glibc_log)->Arg(0)->Arg(1);
BENCHMARK(BM_unit_ln)->Arg(0)->Arg(1);
BENCHMARK(BM_Log10)->Arg(0)->Arg(1);
BENCHMARK(BM_glibc_log10)->Arg(0)->Arg(1);
BENCHMARK(BM_unit_log10)->Arg(0)->Arg(1);
BENCHMARK(BM_Exp)->Arg(2);
BENCHMARK(BM_glibc_exp)->Arg(2);
BENCHMARK(BM_unit_exp)->Arg(2);
BENCHMARK(BM_ATan)->Arg(3)->Arg(4)->Arg(5);
BENCHMARK(BM_glibc_atan)->Arg(3)->Arg(4)->Arg(5);
BENCHMARK(BM_unit_atan)->Arg(3)->Arg(4)->Arg(5);
BENCHMARK(BM_guarded_ATan)->Arg(3)->Arg(4)->Arg(5);
BENCHMARK(BM_ASin)->Arg(5)->Arg(10);
BENCHMARK(BM_glibc_asin)->Arg(5)->Arg(10);
BENCHMARK(BM_unit_asin)->Arg(5)->Arg(10);
BENCHMARK(BM_guarded_ASin)->Arg(5)->Arg(10);
BENCHMARK(BM_ACos)->Arg(5)->Arg(10);
BENCHMARK(BM_glibc_acos)->Arg(5)->Arg(10);
BENCHMARK(BM_unit_acos)->Arg(5)->Arg(10);
BENCHMARK(BM_guarded_ACos)->Arg(5)->Arg(10);
BENCHMARK(BM_Sinh)->Arg(2)->Arg(9)->Arg(5);
BENCHMARK(BM_glibc_sinh)->Arg(2)->Arg(9)->Arg(5);
BENCHMARK(BM_unit_sinh)->Arg(2)->Arg(9)->Arg(5);
BENCHMARK(BM_Cosh)->Arg(2)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_glibc_cosh)->Arg(2)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_unit_cosh)->Arg(2)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Tanh)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_glibc_tanh)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_unit_tanh)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_export, Ln, "Ln")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_export, Log10, "Log10")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_export, Exp, "Exp")->Arg(2);
BENCHMARK_CAPTURE(BM_export, ATan, "ATan")->Arg(3)->Arg(4)->Arg(5);
BENCHMARK_CAPTURE(BM_export, ASin, "ASin")->Arg(5)->Arg(10);
BENCHMARK_CAPTURE(BM_export, ACos, "ACos")->Arg(5)->Arg(10);
BENCHMARK_CAPTURE(BM_export, Sinh, "Sinh")->Arg(2)->Arg(9)->Arg(5);
BENCHMARK_CAPTURE(BM_export, Cosh, "Cosh")->Arg(2)->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(BM_export, Tanh, "Tanh")->Arg(9)->Arg(5)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Sin)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Sin_export)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_glibc_sin)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_unit_sin)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Cos)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Cos_export)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_glibc_cos)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_unit_cos)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Tan)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Tan_export)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_glibc_tan)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_unit_tan)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Cot)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Cot_export)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_glibc_cot)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_unit_cot)->Arg(6)->Arg(7)->Arg(8)->ComputeStatistics("min", Fastest);
BENCHMARK_MAIN();
