// bench/calvora_vs_boost.cpp: per-call times of the distribution and special functions
// beside Boost.Math computing the same quantities, and beside the literal algorithms
// where the library takes a shortcut.
//
// One run measures every case and then prints a table: ours, Boost, ours / Boost,
// the literal algorithm (the reference models of the tests), ours / literal, and the
// evaluations one call of ours makes (BetaInc, GammaInc or GammaLn calls, with the
// forms that take prepared logarithms, counted by wrapping those symbols at link
// time; calls inside one object file, such as BetaInc's own BetaIncWith, are not seen).
//
// Boost works with its default policies (double results, long double inside); its
// discrete quantiles round outwards, ours follow the library's integer search: the
// same quantity, not the same bits.
#include <benchmark/benchmark.h>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calvora.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/continuous/tests/reference_searches.hpp"
#include "distributions/discrete/tests/reference.hpp"

// --- evaluation counters (the link wraps these symbols) ---------------------------
namespace counters {
// Plain running totals: the wrappers below only add to them and nothing resets them, so they also
// hold every iteration of the timing runs. A reader has to take the difference around one call, as
// main does. They are not atomic, which holds as long as the benchmarks are registered without
// threads.
long beta_inc = 0, gamma_inc = 0, gamma_ln = 0;
// Kept apart from beta_inc because a prefactor alone is not a full evaluation; main prints it as a
// separate term and reads it whatever counter the case names.
long prefactors = 0;   // BetaInc prefactors a search formed without the fraction
}

extern "C" {
// The linker's wrap option sends references to BetaInc to __wrap_BetaInc and resolves
// __real_BetaInc to the library's own function. Both declarations must keep the exact signature of
// the wrapped function, since C linkage carries no types and a mismatch would link without
// complaint.
double __real_BetaInc(double x, double a, double b);
// The increment is part of each timed call that passes through here, a cost that is tiny beside
// the evaluation itself.
double __wrap_BetaInc(double x, double a, double b) {
    ++counters::beta_inc;
    return __real_BetaInc(x, a, b);
}
double __real_GammaLn(double x);
double __wrap_GammaLn(double x) {
    ++counters::gamma_ln;
    return __real_GammaLn(x);
}
// The linker matches symbols, not C++ names, so a namespaced function is wrapped under its mangled
// name, here calvora::BetaIncWith(double, const BetaIncLogs &). Changing its namespace, name or
// parameter types changes that symbol, and both names here and the link option then have to
// follow.
double __real__ZN7calvora11BetaIncWithEdRKNS_11BetaIncLogsE(double x, const calvora::BetaIncLogs &logs);
double __wrap__ZN7calvora11BetaIncWithEdRKNS_11BetaIncLogsE(double x, const calvora::BetaIncLogs &logs) {
    ++counters::beta_inc;
    return __real__ZN7calvora11BetaIncWithEdRKNS_11BetaIncLogsE(x, logs);
}
// The overload with a trace has a symbol of its own and so needs its own pair. It adds to the same
// counter, which makes the printed figure the sum over all wrapped forms.
double __real__ZN7calvora11BetaIncWithEdRKNS_11BetaIncLogsERNS_12BetaIncTraceE(double x, const calvora::BetaIncLogs &logs,
                                                                            calvora::BetaIncTrace &trace);
double __wrap__ZN7calvora11BetaIncWithEdRKNS_11BetaIncLogsERNS_12BetaIncTraceE(double x, const calvora::BetaIncLogs &logs,
                                                                            calvora::BetaIncTrace &trace) {
    ++counters::beta_inc;
    return __real__ZN7calvora11BetaIncWithEdRKNS_11BetaIncLogsERNS_12BetaIncTraceE(x, logs, trace);
}
// Counted in prefactors and not in beta_inc, so a search that replaces a full evaluation by a
// prefactor shows fewer BetaInc calls and the prefactors beside them.
double __real__ZN7calvora16BetaIncPrefactorEdRKNS_11BetaIncLogsE(double x, const calvora::BetaIncLogs &logs);
double __wrap__ZN7calvora16BetaIncPrefactorEdRKNS_11BetaIncLogsE(double x, const calvora::BetaIncLogs &logs) {
    ++counters::prefactors;
    return __real__ZN7calvora16BetaIncPrefactorEdRKNS_11BetaIncLogsE(x, logs);
}
double __real__ZN7calvora12GammaIncWithEdRKNS_12GammaIncLogsE(double x, const calvora::GammaIncLogs &logs);
double __wrap__ZN7calvora12GammaIncWithEdRKNS_12GammaIncLogsE(double x, const calvora::GammaIncLogs &logs) {
    ++counters::gamma_inc;
    return __real__ZN7calvora12GammaIncWithEdRKNS_12GammaIncLogsE(x, logs);
}
double __real__ZN7calvora12GammaIncWithEdRKNS_12GammaIncLogsERNS_13GammaIncTraceE(double x, const calvora::GammaIncLogs &logs,
                                                                              calvora::GammaIncTrace &trace);
double __wrap__ZN7calvora12GammaIncWithEdRKNS_12GammaIncLogsERNS_13GammaIncTraceE(double x, const calvora::GammaIncLogs &logs,
                                                                              calvora::GammaIncTrace &trace) {
    ++counters::gamma_inc;
    return __real__ZN7calvora12GammaIncWithEdRKNS_12GammaIncLogsERNS_13GammaIncTraceE(x, logs, trace);
}
// GammaInc is wrapped under a mangled name because it lives in the calvora namespace, unlike
// BetaInc and GammaLn, which have C linkage. Its shape a comes before x, whereas BetaInc takes x
// first.
double __real__ZN7calvora8GammaIncEdd(double a, double x);
double __wrap__ZN7calvora8GammaIncEdd(double a, double x) {
    ++counters::gamma_inc;
    return __real__ZN7calvora8GammaIncEdd(a, x);
}
}

