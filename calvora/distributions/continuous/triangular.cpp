// calvora/distributions/continuous/triangular.cpp: TriPDF, TriCDF, TriINV, TriMEAN, TriVAR
//
// Arguments (x, a, b, c): minimum a, maximum b, mode c.
// Method: closed formulas on the rising side [a, c] and the falling side [c, b];
//   the rising side is tried first, so x = c (or p = (c - a) / (b - a)) takes it;
//   the cumulative function is kept inside [0, 1].  Where the falling side's
//   1 - t cancels (the mode near the minimum, the variate near both) and where
//   TriINV's b - s does (a quantile small beside b), the same quantities are
//   formed without the difference, and squares that underflow a double in the
//   extended format (InLiteralRegionTriCdf, InLiteralRegionTriInv).
// Guards: every function gives 0.0 unless a <= c <= b; density and cumulative
//   function give 0.0 outside [a, b], the inverse outside 0 <= p <= 1.
#include <cfloat>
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

// The falling side without 1 - t: with s = b - c and d = c - a,
//   (b - a)(b - c) - (b - x)^2 = s d + (x - c)(s + (b - x)),
// a sum of non-negative terms for c <= x <= b.
double FallingCdfWithoutDifference(double x, double a, double b, double c) {
    const ext s = static_cast<ext>(b) - c, d = static_cast<ext>(c) - a, u = static_cast<ext>(x) - c;
    const ext v = static_cast<ext>(b) - x;
    return calvora::ClampUnit(store((s * d + u * (s + v)) / ((static_cast<ext>(b) - a) * s)));
}

// The falling side's quantile as c + u, u = s - sqrt(s (b - a)(1 - p)) written
// without the difference: u = s ((b - a) p - d) / (s + sqrt(s (b - a)(1 - p))).
double FallingQuantileWithoutDifference(double p, double a, double b, double c) {
    const ext s = static_cast<ext>(b) - c, d = static_cast<ext>(c) - a, w = static_cast<ext>(b) - a;
    const ext u = s * (w * p - d) / (s + std::sqrt(s * w * (1 - static_cast<ext>(p))));
    return store(c + u);
}

}  // namespace

namespace calvora::dist {
// note: the double square of a difference below 2^-511 underflows (to 0 from 2^-538):
//   over a narrow support the quotient is not small (TriCDF(1e-301, 0, 1e-300, 1e-300)
//   was 0 for 0.01, TriCDF(5e-301, 0, 1e-300, 0) 1 for 0.75); such squares are taken in
//   the extended format.  And 1 - t with t stored near 1 carries about 2^-53 absolute,
//   2^-53 / F relative: from F = 1/64 on that is 2^-47 (7e-15), inside the closed forms'
//   1e-13.  Below, the left tail went: TriCDF(a + 1e-300, a, 1, a) was 0 for 2e-300
//   (mode at the minimum), TriCDF(6.93884e-15, 0, 1.4e17, 0) 0 for 9.9e-32.
// compat TriCDF.falling-side: TriCDF | c <= x <= b where the literal value is below 1/64 (the mode at or near the minimum, x near both) | 1 - (b - x)^2 / ((b - a)(b - c)) cancels: TriCDF(1e-300, 0, 1, 0) was 0 for 2e-300
// compat TriCDF.square: TriCDF | x - a (rising side) or b - x (falling side) below 2^-511, not 0 | the double square underflows: over a narrow support the value is not small (0 for 0.01)
bool InLiteralRegionTriCdf(double difference, double square, double literal) noexcept {
    return !(difference != 0 && square < DBL_MIN) && !(literal < 1.0 / 64);
}
// note: b - s loses log2(|b| / |result|) bits; up to 6 of them (7e-15 relative) the
//   literal value is kept.  Beyond, a quantile of 1e-20 beside b = 1 came out as 0 or
//   as a multiple of 2^-53.  The form without the difference adds c: it is the better
//   one only where c, too, is small beside b (a support [-1, 1] with its quantile
//   near 0 loses the same bits either way, and keeps the literal ones).
// compat TriINV.falling-side: TriINV | p > (c - a) / (b - a) with the result and c both below |b| / 64 in size | b - sqrt((b - a)(b - c)) sqrt(1 - p) cancels: TriINV(1e-20, 0, 1, 0) was 0 for 5e-21
bool InLiteralRegionTriInv(double literal, double b, double c) noexcept {
    return !(std::fabs(literal) < std::fabs(b) / 64 && std::fabs(c) < std::fabs(b) / 64);
}
}  // namespace calvora::dist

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
    if (rising(x, a, c)) {
        const double d = store(static_cast<ext>(x) - a), square = std::pow(d, 2);
        const ext spread = (static_cast<ext>(b) - a) * (static_cast<ext>(c) - a);
        if (dist::InLiteralRegionTriCdf(d, square, 1.0)) return calvora::ClampUnit(store(square / spread));
        const ext e = static_cast<ext>(x) - a;
        return calvora::ClampUnit(store(e * e / spread));
    }
    // by design: 0.0 above the support too: rejected input gives 0.
    if (c <= x && x <= b) {
        const double d = store(static_cast<ext>(b) - x), square = std::pow(d, 2);
        const double literal =
            calvora::ClampUnit(store(1 - square / ((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c))));
        if (dist::InLiteralRegionTriCdf(d, square, literal) || !(b > c)) return literal;
        return FallingCdfWithoutDifference(x, a, b, c);
    }
    return dist::kRejected;
}

double TriINV(double p, double a, double b, double c) {
    if (!mode_ok(a, b, c)) return dist::kRejected;
    const double l = store((static_cast<ext>(c) - a) / (static_cast<ext>(b) - a));
    if (0 <= p && p <= l)
        return store(a + env::sqrt((static_cast<ext>(b) - a) * p * (static_cast<ext>(c) - a)));
    if (l <= p && p <= 1) {
        const double literal = store(b - env::sqrt((static_cast<ext>(b) - a) * (static_cast<ext>(b) - c)) *
                                             env::sqrt(1 - static_cast<ext>(p)));
        if (dist::InLiteralRegionTriInv(literal, b, c) || !(b > c)) return literal;
        return FallingQuantileWithoutDifference(p, a, b, c);
    }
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
