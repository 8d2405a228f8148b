/* calvora/elementary.h: exponential, logarithms, circular and hyperbolic functions, angle units, degrees-minutes-seconds.
 *
 * Every function is one formula carried in the x87 extended format and stored
 * as a double at the end, so squares and exponentials of intermediate values
 * reach about 1.19e4932 before they overflow.  Angles are in radians unless
 * the function converts them.  Domain errors give the IEEE value of the
 * formula (a NaN, or an infinity); e^(+-inf) is NaN, as every exponential of
 * an infinite exponent is.
 *
 * Accuracy (against MPFR, tools/accuracy/elementary, docs/accuracy.md): every
 * function below is within 1 ulp of the correctly rounded value over all
 * finite doubles of its domain ("1 ulp" on each line), the circular functions
 * included for every finite x: they keep the unit's own result where its
 * reduction by a 66-bit pi holds, and reduce exactly beyond.  Where a stated
 * constant decides, the bound is that of the constant (Rad: 2 ulps, Log10(10)
 * = 0.9999999999999999). */
#ifndef CALVORA_ELEMENTARY_H
#define CALVORA_ELEMENTARY_H

#include <stddef.h>

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* An angle split into whole degrees, minutes and seconds and the rest in
 * thousandths of a second.  Every field carries the sign of the angle; no
 * field is carried into the next.  The four bytes after `seconds` are never
 * read or written. */
typedef struct DmsAngle {
    int32_t degrees;
    int32_t minutes;
    int32_t seconds;
    int32_t reserved_; /* gap: left as the host put it */
    double milliseconds;
} DmsAngle;

#ifdef __cplusplus
static_assert(sizeof(DmsAngle) == 24, "DmsAngle is 24 bytes");
static_assert(offsetof(DmsAngle, degrees) == 0, "DmsAngle.degrees at 0");
static_assert(offsetof(DmsAngle, minutes) == 4, "DmsAngle.minutes at 4");
static_assert(offsetof(DmsAngle, seconds) == 8, "DmsAngle.seconds at 8");
static_assert(offsetof(DmsAngle, milliseconds) == 16, "DmsAngle.milliseconds at 16");
#else
_Static_assert(sizeof(DmsAngle) == 24, "DmsAngle is 24 bytes");
_Static_assert(offsetof(DmsAngle, degrees) == 0, "DmsAngle.degrees at 0");
_Static_assert(offsetof(DmsAngle, minutes) == 4, "DmsAngle.minutes at 4");
_Static_assert(offsetof(DmsAngle, seconds) == 8, "DmsAngle.seconds at 8");
_Static_assert(offsetof(DmsAngle, milliseconds) == 16, "DmsAngle.milliseconds at 16");
#endif

CALVORA_API double Exp(double x);               /* e^x; +inf from about 709.8; NaN for x = +-inf; 1 ulp */
CALVORA_API double Ln(double x);                /* ln x; -inf for 0, NaN for x < 0; 1 ulp */
CALVORA_API double Log(double x, double base);  /* ln x / ln base; +-inf for base 1, NaN for x = base = 1; 1 ulp */
CALVORA_API double Log10(double x);             /* ln x / 2.302585092994046 (Log10(10) = 0.9999999999999999); 1 ulp */
/* ln x / 0.6931471805599453, the exponent of 2 that gives x; 0.0 for x <= 0 and for a NaN; 1 ulp. */
CALVORA_API double _Exp2(double x);
CALVORA_API double Sqrt(double x);              /* square root; NaN for x < 0; 1 ulp */
/* Mantissa m with x = m * 2^*e, |m| in [0.5, 1) up to the rounding of the exponent's
 * logarithm (just below a power of two |m| may be a hair under 0.5); writes *e.
 * 0 gives 0 with *e = 0; +-inf and NaN come back unchanged with *e = 0.  m * 2^*e is x exactly. */
CALVORA_API double _FrExp(double x, CALVORA_OUT(1) int32_t *e);
/* (*m) * 2^(*e), then rewrites (*m, *e) as _FrExp splits that value.  A zero,
 * infinite or NaN value comes back unchanged with *m set to it and *e = 0.  Exact. */
CALVORA_API double _LdExp(CALVORA_INOUT(1) double *m, CALVORA_INOUT(1) int32_t *e);
CALVORA_API double Rad(double x);               /* degrees to radians: x * 0.0174532925199433; 2 ulps: the constant is 1 ulp above pi/180 */
CALVORA_API double Deg(double x);               /* radians to degrees: x * 57.29577951308232; 1 ulp */
CALVORA_API double Sin(double x);               /* sine; NaN for +-inf; 1 ulp for every finite x */
CALVORA_API double Cos(double x);               /* cosine; NaN for +-inf; 1 ulp for every finite x */
CALVORA_API double Tan(double x);               /* tangent; NaN for +-inf; 1 ulp for every finite x */
CALVORA_API double Cot(double x);               /* 1 / tan x; +inf for +0, -inf for -0; 1 ulp for every finite x */
CALVORA_API double ASin(double x);              /* arcsine in [-pi/2, pi/2]; NaN for |x| > 1; 1 ulp */
CALVORA_API double ACos(double x);              /* arccosine in [0, pi]; NaN for |x| > 1; 1 ulp */
CALVORA_API double ATan(double x);              /* arctangent in [-pi/2, pi/2]; 1 ulp */
CALVORA_API double ACot(double x);              /* arccotangent in (0, pi): ACot(-1) = 3pi/4, ACot(1e10) = 1e-10; 0 and pi at +-inf; 1 ulp */
CALVORA_API double Sinh(double x);              /* (e^x - e^-x) / 2; +-inf beyond about |x| = 710.5; NaN for +-inf; 1 ulp */
CALVORA_API double Cosh(double x);              /* (e^x + e^-x) / 2; +inf beyond about |x| = 710.5; NaN for +-inf; 1 ulp */
CALVORA_API double Tanh(double x);              /* (e^x - e^-x) / (e^x + e^-x); +-1 for every large finite |x|; NaN for +-inf; 1 ulp */
CALVORA_API double Coth(double x);              /* (e^x + e^-x) / (e^x - e^-x); +inf for +-0, +-1 for large finite |x|; NaN for +-inf; 1 ulp */
CALVORA_API double ASinh(double x);             /* ln(x + sqrt(x^2 + 1)), odd in x; 1 ulp */
CALVORA_API double ACosh(double x);             /* ln(x + sqrt(x^2 - 1)); NaN for x < 1; 1 ulp */
CALVORA_API double ATanh(double x);             /* ln((1 + x) / (1 - x)) / 2; +-inf at +-1; 0.0 for |x| > 1; 1 ulp */
CALVORA_API double ACoth(double x);             /* ln((x + 1) / (x - 1)) / 2 for |x| > 1; 0.0 otherwise and for NaN; 1 ulp */
/* Splits decimal degrees x into *r (remainders rounded to 15 decimals before scaling);
 * returns 1.  Non-finite x gives -2147483648 in the integer fields. */
CALVORA_API int8_t DMS(double x, DmsAngle *r);
/* decimal degrees that *r holds, rounded to 16 decimals: 1 ulp of the record's angle; DMS2(DMS(x)) is
 * within 3 ulps of x (the 15-decimal rounding of the remainders). */
CALVORA_API double DMS2(const DmsAngle *r);

CALVORA_END_DECLS

#endif
