// calvora/distributions/continuous/large_shapes.hpp: gamma and beta quantiles at huge shapes
//
// Method: the uniform asymptotic expansion of the incomplete gamma and beta functions
//   (Temme): with the distance eta of x from the centre measured by the log density
//   (eta^2 / 2 = lambda - 1 - ln lambda, lambda = x / a, for the gamma; the
//   Kullback-Leibler distance of x from r = a / (a + b) for the beta), the lower tail
//   is Phi(w) + phi(w) (1/w - 1/v) with w = sqrt(s) eta and v the plain standardised
//   distance, plus, for the gamma, the next term c1 / a.  Its error is of order
//   1/a^2 (gamma, with c1) or 1 / min(a, b) (beta), far below the promises from the
//   shapes where it is used (1e6 for the gamma, 1e7 for the beta) on.  The quantile
//   follows by Newton steps on the logarithm of the nearer tail, started from the
//   normal approximation.
// Guards: the callers pass 0 < p < 1 and finite positive shapes.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_LARGE_SHAPES_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_LARGE_SHAPES_HPP

namespace calvora::dist {

// The x with P(a, x) = lower (Q(a, x) = upper, lower + upper = 1, both given so that
// the smaller is exact), for a >= 1e6.
double LargeGammaQuantile(double lower, double upper, double a) noexcept;
// The x with I_x(a, b) = lower (1 - I_x(a, b) = upper), for min(a, b) >= 1e7.
double LargeBetaQuantile(double lower, double upper, double a, double b) noexcept;

}  // namespace calvora::dist

#endif
