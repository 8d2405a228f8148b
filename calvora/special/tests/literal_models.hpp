// calvora/special/tests/literal_models.hpp: the special functions' algorithms as they
// read, as reference models
//
// The tests compare the library with them bit for bit inside the literal regions;
// the compatibility page's generator runs them where the library has switched.
#ifndef CALVORA_SPECIAL_TESTS_LITERAL_MODELS_HPP
#define CALVORA_SPECIAL_TESTS_LITERAL_MODELS_HPP

#include <cmath>

#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"

namespace calvora_literal {

using calvora::ext;
using calvora::store;

// The incomplete gamma function as the plain 99-step evaluations compute it; *met
// tells whether the evaluation reached its tolerance within those steps.
inline double LiteralGammaInc(double a, double x, bool *met) {
    namespace env = calvora::env;
    using calvora::special::ln_stored;
    *met = false;
    if (x <= 1 || x < a) {
        double sum = 1, term = 1;
        for (int n = 1; n <= 99; ++n) {
            term = store(term * (static_cast<ext>(x) / (static_cast<ext>(a) + n)));
            sum = store(static_cast<ext>(sum) + term);
            if (static_cast<ext>(term) / sum < 1e-14) { *met = true; break; }
        }
        return store(env::exp(static_cast<ext>(a) * ln_stored(x) - x - GammaLn(store(static_cast<ext>(a) + 1)) + ln_stored(sum)));
    }
    double f = store(static_cast<ext>(x) + 1 - a), c = f, d = 0;
    for (int i = 1; i <= 99; ++i) {
        const double ai = store(i * (static_cast<ext>(a) - i));
        const double bi = store((2 * i + 1) + static_cast<ext>(x) - a);
        d = store(static_cast<ext>(d) * ai + bi);
        if (d < 1e-290) d = 1e-290;
        c = store(ai / static_cast<ext>(c) + bi);
        if (c < 1e-290) c = 1e-290;
        d = store(1 / static_cast<ext>(d));
        const double delta = store(static_cast<ext>(d) * c);
        f = store(static_cast<ext>(f) * delta);
        if (std::fabs(static_cast<ext>(delta) - 1) < 1e-14) { *met = true; break; }
    }
    const double q = store(env::exp(static_cast<ext>(a) * ln_stored(x) - x - GammaLn(a) - ln_stored(f)));
    return store(1 - static_cast<ext>(q));
}

// The continued fraction with exactly 100 steps and 0.0 without convergence, as
// first published; BetaFraction must give its bits wherever it converges.  With
// keep_last the value after the 100th step is returned instead of 0.0.
inline double LiteralFraction(double a, double b, double x, bool keep_last = false) {
    const double qab = store(static_cast<ext>(a) + b);
    const double qap = store(static_cast<ext>(a) + 1);
    const double qam = store(static_cast<ext>(a) - 1);
    auto floor_tiny = [](double v) { return std::fabs(v) < 1e-30 ? 1e-30 : v; };
    double c = 1;
    double d = floor_tiny(store(1 - static_cast<ext>(qab) * x / qap));
    d = store(1 / static_cast<ext>(d));
    double h = d;
    for (int m = 1; m <= 100; ++m) {
        const ext em = m;
        const double m2 = 2 * m;
        double aa = store(em * (b - em) * x / ((static_cast<ext>(qam) + m2) * (static_cast<ext>(a) + m2)));
        d = floor_tiny(store(1 + static_cast<ext>(aa) * d));
        c = floor_tiny(store(1 + static_cast<ext>(aa) / c));
        d = store(1 / static_cast<ext>(d));
        h = store(static_cast<ext>(h) * d * c);
        aa = store(-(static_cast<ext>(a) + em) * (static_cast<ext>(qab) + em) * x /
                   ((static_cast<ext>(a) + m2) * (static_cast<ext>(qap) + m2)));
        d = floor_tiny(store(1 + static_cast<ext>(aa) * d));
        c = floor_tiny(store(1 + static_cast<ext>(aa) / c));
        d = store(1 / static_cast<ext>(d));
        const double delta = store(static_cast<ext>(d) * c);
        h = store(static_cast<ext>(h) * delta);
        if (std::fabs(static_cast<ext>(delta) - 1) < 3e-7) return h;
    }
    return keep_last ? h : 0.0;
}

// BetaInc as its steps read, three GammaLn values at every call, on the continued
// fraction given.
template <class Fraction>
inline double LiteralBetaIncOn(double x, double a, double b, Fraction fraction) {
    double bt = 0;
    if (x != 0 && x != 1) {
        const double lgab = GammaLn(store(static_cast<ext>(a) + b));
        const double diff = store(static_cast<ext>(lgab) - GammaLn(a));
        bt = store(calvora::env::exp(static_cast<ext>(diff) - GammaLn(b) +
                                     static_cast<ext>(a) * store(calvora::env::ln(x)) +
                                     static_cast<ext>(b) * store(calvora::env::ln(1 - static_cast<ext>(x)))));
    }
    if (static_cast<ext>(x) < (static_cast<ext>(a) + 1) / (static_cast<ext>(a) + b + 2))
        return store(static_cast<ext>(bt) * fraction(a, b, x) / a);
    const double y = store(1 - static_cast<ext>(x));
    return store(1 - static_cast<ext>(bt) * fraction(b, a, y) / b);
}

// BetaInc on the library's continued fraction: the export and the form with the
// logarithms prepared once per pair of shapes must give its bits.  Beta likewise,
// which takes GammaLn(b) from GammaLn(a) when the shapes are equal.
inline double LiteralBetaInc(double x, double a, double b) {
    return LiteralBetaIncOn(x, a, b, [](double u, double v, double w) { return calvora::BetaFraction(u, v, w); });
}

// BetaInc entirely as it reads: the fraction's 100 steps, 0.0 where they do not converge.
inline double PlainBetaInc(double x, double a, double b) {
    return LiteralBetaIncOn(x, a, b, [](double u, double v, double w) { return LiteralFraction(u, v, w); });
}

// ErfINV as its steps read: the rational start and two Newton steps on ErfCore.
inline double LiteralErfInv(double y) {
    namespace env = calvora::env;
    double x;
    const ext z = store(static_cast<ext>(y) * y);
    if (std::fabs(y) <= 0.7) {
        x = store(y * (((-0.140543331 * z + 0.914624893) * z + -1.645349621) * z + 0.886226899) /
                  ((((0.012229801 * z + -0.329097515) * z + 1.442710462) * z + -2.118377725) * z + 1));
    } else {
        const ext t = (1 - static_cast<ext>(std::fabs(y))) / 2;
        const ext w = store(env::sqrt(-static_cast<ext>(calvora::special::ln_stored(t))));
        x = store((((1.641345311 * w + 3.429567803) * w + -1.624906493) * w + -1.970840454) /
                  ((1.6370678 * w + 3.5438892) * w + 1));
        if (y < 0) x = -x;
    }
    for (int step = 0; step < 2; ++step)
        x = store(x - (static_cast<ext>(calvora::ErfCore(x, false)) - y) /
                          (1.128379167095511 * env::exp(-(static_cast<ext>(x) * x))));
    return x;
}

}  // namespace calvora_literal

#endif
