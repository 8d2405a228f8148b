// tools/accuracy/quantiles/margins.cpp: how far the computed BetaInc and GammaInc stray from their models
//
// The bands of the literal searches (TINV, FINV: BetaIncMargin in
// calvora/distributions/continuous/continuous.hpp; GamINV, ChiINV: GammaMargin in
// gamma_dist.cpp) rest on these bounds.  For each shape, points x around the
// quantiles of probabilities spread over the literal region (log-uniform tails, x
// moved by up to 1e-9 relative) are evaluated by the library and by Boost.Math in
// long double, and the largest deviation beyond the rounding of a value near 1
// (4.5e-16 for BetaInc, 2.3e-16 for GammaInc) is printed relative to the smaller tail:
// - BetaInc against I_x(a, b) itself;
// - GammaInc against its model kappa P(a, x) (series side) or 1 - kappa Q(a, x)
//   (fraction side), kappa = Gamma / e^GammaLn from lgammal.
//
//   quantile-margins          both
//   quantile-margins beta     BetaInc alone
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "calvora.h"
#include "special/special.hpp"

namespace {

namespace bm = boost::math;
namespace pl = boost::math::policies;
using L = long double;
using Quiet = pl::policy<pl::evaluation_error<pl::ignore_error>, pl::domain_error<pl::ignore_error>,
                         pl::overflow_error<pl::ignore_error>>;

// A probability from a log-uniform tail (down to 10^-decades) on either side.
double Probability(std::mt19937_64 &gen, double decades) {
    std::uniform_real_distribution<double> u(0, 1);
    const double p = std::pow(10.0, -decades * u(gen));
    return u(gen) < 0.5 ? 1 - p : p;
}

void BetaIncMargins() {
    std::mt19937_64 gen(1);
    const double shapes[] = {0.05, 0.1, 0.25, 0.5, 1, 1.5, 2, 2.5, 5, 10, 30, 100, 300, 1e3, 1e4, 1e5, 1e6, 1e7};
    std::printf("BetaInc: max (|BetaInc - I| - 4.5e-16) / min(I, 1 - I), over b <= 1e4 and over all b\n");
    for (double a : shapes) {
        double worst = 0, at_b = 0, at_x = 0, worst_small = 0;
        for (double b : shapes) {
            for (int i = 0; i < 3000; ++i) {
                const double p = Probability(gen, 40);
                if (!(p > 0 && p < 1)) continue;
                L x, lower, upper;
                try {
                    x = bm::ibeta_inv(static_cast<L>(a), static_cast<L>(b), static_cast<L>(p), Quiet());
                    if (!(x > 0 && x < 1)) continue;
                    lower = bm::ibeta(static_cast<L>(a), static_cast<L>(b), static_cast<L>(static_cast<double>(x)), Quiet());
                    upper = bm::ibetac(static_cast<L>(a), static_cast<L>(b), static_cast<L>(static_cast<double>(x)), Quiet());
                } catch (...) {
                    continue;
                }
                const L tail = std::min(lower, upper);
                if (!(tail > 1e-300L)) continue;
                const double c = BetaInc(static_cast<double>(x), a, b);
                const L e = std::max(L(0), std::fabs(c - lower) - 4.5e-16L) / tail;
                if (e > worst) { worst = static_cast<double>(e); at_b = b; at_x = static_cast<double>(x); }
                if (b <= 1e4 && e > worst_small) worst_small = static_cast<double>(e);
            }
        }
        std::printf("  a = %-8g %.3g  all b: %.3g (b = %g, x = %.17g)\n", a, worst_small, worst, at_b, at_x);
        std::fflush(stdout);
    }
}

void GammaIncMargins() {
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> u(0, 1);
    const double shapes[] = {1e-3, 0.01, 0.1, 0.3, 0.5, 1,   1.5, 2,   3,   5,   7.5,
                             10,   30,   60,  100, 300, 1e3, 3e3, 1e4, 3e4, 1e5};
    std::printf("GammaInc: max (|GammaInc - model| - 2.3e-16) / min(model, 1 - model)\n");
    for (double a : shapes) {
        const L ks = std::exp(std::lgamma(static_cast<L>(a) + 1) - GammaLn(a + 1));
        const L kf = std::exp(std::lgamma(static_cast<L>(a)) - GammaLn(a));
        double worst = 0, at_x = 0;
        for (int i = 0; i < 20000; ++i) {
            const double p = Probability(gen, 6);
            if (!(p > 0 && p < 1)) continue;
            double x;
            L lower, upper;
            try {
                x = static_cast<double>(bm::gamma_p_inv(static_cast<L>(a), static_cast<L>(p), Quiet()));
                x = x * (1 + 1e-9 * (u(gen) - 0.5));
                lower = bm::gamma_p(static_cast<L>(a), static_cast<L>(x), Quiet());
                upper = bm::gamma_q(static_cast<L>(a), static_cast<L>(x), Quiet());
            } catch (...) {
                continue;
            }
            if (!(x > 0)) continue;
            const bool series = x <= 1 || x < a;
            const L model = series ? ks * lower : 1 - kf * upper;
            const L tail = std::min(model, 1 - model);
            const double c = calvora::GammaInc(a, x);
            const L e = std::max(L(0), std::fabs(c - model) - 2.3e-16L) / tail;
            if (e > worst) { worst = static_cast<double>(e); at_x = x; }
        }
        std::printf("  a = %-8g %.3g  (x = %.17g; kappa_s - 1 = %.2Lg, kappa_f - 1 = %.2Lg)\n", a, worst, at_x, ks - 1,
                    kf - 1);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argv[1][0] != 'b') GammaIncMargins();
    BetaIncMargins();
    return 0;
}
