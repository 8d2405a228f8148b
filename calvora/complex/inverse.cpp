// calvora/complex/inverse.cpp: CASin, CACos, CATan, CACot, CASinh, CACosh, CATanh, CACoth
// Method: the inverse circular functions are closed formulas in x and y with
//         the real ACosh and ATanh; with A = x^2 + y^2 - 1,
//           R = sqrt(A^2 + 4y^2),  B = R - x^2 - y^2,  S = R + x^2 + y^2,
//           asin z = sgn(x)/2 acos(B) + i sgn(y)/2 arcosh(S),
//           atan z = (arctan(A / 2x) + sgn(x) h) / 2 + i artanh(2y / (x^2 + y^2 + 1)) / 2,
//         with h the quarter turn.  The inverse hyperbolic functions chain the
//         complex exports through their logarithmic forms.  Where a closed form
//         or chain has lost its digits (near the axes, for x < 0 in the chains,
//         for huge |z|), the part comes from the math library's long double
//         complex function instead.
// Guards: CATanh writes nothing unless |x| < 1 (a NaN x is computed); CACoth
//         writes nothing unless |x| > 1.
#include <algorithm>
#include <cmath>
#include <complex>

#include "calvora/elementary.h"
#include "complex/complex_ops.hpp"
#include "complex/regions.hpp"

using calvora::ext;
using calvora::store;
using calvora::cplx::kPi;
using calvora::cplx::kQuarterTurn;
using calvora::cplx::part;
using calvora::cplx::put;
namespace env = calvora::env;

namespace {

// The quantities of the inverse circular functions, each kept as a double.
struct Circular {
    double b;   // R - x^2 - y^2, the cosine of twice the real part of asin z
    double s;   // R + x^2 + y^2, the cosh of twice its imaginary part
};

Circular circular_quantities(double x, double y) {
    const ext xx = static_cast<ext>(x) * x, yy = static_cast<ext>(y) * y;
    const double a = store(xx + yy - 1);
    const double r = store(env::sqrt(static_cast<ext>(std::pow(a, 2.0)) + (static_cast<ext>(y) * 4) * y));
    return {store((r - xx) - yy), store((r + xx) + yy)};
}

// acos(b): the angle of the point (b, sqrt(1 - b^2)), in [0, pi].
ext acos_of(double b) {
    const ext v = b;
    return env::atan2(env::sqrt(1 - v * v), v);
}

// Where the closed forms lose their digits.  The circular ones store B and S,
// both near 1 close to the axes, so acos(B) and arcosh(S) lose the small parts
// there (asin 1e-9 would come out 0), and A^2 overflows for |z| above about
// 1e77; the arctangent's artanh takes 2y / (x^2 + y^2 + 1) rounded to double,
// which loses the imaginary part near +-i (atan(2.5e-7 + 0.99987i) was off by
// 9e-11).  The logarithmic chains cancel in z + sqrt(z^2 +- 1) for x < 0
// (arsinh of -1e8 would come out -18.42 - 1.57i), overflow in z^2 for |z|
// above about 1e154, and round every intermediate part to 16 decimals, which
// near z = 0 leaves absolute errors of some 1e-16 in a small result (artanh of
// 1.5e-4 - 5.2e-4i was off by 4e-16).  A part that strays from the carefully
// computed value by more than kStray of max(|value|, kFloor) is replaced by
// that value: the part then stays within 1e-14 of the value, or within 1e-16
// of it below kFloor, which is the 16-decimal rounding of the part itself and
// what the closed form keeps where it holds (measured against MPFR by the
// complex accuracy sweep; was: 1e-14 of max(1, |value|), which let small
// results keep errors of 1e-12 relative).  Everywhere else the closed form
// stands as it is.  Non-finite arguments keep what the formulas give.
constexpr long double kStray = 5e-15L;
constexpr long double kFloor = 0.01L;

}  // namespace

