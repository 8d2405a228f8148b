/* calvora/special.h: gamma, error function and beta families.
 *
 * GammaLn is the library's one source of gamma values.  No export here checks
 * its arguments beyond the guards named beside it; floating-point exceptions
 * never trap. */
#ifndef CALVORA_SPECIAL_H
#define CALVORA_SPECIAL_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* ln Gamma(x) for x > 0 (Lanczos, six terms), within 1.5e-10 absolute; +inf at 0, NaN for every negative x. */
CALVORA_API double GammaLn(double x);
/* Gamma(x) = e^GammaLn(x), within 2e-10 relative, never negative; NaN at 0 and for negative x,
 * +inf above about 171.62. */
CALVORA_API double Gamma(double x);
/* n!: running product up to 32 (exact to 22!), e^GammaLn(n + 1) above (within 2e-10); 0.0 for
 * n < 0, +inf from 171 on. */
CALVORA_API double Fac(int32_t n);
/* erf x, within 4 ulps; +-1 at +-inf (exactly +-1 beyond about 5.805), NaN for NaN. */
CALVORA_API double Erf(double x);
/* erfc x = 1 - erf x, within 4 ulps up to 5.8; 0 at +inf and 2 at -inf (exactly so beyond about
 * 5.805, by design), NaN for NaN. */
CALVORA_API double Erfc(double x);
/* x with erf x = y for -1 < y < 1, within 5e-14 relative (1e-15 up to |y| = 0.7 and beyond 0.9999,
 * where the exact 1 - |y| is inverted); 1e+31 at y = 1, -1e+31 at y = -1, 0.0 for |y| > 1, NaN for NaN. */
CALVORA_API double ErfINV(double y);
/* B(a, b) = Gamma(a) Gamma(b) / Gamma(a + b) from GammaLn (its Lanczos error); NaN or +inf for
 * non-positive shapes. */
CALVORA_API double Beta(double a, double b);
/* I_x(a, b), the regularized incomplete beta function, within 1e-6 relative (the fraction's
 * tolerance 3e-7; beyond a + b = 1e7 a Stirling-series prefactor, Temme's expansion where both shapes
 * exceed 1e5, the gamma limit where one is 1e8 times the other; small results on the side of
 * 1 - x from a small-shape series), kept inside
 * [0, 1] (NaN passes); for x outside [0, 1] or NaN writes the line "Exit" to stdout and returns
 * 0.0.  Cost: a continued fraction of up to 100 + 64 sqrt(max(a, b)) steps, at most 2^24
 * (0.2 ms at a = b = 1e9); 100 steps unless both shapes are positive and finite. */
CALVORA_API double BetaInc(double x, double a, double b);

CALVORA_END_DECLS

#endif