namespace {

namespace bm = boost::math;
namespace dist = calvora::dist;

// Chooses which counter a row of the table reports. None marks functions for which no evaluations
// are counted; main prints "closed form" for them.
enum class Count { BetaInc, GammaInc, GammaLn, None };
const char *CountName(Count c) {
    return c == Count::BetaInc ? "BetaInc" : c == Count::GammaInc ? "GammaInc" : c == Count::GammaLn ? "GammaLn" : "";
}
// Returns the running total, not the count of one call; the caller subtracts an earlier reading.
// None gives 0, so the same subtraction works for it.
long CountValue(Count c) {
    return c == Count::BetaInc ? counters::beta_inc : c == Count::GammaInc ? counters::gamma_inc
                             : c == Count::GammaLn ? counters::gamma_ln : 0;
}

// One row of the table. The callables take no arguments and return double, so the integer results
// of the discrete inverses are converted on the way out. Function and args together form the key
// of the timings, so each pair must occur only once.
struct Case {
    std::string function, args;
    std::function<double()> ours, boost, literal;   // literal may be empty
    Count count;
};

// --- literal algorithms, from the reference models of the tests ------------------
double LiteralTINV(double p, std::int32_t n) {
    // The bracket reaches equally far on both sides of zero because a t quantile is negative for p
    // below 0.5. The integrand-like callable is the library's own search CDF, so both sides of the
    // comparison invert the same function.
    return reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd,
                                [n](double m) { return dist::TSearchCdf(m, n); })
        .expected();
}
// The bracket starts at 0 because an F variable is never negative; otherwise this is the same
// bisection as for t.
double LiteralFINV(double p, double d1, double d2) {
    return reference::Bisection(p, 0.0, dist::kBracketEnd,
                                [d1, d2](double m) { return dist::FSearchCdf(m, d1, d2); })
        .expected();
}
using ref::LiteralBinoCDF;
using ref::LiteralHygeCDF;
using ref::LiteralPoisCDF;
// A Poisson variable has no largest value, so an upper end is first found by doubling and the
// integer search then runs between 0 and that end. Each probe calls the literal CDF afresh, which
// is why this becomes slow for large lambda. For lambda = 3 and q = 0.6 the CDF is 0.423 at 2 and
// 0.647 at 3, so the quantile is 3.
double LiteralPoisINV(double q, double lambda) {
    auto g = [lambda](std::int32_t k) { return LiteralPoisCDF(k, lambda); };
    return ref::Search(q, 0, ref::Doubling(q, g), g);
}
// No doubling is needed here: a binomial count cannot exceed n, which serves as the upper end.
double LiteralBinoINV(double q, std::int32_t n, double p) {
    return ref::Search(q, 0, n, [n, p](std::int32_t k) { return LiteralBinoCDF(k, n, p); });
}

