// calvora/distributions/continuous/normal.cpp: NormPDF, NormCDF, NormINV, NormMEAN, NormVAR
//
// Method: closed formulas; the cumulative function through erf (ErfCore), the
//   inverse through the computation behind ErfINV.  In the lower tail, where
//   0.5 erf(z) + 0.5 and 2p - 1 lose the digits of a small probability, the
//   complement erfc and its inverse take over (Boost.Math), on the tail itself.
// Guards: none.  NormINV inherits ErfINV's ends: mu for p outside [0, 1] and
//   mu -/+ sigma * 1.414213562373095e+31 at p = 0 / 1.
#include <cmath>

#include <boost/math/special_functions/erf.hpp>

#include "calvora/distributions/continuous.h"
#include "special/boost_policy.hpp"
#include "distributions/continuous/continuous.hpp"
#include "special/special.hpp"

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace {
constexpr double kInvSqrtTwoPi = 0.3989422804014327;   // 1/sqrt(2 pi)
constexpr double kSqrtTwo = 1.414213562373095;          // sqrt 2 as stored, 1 ulp low
constexpr double kSqrtTwoNearest = 1.4142135623730951;  // sqrt 2, the nearest double

// note: 2p - 1 is exact from p = 1/4 on, and the inverse of 0.5 erf + 0.5 loses about
//   2e-18 / p relative below: measured against 40-digit references 2.4e-15 at 1.5e-3,
//   1.9e-13 at 1.3e-5, 1.5e-10 at 1e-8, 7.9e-3 at 1e-16 and -1.4e+31 for 1e-20 (where
//   2p - 1 is -1).  From 1e-4 on the literal bits are kept.
constexpr double kLiteralInvLow = 1e-4;
// note: 0.5 erf(z) + 0.5 keeps only the absolute digits of erf, about 1.1e-16, so
//   its relative error grows as the probability falls.  Below z = -2.2 (a probability
//   of 9.3e-4) the complement takes over; it is 0 only where the value underflows.
constexpr double kLiteralCdfLow = -2.2;

// 0.5 erfc(w) for w = -t / sqrt 2 > 1.5: erfc from the error function's own rational
// approximations without their zero threshold; the argument is rounded to a double,
// and the part it lost is put back through the logarithmic derivative of erfc.
// note: Boost.Math's erfc forms e^(-w^2) from a rounded w^2 and loses w^2 2^-53
//   relative (7e-15 at w = 7); the split exponential here keeps it.
double LowerTail(ext t) {
    const ext w = -t * 0.707106781186547524400844362104849039L;   // 1/sqrt 2 to the extended precision
    const double hi = store(w);
    const double e = calvora::ErfcTail(hi);
    if (!(e > 0)) return store(0.5L * e);
    const ext slope = -1.1283791670955126L * std::exp(-static_cast<ext>(hi) * hi) / e;   // (ln erfc)'
    return store(0.5L * e * (1 + slope * (w - hi)));
}
}  // namespace

namespace calvora::dist {
// compat NormINV.lower-tail: NormINV | 0 < p < 1e-4 | the stored 2p - 1 keeps too little of p: NormINV(1e-20, 0, 1) was -1.4e+31
// compat NormCDF.lower-tail: NormCDF | (x - mu) / sigma < -2.2 sqrt 2 (about -3.11) | 0.5 + erf/2 cancels: NormCDF(-10, 0, 1) was 0
bool InLiteralRegionNormInv(double p) noexcept { return !(p > 0 && p < kLiteralInvLow); }
bool InLiteralRegionNormCdf(double z) noexcept { return !(z < kLiteralCdfLow); }
}  // namespace calvora::dist

extern "C" {

// compat densities.infinite-argument: NormPDF, ExpPDF, TPDF, WeiPDF, GamPDF, ChiPDF, FPDF | x = +inf (NormPDF and TPDF: x = +-inf) | the exponent is -inf (FPDF: a quotient inf / inf), and the library's e^(-inf) is NaN: the limit 0 instead
double NormPDF(double x, double mu, double sigma) {
    const double z = store((static_cast<ext>(x) - mu) / sigma);
    // note: the limit e^(-inf) = 0 for an infinite z.
    return store(kInvSqrtTwoPi / static_cast<ext>(sigma) * env::exp_lim(-0.5L * std::pow(z, 2)));
}

double NormCDF(double x, double mu, double sigma) {
    const ext t = (static_cast<ext>(x) - mu) / sigma;
    const double z = store(t / kSqrtTwo);
    if (!dist::InLiteralRegionNormCdf(z)) return LowerTail(t);
    return store(0.5L * calvora::ErfCore(z, false) + 0.5);
}

double NormINV(double p, double mu, double sigma) {
    if (!dist::InLiteralRegionNormInv(p))
        return store(mu - (static_cast<ext>(sigma) * kSqrtTwoNearest) *
                              boost::math::erfc_inv(store(2 * static_cast<ext>(p)), calvora::BoostPolicy()));
    const double y = store(2 * static_cast<ext>(p) - 1);
    const double e = calvora::ErfInvCore(y);
    return store(mu + (static_cast<ext>(sigma) * kSqrtTwo) * e);
}

double NormMEAN(double, double mu, double) { return mu; }

double NormVAR(double, double, double sigma) { return store(static_cast<ext>(sigma) * sigma); }

}  // extern "C"
