/* calvora/distributions/continuous.h: the continuous probability distributions.
 *
 * Normal (Norm), exponential (Exp), uniform (Uni), triangular (Tri), Weibull (Wei),
 * beta (Beta), Student t (T), gamma (Gam), chi-square (Chi) and F, each with its
 * density (PDF), cumulative distribution (CDF), inverse (INV), mean (MEAN) and
 * variance (VAR), and the Fisher transformation.  Every function takes the same
 * arguments in the same order; the inverse takes a probability p in place of the
 * variate.  The mean and the variance take the variate too, and most of them apply
 * the density's guard to it.  Rejected input gives 0.0; density and cumulative
 * function are 0.0 outside the support on both sides.  The inverses give 0.0 for
 * p < 0 or p > 1, except NormINV (mu), BetaINV (-1.0) and TINV (no guard).
 * ChiCDF and ChiINV work with the upper tail.  ExpPDF etc. are the exponential
 * distribution, not the elementary Exp; BetaPDF etc. are not the special functions
 * Beta and BetaInc.  Each line states the accuracy promised over the whole valid domain (relative,
 * down to the smallest normal value; docs/accuracy.md has the measurements): functions built on
 * BetaInc within 1e-6, those built on GammaLn within its Lanczos accuracy up to shapes of 1e5 and
 * 1e-13 beyond, the closed forms within 1e-13. */
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_H
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* Normal (x, mean mu, standard deviation sigma): no guards; sigma <= 0 gives the formulas' IEEE values. */
CALVORA_API double NormPDF(double x, double mu, double sigma);   /* density; 1e-13 */
CALVORA_API double NormCDF(double x, double mu, double sigma);   /* P(X <= x) through erf, erfc in the lower tail; 1e-13 */
/* Quantile, within 1e-13 (2p - 1 below 1e-4 replaced by erfc^-1(2p)); mu for p outside [0, 1],
 * mu -/+ sigma * 1.414213562373095e+31 at p = 0 / 1. */
CALVORA_API double NormINV(double p, double mu, double sigma);
CALVORA_API double NormMEAN(double x, double mu, double sigma);  /* mu, for every x */
CALVORA_API double NormVAR(double x, double mu, double sigma);   /* sigma * sigma, for every x */

/* Exponential (x, rate lambda): 0.0 for x < 0 (or NaN); lambda is not tested. */
CALVORA_API double ExpPDF(double x, double lambda);   /* lambda e^(-lambda x), 1e-13; 0.0 for x < 0 */
CALVORA_API double ExpCDF(double x, double lambda);   /* 1 - e^(-lambda x) (expm1 below 1e-5), 1e-13; 0.0 for x < 0 */
CALVORA_API double ExpINV(double p, double lambda);   /* -ln(1 - p) / lambda (log1p below 1e-5), 1e-13; 0.0 unless 0 <= p <= 1 */
CALVORA_API double ExpMEAN(double x, double lambda);  /* 1 / lambda; 0.0 for x < 0 */
CALVORA_API double ExpVAR(double x, double lambda);   /* 1 / lambda^2; 0.0 for x < 0 */

/* Uniform (x, lower end a, upper end b): 0.0 unless a <= x <= b. */
CALVORA_API double UniPDF(double x, double a, double b);   /* 1 / (b - a), 1e-13; 0.0 outside [a, b] */
CALVORA_API double UniCDF(double x, double a, double b);   /* (x - a) / (b - a), 1e-13; 0.0 outside [a, b] */
CALVORA_API double UniINV(double p, double a, double b);   /* a + p (b - a), 1e-13 (of b - a near 0); 0.0 unless 0 <= p <= 1 */
CALVORA_API double UniMEAN(double x, double a, double b);  /* (a + b) / 2; 0.0 outside [a, b] */
CALVORA_API double UniVAR(double x, double a, double b);   /* (b - a)^2 / 12; 0.0 outside [a, b] */

