// calvora/distributions/continuous/uniform.cpp: UniPDF, UniCDF, UniINV, UniMEAN, UniVAR
//
// Method: closed formulas.
// Guards: a <= x <= b (0.0 outside, above the support as well as below it, and
//   for a NaN x); 0 <= p <= 1 for the inverse.  b - a is not tested.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"

namespace dist = calvora::dist;
using calvora::ext;
using calvora::store;

extern "C" {

double UniPDF(double x, double a, double b) {
    if (!dist::within(x, a, b)) return dist::kRejected;
    return store(1 / (static_cast<ext>(b) - a));
}

double UniCDF(double x, double a, double b) {
    // by design: 0.0 above the support too (UniCDF(6, 1, 5) = 0): rejected input gives 0.
    if (!dist::within(x, a, b)) return dist::kRejected;
    return store((static_cast<ext>(x) - a) / (static_cast<ext>(b) - a));
}

double UniINV(double p, double a, double b) {
    if (!dist::in_unit(p)) return dist::kRejected;
    return store(a + p * (static_cast<ext>(b) - a));
}

double UniMEAN(double x, double a, double b) {
    if (!dist::within(x, a, b)) return dist::kRejected;
    return store((static_cast<ext>(a) + b) / 2);
}

double UniVAR(double x, double a, double b) {
    if (!dist::within(x, a, b)) return dist::kRejected;
    const double width = store(static_cast<ext>(b) - a), square = std::pow(width, 2);
    // by design: where the double square overflows but the variance does not (b - a in
    //   1.3e154 .. 4.6e154) the square is taken at full internal precision.
    if (!dist::InLiteralRegionSquare(width, square)) return store(static_cast<ext>(width) * width / 12);
    return store(square / 12);
}

}  // extern "C"
