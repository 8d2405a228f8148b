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
 * function it searches is NaN.  BinoCDF, HygeCDF and PoisCDF are rounded to 16
 * decimals.  Binomial coefficients come from GammaLn and are rounded to
 * integers; where the rounded coefficient would not fit its integer form the
 * probability is computed from the coefficient as a floating value, or in
 * logarithms where powers underflow.
 *
 * Cost: a mass function is a few GammaLn calls.  BinoCDF, HygeCDF and PoisCDF
 * add one term per variate value but stop once the remaining terms cannot
 * change the sum and skip runs of terms too small to change it, so a call
 * evaluates at most about 50 standard deviations' worth of terms whatever k
 * is: microseconds for small counts, about 20 ms at a million, up to about a
 * second for counts or a mean near 2^31.  The searching inverses make about 31
 * to 62 evaluations of their cumulative function but share the partial sums
 * between them, so they cost about as much as one or two of those calls.
 * Accuracy: about 1e-10 relative where the counts are moderate; the GammaLn
 * values behind the coefficients limit it to about 1e-6 near 2^31. */
#ifndef CALVORA_DISTRIBUTIONS_DISCRETE_H
#define CALVORA_DISTRIBUTIONS_DISCRETE_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* C(n, k) p^k (1 - p)^(n - k); 0.0 for k < 0, k > n or p outside [0, 1]. */
CALVORA_API double BinoPDF(int32_t k, int32_t n, double p);
/* Sum of BinoPDF(i, n, p) for i = 0..k, rounded to 16 decimals; 0.0 for k < 0, k > n or p outside [0, 1]. */
CALVORA_API double BinoCDF(int32_t k, int32_t n, double p);
/* Integer search on [0, n] for the k where BinoCDF reaches q; 0 for q outside [0, 1] or p outside [0, 1]. */
CALVORA_API int32_t BinoINV(double q, int32_t n, double p);
/* n p; 0.0 for k < 0 or k > n. */
CALVORA_API double BinoMEAN(int32_t k, int32_t n, double p);
/* n p (1 - p); 0.0 for k < 0 or k > n. */
CALVORA_API double BinoVAR(int32_t k, int32_t n, double p);

/* C(k + r - 1, k) p^k (1 - p)^r; 0.0 for k < 0, r <= 0, p < 0 or p > 1. */
CALVORA_API double _NBinoPDF(int32_t k, int32_t r, double p);
/* 1 - BetaInc(p, k + 1, r) (about 7 digits); 0.0 for k < 0, r <= 0, p < 0 or p > 1; NaN for a NaN p. */
CALVORA_API double _NBinoCDF(int32_t k, int32_t r, double p);
/* Integer search (upper end by doubling up to 2^30) where _NBinoCDF reaches q; 0 for q, p outside [0, 1] or r <= 0. */
CALVORA_API int32_t _NBinoINV(double q, int32_t r, double p);
/* Mean p r / (1 - p); 0.0 for k < 0, r <= 0, p < 0 or p > 1. */
CALVORA_API double _NBinoE(int32_t k, int32_t r, double p);
/* p r / (1 - p)^2; 0.0 for k < 0, r <= 0, p < 0 or p > 1. */
CALVORA_API double _NBinoVAR(int32_t k, int32_t r, double p);

/* C(M, k) C(N - M, n - k) / C(N, n); 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygePDF(int32_t k, int32_t n, int32_t M, int32_t N);
/* Sum of HygePDF(i, n, M, N) for i = 0..k, rounded to 16 decimals; 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygeCDF(int32_t k, int32_t n, int32_t M, int32_t N);
/* Integer search on [0, n] for the k where HygeCDF reaches q; 0 for q outside [0, 1]. */
CALVORA_API int32_t HygeINV(double q, int32_t n, int32_t M, int32_t N);
/* (M n) / N with M n a wrapping 32-bit product; 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygeMEAN(int32_t k, int32_t n, int32_t M, int32_t N);
/* ((M n) / N) (1 - M / N) ((N - n) / (N - 1)), integer parts wrapping in 32 bits; 0.0 for M > N, n > N or k > n. */
CALVORA_API double HygeVAR(int32_t k, int32_t n, int32_t M, int32_t N);

/* e^(-lambda) lambda^k / k!; 0.0 for k < 0; lambda = 0 is the point mass at 0. */
CALVORA_API double PoisPDF(int32_t k, double lambda);
/* Sum of PoisPDF(i, lambda) for i = 0..k, rounded to 16 decimals; 0.0 for k < 0; NaN for lambda < 0. */
CALVORA_API double PoisCDF(int32_t k, double lambda);
/* Integer search (upper end by doubling up to 2^30) where PoisCDF reaches q; 0 for q outside [0, 1]. */
CALVORA_API int32_t PoisINV(double q, double lambda);
/* lambda; 0.0 for k < 0. */
CALVORA_API double PoisMEAN(int32_t k, double lambda);
/* lambda; 0.0 for k < 0. */
CALVORA_API double PoisVAR(int32_t k, double lambda);

/* p (1 - p)^(k - 1); 0.0 for k <= 0, p <= 0 or p > 1. */
CALVORA_API double GeoPDF(int32_t k, double p);
/* 1 - (1 - p)^k; 0.0 for k <= 0, p <= 0 or p > 1. */
CALVORA_API double GeoCDF(int32_t k, double p);
/* ln(1 - q) / ln(1 - p) to nearest (ties even), -2147483648 at q = 1; 0 for q outside [0, 1], p <= 0 or p > 1. */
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