/* Triangular (x, minimum a, maximum b, mode c): every function gives 0.0 unless a <= c <= b. */
CALVORA_API double TriPDF(double x, double a, double b, double c);   /* density, 1e-13; 0.0 outside [a, b] */
CALVORA_API double TriCDF(double x, double a, double b, double c);   /* P(X <= x), kept in [0, 1], 1e-13; 0.0 outside [a, b] */
CALVORA_API double TriINV(double p, double a, double b, double c);   /* quantile, 1e-13 (of b - a near 0 when a < 0 < b); 0.0 unless 0 <= p <= 1 */
CALVORA_API double TriMEAN(double x, double a, double b, double c);  /* (a + b + c) / 3; x not examined */
CALVORA_API double TriVAR(double x, double a, double b, double c);   /* variance; x not examined */

/* Weibull (x, rate lambda multiplying x, shape k): 0.0 for k <= 0 and, but for WeiINV, x < 0. */
CALVORA_API double WeiPDF(double x, double lambda, double k);   /* k lambda (lambda x)^(k-1) e^(-(lambda x)^k); 1e-13 */
CALVORA_API double WeiCDF(double x, double lambda, double k);   /* 1 - e^(-(lambda x)^k); 1e-13 */
CALVORA_API double WeiINV(double p, double lambda, double k);   /* quantile, 1e-13; 0.0 unless 0 <= p <= 1 */
CALVORA_API double WeiMEAN(double x, double lambda, double k);  /* Gamma(1 + 1/k) / lambda; GammaLn's 1e-10 */
/* (Gamma(1 + 2/k) - Gamma(1 + 1/k)^2) / lambda^2: GammaLn's 1e-10 up to k = 10, beyond that from a
 * series free of the difference's cancellation (1e-13). */
CALVORA_API double WeiVAR(double x, double lambda, double k);

/* Beta (x, shapes a, b). */
/* Density, within 1e-9 (GammaLn's Lanczos error) up to a + b = 1e5 and 1e-12 beyond (Stirling's
 * series); 0.0 for a <= 0, b <= 0 or x outside [0, 1]; 1e+31 at x = 0 for a < 1 and at x = 1
 * for b < 1; otherwise 0.0 at x = 0 and x = 1. */
CALVORA_API double BetaPDF(double x, double a, double b);
/* BetaInc(x, a, b), within 1e-6; x outside [0, 1] writes the line "Exit" to stdout and gives 0.0. */
CALVORA_API double BetaCDF(double x, double a, double b);
/* Quantile, rounded to 16 decimals; 0 at p = 0, 1 at p = 1, -1.0 for p outside [0, 1] (and, for
 * shapes not positive and finite, when the search fails).  Shapes 1e-9 to 1e5 and 1 - p >= 1e-7:
 * Newton-Halley steps on BetaInc, a bisection of [0, 1] where they fail; beyond, the quantile
 * itself (Boost.Math in long double, the uniform asymptotic expansion from shapes of 1e7).
 * Promise: the tail at the result lies within 5e-7 of p (of 1 - p above 1/2), relative, beyond
 * what the rounding to 16 decimals explains.  Under a millisecond at any argument. */
CALVORA_API double BetaINV(double p, double a, double b);
CALVORA_API double BetaMEAN(double x, double a, double b);  /* a / (a + b); 0.0 as BetaPDF's guard */
CALVORA_API double BetaVAR(double x, double a, double b);   /* ab / ((a + b)^2 (a + b + 1)); 0.0 as BetaPDF's guard */

/* Student t (x, degrees of freedom n): no guards but TINV's and TVAR's. */
CALVORA_API double TPDF(double x, int32_t n);   /* density; 1e-10 up to n = 1e5, 1e-13 beyond */
CALVORA_API double TCDF(double x, int32_t n);   /* P(X <= x) through BetaInc, within 1e-6 */
/* Quantile: closed forms for n = 1, 2, 4; otherwise, for n up to 2e4 and 1e-9 <= p <= 1 - 1e-9, the
 * bisection over +-1.44115188075856e+17 on BetaInc, and beyond the quantile itself (from Boost.Math's
 * inverse incomplete beta function); rounded to 16 decimals; 0.0 for n < 1; no guard on p (p = 0, 1
 * and outside [0, 1] give the bracket ends).  Promise: the tail at the result within 5e-7 of p (of
 * 1 - p above 1/2), relative, beyond the rounding.  Under a millisecond at any argument. */
CALVORA_API double TINV(double p, int32_t n);
CALVORA_API double TMEAN(double x, int32_t n);  /* 0.0 for every argument */
CALVORA_API double TVAR(double x, int32_t n);   /* n / (n - 2) for n > 2, else 0.0 */