// Builds the rows in the order in which they are timed and printed. The args string is only a
// label and a key, so it must be kept in step by hand with the numbers inside the three callables
// beside it.
std::vector<Case> Cases() {
    std::vector<Case> c;
    // Passing {} for literal makes an empty std::function; Register then skips that run and the
    // table shows "-" for it.
    auto add = [&c](std::string f, std::string a, std::function<double()> ours, std::function<double()> boost,
                    std::function<double()> literal, Count count) {
        c.push_back({std::move(f), std::move(a), std::move(ours), std::move(boost), std::move(literal), count});
    };
    // The Boost distributions are built once here and captured by value. Their construction stays
    // out of the timed call, and the callables remain valid after this function returns.
    const bm::students_t t3(3), t5(5);
    add("TINV", "0.6, 5", [] { return TINV(0.6, 5); }, [t5] { return bm::quantile(t5, 0.6); },
        [] { return LiteralTINV(0.6, 5); }, Count::BetaInc);
    add("TINV", "0.975, 3", [] { return TINV(0.975, 3); }, [t3] { return bm::quantile(t3, 0.975); },
        [] { return LiteralTINV(0.975, 3); }, Count::BetaInc);
    const bm::students_t t1e3(1000), t1e6(1e6);
    add("TINV", "0.6, 1000", [] { return TINV(0.6, 1000); }, [t1e3] { return bm::quantile(t1e3, 0.6); },
        [] { return LiteralTINV(0.6, 1000); }, Count::BetaInc);
    add("TINV", "0.6, 1e6", [] { return TINV(0.6, 1000000); }, [t1e6] { return bm::quantile(t1e6, 0.6); }, {},
        Count::BetaInc);
    // Just above the median, where the quantile is close to zero: the t density with 5 degrees of
    // freedom is about 0.38 there, so the answer is near 0.0001 / 0.38 = 2.6e-4.
    add("TINV", "0.5001, 5", [] { return TINV(0.5001, 5); }, [t5] { return bm::quantile(t5, 0.5001); },
        [] { return LiteralTINV(0.5001, 5); }, Count::BetaInc);
    add("TINV", "1e-20, 5", [] { return TINV(1e-20, 5); }, [t5] { return bm::quantile(t5, 1e-20); }, {},
        Count::BetaInc);
    add("TCDF", "2, 5", [] { return TCDF(2, 5); }, [t5] { return bm::cdf(t5, 2.0); }, {}, Count::BetaInc);
    const bm::fisher_f f22(2, 2), f46(4, 6);
    // Has a simple answer to check against: with 2 and 2 degrees of freedom the CDF is x / (1 +
    // x), so the quantile at 0.5 is 1.
    add("FINV", "0.5, 2, 2", [] { return FINV(0.5, 2, 2); }, [f22] { return bm::quantile(f22, 0.5); },
        [] { return LiteralFINV(0.5, 2, 2); }, Count::BetaInc);
    add("FINV", "0.95, 4, 6", [] { return FINV(0.95, 4, 6); }, [f46] { return bm::quantile(f46, 0.95); },
        [] { return LiteralFINV(0.95, 4, 6); }, Count::BetaInc);
    const bm::fisher_f f100(100, 1e4), f1e6(1e6, 1e6);
    add("FINV", "0.95, 100, 1e4", [] { return FINV(0.95, 100, 1e4); }, [f100] { return bm::quantile(f100, 0.95); },
        [] { return LiteralFINV(0.95, 100, 1e4); }, Count::BetaInc);
    add("FINV", "0.95, 1e6, 1e6", [] { return FINV(0.95, 1e6, 1e6); }, [f1e6] { return bm::quantile(f1e6, 0.95); },
        {}, Count::BetaInc);
    add("FCDF", "2, 4, 6", [] { return FCDF(2, 4, 6); }, [f46] { return bm::cdf(f46, 2.0); }, {}, Count::BetaInc);
    const bm::chi_squared chi6(6);
    // ChiINV takes the upper tail probability, hence Boost's complement. The literal side uses the
    // gamma form: 6 degrees of freedom give shape 6 / 2 = 3 and scale 2, and the lower tail is 1 -
    // 0.05 = 0.95. The quantile is about 12.59, the same as in the row GamINV 0.95, 3, 2.
    add("ChiINV", "0.05, 6", [] { return ChiINV(0.05, 6); },
        [chi6] { return bm::quantile(bm::complement(chi6, 0.05)); },
        [] { return reference::GamInv(0.95, 3, 2); }, Count::GammaInc);
    const bm::gamma_distribution<> g32(3, 2), g21(2, 1);
    add("GamINV", "0.95, 3, 2", [] { return GamINV(0.95, 3, 2); }, [g32] { return bm::quantile(g32, 0.95); },
        [] { return reference::GamInv(0.95, 3, 2); }, Count::GammaInc);
    add("GamINV", "0.5, 2, 1", [] { return GamINV(0.5, 2, 1); }, [g21] { return bm::quantile(g21, 0.5); },
        [] { return reference::GamInv(0.5, 2, 1); }, Count::GammaInc);
    const bm::chi_squared chi100(100), chi1e7(1e7);
    // The same conversion as for 6 degrees of freedom: shape 100 / 2 = 50, scale 2, lower tail
    // 0.95.
    add("ChiINV", "0.05, 100", [] { return ChiINV(0.05, 100); },
        [chi100] { return bm::quantile(bm::complement(chi100, 0.05)); },
        [] { return reference::GamInv(0.95, 50, 2); }, Count::GammaInc);
    add("ChiINV", "0.05, 1e7", [] { return ChiINV(0.05, 10000000); },
        [chi1e7] { return bm::quantile(bm::complement(chi1e7, 0.05)); }, {}, Count::GammaInc);
    const bm::gamma_distribution<> g100(100, 1), g1e4(1e4, 0.01), g1e7(1e7, 1);
    add("GamINV", "0.5, 100, 1", [] { return GamINV(0.5, 100, 1); }, [g100] { return bm::quantile(g100, 0.5); },
        [] { return reference::GamInv(0.5, 100, 1); }, Count::GammaInc);
    // The third argument is a scale, not a rate: the mean is 1e4 * 0.01 = 100, equal to that of
    // the row above but with a much narrower spread.
    add("GamINV", "0.5, 1e4, 0.01", [] { return GamINV(0.5, 1e4, 0.01); },
        [g1e4] { return bm::quantile(g1e4, 0.5); }, [] { return reference::GamInv(0.5, 1e4, 0.01); }, Count::GammaInc);
    add("GamINV", "0.5, 1e7, 1", [] { return GamINV(0.5, 1e7, 1); }, [g1e7] { return bm::quantile(g1e7, 0.5); }, {},
        Count::GammaInc);
    const bm::gamma_distribution<> g11(1, 1);
    // With shape 1 and scale 1 this is the exponential distribution, so the quantile is -ln(1 -
    // 1e-5), about 1.000005e-5.
    add("GamINV", "1e-5, 1, 1", [] { return GamINV(1e-5, 1, 1); }, [g11] { return bm::quantile(g11, 1e-5); },
        [] { return reference::GamInv(1e-5, 1, 1); }, Count::GammaInc);
    // Far in the lower tail the CDF is close to x^3 / 6, which puts the quantile near 3.9e-7.
    // Boost's distribution is built inside the callable here, so its construction counts in the
    // time.
    add("GamINV", "1e-20, 3, 1", [] { return GamINV(1e-20, 3, 1); },
        [] { return bm::quantile(bm::gamma_distribution<>(3, 1), 1e-20); }, {}, Count::GammaInc);
    const bm::beta_distribution<> b23(2, 3), b2020(20, 20), b1e3(1e3, 1e3), b1e7(1e7, 1e7);
    add("BetaINV", "0.05, 1e3, 1e3", [] { return BetaINV(0.05, 1e3, 1e3); }, [b1e3] { return bm::quantile(b1e3, 0.05); },
        [] { return reference::BetaInv(0.05, 1e3, 1e3); }, Count::BetaInc);
    add("BetaINV", "0.3, 1e7, 1e7", [] { return BetaINV(0.3, 1e7, 1e7); }, [b1e7] { return bm::quantile(b1e7, 0.3); },
        {}, Count::BetaInc);
    add("BetaINV", "0.3, 2, 3", [] { return BetaINV(0.3, 2, 3); }, [b23] { return bm::quantile(b23, 0.3); },
        [] { return reference::BetaInv(0.3, 2, 3); }, Count::BetaInc);
    add("BetaINV", "0.05, 20, 20", [] { return BetaINV(0.05, 20, 20); },
        [b2020] { return bm::quantile(b2020, 0.05); }, [] { return reference::BetaInv(0.05, 20, 20); },
        Count::BetaInc);
    // Boost's ibeta takes a, b, x where BetaInc takes x, a, b. Both give the regularized function,
    // about 0.3483 for these arguments.
    add("BetaInc", "0.3, 2, 3", [] { return BetaInc(0.3, 2, 3); }, [] { return bm::ibeta(2.0, 3.0, 0.3); }, {},
        Count::BetaInc);
    add("BetaInc", "0.49, 100, 100", [] { return BetaInc(0.49, 100, 100); },
        [] { return bm::ibeta(100.0, 100.0, 0.49); }, {}, Count::BetaInc);
    const bm::normal n102(10, 2);
    add("NormINV", "0.975, 10, 2", [] { return NormINV(0.975, 10, 2); }, [n102] { return bm::quantile(n102, 0.975); },
        {}, Count::None);
    add("ErfINV", "0.5", [] { return ErfINV(0.5); }, [] { return bm::erf_inv(0.5); }, {}, Count::None);
    add("ErfINV", "0.9999", [] { return ErfINV(0.9999); }, [] { return bm::erf_inv(0.9999); }, {}, Count::None);
    const bm::poisson po3(3), po1e4(1e4), po1e6(1e6);
    add("PoisINV", "0.6, 3", [] { return PoisINV(0.6, 3); }, [po3] { return bm::quantile(po3, 0.6); },
        [] { return LiteralPoisINV(0.6, 3); }, Count::GammaLn);
    add("PoisINV", "0.6, 1e4", [] { return PoisINV(0.6, 1e4); }, [po1e4] { return bm::quantile(po1e4, 0.6); },
        [] { return LiteralPoisINV(0.6, 1e4); }, Count::GammaLn);
    add("PoisINV", "0.6, 1e6", [] { return PoisINV(0.6, 1e6); }, [po1e6] { return bm::quantile(po1e6, 0.6); }, {},
        Count::GammaLn);
    const bm::poisson po1e8(1e8);
    add("PoisINV", "0.6, 1e8", [] { return PoisINV(0.6, 1e8); }, [po1e8] { return bm::quantile(po1e8, 0.6); }, {},
        Count::GammaLn);
    // q = 1: the doubling runs to 2^30 (literally a sum of 2^30 + 1 terms, hours).
    add("PoisINV", "1, 3", [] { return PoisINV(1, 3); }, [po3] { return bm::quantile(po3, 1.0 - 1e-16); }, {},
        Count::GammaLn);
    const bm::binomial bi30(30, 0.3), bi1e4(1e4, 0.3), bi1e6(1e6, 0.3);
    add("BinoINV", "0.6, 30, 0.3", [] { return BinoINV(0.6, 30, 0.3); }, [bi30] { return bm::quantile(bi30, 0.6); },
        [] { return LiteralBinoINV(0.6, 30, 0.3); }, Count::GammaLn);
    add("BinoINV", "0.6, 1e4, 0.3", [] { return BinoINV(0.6, 10000, 0.3); },
        [bi1e4] { return bm::quantile(bi1e4, 0.6); }, [] { return LiteralBinoINV(0.6, 10000, 0.3); }, Count::GammaLn);
    add("BinoINV", "0.6, 1e6, 0.3", [] { return BinoINV(0.6, 1000000, 0.3); },
        [bi1e6] { return bm::quantile(bi1e6, 0.6); }, {}, Count::GammaLn);
    add("BinoCDF", "15, 30, 0.3", [] { return BinoCDF(15, 30, 0.3); }, [bi30] { return bm::cdf(bi30, 15.0); },
        [] { return LiteralBinoCDF(15, 30, 0.3); }, Count::GammaLn);
    add("BinoCDF", "5e3, 1e4, 0.3", [] { return BinoCDF(5000, 10000, 0.3); }, [bi1e4] { return bm::cdf(bi1e4, 5000.0); },
        [] { return LiteralBinoCDF(5000, 10000, 0.3); }, Count::GammaLn);
    // The mean is 3e5 and the standard deviation about 458, so this point lies far out in the
    // upper tail and the CDF rounds to 1. The row after it takes the same distribution at its
    // mean.
    add("BinoCDF", "5e5, 1e6, 0.3", [] { return BinoCDF(500000, 1000000, 0.3); },
        [bi1e6] { return bm::cdf(bi1e6, 500000.0); }, [] { return LiteralBinoCDF(500000, 1000000, 0.3); },
        Count::GammaLn);
    add("BinoCDF", "3e5, 1e6, 0.3", [] { return BinoCDF(300000, 1000000, 0.3); },
        [bi1e6] { return bm::cdf(bi1e6, 300000.0); }, {}, Count::GammaLn);
    // Ours takes the draws before the marked items (k, n, M, N), while Boost's constructor takes
    // the marked items first, hence 20, 30 against 30, 20. Boost's distribution is built within
    // each timed call in the hypergeometric rows.
    add("HygeCDF", "15, 30, 20, 60", [] { return HygeCDF(15, 30, 20, 60); },
        [] { return bm::cdf(bm::hypergeometric(20, 30, 60), 15u); }, [] { return LiteralHygeCDF(15, 30, 20, 60); },
        Count::GammaLn);
    add("HygeCDF", "2500, 5e3, 3333, 1e4", [] { return HygeCDF(2500, 5000, 3333, 10000); },
        [] { return bm::cdf(bm::hypergeometric(3333, 5000, 10000), 2500u); },
        [] { return LiteralHygeCDF(2500, 5000, 3333, 10000); }, Count::GammaLn);
    add("HygeCDF", "250000, 5e5, 333333, 1e6", [] { return HygeCDF(250000, 500000, 333333, 1000000); },
        [] { return bm::cdf(bm::hypergeometric(333333, 500000, 1000000), 250000u); },
        [] { return LiteralHygeCDF(250000, 500000, 333333, 1000000); }, Count::GammaLn);
    return c;
}

