// tools/accuracy/mpfr_big.hpp: one high-precision number with automatic clean-up,
// at the 256 bits the special-function and continuous-distribution tools work in
// unless a sweep asks for more.
#pragma once

#include <mpfr.h>

namespace accuracy {

inline constexpr mpfr_prec_t kPrec = 256;

// The precision new numbers get; a sweep whose references cancel further (tails
// near 1e-300 beside 1) raises it for that part with a PrecisionScope.
inline mpfr_prec_t g_prec = kPrec;

struct PrecisionScope {
    mpfr_prec_t saved;
    explicit PrecisionScope(mpfr_prec_t p) : saved(g_prec) { g_prec = p; }
    ~PrecisionScope() { g_prec = saved; }
    PrecisionScope(const PrecisionScope &) = delete;
    PrecisionScope &operator=(const PrecisionScope &) = delete;
};

struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, g_prec); }
    explicit Big(double d) { mpfr_init2(v, g_prec); mpfr_set_d(v, d, MPFR_RNDN); }
    ~Big() { mpfr_clear(v); }
    Big(const Big &) = delete;
    Big &operator=(const Big &) = delete;
};

}  // namespace accuracy
