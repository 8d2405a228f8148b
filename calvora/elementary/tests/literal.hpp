// The elementary exports' one-expression formulas as a reference model, shared by
// the elementary tests and the compatibility page's examples.
#ifndef CALVORA_ELEMENTARY_TESTS_LITERAL_HPP
#define CALVORA_ELEMENTARY_TESTS_LITERAL_HPP

#include <cmath>
#include <cstdint>

#include "frame/numenv.hpp"

namespace eltest {

using calvora::ext;
namespace env = calvora::env;

// The formulas exactly as written, one extended expression stored once.
namespace literal {
// The unit's own circular instructions, which reduce by their 66-bit pi.
inline ext SinExt(double x) { ext r; asm("fsin" : "=t"(r) : "0"(static_cast<ext>(x))); return r; }
inline ext CosExt(double x) { ext r; asm("fcos" : "=t"(r) : "0"(static_cast<ext>(x))); return r; }
inline double Sin(double x) { return static_cast<double>(SinExt(x)); }
inline double Cos(double x) { return static_cast<double>(CosExt(x)); }
inline ext TanExt(double x) {
    ext r;
    asm("fptan\n\tfstp %%st(0)" : "=t"(r) : "0"(static_cast<ext>(x)));
    return r;
}
inline double Tan(double x) { return static_cast<double>(TanExt(x)); }
inline double Cot(double x) { return static_cast<double>(1 / TanExt(x)); }
inline double ACot(double x) {
    const ext v = x, y = v / env::sqrt(v * v + 1);
    return static_cast<double>(env::atan2(env::sqrt(1 - y * y), y));
}
inline double ASin(double x) { const ext v = x; return static_cast<double>(env::atan2(v, env::sqrt(1 - v * v))); }
inline double ACos(double x) { const ext v = x; return static_cast<double>(env::atan2(env::sqrt(1 - v * v), v)); }
inline double ASinh(double x) { const ext v = x; return static_cast<double>(env::ln(v + env::sqrt(v * v + 1))); }
inline double ACosh(double x) { const ext v = x; return static_cast<double>(env::ln(v + env::sqrt(v * v - 1))); }
inline double Sinh(double x) { return static_cast<double>((env::exp(x) - env::exp(-static_cast<ext>(x))) / 2); }
inline double Tanh(double x) {
    const ext p = env::exp(x), q = env::exp(-static_cast<ext>(x));
    return static_cast<double>((p - q) / (p + q));
}
inline double Coth(double x) {
    const ext p = env::exp(x), q = env::exp(-static_cast<ext>(x));
    return static_cast<double>((p + q) / (p - q));
}
inline double ATanh(double x) { const ext v = x; return static_cast<double>(env::ln((1 + v) / (1 - v)) / 2); }
inline double ACoth(double x) { const ext v = x; return static_cast<double>(env::ln((v + 1) / (v - 1)) / 2); }
// The exponent split with the math library's power of two.
inline double FrExp(double x, std::int32_t *e) {
    const double s = x < 0 ? -1.0 : 1.0, a = std::fabs(x);
    *e = 0;
    if (a >= 1 || a < 0.5) *e = calvora::to_int32_floor(static_cast<double>(env::ln(a) / 0.6931471805599453 + 1));
    return static_cast<double>(static_cast<ext>(s) * a / std::pow(2.0, *e));
}
}  // namespace literal

}  // namespace eltest

#endif