// Collects the time per iteration of every run, in nanoseconds.
class Collector : public benchmark::ConsoleReporter {
public:
    // The benchmark library calls this as results come in. The times are stored first and the runs
    // then passed to the base class, which keeps the usual console output.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            // Aggregates such as mean and median are not single runs and are skipped with failed
            // ones. When repetitions are asked for, a later run of the same name replaces the
            // earlier value.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            std::string name = r.benchmark_name();
            // Setting a minimum time makes the library append it to the name, so "TINV(0.6,
            // 5)/ours/min_time:0.200" is cut back to "TINV(0.6, 5)/ours", the key main looks up.
            // Without the suffix find returns npos; the min turns that into the length, where
            // erase removes nothing instead of throwing.
            name.erase(std::min(name.size(), name.find("/min_time")));
            // The adjusted time is per iteration but in the run's own unit. Register asks for
            // microseconds, so 2.5 becomes 2500 ns.
            ns[name] = r.GetAdjustedRealTime() *
                                     (r.time_unit == benchmark::kNanosecond    ? 1.0
                                      : r.time_unit == benchmark::kMicrosecond ? 1e3
                                      : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                               : 1e9);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns;
};

// Both the registration and the lookup in main build their names here; if the two differed, rows
// would silently drop out of the table.
std::string Name(const Case &c, const char *who) { return c.function + "(" + c.args + ")/" + who; }

