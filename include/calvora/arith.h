/* calvora/arith.h: arithmetic, integer parts, rounding and constants.
 *
 * Integer results are 32-bit: a value outside the 32-bit range, or a NaN,
 * converts to -2147483648.  Floating-point exceptions never trap. */
#ifndef CALVORA_ARITH_H
#define CALVORA_ARITH_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* Exchanges *a and *b bit for bit (the same pointer twice leaves it unchanged). */
CALVORA_API void Swap(CALVORA_INOUT(1) double *a, CALVORA_INOUT(1) double *b);
CALVORA_API double Add(double x, double y);   /* x + y */
CALVORA_API double Sub(double x, double y);   /* x - y */
CALVORA_API double Mul(double x, double y);   /* x * y */
CALVORA_API double Div(double x, double y);   /* x / y, IEEE: 1/0 = +inf, 0/0 = NaN */
/* Remainder of a / b truncated toward zero (sign of a), where a and b are x and y
 * rounded to nearest (ties even) into 32 bits.  A converted divisor of 0 gives 0. */
CALVORA_API int32_t Mod(double x, double y);
/* (x - Mod(x, y)) / y rounded to nearest into 32 bits: the truncated quotient for
 * integral x, y.  A converted divisor of 0 gives the rounding of x / y (usually
 * -2147483648); -2147483648 / -1 gives -2147483648. */
CALVORA_API int32_t Quot(double x, double y);
CALVORA_API double Inv(double x);             /* 1 / x; 0.0 for a zero or NaN x */
CALVORA_API double Pow(double x, double y);   /* the math library's pow(x, y) */
CALVORA_API double _NRt(double x, double n);  /* pow(x, 1 / n); 0.0 for a zero or NaN n */
CALVORA_API int8_t Odd(int32_t n);            /* n mod 2 with the sign of n: 1, -1 or 0 */
CALVORA_API int8_t Even(int32_t n);           /* 1 for even n, 0 for odd n */
CALVORA_API double Max(double x, double y);   /* x if x > y, otherwise y */
CALVORA_API double Min(double x, double y);   /* y if x >= y, otherwise x */
CALVORA_API double PiConst(void);             /* 3.141592653589793 */
CALVORA_API double Pi(void);                  /* Gauss-Legendre iteration: 3.141592653589794 */
CALVORA_API double EConst(void);              /* 2.718281828459045 */
CALVORA_API double E(void);                   /* 2.718281828459045, the same as EConst */
CALVORA_API double Eps(void);                 /* 2.22044604925031e-16, a little below Epsilon() */
CALVORA_API double Abs(double x);             /* |x|, the sign bit cleared */
CALVORA_API double Fix(double x);             /* x truncated toward zero */
CALVORA_API double Frac(double x);            /* x - Fix(x) */
CALVORA_API double Int(double x);             /* floor of x */
CALVORA_API double Sgn(double x);             /* 1.0, -1.0, or x itself for a zero or NaN */
/* x rounded to n decimals, halves away from zero, decided on the binary value of x.
 * n outside 0..16 rounds to an integer.  An x so large that x * 10^n overflows has
 * no decimals left and comes back unchanged. */
CALVORA_API double Round(double x, int32_t n);
CALVORA_API int32_t Ceil(double x);           /* smallest integer not below x */
CALVORA_API int32_t Floor(double x);          /* largest integer not above x */

CALVORA_END_DECLS

#endif
