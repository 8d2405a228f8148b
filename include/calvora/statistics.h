/* calvora/statistics.h: single-sample and paired-sample statistics over arrays of doubles.
 *
 * A sample is a pointer to n consecutive doubles and an unsigned 64-bit count n;
 * a paired sample is one buffer of 2n doubles, x[0..n-1] then y[0..n-1].  Counts
 * of any size are indexed in 64 bits.  Running sums and products are rounded to
 * double after every step.  ArrSort, ArrMed, _ArrayModus and an accepted
 * _ArrayQuantile sort the caller's array ascending in place (stable: equal values,
 * -0.0 and +0.0 among them, keep their order; every NaN stays at its index and the
 * stretches between NaNs are sorted separately, as a straight insertion sort would
 * leave them).  Nothing here reports errors: degenerate input gives the IEEE value
 * of the formula (NaN, an infinity, 0), as noted beside each export.
 *
 * Accuracy (against MPFR, tools/accuracy/geometry_statistics): the sums, means,
 * variance, deviation, kurtosis, geometric and harmonic means and the paired
 * statistics are within 1e-14 relative of the exact statistic of the sample
 * wherever it is a finite double: each keeps its running-sum formula where
 * that agrees to 5e-15 with a compensated evaluation about the accurate mean,
 * and gives the compensated value where the data cancel (a large mean over a
 * small spread, mixed signs, a product beyond the range).  The intercept and
 * the standard error carry 64 bits in that evaluation: where they are smaller
 * than the terms they come from by more than 1e4 (unrelated samples over many
 * decades), their error is that ratio times 2^-64.  The product is checked
 * against its value held as mantissa and exponent.  Extremes, median, mode and
 * quantile are exact elements or the mean of two. */
#ifndef CALVORA_STATISTICS_H
#define CALVORA_STATISTICS_H

#include "calvora/api.h"

CALVORA_BEGIN_DECLS

/* Largest element, the first of equal ones (a leading NaN wins); NaN for n = 0. */
CALVORA_API double ArrMax(const double *values, uint64_t n);
/* Smallest element, the first of equal ones (a leading NaN wins); NaN for n = 0. */
CALVORA_API double ArrMin(const double *values, uint64_t n);
/* Sorts values ascending in place (stable; NaNs keep their places) and returns values.
 * Cost, here and in ArrMed, _ArrayModus and _ArrayQuantile: O(n log n) comparisons in any order of the
 * input (10^7 elements in about half a second), plus a linear scan. */
CALVORA_API double *ArrSort(double *values, uint64_t n);
CALVORA_API double ArrSum(const double *values, uint64_t n);    /* sum; 0.0 for n = 0; 1e-14 */
CALVORA_API double ArrProd(const double *values, uint64_t n);   /* product; 1.0 for n = 0; 1e-14, overflow on the way included */
CALVORA_API double ArrMean(const double *values, uint64_t n);   /* ArrSum / n; NaN for n = 0; 1e-14 */
/* Median; sorts values.  Even n: mean of the two middle values.  NaN for n = 0. */
CALVORA_API double ArrMed(double *values, uint64_t n);
/* Two-pass sample variance, divisor n - 1 (unsigned: 0.0 for n = 0); NaN for n = 1; 1e-14. */
CALVORA_API double ArrVar(const double *values, uint64_t n);
/* sqrt(ArrVar); 0.0 for n = 0, NaN for n = 1; 1e-14, also where the variance itself
 * is beyond the double range. */
CALVORA_API double ArrStd(const double *values, uint64_t n);
/* pow(ArrProd, 1/n): NaN for a negative product, 0 with a zero element, 1.0 for n = 0;
 * 1e-14 for positive samples, also where the product leaves the double range. */
CALVORA_API double _ArrayGeoMean(const double *values, uint64_t n);
/* n / sum of 1/x: 0 when an element is 0 (the sum is infinite); NaN for n = 0; 1e-14. */
CALVORA_API double _ArrayHarMean(const double *values, uint64_t n);
/* Mode, the smallest of the most frequent values; sorts values.  NaN for n = 0. */
CALVORA_API double _ArrayModus(double *values, uint64_t n);
/* Quantile of order p: r = p * n; the mean of the r-th and (r+1)-th smallest values when r
 * is whole, else the ceil(r)-th smallest.  0.0 without sorting for p <= 0, p >= 1 or NaN p;
 * otherwise sorts values (NaN for n = 0). */
CALVORA_API double _ArrayQuantile(double *values, double p, uint64_t n);
/* Excess kurtosis m4 / m2^2 - 3 from the population moments; NaN for n = 0 and n = 1; 1e-14. */
CALVORA_API double _ArrayKurt(const double *values, uint64_t n);
/* Half-width ArrStd * z / sqrt(n) of the normal confidence interval of the mean at level
 * 1 - alpha, z the two-sided normal quantile.  alpha is not checked: 0 gives z = 1e+31 * sqrt 2,
 * alpha < 0 or alpha > 2 gives z = 0 (ErfINV's guard values).  NaN for n = 0 and n = 1.
 * 1e-14 (z from erfc^-1(alpha) where 1 - alpha stored has lost alpha's digits). */
CALVORA_API double _ArrayConfidence(const double *values, double alpha, uint64_t n);

/* Paired samples: values holds x[0..n-1] then y[0..n-1]; only these 2n doubles are read.
 * x-bar is ArrMean(values, n).  n = 0 gives NaN throughout. */
CALVORA_API double _ArraySumSqrDev(CALVORA_PAIRED const double *values, uint64_t n);  /* Sxx - Sx * x-bar; 1e-14 */
CALVORA_API double _ArrayCovarn(CALVORA_PAIRED const double *values, uint64_t n);     /* Sxy - Sy * x-bar; 1e-14 */
CALVORA_API double _ArrayCovar(CALVORA_PAIRED const double *values, uint64_t n);      /* _ArrayCovarn / n; 1e-14 */
/* Pearson's r = Cxy / (sqrt(Px) sqrt(Py)), P = Sqq - Sq^2/n; NaN or infinite for a constant sample; 1e-14. */
CALVORA_API double _ArrayKorrel(CALVORA_PAIRED const double *values, uint64_t n);
CALVORA_API double _ArrayKorrel2(CALVORA_PAIRED const double *values, uint64_t n);    /* pow(_ArrayKorrel, 2); 1e-14 */
/* Standard error of estimate sqrt((Py - Cxy^2 / Px) / (n - 2)); not finite for n = 2, NaN for n = 1;
 * 1e-14 where the residuals are not below 1e-4 of y's spread (then that ratio times 2^-64). */
CALVORA_API double _ArrayStdErr(CALVORA_PAIRED const double *values, uint64_t n);
/* Slope Cxy / Qx of the least-squares line of y on x; NaN or infinite for a constant x; 1e-14. */
CALVORA_API double _ArraySlope(CALVORA_PAIRED const double *values, uint64_t n);
/* Intercept y-bar - x-bar * slope of the least-squares line; NaN or infinite for a constant x;
 * 1e-14 where |x-bar * slope| is below 1e4 |intercept| (beyond, that ratio times 2^-64). */
CALVORA_API double _ArrayIntSec(CALVORA_PAIRED const double *values, uint64_t n);

CALVORA_END_DECLS

#endif