// Each callable is copied into its benchmark, so nothing registered refers back to the vector.
// Ours, Boost and literal all go through std::function and carry the same call overhead.
void Register(const std::vector<Case> &cases) {
    auto reg = [](const std::string &name, std::function<double()> f) {
        benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State &st) {
            // DoNotOptimize uses the result, without which the compiler could drop work whose
            // value nobody reads.
            for (auto _ : st) benchmark::DoNotOptimize(f());
        })->Unit(benchmark::kMicrosecond)->MinTime(0.2);
    };
    for (const Case &c : cases) {
        reg(Name(c, "ours"), c.ours);
        reg(Name(c, "boost"), c.boost);
        // Calling an empty std::function throws, so a case without a literal algorithm registers
        // only two runs.
        if (c.literal) reg(Name(c, "literal"), c.literal);
    }
}

// Three significant digits in the unit that fits: 2500 ns gives "2.5 us".
std::string Time(double ns) {
    char buf[32];
    if (ns < 1e3) std::snprintf(buf, sizeof buf, "%.3g ns", ns);
    else if (ns < 1e6) std::snprintf(buf, sizeof buf, "%.3g us", ns / 1e3);
    else std::snprintf(buf, sizeof buf, "%.3g ms", ns / 1e6);
    return buf;
}

}  // namespace

