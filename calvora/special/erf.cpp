// calvora/special/erf.cpp: Erf, Erfc, ErfINV and their shared evaluation ErfCore
//
// Method: W. J. Cody's rational Chebyshev approximations in three ranges of |x|
//   (boundaries 0.46875 and 4): erf directly in the first, erfc |x| times
//   e^(-x^2) in the others, the exponential split at a multiple of 1/16.  Every
//   Horner step is stored as a double.  ErfINV starts from a rational
//   approximation (central for |y| <= 0.7, a tail form in sqrt(-ln((1 - |y|) / 2))
//   beyond) and takes two Newton steps on ErfCore.  Beyond |y| = 0.9999 those steps
//   cannot resolve the root (erf x is within 1e-4 of 1 and keeps only the absolute
//   digits of its double); there the inverse comes from rational approximations in
//   the exact 1 - |y| (Boost.Math's erf_inv).
// Guards: in the outer range a complement below 2.22044604925031e-16 is 0, so
//   erfc is exactly 0 (and erf exactly +-1) beyond about 5.805; +-inf give +-1,
//   0 and 2.  ErfINV: +-1e+31 at +-1, 0.0 outside [-1, 1], NaN for NaN.
#include <cmath>

#include <boost/math/special_functions/erf.hpp>

#include "calvora/special.h"
#include "special/boost_policy.hpp"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"

using calvora::ext;
using calvora::store;
namespace env = calvora::env;

namespace {

constexpr double kA[5] = {3.161123743870566, 113.8641541510502, 377.485237685302,
                          3209.377589138469, 0.1857777061846032};
constexpr double kB[4] = {23.60129095234412, 244.0246379344442, 1282.616526077372,
                          2844.236833439171};
constexpr double kC[9] = {0.5641884969886701, 8.883149794388377, 66.11919063714163,
                          298.6351381974001,  881.952221241769,  1712.047612634071,
                          2051.078377826072,  1230.339354797997, 2.153115354744038e-08};
constexpr double kD[8] = {15.74492611070984, 117.6939508913125, 537.1811018620099,
                          1621.38957456669,  3290.79923573346,  4362.619090143247,
                          3439.367674143722, 1230.33935480375};
constexpr double kP[6] = {0.3053266349612324,  0.3603448999498045,    0.1257817261112293,
                          0.01608378514874228, 0.0006587491615298378, 0.0163153871373021};
constexpr double kQ[5] = {2.568520192289822, 1.87295284992346, 0.5279051029514285,
                          0.06051834131244132, 0.002335204976268692};

constexpr double kInner = 0.46875;
constexpr double kOuter = 4.0;
constexpr double kInvSqrtPi = 0.5641895835477563;
constexpr double kZeroThreshold = 2.22044604925031e-16;

constexpr double kInvA[4] = {0.886226899, -1.645349621, 0.914624893, -0.140543331};
constexpr double kInvB[4] = {-2.118377725, 1.442710462, -0.329097515, 0.012229801};
constexpr double kInvC[4] = {-1.970840454, -1.624906493, 3.429567803, 1.641345311};
constexpr double kInvD[2] = {3.5438892, 1.6370678};
constexpr double kCentral = 0.7;
constexpr double kNewtonFactor = 1.128379167095511;
constexpr double kInvEnd = 1e+31;
// note: the literal inverse loses about 2e-18 / (1 - |y|) relative: measured against
//   40-digit references 5.8e-16 up to 0.99, 3.2e-14 at 0.9999 and 2.2e-13 at 0.99999,
//   1.4e-10 at 1 - 1e-8 and 6.4e-3 just below 1.  Up to 0.9999 its bits are kept.
constexpr double kLiteralInvMax = 0.9999;

// e^(-y^2) * r with y^2 split as s^2 + (y - s)(y + s), s = floor(16 y) / 16.
double scale_by_gauss(double y, double r) {
    const double s = store(calvora::floor_ext(16 * static_cast<ext>(y)) / 16);
    const double delta = store((static_cast<ext>(y) - s) * (static_cast<ext>(y) + s));
    return store(env::exp(-(static_cast<ext>(s) * s)) * env::exp(-static_cast<ext>(delta)) * r);
}

// The tail start: the rational function of z = sqrt(-ln(t)), t = (1 - |y|) / 2.
double tail_start(ext t) {
    const double z = store(env::sqrt(-static_cast<ext>(calvora::special::ln_stored(t))));
    const ext zz = z;
    return store((((kInvC[3] * zz + kInvC[2]) * zz + kInvC[1]) * zz + kInvC[0]) /
                 ((kInvD[1] * zz + kInvD[0]) * zz + 1));
}

}  // namespace

