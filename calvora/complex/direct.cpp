// calvora/complex/direct.cpp: CSin, CCos, CTan, CCot, CSinh, CCosh, CTanh, CCoth
// Method: the real-part/imaginary-part identities, with sin and cos in the
//         extended format and the real Sinh and Cosh on double arguments:
//           sin z  = sin x cosh y + i cos x sinh y
//           tan z  = (sin 2x + i sinh 2y) / (cosh 2y + cos 2x)
//           cot z  = (sin 2x - i sinh 2y) / (cosh 2y - cos 2x)
//         and likewise for the hyperbolic functions with x and y exchanged.
//         Where the denominator cancels (near the poles, and near z = 0 for
//         the cotangents) it is taken as 2 (sinh^2 + cos^2) or 2 (sinh^2 + sin^2).
// Guards: none; zero denominators give the IEEE quotient.
#include <cmath>

#include "calvora/elementary.h"
#include "complex/complex_ops.hpp"
#include "complex/regions.hpp"

using calvora::ext;
using calvora::store;
using calvora::cplx::part;
using calvora::cplx::put;
namespace env = calvora::env;

namespace {

// trig * hyp, where hyp is a real Sinh or Cosh.
ext times(ext trig, double hyp) {
    // by design: an exact zero factor (sin 0) keeps the product zero when the
    // hyperbolic factor overflowed for a finite argument, so sinh(800 + 0i) has
    // imaginary part 0, not 0 * inf = NaN.
    // compat CSinh.zero-part: CSin, CCos, CSinh, CCosh | a zero circular part with the other beyond about 710.5 in magnitude (CSinh(800 + 0i), CSin(0 + 800i)) | sin 0 times the overflowed Sinh or Cosh is 0 * inf = NaN
    if (trig == 0 && std::isinf(hyp)) return std::copysign(0.0L, trig) * std::copysign(1.0L, hyp);
    return trig * hyp;
}

// The two quotients of the tangent family, with d = Cosh(2h) + sign * cos 2t:
//   hyp_q = Sinh(2h) / d,   trig_q = sin 2t / d.
struct Quotients {
    ext hyp_q;
    ext trig_q;
};

// d = Cosh(2h) + sign cos 2t cancels near the poles and, for the cotangents,
// near z = 0 (cot(1e-8 + 1e-8i) was off by 42 %): Cosh(2h) is stored as a
// double, so d keeps 2^-53 Cosh(2h) of absolute error.  The formula stands
// while d is at least 1/32 of Cosh(2h) + |cos 2t| (then within 3.6e-15 of
// itself); beyond, d = 2 (sinh^2 h + cos^2 t) or 2 (sinh^2 h + sin^2 t), the
// same identity without the cancellation.
}  // namespace

namespace calvora::cplx {

// compat CTan.denominator: CTan, CCot, CTanh, CCoth | abs(cosh 2h + sign cos 2t) < (cosh 2h + abs(cos 2t)) / 32, h and t the hyperbolic and circular parts (near the poles, and near z = 0 for CCot and CCoth) | Cosh(2h) stored as a double leaves the cancelled denominator 2^-53 Cosh(2h) off (CCot(1e-8 + 1e-8i) off by 42 %)
bool InLiteralRegionTangent(double ch, ext c, ext d) noexcept {
    return !((d < 0 ? -d : d) * 32 < ch + (c < 0 ? -c : c));
}

}  // namespace calvora::cplx

using calvora::cplx::InLiteralRegionTangent;

namespace {

ext tangent_denominator(double h, double t, int sign) {
    const ext sh = Sinh(h);
    const ext f = sign > 0 ? env::cos(t) : env::sin(t);
    return 2 * (sh * sh + f * f);
}

Quotients tangent_quotients(double h, double t, int sign) {
    const double h2 = 2 * h;   // Sinh and Cosh take a double argument
    const ext s = env::sin(2 * static_cast<ext>(t));
    const ext c = env::cos(2 * static_cast<ext>(t));
    const double sh = Sinh(h2), ch = Cosh(h2);
    // compat CTan.overflow: CTan, CCot, CTanh, CCoth | the hyperbolic part h beyond about 355.3 in magnitude (Cosh(2h) overflows) | Sinh(2h) / Cosh(2h) is inf / inf = NaN
    if (std::isfinite(h) && !std::isfinite(ch)) {
        // by design: beyond |2h| of about 710.5 Sinh and Cosh both overflow and
        // their quotient would be inf / inf = NaN; the quotient is +-1 there to
        // far better than a double resolves (it already is 1.0 well below the
        // overflow), and the other quotient, of a bounded numerator, is 0.
        const ext unit = (h > 0 ? 1.0L : -1.0L);
        if (calvora::is_nan(c)) return {c, c};
        return {unit, s * 0.0L};
    }
    ext d = ch + sign * c;
    if (!InLiteralRegionTangent(ch, c, d)) d = tangent_denominator(h, t, sign);
    return {sh / d, s / d};
}

}  // namespace

extern "C" {

void CSin(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(times(env::sin(x), Cosh(y)), d), part(times(env::cos(x), Sinh(y)), d));
}

void CCos(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(times(env::cos(x), Cosh(y)), d), part(times(-env::sin(x), Sinh(y)), d));
}

void CTan(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Quotients q = tangent_quotients(y, x, +1);
    put(result, part(q.trig_q, d), part(q.hyp_q, d));
}

void CCot(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Quotients q = tangent_quotients(y, x, -1);
    put(result, part(q.trig_q, d), part(-q.hyp_q, d));
}

void CSinh(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(times(env::cos(y), Sinh(x)), d), part(times(env::sin(y), Cosh(x)), d));
}

void CCosh(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(times(env::cos(y), Cosh(x)), d), part(times(env::sin(y), Sinh(x)), d));
}

void CTanh(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Quotients q = tangent_quotients(x, y, +1);
    put(result, part(q.hyp_q, d), part(q.trig_q, d));
}

void CCoth(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Quotients q = tangent_quotients(x, y, -1);
    put(result, part(q.hyp_q, d), part(-q.trig_q, d));
}

}  // extern "C"