// The argument is a substring of the function names to run; null runs them all.
int DiscreteSweep(const char *only);   // bench/discrete_sweep.cpp

int main(int argc, char **argv) {
    // --discrete-sweep [FILTER]: the size sweep of the discrete distributions instead.
    if (argc >= 2 && std::string(argv[1]) == "--discrete-sweep") return DiscreteSweep(argc >= 3 ? argv[2] : nullptr);
    const std::vector<Case> cases = Cases();
    Register(cases);
    // Takes the library's own flags, such as the filter, out of argv and must come before the run
    // for them to have effect.
    benchmark::Initialize(&argc, argv);
    Collector collector;
    // Fills collector.ns, so the table below can only be built after this returns.
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n| function | arguments | ours | Boost.Math | ours / Boost | literal | ours / literal | evaluations per call |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---|\n");
    for (const Case &c : cases) {
        const auto o = collector.ns.find(Name(c, "ours"));
        const auto b = collector.ns.find(Name(c, "boost"));
        // Both times are needed for the ratio, so a filter that matches only the "ours" runs
        // prints no row at all.
        if (o == collector.ns.end() || b == collector.ns.end()) continue;   // filtered out
        const auto l = collector.ns.find(Name(c, "literal"));
        // The timing runs have already driven the totals up, so the readings before and after one
        // extra, untimed call give the evaluations of that call alone.
        const long before = CountValue(c.count), prefactors = counters::prefactors;
        // Called only for its effect on the counters; the result is dropped.
        c.ours();
        const long evals = CountValue(c.count) - before, formed = counters::prefactors - prefactors;
        char count[64] = "closed form";
        if (c.count != Count::None) std::snprintf(count, sizeof count, "%ld %s", evals, CountName(c.count));
        // Appends to the text already in count, with the remaining space as the limit, giving for
        // example "4 BetaInc + 3 prefactors".
        if (formed > 0) std::snprintf(count + std::strlen(count), sizeof count - std::strlen(count), " + %ld prefactors", formed);
        std::string lit = "-", ratio = "-";
        // Missing both when the case has no literal algorithm and when the filter left it out;
        // both columns then keep "-".
        if (l != collector.ns.end()) {
            lit = Time(l->second);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.3g", o->second / l->second);
            ratio = buf;
        }
        // A ratio below 1 means ours is the faster: 200 ns against 400 ns prints 0.5.
        std::printf("| %s | %s | %s | %s | %.3g | %s | %s | %s |\n", c.function.c_str(), c.args.c_str(),
                    Time(o->second).c_str(), Time(b->second).c_str(), o->second / b->second, lit.c_str(),
                    ratio.c_str(), count);
    }
    benchmark::Shutdown();
    return 0;
}
