// calvora/distributions/continuous/tests/literal_forms.hpp: the continuous distributions'
// closed forms as they read, as reference models
//
// Each is the formula of its export without the switch to the mended form and without
// the limits taken at infinite exponents (the library's e^(+-inf) is NaN), on the
// special functions as they read (special/tests/literal_models.hpp).  The tests
// compare the exports with them inside the literal regions; the compatibility page's
// generator runs them beyond.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_TESTS_LITERAL_FORMS_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_TESTS_LITERAL_FORMS_HPP

#include <cmath>
#include <cstdint>

#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"
#include "special/tests/literal_models.hpp"

namespace calvora_literal {

inline constexpr double kSqrtTwo = 1.414213562373095;   // sqrt 2 as the formulas store it
inline constexpr double kPi = 3.141592653589793;

// ErfINV's steps for every y: the ends and |y| > 1 as ErfInvCore takes them.
inline double ErfInvSteps(double y) {
    if (!(std::fabs(y) < 1) || calvora::InLiteralRegionErfInv(y)) return calvora::ErfInvCore(y);
    return LiteralErfInv(y);
}

inline double NormInv(double p, double mu, double sigma) {
    const double y = store(2 * static_cast<ext>(p) - 1);
    return store(mu + (static_cast<ext>(sigma) * kSqrtTwo) * ErfInvSteps(y));
}

inline double NormCdf(double x, double mu, double sigma) {
    const ext t = (static_cast<ext>(x) - mu) / sigma;
    return store(0.5L * calvora::ErfCore(store(t / kSqrtTwo), false) + 0.5);
}

inline double TPdf(double x, std::int32_t n) {
    const ext h = store(static_cast<ext>(n) / 2), h1 = store((static_cast<ext>(n) + 1) / 2);
    const ext t = static_cast<ext>(GammaLn(store(h1))) - GammaLn(store(h)) -
                  0.5L * calvora::special::ln_stored(static_cast<ext>(n) * kPi) -
                  h1 * calvora::special::ln_stored(1 + static_cast<ext>(x) * x / n);
    return store(calvora::env::exp(t));
}


inline double FPdf(double x, double d1, double d2) {
    const double c = store(calvora::env::exp(static_cast<ext>(GammaLn(store((static_cast<ext>(d1) + d2) / 2))) -
                                             GammaLn(store(d1 / 2.0L)) - GammaLn(store(d2 / 2.0L))));
    const double ratio = store(d1 / static_cast<ext>(d2));
    const double r1 = store(c * static_cast<ext>(std::pow(ratio, store(d1 / 2.0L))));
    const double r2 = store(r1 * static_cast<ext>(std::pow(x, store((static_cast<ext>(d1) - 2) / 2))));
    const double den = std::pow(store(1 + static_cast<ext>(d1) / d2 * x), store((static_cast<ext>(d1) + d2) / 2));
    return store(r2 / static_cast<ext>(den));
}

inline double FCdf(double x, double d1, double d2) {
    const ext u = static_cast<ext>(d1) * x;
    return PlainBetaInc(store(u / (u + d2)), store(d1 / 2.0L), store(d2 / 2.0L));
}

inline double GamPdf(double x, double a, double b) {
    const ext t = (static_cast<ext>(a) - 1) * calvora::special::ln_stored(x) - x / static_cast<ext>(b) -
                  a * static_cast<ext>(calvora::special::ln_stored(b)) - GammaLn(a);
    return store(calvora::env::exp(t));
}

// 1 - P(n / 2, x / 2), the upper tail as the complement of GammaInc's 99 steps.
inline double ChiCdf(double x, std::int32_t n) {
    bool met;
    return store(1 - static_cast<ext>(LiteralGammaInc(store(static_cast<ext>(n) / 2), store(x / 2.0L), &met)));
}

inline double ExpCdf(double x, double lambda) {
    return store(1 - calvora::env::exp(-(static_cast<ext>(lambda) * x)));
}

inline double FTrans(double r) {
    return store(0.5L * calvora::special::ln_stored((static_cast<ext>(r) + 1) / (1 - static_cast<ext>(r))));
}

inline double WeiCdf(double x, double lambda, double k) {
    const double power = std::pow(store(static_cast<ext>(lambda) * x), k);
    return store(1 - calvora::env::exp(-static_cast<ext>(power)));
}

inline double WeiInv(double p, double lambda, double k) {
    const double t = store(-static_cast<ext>(calvora::special::ln_stored(1 - static_cast<ext>(p))));
    return store((1 / static_cast<ext>(lambda)) * std::pow(t, store(1 / static_cast<ext>(k))));
}

inline double WeiVar(double lambda, double k) {
    const double g1 = store(calvora::env::exp(GammaLn(store(1 + 1 / static_cast<ext>(k)))));
    const ext g2 = calvora::env::exp(GammaLn(store(1 + 2 / static_cast<ext>(k))));
    return store((1 / (static_cast<ext>(lambda) * lambda)) * (g2 - std::pow(g1, 2)));
}

inline double UniVar(double a, double b) { return store(std::pow(store(static_cast<ext>(b) - a), 2) / 12); }

inline double NormPdf(double x, double mu, double sigma) {
    const double z = store((static_cast<ext>(x) - mu) / sigma);
    return store(0.3989422804014327 / static_cast<ext>(sigma) * calvora::env::exp(-0.5L * std::pow(z, 2)));
}

// BetaInc with its guard: 0.0 for x outside [0, 1] or NaN (the export also writes the
// console line "Exit" there, which this model leaves out).
inline double GuardedPlainBetaInc(double x, double a, double b) {
    return x >= 0 && x <= 1 ? PlainBetaInc(x, a, b) : 0.0;
}

// TCDF on its variate as it reads (a t a little below 0 from the rounded root taken
// as 0, which is BetaInc's value there as well).
inline double TCdf(double x, std::int32_t n) {
    const ext r = calvora::env::sqrt(static_cast<ext>(x) * x + n);
    double t = store((x + r) / (2 * r));
    if (t < 0) t = 0;
    const double h = store(static_cast<ext>(n) / 2);
    return GuardedPlainBetaInc(t, h, h);
}

// FCDF on its variate as it reads: inf / inf at x = +inf.
inline double FCdfAnywhere(double x, double d1, double d2) {
    const ext u = static_cast<ext>(d1) * x;
    return GuardedPlainBetaInc(store(u / (u + d2)), store(d1 / 2.0L), store(d2 / 2.0L));
}

inline double FTransInv(double z) {
    const ext e1 = calvora::env::exp(2 * static_cast<ext>(z)), e2 = calvora::env::exp(2 * static_cast<ext>(z));
    return store((e1 - 1) / (e2 + 1));
}

// The triangular density and cumulative function with the rising side [a, c] taken
// whenever it holds x, a = c included.
inline double TriPdf(double x, double a, double b, double c) {
    if (a <= x && x <= c)
        return store(2 * (static_cast<ext>(x) - a) / ((static_cast<ext>(b) - a) * (static_cast<ext>(c) - a)));
    return store(2 * (static_cast<ext>(b) - x) / ((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)));
}

inline double TriCdf(double x, double a, double b, double c) {
    if (a <= x && x <= c)
        return store(std::pow(store(static_cast<ext>(x) - a), 2) / ((static_cast<ext>(b) - a) * (static_cast<ext>(c) - a)));
    return store(1 - std::pow(store(static_cast<ext>(b) - x), 2) / ((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)));
}

// The triangular quantile: the rising side up to l = (c - a) / (b - a), stored.
inline double TriInv(double p, double a, double b, double c) {
    const double l = store((static_cast<ext>(c) - a) / (static_cast<ext>(b) - a));
    if (p <= l) return store(a + std::sqrt((static_cast<ext>(b) - a) * p * (static_cast<ext>(c) - a)));
    return store(b - std::sqrt((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)) * std::sqrt(1 - static_cast<ext>(p)));
}

}  // namespace calvora_literal

#endif