namespace calvora::cplx {

// compat CASin.closed-forms: CASin, CACos, CATan, CACot, CASinh, CACosh, CATanh, CACoth | where a part of the closed form or chain strays from the careful value by more than 5e-15 of max(abs(w), 0.01): near the axes, near +-i and +-1, small z, x < 0 in the chains, abs(z) above about 1e77 | B and S stored near 1, 2y / (x^2 + y^2 + 1) rounded, z + sqrt(z^2 +- 1) cancelling, squares overflowing and parts rounded to 16 decimals lose the small parts' digits
bool InLiteralRegionInversePart(ext got, long double want, long double size) noexcept {
    return std::fabs(got - want) <= kStray * std::max(kFloor, size);
}

}  // namespace calvora::cplx

using calvora::cplx::InLiteralRegionInversePart;

namespace {

using Accurate = std::complex<long double>;

struct Parts {
    ext re;
    ext im;
};

// by design: the accurate value replaces a part of the closed form only where
// that part has lost its digits (see above).  keep_im leaves the imaginary
// part alone (the real axis beyond +-1, where asin and acos take sgn(0) = 0).
Parts mend(Parts closed, Accurate accurate, double x, double y, bool keep_im = false) {
    if (!calvora::is_finite(x) || !calvora::is_finite(y)) return closed;
    const long double size = std::abs(accurate);
    if (!InLiteralRegionInversePart(closed.re, accurate.real(), size)) closed.re = accurate.real();
    if (!keep_im && !InLiteralRegionInversePart(closed.im, accurate.imag(), size)) closed.im = accurate.imag();
    return closed;
}

// The same where the function has two equally valid values: a chain that
// holds to `other` within kStray stands; otherwise its strayed parts come
// from `preferred`.
Parts mend_either(const Complex &closed, Accurate preferred, Accurate other, double x, double y) {
    const long double size = std::abs(other);
    if (InLiteralRegionInversePart(closed.re, other.real(), size) &&
        InLiteralRegionInversePart(closed.im, other.imag(), size))
        return {closed.re, closed.im};
    return mend({closed.re, closed.im}, preferred, x, y);
}

// artanh(2y / (x^2 + y^2 + 1)) / 2, the imaginary part of atan z.
ext atan_imaginary(double x, double y) {
    const ext v = static_cast<ext>(y);
    return static_cast<ext>(ATanh(store(2 * v / (static_cast<ext>(x) * x + v * v + 1)))) / 2;
}

// arctan(A' / 2x) with A' = x^2 + y^2 - 1 unrounded.
ext atan_term(double x, double y) {
    const ext u = x, v = y;
    return env::atan2((u * u + v * v - 1) / (2 * u), 1);
}

// ln(z + sqrt(z^2 + shift)) by the complex exports.
Complex log_form(const Complex z, double shift) {
    Complex w;
    CPow(&z, 2, &w);
    w.re = store(static_cast<ext>(w.re) + shift);   // note: stored as a double, not rounded to decimals
    CNRt(&w, 2, &w);
    CAdd(&z, &w, &w);
    CLn(&w, &w);
    return w;
}

// ln(p / q) / 2 by the complex exports, mended towards `accurate`.
void half_log_quotient(const Complex &p, const Complex &q, Accurate accurate, double x, double y, Complex *result) {
    Complex w = {0.0, 0.0};
    CDiv(&p, &q, &w);
    CLn(&w, &w);
    const std::int32_t d = calvora::WorkingDigits();
    const Parts m = mend({0.5L * w.re, 0.5L * w.im}, accurate, x, y);
    put(result, part(m.re, d), part(m.im, d));
}

}  // namespace

