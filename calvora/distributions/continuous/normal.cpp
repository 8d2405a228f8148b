// calvora/distributions/continuous/normal.cpp: NormPDF, NormCDF, NormINV, NormMEAN, NormVAR
//
// Method: closed formulas; the cumulative function through erf (ErfCore), the
//   inverse through the computation behind ErfINV.
// Guards: none.  NormINV inherits ErfINV's ends: mu for p outside [0, 1] and
//   mu -/+ sigma * 1.414213562373095e+31 at p = 0 / 1.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "distributions/continuous/continuous.hpp"
#include "special/special.hpp"

namespace dist = calvora::dist;
using calvora::ext;
using calvora::store;

namespace {
constexpr double kInvSqrtTwoPi = 0.3989422804014327;   // 1/sqrt(2 pi)
constexpr double kSqrtTwo = 1.414213562373095;          // sqrt 2 as stored, 1 ulp low
}  // namespace

extern "C" {

double NormPDF(double x, double mu, double sigma) {
    const double z = store((static_cast<ext>(x) - mu) / sigma);
    // note: the limit e^(-inf) = 0 for an infinite z.
    return store(kInvSqrtTwoPi / static_cast<ext>(sigma) * dist::exp_lim(-0.5L * std::pow(z, 2)));
}

double NormCDF(double x, double mu, double sigma) {
    const double z = store(((static_cast<ext>(x) - mu) / sigma) / kSqrtTwo);
    return store(0.5L * calvora::ErfCore(z, false) + 0.5);
}

double NormINV(double p, double mu, double sigma) {
    const double y = store(2 * static_cast<ext>(p) - 1);
    const double e = calvora::ErfInvCore(y);
    return store(mu + (static_cast<ext>(sigma) * kSqrtTwo) * e);
}

double NormMEAN(double, double mu, double) { return mu; }

double NormVAR(double, double, double sigma) { return store(static_cast<ext>(sigma) * sigma); }

}  // extern "C"
