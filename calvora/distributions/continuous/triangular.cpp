// calvora/distributions/continuous/triangular.cpp: TriPDF, TriCDF, TriINV, TriMEAN, TriVAR
//
// Arguments (x, a, b, c): minimum a, maximum b, mode c.
// Method: closed formulas on the rising side [a, c] and the falling side [c, b];
//   the rising side is tried first, so x = c (or p = (c - a) / (b - a)) takes it;
//   the cumulative function is kept inside [0, 1].
// Guards: every function gives 0.0 unless a <= c <= b; density and cumulative
//   function give 0.0 outside [a, b], the inverse outside 0 <= p <= 1.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace {

bool mode_ok(double a, double b, double c) { return a <= c && c <= b; }

// The rising side [a, c] holds x; when a = c it is the single point a, where the
// falling side's formula holds as well.
// compat TriPDF.mode-at-minimum: TriPDF, TriCDF | x = a = c (the mode at the minimum) | the rising side's formula is 0/0 = NaN there: the falling side's 2 / (b - a) and 0 instead
// by design: with the mode at the minimum the rising formula would be 0/0 at x = a,
//   so that point takes the falling side (density 2 / (b - a), cumulative 0).
bool rising(double x, double a, double c) { return a <= x && x <= c && a != c; }

}  // namespace

extern "C" {

double TriPDF(double x, double a, double b, double c) {
    if (!mode_ok(a, b, c)) return dist::kRejected;
    if (rising(x, a, c))
        return store(2 * (static_cast<ext>(x) - a) / ((static_cast<ext>(b) - a) * (static_cast<ext>(c) - a)));
    if (c <= x && x <= b)
        return store(2 * (static_cast<ext>(b) - x) / ((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)));
    return dist::kRejected;
}

double TriCDF(double x, double a, double b, double c) {
    if (!mode_ok(a, b, c)) return dist::kRejected;
    // compat TriCDF.clamp: TriCDF | x within rounding of an end that meets the mode | the stored square against the extended product carries the result a few units past 0 or 1: kept inside [0, 1]
    // by design: the probability is kept inside [0, 1]; the stored square against the
    //   extended product can carry it a few units past either end where an end meets
    //   the mode (TriCDF(4e-20, 3e-20, 1, 3e-20) was -1.1e-19).
    if (rising(x, a, c))
        return calvora::ClampUnit(store(std::pow(store(static_cast<ext>(x) - a), 2) /
                                        ((static_cast<ext>(b) - a) * (static_cast<ext>(c) - a))));
    // by design: 0.0 above the support too: rejected input gives 0.
    if (c <= x && x <= b)
        return calvora::ClampUnit(store(1 - std::pow(store(static_cast<ext>(b) - x), 2) /
                                                ((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c))));
    return dist::kRejected;
}

double TriINV(double p, double a, double b, double c) {
    if (!mode_ok(a, b, c)) return dist::kRejected;
    const double l = store((static_cast<ext>(c) - a) / (static_cast<ext>(b) - a));
    if (0 <= p && p <= l)
        return store(a + env::sqrt((static_cast<ext>(b) - a) * p * (static_cast<ext>(c) - a)));
    if (l <= p && p <= 1)
        return store(b - env::sqrt((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)) *
                             env::sqrt(1 - static_cast<ext>(p)));
    return dist::kRejected;
}

double TriMEAN(double, double a, double b, double c) {
    if (!mode_ok(a, b, c)) return dist::kRejected;
    return store((c + (static_cast<ext>(a) + b)) / 3);
}

double TriVAR(double, double a, double b, double c) {
    if (!mode_ok(a, b, c)) return dist::kRejected;
    const double u = store(static_cast<ext>(a) - c), v = store(static_cast<ext>(b) - c), w = store(static_cast<ext>(a) - b);
    const double ac = std::pow(u, 2), bc = std::pow(v, 2), ab = std::pow(w, 2);
    // by design: where a double square overflows but the variance does not, the squares
    //   are taken at full internal precision.
    if (!(dist::InLiteralRegionSquare(u, ac) && dist::InLiteralRegionSquare(v, bc) && dist::InLiteralRegionSquare(w, ab)) &&
        calvora::is_finite(u) && calvora::is_finite(v) && calvora::is_finite(w))
        return store((static_cast<ext>(u) * u + (static_cast<ext>(v) * v + static_cast<ext>(w) * w)) / 36);
    return store((ac + (static_cast<ext>(bc) + ab)) / 36);
}

}  // extern "C"
