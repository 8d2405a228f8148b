// calvora/distributions/discrete/geometric.cpp: GeoPDF, GeoCDF, GeoINV, GeoMEAN, GeoVAR
//
// Method: k is the trial that brings the first success.  Closed forms with the math
//   library's pow; the inverse is ln(1 - q) / ln(1 - p) to the nearest integer, ties
//   to even (not rounded up), so q = 1 converts an infinite quotient: -2147483648.
// Guards: k <= 0, p <= 0 or p > 1 -> 0.0; the inverse tests q and p (a NaN q or p is
//   rejected too) and gives 0.
#include <cmath>

#include "calvora/distributions/discrete.h"
#include "distributions/discrete/discrete.hpp"

using namespace calvora;
using namespace calvora::discrete;

namespace {

bool Rejected(int32_t k, double p) noexcept { return k <= 0 || p <= 0 || p > 1; }

}  // namespace

extern "C" {

double GeoPDF(int32_t k, double p) {
    if (Rejected(k, p)) return 0.0;
    return store(static_cast<ext>(p) * std::pow(store(1 - static_cast<ext>(p)), static_cast<double>(k - 1)));
}

double GeoCDF(int32_t k, double p) {
    if (Rejected(k, p)) return 0.0;
    return store(1 - static_cast<ext>(std::pow(store(1 - static_cast<ext>(p)), static_cast<double>(k))));
}

int32_t GeoINV(double q, double p) {
    // by design: a NaN q or p is rejected like one outside the range.
    if (!(q >= 0 && q <= 1) || !(p > 0 && p <= 1)) return 0;
    return to_int32_nearest(static_cast<ext>(ln(1 - static_cast<ext>(q))) / ln(1 - static_cast<ext>(p)));
}

double GeoMEAN(int32_t k, double p) {
    if (Rejected(k, p)) return 0.0;
    return store(1 / static_cast<ext>(p));
}

double GeoVAR(int32_t k, double p) {
    if (Rejected(k, p)) return 0.0;
    return store((1 - static_cast<ext>(p)) / (static_cast<ext>(p) * p));
}

}  // extern "C"
