// calvora/distributions/discrete/discrete_uniform.cpp: DUniPDF, DUniCDF, DUniINV, DUniMEAN, DUniVAR
//
// Method: f = floor(x) as a floating value; the functions accept f = 0, 1, ..., n - 1,
//   while the moments are those of 1..n: each follows its own formula.
// Guards: f < 0 or f >= n -> 0.0, and a NaN x (no f at all) too; the inverse gives
//   0.0 for q < 0 or q > 1 and q n otherwise, not rounded.
#include <cmath>

#include "calvora/distributions/discrete.h"
#include "frame/numenv.hpp"
#include "distributions/guards.hpp"

namespace dist = calvora::dist;
using calvora::ext;
using calvora::store;

namespace {

// by design: a NaN x is outside 0..n-1 as well.
// compat DUni.nan: DUniPDF, DUniCDF, DUniMEAN, DUniVAR | x NaN | floor(NaN) fails both rejection tests (f >= n, f < 0), so the literal guard accepts a NaN variate
bool Accepted(double x, int32_t n) noexcept {
    const double f = std::floor(x);
    return f >= 0 && f < n;
}

}  // namespace

extern "C" {

double DUniPDF(double x, int32_t n) {
    if (!Accepted(x, n)) return dist::kRejected;
    return store(1 / static_cast<ext>(n));
}

double DUniCDF(double x, int32_t n) {
    if (!Accepted(x, n)) return dist::kRejected;
    return store(std::floor(static_cast<ext>(x)) / n);
}

double DUniINV(double q, int32_t n) {
    if (dist::probability_rejected(q)) return dist::kRejected;
    return store(static_cast<ext>(q) * n);
}

double DUniMEAN(double x, int32_t n) {
    if (!Accepted(x, n)) return dist::kRejected;
    // note: n + 1 in floating point, so that n = 2147483647 has its mean too.
    return store((static_cast<ext>(n) + 1) / 2);
}

double DUniVAR(double x, int32_t n) {
    if (!Accepted(x, n)) return dist::kRejected;
    return store((static_cast<ext>(n) * n - 1) / 12);
}

}  // extern "C"