namespace calvora {

namespace {
// erfc y for y > 0.46875 by the second and third ranges; with clamp, complements below
// the zero threshold are set to 0.
double OuterComplement(double y, bool clamp) {
    double r;
    if (y <= kOuter) {
        double num = store(kC[8] * static_cast<ext>(y));
        double den = y;
        for (int i = 0; i < 7; ++i) {
            num = store((kC[i] + static_cast<ext>(num)) * y);
            den = store((kD[i] + static_cast<ext>(den)) * y);
        }
        r = store((static_cast<ext>(num) + kC[7]) / (static_cast<ext>(den) + kD[7]));
        return scale_by_gauss(y, r);
    }
    // compat Erf.infinity: Erf, Erfc, NormCDF | x = +-inf | e^(-x^2), split into whole part and fraction, meets inf - inf and makes the result NaN: the limits instead (Erf +-1, Erfc 0 and 2, NormCDF 1 and 0)
    // by design: the complement at infinity is 0; the split of the exponential
    // would meet inf - inf there and make it NaN.
    if (y == std::numeric_limits<double>::infinity()) return 0;
    const double s = store(1 / (static_cast<ext>(y) * y));
    double num = store(kP[5] * static_cast<ext>(s));
    double den = s;
    for (int i = 0; i < 4; ++i) {
        num = store((kP[i] + static_cast<ext>(num)) * s);
        den = store((kQ[i] + static_cast<ext>(den)) * s);
    }
    r = store(s * (static_cast<ext>(num) + kP[4]) / (static_cast<ext>(den) + kQ[4]));
    r = store((kInvSqrtPi - static_cast<ext>(r)) / y);
    r = scale_by_gauss(y, r);
    // by design: complements below this threshold are set to zero.
    if (clamp && r < kZeroThreshold) r = 0;
    return r;
}
}  // namespace

double ErfcTail(double y) noexcept { return OuterComplement(y, false); }

double ErfCore(double x, bool complement) noexcept {
    const double y = std::fabs(x);
    double r;
    if (!(y > kInner)) {   // a NaN x stays here and gives a NaN
        const double s = store(static_cast<ext>(y) * y);
        double num = store(kA[4] * static_cast<ext>(s));
        double den = s;
        for (int i = 0; i < 3; ++i) {
            num = store((kA[i] + static_cast<ext>(num)) * s);
            den = store((kB[i] + static_cast<ext>(den)) * s);
        }
        r = store(x * (static_cast<ext>(num) + kA[3]) / (static_cast<ext>(den) + kB[3]));
        if (complement) r = store(1 - static_cast<ext>(r));
        return r;   // the sign fix-up leaves the first range alone
    }
    r = OuterComplement(y, true);
    if (!complement) {
        if (x > kInner) r = store((0.5 - static_cast<ext>(r)) + 0.5);
        if (x < -kInner) r = store((static_cast<ext>(r) - 0.5) - 0.5);
    } else if (x < -kInner) {
        r = store(2 - static_cast<ext>(r));
    }
    return r;
}

// compat ErfINV.near-one: ErfINV, NormINV | 0.9999 < |y| < 1 (NormINV: p > 0.99995) | the Newton steps from the rational start lose digits next to +-1: 6.4e-3 relative just below 1
bool InLiteralRegionErfInv(double y) noexcept { return !(std::fabs(y) > kLiteralInvMax && std::fabs(y) < 1); }

double ErfInvMended(double y) noexcept { return boost::math::erf_inv(y, BoostPolicy()); }

double ErfInvCore(double y) noexcept {
    if (y == 1) return kInvEnd;
    if (y == -1) return -kInvEnd;
    // note: the two Newton steps are discarded for |y| > 1, so they are not taken.
    if (std::fabs(y) > 1) return 0.0;
    if (!InLiteralRegionErfInv(y)) return ErfInvMended(y);
    double x;
    if (std::fabs(y) <= kCentral) {
        const double z = store(static_cast<ext>(y) * y);
        const ext zz = z;
        x = store(y * (((kInvA[3] * zz + kInvA[2]) * zz + kInvA[1]) * zz + kInvA[0]) /
                  ((((kInvB[3] * zz + kInvB[2]) * zz + kInvB[1]) * zz + kInvB[0]) * zz + 1));
    } else if (y > kCentral) {
        x = tail_start((1 - static_cast<ext>(y)) / 2);
    } else if (y < -kCentral) {
        x = -tail_start((1 + static_cast<ext>(y)) / 2);
    } else {
        x = 0;   // NaN
    }
    for (int step = 0; step < 2; ++step) {
        const ext e = env::exp(-(static_cast<ext>(x) * x));
        x = store(x - (static_cast<ext>(ErfCore(x, false)) - y) / (kNewtonFactor * e));
    }
    return x;
}

}  // namespace calvora

extern "C" {

double Erf(double x) { return calvora::ErfCore(x, false); }
double Erfc(double x) { return calvora::ErfCore(x, true); }
double ErfINV(double y) { return calvora::ErfInvCore(y); }

}  // extern "C"
