// calvora/statistics/confidence.cpp: _ArrayConfidence, half-width of the normal
//                                     confidence interval of the mean
// Method: t = (1 - alpha/2) * 2 - 1 = 1 - alpha, z = erf^-1(t) * sqrt 2 (the two-sided
//         standard normal quantile for level 1 - alpha), result ArrStd * z / sqrt n.
// Guards: none on alpha: t = 1 (alpha = 0) gives the inverse error function's end value
//         1e+31 and |t| > 1 gives its 0.0.  n = 0 and n = 1 give NaN (0/0).
// Mended: t = 1 - alpha stored as a double keeps 1.1e-16 of alpha absolutely, which
//         moves z by 1e-14 relative near alpha = 1e-3 and by 4e-12 at 1e-6 (measured
//         against MPFR by the geometry-statistics sweep).  Where the half-width
//         strays from s sqrt2 erfc^-1(alpha) / sqrt n by more than 5e-15, that value
//         is taken, the inverse of the complementary error function taken from
//         alpha itself.
#include <boost/math/special_functions/erf.hpp>

#include "calvora/statistics.h"
#include "frame/numenv.hpp"
#include "special/boost_policy.hpp"
#include "special/special.hpp"
#include "statistics/accurate.hpp"

using calvora::ext;
using calvora::store;

extern "C" double _ArrayConfidence(const double *values, double alpha, uint64_t n) {
    const double t = store((1 - static_cast<ext>(alpha) / 2) * 2 - 1);
    const double z = store(static_cast<ext>(calvora::ErfInvCore(t)) * 1.414213562373095);   // sqrt 2
    const double s = ArrStd(values, n);
    const double h = store(static_cast<ext>(s) * z / calvora::env::sqrt(static_cast<ext>(n)));
    if (!(alpha > 0 && alpha < 2) || n < 2) return h;
    const ext za = 1.41421356237309504880L * boost::math::erfc_inv(static_cast<ext>(alpha), calvora::BoostPolicy());
    // compat _ArrayConfidence.alpha: _ArrayConfidence | 0 < alpha < 2 where the stored 1 - alpha moves the half-width by more than 5e-15 relative (alpha below about 1e-3) | t = 1 - alpha stored as a double keeps 1.1e-16 of alpha absolutely (4e-12 relative at alpha = 1e-6)
    return calvora::stats::Pick(h, static_cast<ext>(s) * za / calvora::env::sqrt(static_cast<ext>(n)));
}
