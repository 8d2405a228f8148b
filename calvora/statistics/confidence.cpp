// calvora/statistics/confidence.cpp: _ArrayConfidence, half-width of the normal
//                                     confidence interval of the mean
// Method: t = (1 - alpha/2) * 2 - 1 = 1 - alpha, z = erf^-1(t) * sqrt 2 (the two-sided
//         standard normal quantile for level 1 - alpha), result ArrStd * z / sqrt n.
// Guards: none on alpha: t = 1 (alpha = 0) gives the inverse error function's end value
//         1e+31 and |t| > 1 gives its 0.0.  n = 0 and n = 1 give NaN (0/0).
#include "calvora/statistics.h"
#include "frame/numenv.hpp"
#include "special/special.hpp"

using calvora::ext;
using calvora::store;

extern "C" double _ArrayConfidence(const double *values, double alpha, uint64_t n) {
    const double t = store((1 - static_cast<ext>(alpha) / 2) * 2 - 1);
    const double z = store(static_cast<ext>(calvora::ErfInvCore(t)) * 1.414213562373095);   // sqrt 2
    const double s = ArrStd(values, n);
    return store(static_cast<ext>(s) * z / calvora::env::sqrt(static_cast<ext>(n)));
}
