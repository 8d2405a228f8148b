// calvora/statistics/paired.cpp: sums of squared and co-deviations, covariance,
//                                 correlation and the least-squares line of y on x
// Method: values holds x[0..n-1] then y[0..n-1]; x-bar is ArrMean of the x half.
//         Running sums are stored as doubles after every addition, each product
//         formed in the extended format first.  Each export keeps its own form:
//         Qx = Sxx - Sx * x-bar, Cxy = Sxy - Sy * x-bar, Px = Sxx - Sx^2 / n (and Py);
//         Qx and Px agree in exact arithmetic and may differ in their last bits.
// by design: elements are indexed in 64 bits, so counts beyond 2^31 - 1 are read in full.
// Guards: none; a constant x, n <= 2 and n = 0 give the IEEE value of the formulas.
// Mended: where the running sums cancel (a large mean over a small spread, a
//         correlation near +-1), the same quantities from deviations about
//         accurate means (accurate.hpp); the formula's bits wherever they agree.
#include <cmath>

#include "calvora/statistics.h"
#include "frame/numenv.hpp"
#include "statistics/accurate.hpp"

using calvora::ext;
using calvora::store;
using calvora::stats::Accumulator;
using calvora::stats::Pick;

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

// The same quantities from deviations about the accurate means, each sum
// compensated: what the running sums lose where the means are large against the
// spread (x = 1e8 + small steps) does not arise.  The residual sum of the line
// is taken from the residuals themselves, so a correlation near +-1 does not
// cancel either.
struct Accurate {
    calvora::stats::MeanPair xbar, ybar;
    ext qx, qy, cxy;
};

Accurate AccurateSums(const double *values, std::uint64_t n) {
    const double *y = values + n;
    Accurate r;
    r.xbar = calvora::stats::AccurateMeanPair(values, n);
    r.ybar = calvora::stats::AccurateMeanPair(y, n);
    Accumulator dx, dy, xx, yy, xy;
    for (std::uint64_t i = 0; i < n; ++i) {
        const ext u = r.xbar.dev(values[i]), v = r.ybar.dev(y[i]);
        dx.add(u);
        dy.add(v);
        xx.add(u * u);
        yy.add(v * v);
        xy.add(u * v);
    }
    const ext nn = static_cast<ext>(n), sx = dx.value(), sy = dy.value();
    r.qx = xx.value() - sx * sx / nn;
    r.qy = yy.value() - sy * sy / nn;
    r.cxy = xy.value() - sx * sy / nn;
    return r;
}

// Sum of squared residuals of the accurate least-squares line.
ext ResidualSquares(const double *values, std::uint64_t n, const Accurate &a) {
    const double *y = values + n;
    const ext b = a.cxy / a.qx;
    Accumulator e1, e2;
    for (std::uint64_t i = 0; i < n; ++i) {
        const ext e = a.ybar.dev(y[i]) - b * a.xbar.dev(values[i]);
        e1.add(e);
        e2.add(e * e);
    }
    const ext t = e1.value();
    return e2.value() - t * t / static_cast<ext>(n);
}

// The formulas as written, on one another's literal results.
double SumSqrDevLiteral(const double *values, std::uint64_t n) {
    const double xbar = calvora::stats::MeanLiteral(values, n);
    const Sums x = SumAndSquares(values, n);
    return store(x.sq - static_cast<ext>(x.s) * xbar);
}

double CovarnLiteral(const double *values, std::uint64_t n) {
    const double xbar = calvora::stats::MeanLiteral(values, n);
    const double *y = values + n;
    double sxy = 0.0, sy = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        sxy = store(static_cast<ext>(y[i]) * values[i] + sxy);
        sy = store(static_cast<ext>(y[i]) + sy);
    }
    return store(sxy - static_cast<ext>(sy) * xbar);
}

}  // namespace

extern "C" {

double _ArraySumSqrDev(const double *values, uint64_t n) {
    const double q = SumSqrDevLiteral(values, n);
    if (n < 2) return q;
    return Pick(q, AccurateSums(values, n).qx);
}

double _ArrayCovarn(const double *values, uint64_t n) {
    const double c = CovarnLiteral(values, n);
    if (n < 2) return c;
    return Pick(c, AccurateSums(values, n).cxy);
}

double _ArrayCovar(const double *values, uint64_t n) {
    const double c = store(static_cast<ext>(CovarnLiteral(values, n)) / static_cast<ext>(n));
    if (n < 2) return c;
    return Pick(c, AccurateSums(values, n).cxy / static_cast<ext>(n));
}

double _ArrayKorrel(const double *values, uint64_t n) {
    const double py = SquaredDeviations(values + n, n);
    const double px = SquaredDeviations(values, n);
    const double c = CovarnLiteral(values, n);
    const double r = store(c / (calvora::env::sqrt(px) * calvora::env::sqrt(py)));
    if (n < 2) return r;
    const Accurate a = AccurateSums(values, n);
    return Pick(r, a.cxy / (calvora::env::sqrt(a.qx) * calvora::env::sqrt(a.qy)));
}

double _ArrayKorrel2(const double *values, uint64_t n) {
    const double r2 = std::pow(_ArrayKorrel(values, n), 2.0);
    if (n < 2) return r2;
    // note: squaring doubles the relative error the correlation was allowed.
    const Accurate a = AccurateSums(values, n);
    return Pick(r2, a.cxy / a.qx * (a.cxy / a.qy));
}

double _ArrayStdErr(const double *values, uint64_t n) {
    const double py = SquaredDeviations(values + n, n);
    const double px = SquaredDeviations(values, n);
    const double f = store(1.0L / static_cast<ext>(n - 2));   // n - 2 wraps for n < 2
    const double c2 = std::pow(CovarnLiteral(values, n), 2.0);
    const double s = store(calvora::env::sqrt((py - static_cast<ext>(c2) / px) * f));
    if (n < 3) return s;
    const Accurate a = AccurateSums(values, n);
    return Pick(s, calvora::env::sqrt(ResidualSquares(values, n, a) / static_cast<ext>(n - 2)));
}

double _ArraySlope(const double *values, uint64_t n) {
    const double c = CovarnLiteral(values, n);
    const double b = store(static_cast<ext>(c) / SumSqrDevLiteral(values, n));
    if (n < 2) return b;
    const Accurate a = AccurateSums(values, n);
    return Pick(b, a.cxy / a.qx);
}

double _ArrayIntSec(const double *values, uint64_t n) {
    const double ybar = store(static_cast<ext>(calvora::stats::SumLiteral(values + n, n)) / static_cast<ext>(n));
    const double b = store(static_cast<ext>(CovarnLiteral(values, n)) / SumSqrDevLiteral(values, n));
    const double i0 = store(ybar - static_cast<ext>(calvora::stats::MeanLiteral(values, n)) * b);
    if (n < 2) return i0;
    const Accurate a = AccurateSums(values, n);
    const ext b_acc = a.cxy / a.qx;
    return Pick(i0, (a.ybar.hi - a.xbar.hi * b_acc) + (a.ybar.lo - a.xbar.lo * b_acc));
}

}  // extern "C"
