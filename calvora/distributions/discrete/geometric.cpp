// calvora/distributions/discrete/geometric.cpp: GeoPDF, GeoCDF, GeoINV, GeoMEAN, GeoVAR
//
// Method: k is the trial that brings the first success.  Closed forms with the math
//   library's pow; the inverse is ln(1 - q) / ln(1 - p) to the nearest integer, ties
//   to even (not rounded up), so q = 1 converts an infinite quotient: -2147483648.
//   Beyond k = 1000 or below p = 2^-10 (the large region) the mass and cumulative
//   functions take (1 - p)^k as e^(k ln(1 - p)) with the logarithm of the exact
//   1 - p, and 1 - (1 - p)^k as -(e^(k ln(1 - p)) - 1) without cancellation.
// Guards: k <= 0, p <= 0 or p > 1 -> 0.0; the inverse tests q and p (a NaN q or p is
//   rejected too) and gives 0.
#include <cmath>
#include <limits>

#include "calvora/distributions/discrete.h"
#include "distributions/guards.hpp"
#include "distributions/discrete/discrete.hpp"

using namespace calvora;
using namespace calvora::discrete;

namespace calvora::discrete {

// The literal formulas hold up to k = 1000 for p from 2^-10 on.  The stored 1 - p is
// off by up to 1.1e-16 relative, and the k-th power multiplies that by k (GeoPDF(1e9,
// 1e-9) was off by 1e-7); and 1 - (1 - p)^k cancels where k p is small, leaving
// 1.1e-16 / p relative (GeoCDF(1, 1e-20) was 0).  Within the region both stay near
// 1e-13.
// compat Geo.power: GeoPDF, GeoCDF | k > 1000, or p < 2^-10 | the stored 1 - p loses p's digits, the k-th power multiplies the loss and 1 - (1 - p)^k cancels
bool InLiteralRegionGeo(int32_t k, double p) noexcept { return k <= 1000 && p >= 0x1p-10; }

// The inverse's logarithms hold while p and a nonzero q are at least 2^-12: then
// 1 - p and 1 - q are exact in the extended format.  Below, 1 - p rounds (to 1 from
// 2^-64 on, and GeoINV(1e-20, 1e-20) was -2147483648 for a quotient of 1).
// compat GeoINV.logarithms: GeoINV | p < 2^-12, or 0 < q < 2^-12 | 1 - p and 1 - q round (to 1 from 2^-64 on): ln 1 / ln 1 gives -2147483648
bool InLiteralRegionGeoInv(double q, double p) noexcept { return p >= 0x1p-12 && (q == 0 || q >= 0x1p-12); }

}  // namespace calvora::discrete

namespace {

// k ln(1 - p) with the logarithm of the exact 1 - p, p in (0, 1].
ext LogSurvival(double k, double p) noexcept {
    return p == 1 ? -std::numeric_limits<ext>::infinity() : k * std::log1p(-static_cast<ext>(p));
}

}  // namespace

extern "C" {

double GeoPDF(int32_t k, double p) {
    if (k <= 0 || p == 0 || dist::probability_rejected(p)) return dist::kRejected;
    if (!InLiteralRegionGeo(k, p)) return store(static_cast<ext>(p) * exp_lim(LogSurvival(k - 1.0, p)));
    return store(static_cast<ext>(p) * std::pow(store(1 - static_cast<ext>(p)), static_cast<double>(k - 1)));
}

double GeoCDF(int32_t k, double p) {
    if (k <= 0 || p == 0 || dist::probability_rejected(p)) return dist::kRejected;
    if (!InLiteralRegionGeo(k, p)) return store(-std::expm1(LogSurvival(k, p)));
    return store(1 - static_cast<ext>(std::pow(store(1 - static_cast<ext>(p)), static_cast<double>(k))));
}

int32_t GeoINV(double q, double p) {
    // by design: a NaN q or p is rejected like one outside the range.
    if (!dist::in_unit(q) || !(p > 0 && p <= 1)) return dist::kRejectedInt;
    if (!InLiteralRegionGeoInv(q, p))
        return to_int32_nearest(std::log1p(-static_cast<ext>(q)) / std::log1p(-static_cast<ext>(p)));
    return to_int32_nearest(static_cast<ext>(ln_stored(1 - static_cast<ext>(q))) / ln_stored(1 - static_cast<ext>(p)));
}

double GeoMEAN(int32_t k, double p) {
    if (k <= 0 || p == 0 || dist::probability_rejected(p)) return dist::kRejected;
    return store(1 / static_cast<ext>(p));
}

double GeoVAR(int32_t k, double p) {
    if (k <= 0 || p == 0 || dist::probability_rejected(p)) return dist::kRejected;
    return store((1 - static_cast<ext>(p)) / (static_cast<ext>(p) * p));
}

}  // extern "C"
