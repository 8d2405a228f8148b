/* calvora/distributions/discrete.h: the discrete probability distributions.
 *
 * Binomial (k, n, p), negative binomial (k, r, p; k events of probability p
 * before the r-th event of probability 1 - p), hypergeometric (k, n, M, N: k
 * successes in a sample of n from a population of N holding M), Poisson (k,
 * lambda), geometric (k, the trial of the first success; p) and discrete
 * uniform (x taken down to an integer; n).  Variates and counts are 32-bit
 * integers, the inverses take a probability q in place of the variate.
 *
 * Rejected input gives 0.0 (0 for integer results); outside the support the
 * mass and cumulative functions are 0.0 above it as well as below.  An integer
 * inverse gives 0 for q < 0, q > 1 or a NaN q, and whenever the cumulative
 * function it searches is NaN; otherwise the smallest count of the support whose
 * cumulative probability reaches q (0 wherever 0 is that count).
 *
 * Two regions.  At small counts (binomial n <= 33; Poisson lambda <= 709;
 * negative binomial k + r <= 1000; hypergeometric N < 1000 with C(N, n) < 2^63;
 * geometric k <= 1000 with p >= 2^-10, its inverse p, q >= 2^-12) the
 * functions follow their literal algorithms: binomial coefficients from
 * GammaLn rounded to integers, BinoCDF, HygeCDF and PoisCDF rounded to 16
 * decimals, _NBinoCDF from BetaInc (about 7 digits), the inverses by the
 * integer bisection.  Beyond, up to counts of 2^31 - 1 and any finite lambda:
 * mass functions in their saddle-point form (Stirling error and deviance
 * terms), cumulative functions from the incomplete beta and gamma functions
 * evaluated for large parameters (continued fraction with a saddle-point
 * prefix; uniform asymptotic expansion) or, hypergeometric, summed outward from
 * k in extended precision, none of them rounded to 16 decimals; inverses by a
 * search from the Cornish-Fisher start, exact to the cumulative values (upper
 * tails for q > 1/2), -2147483648 where the quantile exceeds 2147483647, 2^30
 * for q = 1 where the support is unbounded.  Accuracy measured against MPFR
 * (docs/accuracy.md): in the large region the mass and the cumulative
 * functions within 1e-15 relative (cumulative values above 1/2 within 1e-16
 * absolute), the inverses exact; in the literal region as each line says.
 *
 * Cost: mass functions under a microsecond.  A cumulative function in the large
 * region: about a microsecond (Poisson at any lambda, the others in their far
 * tails) up to 0.4 ms at 1e9 near the mean for the binomial and negative
 * binomial, whose fraction needs about n^(1/3) steps there, and 0.8 ms for the
 * hypergeometric, which sums about 10 standard deviations' worth of terms.  An
 * inverse costs a few cumulative evaluations.  The literal sums cost one term
 * per variate value up to about 50 standard deviations: tens of microseconds
 * at lambda = 700. */
#ifndef CALVORA_DISTRIBUTIONS_DISCRETE_H
#define CALVORA_DISTRIBUTIONS_DISCRETE_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* C(n, k) p^k (1 - p)^(n - k); 0.0 for k < 0, k > n or p outside [0, 1].  Within 3e-15 relative (n <= 33), 1e-15 (beyond). */
CALVORA_API double BinoPDF(int32_t k, int32_t n, double p);
/* P(X <= k): n <= 33 the sum of BinoPDF(i, n, p), i = 0..k, rounded to 16 decimals (within 2e-15); beyond, within 1e-15 relative below 1/2, 1e-16 absolute above, 1 at k = n; 0.0 for k < 0, k > n or p outside [0, 1]. */
CALVORA_API double BinoCDF(int32_t k, int32_t n, double p);
/* The smallest k in 0..n with BinoCDF(k, n, p) >= q (n <= 33 and q = 0 or from 5e-17 on: the integer bisection on [0, n]); 0 for q outside [0, 1] or p outside [0, 1]. */
CALVORA_API int32_t BinoINV(double q, int32_t n, double p);
/* n p; 0.0 for k < 0 or k > n. */
CALVORA_API double BinoMEAN(int32_t k, int32_t n, double p);
/* n p (1 - p); 0.0 for k < 0 or k > n. */
CALVORA_API double BinoVAR(int32_t k, int32_t n, double p);

/* C(k + r - 1, k) p^k (1 - p)^r; 0.0 for k < 0, r <= 0, p < 0 or p > 1.  Within 2e-10 relative (k + r <= 1000), 1e-15 (beyond). */
CALVORA_API double _NBinoPDF(int32_t k, int32_t r, double p);
/* P(X <= k): k + r <= 1000 and from 1e-6 on 1 - BetaInc(p, k + 1, r) (within 5e-8); elsewhere within 1e-15 relative below 1/2, 1e-16 absolute above; 0.0 for k < 0, r <= 0, p < 0 or p > 1; NaN for a NaN p. */
CALVORA_API double _NBinoCDF(int32_t k, int32_t r, double p);
/* The smallest k with _NBinoCDF(k, r, p) >= q (r <= 488 with the quantile by 512: the integer search below a doubled upper end); 0 for q, p outside [0, 1] or r <= 0. */
CALVORA_API int32_t _NBinoINV(double q, int32_t r, double p);
/* Mean p r / (1 - p); 0.0 for k < 0, r <= 0, p < 0 or p > 1. */
CALVORA_API double _NBinoE(int32_t k, int32_t r, double p);
/* p r / (1 - p)^2; 0.0 for k < 0, r <= 0, p < 0 or p > 1. */
CALVORA_API double _NBinoVAR(int32_t k, int32_t r, double p);

