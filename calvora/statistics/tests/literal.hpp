// The statistics' formulas as written, running sums stored after every step: the
// reference model of the cancellation tests and the compatibility page's examples.
#ifndef CALVORA_STATISTICS_TESTS_LITERAL_HPP
#define CALVORA_STATISTICS_TESTS_LITERAL_HPP

#include <cmath>
#include <cstddef>
#include <vector>

namespace stats_test::literal {

using ext = long double;

// Each step adds in long double but stores s as a double, so what rounding drops is gone for good:
// {1e16, 1, -1e16, 0.5} goes 1e16, 1e16, 0, 0.5 and loses the 1.
inline double Sum(const std::vector<double> &v) {
    double s = 0;
    for (double x : v) s = static_cast<double>(static_cast<ext>(x) + s);
    return s;
}
inline double Mean(const std::vector<double> &v) { return static_cast<double>(static_cast<ext>(Sum(v)) / v.size()); }
// The divisor is unsigned: one element gives 0 / 0, NaN, while an empty sample wraps n - 1 to 2^64
// - 1 and gives 0.
inline double Var(const std::vector<double> &v) {
    const double m = Mean(v);
    double d = 0;
    for (double x : v) d = static_cast<double>(static_cast<ext>(std::pow(static_cast<double>(x - static_cast<ext>(m)), 2.0)) + d);
    return static_cast<double>(static_cast<ext>(d) / (v.size() - 1));
}
// {1, 2, 3, 4}: the deviations from 2.5 give s4 = 10.25 and s2 = 5, so m4 = 2.5625, m2 = 1.25 and
// the result is 2.5625 / 1.5625 - 3 = -1.36.
inline double Kurt(const std::vector<double> &v) {
    const double m = Mean(v);
    double s4 = 0, s2 = 0;
    for (double x : v) {
        const double d = static_cast<double>(x - static_cast<ext>(m));
        s4 = static_cast<double>(static_cast<ext>(std::pow(d, 4.0)) + s4);
        s2 = static_cast<double>(static_cast<ext>(std::pow(d, 2.0)) + s2);
    }
    const double m4 = static_cast<double>(s4 / static_cast<ext>(v.size())), m2 = static_cast<double>(s2 / static_cast<ext>(v.size()));
    return static_cast<double>(static_cast<ext>(m4) / std::pow(m2, 2.0) - 3);
}
// The root is taken once, of the stored product, so an overflow to infinity on the way stays in
// the result. An empty sample gives pow(1, inf) = 1.
inline double GeoMean(const std::vector<double> &v) {
    double q = 1;
    for (double x : v) q = static_cast<double>(static_cast<ext>(x) * q);
    return std::pow(q, static_cast<double>(1.0L / v.size()));
}
// x then y in one buffer
struct Sums { double s = 0, sq = 0; };
inline Sums SumSq(const double *q, std::size_t n) {
    Sums r;
    for (std::size_t i = 0; i < n; ++i) {
        r.sq = static_cast<double>(static_cast<ext>(q[i]) * q[i] + r.sq);
        r.s = static_cast<double>(static_cast<ext>(q[i]) + r.s);
    }
    return r;
}
// Only the x mean is needed, as sum(xy) - sum(y) * xbar equals the centred sum. For x = 1..4, y =
// 2x: 60 - 20 * 2.5 = 10.
inline double Covarn(const std::vector<double> &b) {
    const std::size_t n = b.size() / 2;
    const double xbar = Mean(std::vector<double>(b.begin(), b.begin() + n));
    double sxy = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy = static_cast<double>(static_cast<ext>(b[n + i]) * b[i] + sxy);
        sy = static_cast<double>(static_cast<ext>(b[n + i]) + sy);
    }
    return static_cast<double>(sxy - static_cast<ext>(sy) * xbar);
}
// Subtracts through the rounded xbar, where P divides the squared sum by n directly; the two can
// therefore differ in their last bits and are not interchangeable in a bit-for-bit comparison.
inline double SumSqrDev(const std::vector<double> &b) {
    const std::size_t n = b.size() / 2;
    const double xbar = Mean(std::vector<double>(b.begin(), b.begin() + n));
    const Sums x = SumSq(b.data(), n);
    return static_cast<double>(x.sq - static_cast<ext>(x.s) * xbar);
}
inline double P(const double *q, std::size_t n) {
    const Sums t = SumSq(q, n);
    return static_cast<double>(t.sq - static_cast<ext>(t.s) * t.s / static_cast<ext>(n));
}
// A half whose P is 0 makes the divisor 0, so the result is not finite.
inline double Korrel(const std::vector<double> &b) {
    const std::size_t n = b.size() / 2;
    const double py = P(b.data() + n, n), px = P(b.data(), n);
    return static_cast<double>(Covarn(b) / (std::sqrt(static_cast<ext>(px)) * std::sqrt(static_cast<ext>(py))));
}
inline double StdErr(const std::vector<double> &b) {
    const std::size_t n = b.size() / 2;
    const double py = P(b.data() + n, n), px = P(b.data(), n);
    // n - 2 is unsigned: two pairs make f infinite, and a single pair wraps it to 2^64 - 1 instead
    // of going negative.
    const double f = static_cast<double>(1.0L / (n - 2));
    const double c2 = std::pow(Covarn(b), 2.0);
    return static_cast<double>(std::sqrt((py - static_cast<ext>(c2) / px) * f));
}
inline double Prod(const std::vector<double> &v) {
    double q = 1;
    for (double x : v) q = static_cast<double>(static_cast<ext>(x) * q);
    return q;
}

}  // namespace stats_test::literal

#endif
