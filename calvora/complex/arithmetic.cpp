// calvora/complex/arithmetic.cpp: GetCmplx, GetCmplxPol, CCon, CAbs, CArg, CReal, CImag,
//                                 CAdd, CSub, CMul, CDiv
// Method: the textbook formulas, each part carried in the extended format and
//         rounded to WorkingDigits decimals; the argument is chosen by quadrant
//         from arctan(y / x).  Construction, conjugate and the part readers do
//         not round.
// Guards: CDiv by 0 (either zero sign) returns without writing its result.
#include "complex/complex_ops.hpp"

using calvora::ext;
using calvora::store;
using calvora::cplx::kPi;
using calvora::cplx::kQuarterTurn;
using calvora::cplx::part;
using calvora::cplx::put;
namespace env = calvora::env;

extern "C" {

void GetCmplx(double re, double im, Complex *result) { put(result, re, im); }

void GetCmplxPol(double r, double phi, Complex *result) {
    put(result, store(env::cos(phi) * r), store(env::sin(phi) * r));
}

void CCon(const Complex *z, Complex *result) {
    const Complex v = *z;
    put(result, v.re, v.im * -1.0);
}

double CAbs(const Complex *z) {
    const ext x = z->re, y = z->im;
    return part(env::sqrt(x * x + y * y), calvora::WorkingDigits());
}

double CArg(const Complex *z) {
    const double x = z->re, y = z->im;
    ext phi;
    if (x > 0) {
        phi = env::atan2(static_cast<ext>(y) / x, 1);
    } else if (x < 0) {
        // y = -0.0 counts as y >= 0: the whole negative real axis gives +pi.
        phi = env::atan2(static_cast<ext>(y) / x, 1) + (y >= 0 ? kPi : -kPi);
    } else if (x == 0) {
        if (y > 0) phi = kQuarterTurn;
        else if (y < 0) phi = -kQuarterTurn;
        else if (y == 0) phi = 0.0;
        // compat CArg.nan: CArg | x NaN, or x = 0 or x < 0 with y NaN | no case of the quadrant table applies, so the angle is left undefined
        else phi = y;   // by design: a NaN part gives a NaN angle, not 0
    } else {
        phi = x;        // by design: a NaN part gives a NaN angle
    }
    return part(phi, calvora::WorkingDigits());
}

double CReal(const Complex *z) { return z->re; }

double CImag(const Complex *z) { return z->im; }

void CAdd(const Complex *a, const Complex *b, Complex *result) {
    const std::int32_t d = calvora::WorkingDigits();
    const ext ar = a->re, ai = a->im, br = b->re, bi = b->im;
    put(result, part(br + ar, d), part(bi + ai, d));
}

void CSub(const Complex *a, const Complex *b, Complex *result) {
    const std::int32_t d = calvora::WorkingDigits();
    const ext ar = a->re, ai = a->im, br = b->re, bi = b->im;
    put(result, part(ar - br, d), part(ai - bi, d));
}

void CMul(const Complex *a, const Complex *b, Complex *result) {
    const std::int32_t d = calvora::WorkingDigits();
    const ext ar = a->re, ai = a->im, br = b->re, bi = b->im;
    put(result, part(ar * br - ai * bi, d), part(ar * bi + ai * br, d));
}

void CDiv(const Complex *a, const Complex *b, Complex *result) {
    const ext ar = a->re, ai = a->im, br = b->re, bi = b->im;
    if (br == 0 && bi == 0) return;   // a zero divisor leaves the result as it was
    const std::int32_t d = calvora::WorkingDigits();
    const ext q = 1 / (br * br + bi * bi);
    put(result, part((ar * br + ai * bi) * q, d), part((ai * br - ar * bi) * q, d));
}

}  // extern "C"