/* Gamma (x, shape a, scale b): 0.0 for x < 0; shapes and scales are not tested. */
/* Density, 1e-9 up to a = 1e5 and 1e-13 beyond; at x = 0: 0 (a > 1), 1/b (a = 1), +inf (a < 1). */
CALVORA_API double GamPDF(double x, double a, double b);
CALVORA_API double GamCDF(double x, double a, double b);   /* P(a, x / b), 1e-9 up to a = 1e5, 1e-13 beyond; 0.0 for x <= 0 */
/* Quantile, rounded to 16 decimals; 0.0 unless 0 <= p <= 1; +inf at p = 1.  Shapes up to 1e5 and
 * 1e-6 <= p <= 1 - 1e-6: the grid scan of 0, 0.1, ..., 100 (doubling above) and the bisection on
 * GamCDF; beyond, the quantile itself (Boost.Math, the uniform asymptotic expansion from shapes of
 * 1e6).  Promise: the tail at the result within 1e-9 of p (of 1 - p above 1/2), relative, beyond
 * the rounding (GammaLn's error, 2e-10, bounds the literal search).  Under a millisecond. */
CALVORA_API double GamINV(double p, double a, double b);
CALVORA_API double GamMEAN(double x, double a, double b);  /* a b; 0.0 for x < 0 */
CALVORA_API double GamVAR(double x, double a, double b);   /* a b^2; 0.0 for x < 0 */

/* Chi-square (x, degrees of freedom n): 0.0 for x < 0; CDF and INV use the upper tail. */
CALVORA_API double ChiPDF(double x, int32_t n);   /* GamPDF(x, n/2, 2) */
/* P(X > x), within 1e-9 (the tail itself below 1e-6); 1 at x = 0; 0.0 for x < 0. */
CALVORA_API double ChiCDF(double x, int32_t n);
/* The x with P(X > x) = p, rounded to 16 decimals; 0.0 unless 0 <= p <= 1; +inf at p = 0 and for
 * n < 1.  GamINV(1 - p, n/2, 2) where that is literal; elsewhere (p or 1 - p below 1e-6, n above
 * 2e5) the quantile of the upper tail p itself.  Promise as GamINV's. */
CALVORA_API double ChiINV(double p, int32_t n);
CALVORA_API double ChiMEAN(double x, int32_t n);  /* n; 0.0 for x < 0 */
CALVORA_API double ChiVAR(double x, int32_t n);   /* 2n as a wrapping 32-bit product; 0.0 for x < 0 */

/* F (x, degrees of freedom d1, d2): 0.0 for x < 0. */
CALVORA_API double FPDF(double x, double d1, double d2);   /* density, 1e-9 (1e-12 beyond d1 + d2 = 2e5); 0.0 for x < 0 */
CALVORA_API double FCDF(double x, double d1, double d2);   /* P(X <= x) through BetaInc, within 1e-6; 0.0 for x < 0 */
/* Quantile, rounded to 16 decimals; 0.0 unless 0 <= p <= 1.  Degrees of freedom up to 2e4,
 * 1e-9 <= p <= 1 - 1e-9 and quantiles with d1 x <= 1e8 d2: the bisection over
 * [0, 1.44115188075856e+17] on BetaInc; beyond, the quantile itself (through the beta quantile).
 * Promise: the tail at the result within 5e-7 of p (of 1 - p above 1/2), relative, beyond the
 * rounding.  Under a millisecond at any argument. */
CALVORA_API double FINV(double p, double d1, double d2);
CALVORA_API double FMEAN(double x, double d1, double d2);  /* d2 / (d2 - 2); 0.0 for x < 0 or d2 <= 2 */
CALVORA_API double FVAR(double x, double d1, double d2);   /* variance; 0.0 for x < 0 or d2 <= 4 */

/* Fisher transformation: 0.5 ln((1 + r) / (1 - r)), 1e-13; 0.0 for r outside [Epsilon() - 1, 1 - Epsilon()]. */
CALVORA_API double FTrans(double r);
/* Its inverse (e^(2z) - 1) / (e^(2z) + 1), 1e-13; tends to +-1, which it reaches for large |z|. */
CALVORA_API double FTransINV(double z);

CALVORA_END_DECLS

#endif