/* C(M, k) C(N - M, n - k) / C(N, n); 0.0 for M > N, n > N or k > n.  Within 3e-11 relative (literal region), 1e-15 (beyond). */
CALVORA_API double HygePDF(int32_t k, int32_t n, int32_t M, int32_t N);
/* P(X <= k): in the literal region the sum of HygePDF(i, n, M, N), i = 0..k, rounded to 16 decimals (within 3e-11); beyond, within 1e-15 relative below 1/2, 1e-16 absolute above; 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygeCDF(int32_t k, int32_t n, int32_t M, int32_t N);
/* The smallest k of the support max(0, n - N + M)..min(n, M) with HygeCDF(k, n, M, N) >= q (literal region, q = 0 or from 5e-17 on: the integer bisection on [0, n], kept within the support); 0 for q outside [0, 1]. */
CALVORA_API int32_t HygeINV(double q, int32_t n, int32_t M, int32_t N);
/* (M n) / N with M n a wrapping 32-bit product; 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygeMEAN(int32_t k, int32_t n, int32_t M, int32_t N);
/* ((M n) / N) (1 - M / N) ((N - n) / (N - 1)), integer parts wrapping in 32 bits; 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygeVAR(int32_t k, int32_t n, int32_t M, int32_t N);

/* e^(-lambda) lambda^k / k!; 0.0 for k < 0; lambda = 0 is the point mass at 0.  Within 2e-10 relative (lambda <= 709), 1e-15 (beyond). */
CALVORA_API double PoisPDF(int32_t k, double lambda);
/* P(X <= k): lambda <= 709 the sum of PoisPDF(i, lambda), i = 0..k, rounded to 16 decimals (within 2e-10); beyond, within 1e-15 relative below 1/2, 1e-16 absolute above; 0.0 for k < 0; NaN for lambda < 0. */
CALVORA_API double PoisCDF(int32_t k, double lambda);
/* The smallest k with PoisCDF(k, lambda) >= q (lambda <= 709, q = 0 or from 5e-17 on: the integer search below a doubled upper end, unless the sum settles below q); 2^30 for q = 1; 0 for q outside [0, 1]. */
CALVORA_API int32_t PoisINV(double q, double lambda);
/* lambda; 0.0 for k < 0. */
CALVORA_API double PoisMEAN(int32_t k, double lambda);
/* lambda; 0.0 for k < 0. */
CALVORA_API double PoisVAR(int32_t k, double lambda);

/* p (1 - p)^(k - 1); 0.0 for k <= 0, p <= 0 or p > 1.  Within 1e-13 relative (k <= 1000, p >= 2^-10), 1e-15 (beyond). */
CALVORA_API double GeoPDF(int32_t k, double p);
/* 1 - (1 - p)^k; 0.0 for k <= 0, p <= 0 or p > 1.  Within 2e-14 relative (k <= 1000, p >= 2^-10), 1e-15 (beyond). */
CALVORA_API double GeoCDF(int32_t k, double p);
/* ln(1 - q) / ln(1 - p) to nearest (ties even), not the smallest k with GeoCDF(k, p) >= q; -2147483648 at q = 1 or beyond 2147483647; 0 for q outside [0, 1], p <= 0 or p > 1.  Logarithms of the exact differences (for p or q below 2^-12 from the logarithm of 1 + x). */
CALVORA_API int32_t GeoINV(double q, double p);
/* 1 / p; 0.0 for k <= 0, p <= 0 or p > 1. */
CALVORA_API double GeoMEAN(int32_t k, double p);
/* (1 - p) / p^2; 0.0 for k <= 0, p <= 0 or p > 1. */
CALVORA_API double GeoVAR(int32_t k, double p);

/* 1 / n for floor(x) in 0..n-1, otherwise 0.0 (also for a NaN x). */
CALVORA_API double DUniPDF(double x, int32_t n);
/* floor(x) / n for floor(x) in 0..n-1, otherwise 0.0. */
CALVORA_API double DUniCDF(double x, int32_t n);
/* q n, not rounded; 0.0 for q < 0 or q > 1. */
CALVORA_API double DUniINV(double q, int32_t n);
/* (n + 1) / 2, the mean of 1..n; 0.0 unless floor(x) is in 0..n-1. */
CALVORA_API double DUniMEAN(double x, int32_t n);
/* (n n - 1) / 12; 0.0 unless floor(x) is in 0..n-1. */
CALVORA_API double DUniVAR(double x, int32_t n);

CALVORA_END_DECLS

#endif
