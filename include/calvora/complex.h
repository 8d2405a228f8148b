/* calvora/complex.h: complex numbers.
 *
 * A complex value is a Complex record in the caller's memory, passed by
 * pointer.  Every function with a complex result writes it into the record
 * given as its last argument and returns nothing.  Each function reads all of
 * its arguments before it writes the result, so the result record may be one
 * of the argument records (CMul(w, w, w) squares w in place).  Unless a line
 * below says otherwise, each computed part is carried in the x87 extended
 * format and rounded to 16 decimals (Round(value, WorkingDigits)) as the last
 * step.  Nothing is checked but the guards named below, which leave the result
 * record exactly as it was; other domain errors give the IEEE values of the
 * formulas (NaN or an infinity), and no call traps.
 *
 * Accuracy (against MPFR, tools/accuracy/complex): every computed result w is
 * within 1e-14 of max(|w|, 0.01) in each part, that is within 1e-14 relative,
 * or within twice the 16-decimal rounding of a part (1e-16) for small results;
 * the powers, roots and logarithms from the modulus and argument as CAbs and
 * CArg round them.  The inverse functions away from their cuts and on them
 * (either one-sided limit; on the real axis beyond +-1 CASin and CACos give
 * an imaginary part of 0, CACos there a real part off pi/2 by the quarter-turn
 * literal 1.570796326794897). */
#ifndef CALVORA_COMPLEX_H
#define CALVORA_COMPLEX_H

#include <stddef.h>

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* re + i*im: two IEEE doubles, 16 bytes, real part first. */
typedef struct Complex {
    double re; /* real part */
    double im; /* imaginary part */
} Complex;

#ifdef __cplusplus
static_assert(sizeof(Complex) == 16, "Complex is 16 bytes");
static_assert(offsetof(Complex, re) == 0, "Complex.re at 0");
static_assert(offsetof(Complex, im) == 8, "Complex.im at 8");
#else
_Static_assert(sizeof(Complex) == 16, "Complex is 16 bytes");
_Static_assert(offsetof(Complex, re) == 0, "Complex.re at 0");
_Static_assert(offsetof(Complex, im) == 8, "Complex.im at 8");
#endif

/* --- values and arithmetic --- */
CALVORA_API void GetCmplx(double re, double im, Complex *result);         /* result := re + i*im, unrounded */
CALVORA_API void GetCmplxPol(double r, double phi, Complex *result);      /* result := r*cos(phi) + i*r*sin(phi), unrounded; 1e-16 for every finite phi */
CALVORA_API void CCon(const Complex *z, Complex *result);                 /* conjugate, unrounded: (1, 0) gives (1, -0.0) */
CALVORA_API double CAbs(const Complex *z);                                /* modulus; +inf above the double range; 1e-14 */
CALVORA_API double CArg(const Complex *z);                                /* argument, -pi < arg <= pi: pi on the whole negative real axis, 0 for 0, NaN for a NaN part; 1e-14 */
CALVORA_API double CReal(const Complex *z);                               /* real part, unrounded */
CALVORA_API double CImag(const Complex *z);                               /* imaginary part, unrounded */
CALVORA_API void CAdd(const Complex *a, const Complex *b, Complex *result); /* a + b; 1e-14 */
CALVORA_API void CSub(const Complex *a, const Complex *b, Complex *result); /* a - b; 1e-14 */
CALVORA_API void CMul(const Complex *a, const Complex *b, Complex *result); /* a * b; 1e-14 */
CALVORA_API void CDiv(const Complex *a, const Complex *b, Complex *result); /* a / b; result untouched when b = 0 (either zero sign); 1e-14 */

/* --- powers, roots, logarithms (polar form on CAbs and CArg) --- */
CALVORA_API void CPow(const Complex *z, int32_t k, Complex *result);      /* z^k by de Moivre; 0^0 = 1; 1e-14 of the value at the rounded modulus and argument */
CALVORA_API void CNRt(const Complex *z, int32_t k, Complex *result);      /* principal k-th root; k = 0 gives NaN or infinite parts; 1e-14 */
CALVORA_API void CNRts(const Complex *z, int32_t k, int32_t j, Complex *result); /* k-th root at angle (arg z + 2j*pi)/k; 2j wraps in 32 bits; 1e-14 */
CALVORA_API void CLn(const Complex *z, Complex *result);                  /* principal logarithm; ln 0 gives real part -inf; 1e-14 */
CALVORA_API void CLns(const Complex *z, int32_t j, Complex *result);      /* logarithm on branch j: imaginary part arg z + 2j*pi; 1e-14 */

/* --- circular and hyperbolic functions and their inverses --- */
CALVORA_API void CSin(const Complex *z, Complex *result);                 /* sin z; 1e-14 */
CALVORA_API void CCos(const Complex *z, Complex *result);                 /* cos z; 1e-14 */
CALVORA_API void CTan(const Complex *z, Complex *result);                 /* tan z; tends to +-i for large |Im z|; 1e-14, near the poles too */
CALVORA_API void CCot(const Complex *z, Complex *result);                 /* cot z; tends to -+i for large |Im z|; 1e-14, near 0 too */
CALVORA_API void CSinh(const Complex *z, Complex *result);                /* sinh z; 1e-14 */
CALVORA_API void CCosh(const Complex *z, Complex *result);                /* cosh z; 1e-14 */
CALVORA_API void CTanh(const Complex *z, Complex *result);                /* tanh z; tends to +-1 for large |Re z|; 1e-14, near the poles too */
CALVORA_API void CCoth(const Complex *z, Complex *result);                /* coth z; tends to +-1 for large |Re z|; 1e-14, near 0 too */
CALVORA_API void CASin(const Complex *z, Complex *result);                /* arcsin z; 1e-14 */
CALVORA_API void CACos(const Complex *z, Complex *result);                /* arccos z; 1e-14 */
CALVORA_API void CATan(const Complex *z, Complex *result);                /* arctan z; infinite imaginary part at +-i; 1e-14, near +-i too */
CALVORA_API void CACot(const Complex *z, Complex *result);                /* arccot z, real part from 0 to pi; 1e-14 */
CALVORA_API void CASinh(const Complex *z, Complex *result);               /* arsinh z = ln(z + sqrt(z^2 + 1)); 1e-14 */
CALVORA_API void CACosh(const Complex *z, Complex *result);               /* arcosh z = ln(z + sqrt(z^2 - 1)), for Re z < 0 mostly minus the principal value; 1e-14 of either */
CALVORA_API void CATanh(const Complex *z, Complex *result);               /* artanh z; result untouched unless |Re z| < 1 (a NaN Re z is computed); 1e-14 */
CALVORA_API void CACoth(const Complex *z, Complex *result);               /* arcoth z; result untouched unless |Re z| > 1; 1e-14 */

CALVORA_END_DECLS

#endif
