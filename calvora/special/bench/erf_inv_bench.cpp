// Per-call cost of ErfINV and NormINV against Boost.Math's erf_inv and the normal
// quantile from erfc_inv, measured in the same run, over the literal region (|y| up
// to 0.9999, p from 1e-4 on) and the mended one; and the parts that bound the
// literal inverse (its start, and the two Newton steps, each one ErfCore and one
// exponential), whose bits the literal region keeps.
//
//   erf-inv-bench     prints ns per call and the ratio ours / Boost
#include <boost/math/special_functions/erf.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "special/boost_policy.hpp"
#include "special/special.hpp"

namespace {

volatile double g_sink;

template <class F>
double ns_per_call(const std::vector<double> &xs, F f) {
    double best = 1e300;
    for (int rep = 0; rep < 5; ++rep) {
        const auto t0 = std::chrono::steady_clock::now();
        double s = 0;
        for (double x : xs) s += f(x);
        const auto t1 = std::chrono::steady_clock::now();
        g_sink = s;
        best = std::fmin(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / xs.size());
    }
    return best;
}

void line(const char *what, double ours, double peer) {
    std::printf("%-44s %8.1f ns  %8.1f ns  %6.2fx\n", what, ours, peer, ours / peer);
}

}  // namespace

int main() {
    constexpr int n = 200000;
    std::vector<double> central, tail, far, p_lit, p_low;
    for (int i = 0; i < n; ++i) {
        const double u = (i + 0.5) / n;
        central.push_back(-0.7 + 1.4 * u);
        tail.push_back(0.7 + (0.9999 - 0.7) * u);
        far.push_back(1 - std::pow(10.0, -4 - 12 * u));
        p_lit.push_back(1e-4 + (1 - 2e-4) * u);
        p_low.push_back(std::pow(10.0, -300 * u - 4.0));
    }
    const calvora::BoostPolicy pol;
    std::printf("%-44s %11s  %11s  %7s\n", "", "calvora", "Boost.Math", "ratio");
    line("ErfINV, |y| <= 0.7 (literal)", ns_per_call(central, [](double y) { return ErfINV(y); }),
         ns_per_call(central, [&](double y) { return boost::math::erf_inv(y, pol); }));
    line("ErfINV, 0.7 < y <= 0.9999 (literal)", ns_per_call(tail, [](double y) { return ErfINV(y); }),
         ns_per_call(tail, [&](double y) { return boost::math::erf_inv(y, pol); }));
    line("ErfINV, 0.9999 < y < 1 (mended)", ns_per_call(far, [](double y) { return ErfINV(y); }),
         ns_per_call(far, [&](double y) { return boost::math::erf_inv(y, pol); }));
    line("NormINV, p >= 1e-4 (literal)", ns_per_call(p_lit, [](double p) { return NormINV(p, 0, 1); }),
         ns_per_call(p_lit, [&](double p) { return -1.4142135623730951 * boost::math::erfc_inv(2 * p, pol); }));
    line("NormINV, p < 1e-4 (mended)", ns_per_call(p_low, [](double p) { return NormINV(p, 0, 1); }),
         ns_per_call(p_low, [&](double p) { return -1.4142135623730951 * boost::math::erfc_inv(2 * p, pol); }));
    // What the literal inverse is made of: two ErfCore and two exponentials at fixed points.
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(0.5 + 2.5 * (i + 0.5) / n);
    const double erf = ns_per_call(xs, [](double x) { return calvora::ErfCore(x, false); });
    const double ex = ns_per_call(xs, [](double x) { return static_cast<double>(calvora::env::exp(-x * x)); });
    std::printf("\nparts of the literal inverse: ErfCore %.1f ns, extended exponential %.1f ns;\n"
                "two Newton steps cost at least %.1f ns, the start comes on top\n", erf, ex, 2 * (erf + ex));
    return 0;
}
