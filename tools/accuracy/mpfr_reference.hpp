// tools/accuracy/mpfr_reference.hpp: the high-precision pieces of the incomplete gamma
// and beta references that several accuracy tools share, at the precision g_prec
// (mpfr_big.hpp) gives their numbers.
#pragma once

#include <mpfr.h>

#include "mpfr_big.hpp"

namespace accuracy {

// sum = 1 + x / (a + 1) + x^2 / ((a + 1)(a + 2)) + ..., the series of P(a, x) without
// its prefactor x^a e^-x / Gamma(a + 1): until a term falls below the last bit of the
// sum, or after max_terms terms.
inline void GammaSeriesSum(mpfr_t sum, const mpfr_t a, const mpfr_t x, long max_terms) {
    Big term, t;
    mpfr_set_ui(term.v, 1, MPFR_RNDN);
    mpfr_set_ui(sum, 1, MPFR_RNDN);
    for (long n = 1; n < max_terms; ++n) {
        mpfr_add_ui(t.v, a, n, MPFR_RNDN);
        mpfr_div(t.v, x, t.v, MPFR_RNDN);
        mpfr_mul(term.v, term.v, t.v, MPFR_RNDN);
        mpfr_add(sum, sum, term.v, MPFR_RNDN);
        if (mpfr_zero_p(term.v) || mpfr_get_exp(term.v) < mpfr_get_exp(sum) - static_cast<long>(g_prec) - 4) break;
    }
}

// h = 1 / (x + 1 - a - 1 (1 - a) / (x + 3 - a - 2 (2 - a) / (x + 5 - a - ...))), the
// continued fraction of Q(a, x) without its prefactor x^a e^-x / Gamma(a), by the
// modified Lentz method for x >= a + 1: until a step changes h by less than
// 2^(stop_bits - g_prec), or after max_steps steps.  (c starts at 1 / 1e-300; its first
// step gives x + 3 - a exactly for every shape below about 1e200.)
inline void GammaFraction(mpfr_t h, const mpfr_t a, const mpfr_t x, long max_steps, long stop_bits) {
    Big b, c, d, an, del, tiny;
    mpfr_set_d(tiny.v, 1e-300, MPFR_RNDN);
    mpfr_add_ui(b.v, x, 1, MPFR_RNDN);
    mpfr_sub(b.v, b.v, a, MPFR_RNDN);
    mpfr_ui_div(c.v, 1, tiny.v, MPFR_RNDN);
    mpfr_ui_div(d.v, 1, b.v, MPFR_RNDN);
    mpfr_set(h, d.v, MPFR_RNDN);
    for (long i = 1; i < max_steps; ++i) {
        mpfr_sub_ui(an.v, a, i, MPFR_RNDN);
        mpfr_mul_ui(an.v, an.v, i, MPFR_RNDN);   // i (a - i)
        mpfr_add_ui(b.v, b.v, 2, MPFR_RNDN);
        mpfr_mul(d.v, an.v, d.v, MPFR_RNDN);
        mpfr_add(d.v, d.v, b.v, MPFR_RNDN);
        if (mpfr_cmpabs(d.v, tiny.v) < 0) mpfr_set(d.v, tiny.v, MPFR_RNDN);
        mpfr_div(c.v, an.v, c.v, MPFR_RNDN);
        mpfr_add(c.v, c.v, b.v, MPFR_RNDN);
        if (mpfr_cmpabs(c.v, tiny.v) < 0) mpfr_set(c.v, tiny.v, MPFR_RNDN);
        mpfr_ui_div(d.v, 1, d.v, MPFR_RNDN);
        mpfr_mul(del.v, d.v, c.v, MPFR_RNDN);
        mpfr_mul(h, h, del.v, MPFR_RNDN);
        mpfr_sub_ui(del.v, del.v, 1, MPFR_RNDN);
        if (mpfr_zero_p(del.v) || mpfr_get_exp(del.v) < -static_cast<long>(g_prec) + stop_bits) break;
    }
}

// I_x(a, b) by its continued fraction (modified Lentz), given x and y = 1 - x, for
// x < (a + 1) / (a + b + 2) where it converges fast: until a step changes the value by
// less than 2^(8 - g_prec), or after max_steps steps.
inline void BetaFractionTail(mpfr_t out, const mpfr_t x, const mpfr_t y, const mpfr_t a, const mpfr_t b,
                             long max_steps) {
    Big qab, qap, qam, c, d, h, coef, t, u, tiny;
    mpfr_set_d(tiny.v, 1e-300, MPFR_RNDN);
    mpfr_add(qab.v, a, b, MPFR_RNDN);
    mpfr_add_ui(qap.v, a, 1, MPFR_RNDN);
    mpfr_sub_ui(qam.v, a, 1, MPFR_RNDN);
    mpfr_set_ui(c.v, 1, MPFR_RNDN);
    mpfr_mul(t.v, qab.v, x, MPFR_RNDN);
    mpfr_div(t.v, t.v, qap.v, MPFR_RNDN);
    mpfr_ui_sub(d.v, 1, t.v, MPFR_RNDN);
    mpfr_ui_div(d.v, 1, d.v, MPFR_RNDN);
    mpfr_set(h.v, d.v, MPFR_RNDN);
    auto step = [&](bool last) {
        mpfr_mul(d.v, coef.v, d.v, MPFR_RNDN);
        mpfr_add_ui(d.v, d.v, 1, MPFR_RNDN);
        if (mpfr_cmpabs(d.v, tiny.v) < 0) mpfr_set(d.v, tiny.v, MPFR_RNDN);
        mpfr_div(c.v, coef.v, c.v, MPFR_RNDN);
        mpfr_add_ui(c.v, c.v, 1, MPFR_RNDN);
        if (mpfr_cmpabs(c.v, tiny.v) < 0) mpfr_set(c.v, tiny.v, MPFR_RNDN);
        mpfr_ui_div(d.v, 1, d.v, MPFR_RNDN);
        mpfr_mul(t.v, d.v, c.v, MPFR_RNDN);
        mpfr_mul(h.v, h.v, t.v, MPFR_RNDN);
        if (!last) return false;
        mpfr_sub_ui(t.v, t.v, 1, MPFR_RNDN);
        return mpfr_zero_p(t.v) || mpfr_get_exp(t.v) < -static_cast<long>(g_prec) + 8;
    };
    for (long m = 1; m < max_steps; ++m) {
        // d(2m) = m (b - m) x / ((a + 2m - 1)(a + 2m))
        mpfr_sub_ui(t.v, b, m, MPFR_RNDN);
        mpfr_mul_ui(t.v, t.v, m, MPFR_RNDN);
        mpfr_mul(t.v, t.v, x, MPFR_RNDN);
        mpfr_add_ui(u.v, qam.v, 2 * m, MPFR_RNDN);
        mpfr_div(t.v, t.v, u.v, MPFR_RNDN);
        mpfr_add_ui(u.v, a, 2 * m, MPFR_RNDN);
        mpfr_div(coef.v, t.v, u.v, MPFR_RNDN);
        step(false);
        // d(2m+1) = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1))
        mpfr_add_ui(t.v, a, m, MPFR_RNDN);
        mpfr_add_ui(u.v, qab.v, m, MPFR_RNDN);
        mpfr_mul(t.v, t.v, u.v, MPFR_RNDN);
        mpfr_mul(t.v, t.v, x, MPFR_RNDN);
        mpfr_neg(t.v, t.v, MPFR_RNDN);
        mpfr_add_ui(u.v, a, 2 * m, MPFR_RNDN);
        mpfr_div(t.v, t.v, u.v, MPFR_RNDN);
        mpfr_add_ui(u.v, qap.v, 2 * m, MPFR_RNDN);
        mpfr_div(coef.v, t.v, u.v, MPFR_RNDN);
        if (step(true)) break;
    }
    // x^a y^b / (a B(a, b)) * h
    Big lg, l1, l2, lx, ly;
    mpfr_lngamma(lg.v, qab.v, MPFR_RNDN);
    mpfr_lngamma(l1.v, a, MPFR_RNDN);
    mpfr_lngamma(l2.v, b, MPFR_RNDN);
    mpfr_sub(lg.v, lg.v, l1.v, MPFR_RNDN);
    mpfr_sub(lg.v, lg.v, l2.v, MPFR_RNDN);
    mpfr_log(lx.v, x, MPFR_RNDN);
    mpfr_mul(lx.v, lx.v, a, MPFR_RNDN);
    mpfr_log(ly.v, y, MPFR_RNDN);
    mpfr_mul(ly.v, ly.v, b, MPFR_RNDN);
    mpfr_add(lg.v, lg.v, lx.v, MPFR_RNDN);
    mpfr_add(lg.v, lg.v, ly.v, MPFR_RNDN);
    mpfr_exp(lg.v, lg.v, MPFR_RNDN);
    mpfr_mul(lg.v, lg.v, h.v, MPFR_RNDN);
    mpfr_div(out, lg.v, a, MPFR_RNDN);
}

// P(a, a) = 1/2 + 1 / (3 sqrt(2 pi a)) + O(a^-3/2): the reference at shapes (1e10 and
// beyond) where the series is out of reach and the omitted term below double precision.
inline void GammaIncAtItsShape(mpfr_t out, double a) {
    Big pi;
    mpfr_const_pi(pi.v, MPFR_RNDN);
    mpfr_mul_d(pi.v, pi.v, 2 * a, MPFR_RNDN);
    mpfr_sqrt(pi.v, pi.v, MPFR_RNDN);
    mpfr_mul_ui(pi.v, pi.v, 3, MPFR_RNDN);
    mpfr_ui_div(out, 1, pi.v, MPFR_RNDN);
    mpfr_add_d(out, out, 0.5, MPFR_RNDN);
}

}  // namespace accuracy
