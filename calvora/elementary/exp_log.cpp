// calvora/elementary/exp_log.cpp: Exp, Ln, Log, Log10, _Exp2, Sqrt, _FrExp, _LdExp
// Method: one expression each in the extended format on the frame's primitives,
//         stored as a double at the end.  Exp, Ln and Log10 first ask a table
//         model of the unit's value (fast_exp.hpp, fast_log.hpp) which double
//         that expression stores, and run the unit only where the model cannot
//         tell.  _FrExp takes the exponent from the binary logarithm (stored,
//         then floored) and divides by that power of two.
// Guards: _Exp2 gives 0.0 for x <= 0 and NaN.  _FrExp and _LdExp pass a zero,
//         infinite or NaN value through unchanged with exponent 0.
#include <cmath>

#include "calvora/elementary.h"
#include "elementary/fast_exp.hpp"
#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;
namespace env = calvora::env;
namespace fastlog = calvora::fastlog;
namespace fastexp = calvora::fastexp;

namespace {

constexpr double kLn2 = 0.6931471805599453;

// 2^e in the extended format, exact for every exponent a double split can give.
// note: pow(2, 1024) overflows a double; the extended format holds it.
ext Pow2(std::int32_t e) noexcept { return std::ldexp(1.0L, e); }

}  // namespace

extern "C" {

double Exp(double x) {
    double r;
    if (CALVORA_LIKELY(fastexp::InModelRange(x))) {
        const ext y = fastexp::ExpModel(x);
        if (fastlog::StoredIfDecided(y, y * fastexp::kExpModelError, &r)) return r;
    }
    return store(env::exp(x));
}

double Ln(double x) {
    double r;
    if (CALVORA_LIKELY(fastlog::InModelRange(x))) {
        const fastlog::LnModelled m = fastlog::LnModelWithScale(x);
        if (fastlog::StoredIfDecided(m.value, m.scale * fastlog::kLnWidth, &r)) return r;
    }
    return store(env::ln(x));
}

double Log(double x, double base) { return store(env::ln(x) / env::ln(base)); }

double Log10(double x) {
    double r;
    if (CALVORA_LIKELY(fastlog::InModelRange(x))) {
        const fastlog::LnModelled m = fastlog::LnModelWithScale(x);
        if (fastlog::StoredIfDecided(m.value * fastlog::kLog10Scale, m.scale * fastlog::kLog10Width, &r)) return r;
    }
    return store(env::ln(x) / fastlog::kLn10);
}

double _Exp2(double x) {
    if (!(x > 0)) return 0.0;
    return store(env::ln(x) / kLn2);
}

double Sqrt(double x) { return store(env::sqrt(x)); }

double _FrExp(double x, int32_t *e) {
    *e = 0;
    // by design: the logarithm of 0 or +-inf gives no exponent; such values pass through.
    // compat _FrExp.special: _FrExp, _LdExp | x = 0, x = +-inf or NaN (for _LdExp: m 2^e one of them) | ln 0 and ln inf give e = -2147483648 and the mantissa 0 / 0 or inf / inf = NaN
    if (x == 0 || !calvora::is_finite(x)) return x;
    const double s = x < 0 ? -1.0 : 1.0;
    const double a = std::fabs(x);
    if (a >= 1 || a < 0.5) {
        const double L = store(env::ln(a) / kLn2 + 1);
        *e = calvora::to_int32_floor(L);
    }
    return store(static_cast<ext>(s) * a / Pow2(*e));
}

double _LdExp(double *m, int32_t *e) {
    // note: scaling in the extended format equals pow(2, e) * m wherever pow(2, e) is a
    // finite non-zero double, and stays exact where that power over- or underflows.
    const double v = store(std::ldexp(static_cast<ext>(*m), *e));
    *m = _FrExp(v, e);
    return store(Pow2(*e) * *m);
}

}  // extern "C"