extern "C" {

void CASin(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Circular c = circular_quantities(x, y);
    const Parts p = mend({static_cast<ext>(Sgn(x)) / 2 * acos_of(c.b), static_cast<ext>(Sgn(y)) / 2 * ACosh(c.s)},
                         std::asin(Accurate(x, y)), x, y, y == 0 && std::fabs(x) > 1);
    put(result, part(p.re, d), part(p.im, d));
}

void CACos(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Circular c = circular_quantities(x, y);
    const Parts p = mend({kQuarterTurn - static_cast<ext>(Sgn(x)) / 2 * acos_of(c.b),
                          -static_cast<ext>(Sgn(y)) / 2 * ACosh(c.s)},
                         std::acos(Accurate(x, y)), x, y, y == 0 && std::fabs(x) > 1);
    put(result, part(p.re, d), part(p.im, d));
}

void CATan(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    ext re;
    if (x == 0) {
        // on the imaginary axis beyond +-i the real part is +-h; a NaN y gives NaN
        re = std::fabs(y) <= 1 ? 0.0L : Sgn(y) * static_cast<ext>(kQuarterTurn);
    } else {
        re = (atan_term(x, y) + Sgn(x) * static_cast<ext>(kQuarterTurn)) / 2;
    }
    // by design: on the imaginary axis the real part is the closed form's (0 or +-h)
    const Parts p = mend({re, atan_imaginary(x, y)}, std::atan(Accurate(x, y)), x, y);
    put(result, x == 0 ? part(re, d) : part(p.re, d), part(p.im, d));
}

void CACot(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    ext re;
    if (x == 0) {
        re = std::fabs(y) <= 1 ? static_cast<ext>(kQuarterTurn) : (1 - static_cast<ext>(Sgn(y))) * kQuarterTurn;
    } else {
        re = ((kPi - atan_term(x, y)) - Sgn(x) * static_cast<ext>(kQuarterTurn)) / 2;
    }
    // arccot z = pi/2 - arctan z, the real part in (0, pi)
    const Accurate t = std::atan(Accurate(x, y));
    const Parts p = mend({re, -atan_imaginary(x, y)}, Accurate(1.5707963267948966192L - t.real(), -t.imag()), x, y);
    put(result, x == 0 ? part(re, d) : part(p.re, d), part(p.im, d));
}

void CASinh(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Complex w = log_form(*z, 1.0);
    const Accurate principal = std::asinh(Accurate(x, y));
    // on the cut beyond +-i the chain may take the limit from either side
    const bool cut = (x == 0 && std::fabs(y) > 1);
    const Parts p = mend_either(w, principal, cut ? Accurate(-principal.real(), principal.imag()) : principal, x, y);
    put(result, part(p.re, d), part(p.im, d));
}

void CACosh(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    const std::int32_t d = calvora::WorkingDigits();
    const Complex w = log_form(*z, -1.0);
    // ln(z + s), s the principal sqrt(z^2 - 1), is the principal arcosh where
    // |z + s| >= 1, that is where Re(z conj(s)) >= 0, and its negative elsewhere
    // (mostly for x < 0).
    const Accurate za(x, y), s = std::sqrt(za * za - 1.0L);
    const Accurate principal = std::acosh(za);
    const bool negated = (za * std::conj(s)).real() < 0;
    const Parts p = negated ? mend_either(w, -principal, principal, x, y)
                            : mend_either(w, principal, -principal, x, y);
    put(result, part(p.re, d), part(p.im, d));
}

void CATanh(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    if (std::fabs(x) >= 1) return;   // outside the strip |x| < 1: result left as it was
    const Complex p = {store(1 + static_cast<ext>(x)), y};
    const Complex q = {store(1 - static_cast<ext>(x)), -y};
    half_log_quotient(p, q, std::atanh(Accurate(x, y)), x, y, result);
}

void CACoth(const Complex *z, Complex *result) {
    const double x = z->re, y = z->im;
    if (!(std::fabs(x) > 1)) return;  // |x| <= 1 or NaN: result left as it was
    const Complex p = {store(static_cast<ext>(x) + 1), y};
    const Complex q = {store(static_cast<ext>(x) - 1), y};
    // note: atanh(1 / z) would lose the digits of 1 / z near z = +-1; z +- 1 is exact.
    const Accurate a = 0.5L * (std::log(Accurate(x + 1.0L, y)) - std::log(Accurate(x - 1.0L, y)));
    half_log_quotient(p, q, a, x, y, result);
}

}  // extern "C"
