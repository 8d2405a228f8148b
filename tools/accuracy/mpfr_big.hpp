// tools/accuracy/mpfr_big.hpp: one high-precision number with automatic clean-up,
// at the 256 bits the special-function and continuous-distribution tools work in.
#pragma once

#include <mpfr.h>

namespace accuracy {

inline constexpr mpfr_prec_t kPrec = 256;

struct Big {
    mpfr_t v;
    Big() { mpfr_init2(v, kPrec); }
    explicit Big(double d) { mpfr_init2(v, kPrec); mpfr_set_d(v, d, MPFR_RNDN); }
    ~Big() { mpfr_clear(v); }
    Big(const Big &) = delete;
    Big &operator=(const Big &) = delete;
};

}  // namespace accuracy
