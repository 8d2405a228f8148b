// calvora/statistics/paired.cpp: sums of squared and co-deviations, covariance,
//                                 correlation and the least-squares line of y on x
// Method: values holds x[0..n-1] then y[0..n-1]; x-bar is ArrMean of the x half.
//         Running sums are stored as doubles after every addition, each product
//         formed in the extended format first.  Each export keeps its own form:
//         Qx = Sxx - Sx * x-bar, Cxy = Sxy - Sy * x-bar, Px = Sxx - Sx^2 / n (and Py);
//         Qx and Px agree in exact arithmetic and may differ in their last bits.
// by design: elements are indexed in 64 bits, so counts beyond 2^31 - 1 are read in full.
// Guards: none; a constant x, n <= 2 and n = 0 give the IEEE value of the formulas.
#include <cmath>

#include "calvora/statistics.h"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;

namespace {

struct Sums {
    double s = 0.0;    // sum of q
    double sq = 0.0;   // sum of q * q
};

Sums SumAndSquares(const double *q, std::uint64_t n) {
    Sums r;
    for (std::uint64_t i = 0; i < n; ++i) {
        r.sq = store(static_cast<ext>(q[i]) * q[i] + r.sq);
        r.s = store(static_cast<ext>(q[i]) + r.s);
    }
    return r;
}

// Sq2 - Sq^2 / n, stored.
double SquaredDeviations(const double *q, std::uint64_t n) {
    const Sums t = SumAndSquares(q, n);
    return store(t.sq - static_cast<ext>(t.s) * t.s / static_cast<ext>(n));
}

}  // namespace

extern "C" {

double _ArraySumSqrDev(const double *values, uint64_t n) {
    const double xbar = ArrMean(values, n);
    const Sums x = SumAndSquares(values, n);
    return store(x.sq - static_cast<ext>(x.s) * xbar);
}

double _ArrayCovarn(const double *values, uint64_t n) {
    const double xbar = ArrMean(values, n);
    const double *y = values + n;
    double sxy = 0.0, sy = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        sxy = store(static_cast<ext>(y[i]) * values[i] + sxy);
        sy = store(static_cast<ext>(y[i]) + sy);
    }
    return store(sxy - static_cast<ext>(sy) * xbar);
}

double _ArrayCovar(const double *values, uint64_t n) {
    return store(static_cast<ext>(_ArrayCovarn(values, n)) / static_cast<ext>(n));
}

double _ArrayKorrel(const double *values, uint64_t n) {
    const double py = SquaredDeviations(values + n, n);
    const double px = SquaredDeviations(values, n);
    const double c = _ArrayCovarn(values, n);
    return store(c / (calvora::env::sqrt(px) * calvora::env::sqrt(py)));
}

double _ArrayKorrel2(const double *values, uint64_t n) { return std::pow(_ArrayKorrel(values, n), 2.0); }

double _ArrayStdErr(const double *values, uint64_t n) {
    const double py = SquaredDeviations(values + n, n);
    const double px = SquaredDeviations(values, n);
    const double f = store(1.0L / static_cast<ext>(n - 2));   // n - 2 wraps for n < 2
    const double c2 = std::pow(_ArrayCovarn(values, n), 2.0);
    return store(calvora::env::sqrt((py - static_cast<ext>(c2) / px) * f));
}

double _ArraySlope(const double *values, uint64_t n) {
    const double c = _ArrayCovarn(values, n);
    return store(static_cast<ext>(c) / _ArraySumSqrDev(values, n));
}

double _ArrayIntSec(const double *values, uint64_t n) {
    const double ybar = store(static_cast<ext>(ArrSum(values + n, n)) / static_cast<ext>(n));
    const double b = store(static_cast<ext>(_ArrayCovarn(values, n)) / _ArraySumSqrDev(values, n));
    return store(ybar - static_cast<ext>(ArrMean(values, n)) * b);
}

}  // extern "C"
