// calvora/elementary/hyperbolic.cpp: Sinh, Cosh, Tanh, Coth, ASinh, ACosh, ATanh, ACoth
// Method: one expression each in the extended format, exponentials as 2^(x log2 e)
//         and logarithms as log2 times ln 2 on the frame's primitives.  Where that
//         expression cancels (small arguments, ASinh of negative x, ACosh near 1,
//         ACoth of large x) a short series or the odd symmetry takes over; the
//         switch-over points are where the formula stops being within 1 ulp.
//         Sinh, Cosh and Tanh first ask a model of the unit's value
//         (fast_hyperbolic.hpp) which double their expression stores, and run
//         the unit only where the model cannot tell, its exponentials inline
//         (env::exp_inline: the two overlap, 41 instead of 68 ns for Tanh's).
// Guards: ATanh gives 0.0 for |x| > 1; ACoth gives 0.0 for |x| <= 1 and NaN.
//         An infinite argument of Sinh, Cosh, Tanh, Coth is NaN, as e^(+-inf) is.
#include "calvora/elementary.h"
#include "elementary/fast_hyperbolic.hpp"
#include "elementary/regions.hpp"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;
namespace env = calvora::env;
namespace fastexp = calvora::fastexp;
namespace fastlog = calvora::fastlog;
namespace fasthyp = calvora::fasthyp;

namespace {

constexpr double kSinhSeries = 0x1p-12;   // |x| below: x + x^3/6 + ...
constexpr double kSmallSeries = 0x1p-11;  // Tanh, Coth, ASinh, ATanh, ACosh - 1 below: series
constexpr double kASinhOdd = -64;         // x below: -ASinh(-x)
constexpr double kACothSeriesPos = 0x1p13;    // x above: series in 1/x
constexpr double kACothSeriesNeg = -0x1p14;   // x below: series in 1/x

// 0 < |x| < limit (false for NaN), on the bit pattern: the same test as the
// comparisons, in integer instructions, so these exports stay off the SSE unit.
bool SmallNonZero(double x, double limit) noexcept {
    const std::uint64_t m = calvora::bits(x) & ~(1ULL << 63);
    return m != 0 && m < calvora::bits(limit);
}

// The value of a quotient of two exponentials whose both parts overflowed the
// extended range: the sign of x times 1.
double OverflowedRatio(double x, ext r) noexcept {
    // note: |x| > 11356 here, so the sign bit is the sign.
    if (!calvora::elementary::InLiteralRegionExpRatio(x, r)) return calvora::bits(x) >> 63 ? -1.0 : 1.0;
    return store(r);
}

ext ASinhFormula(ext v) noexcept { return env::ln(v + env::sqrt(v * v + 1)); }

// atanh(u) = u + u^3/3 + u^5/5 + u^7/7 + ... for small u.
ext ATanhSeries(ext u) noexcept {
    const ext u2 = u * u;
    return u + u * u2 * (1.0L / 3 + u2 * (1.0L / 5 + u2 * (1.0L / 7)));
}

}  // namespace

namespace calvora::elementary {

// Below the switch-over points the one-expression formulas cancel: e^x - e^-x for
// small x (Sinh(1e-20) would be 0), and likewise Tanh's and Coth's quotients,
// x + sqrt(x^2 + 1) and ln((1 + x) / (1 - x)); the series stand there.
// compat Sinh.small: Sinh | 0 < abs(x) < 2^-12 | e^x - e^-x cancels (Sinh(1e-20) is 0)
bool InLiteralRegionSinh(double x) noexcept { return !(SmallNonZero(x, kSinhSeries)); }
// compat Tanh.small: Tanh, Coth, ASinh, ATanh | 0 < abs(x) < 2^-11 | the formulas' differences of nearly equal values cancel (Tanh(1e-20) is 0)
bool InLiteralRegionSmall(double x) noexcept { return !(SmallNonZero(x, kSmallSeries)); }
// note: x + sqrt(x^2 + 1) cancels for negative x (-inf from about -1e9); ASinh is odd.
// compat ASinh.negative: ASinh | x < -64 | x + sqrt(x^2 + 1) cancels (ASinh(-1e10) is -inf)
bool InLiteralRegionArcSinh(double x) noexcept { return !(x < kASinhOdd); }
// note: ln of 1 + sqrt(2d) loses the low bits of d; acosh(1 + d) = sqrt(2d) (1 - d/12 + ...).
// compat ACosh.near-one: ACosh | 0 < x - 1 < 2^-11 | the logarithm of 1 + sqrt(2 (x - 1)) loses the low digits of x - 1
bool InLiteralRegionArcCosh(double x) noexcept {
    const ext d = static_cast<ext>(x) - 1;
    return !(d > 0 && d < kSmallSeries);
}
// note: (x + 1) / (x - 1) rounds towards 1 for large |x|; acoth(x) = atanh(1 / x).
// compat ACoth.large: ACoth | x > 2^13, or x < -2^14 | (x + 1) / (x - 1) rounds towards 1 and its logarithm loses digits
bool InLiteralRegionArcCoth(double x) noexcept { return !(x > kACothSeriesPos || x < kACothSeriesNeg); }
// r is (p - q) / (p + q) or its inverse for p = e^x, q = e^-x in the extended format.
// note: beyond |x| ~ 11356 both exponentials leave the extended range (inf / inf).
// compat Tanh.overflow: Tanh, Coth | abs(x) > 11356 (finite) | both exponentials leave the extended range and their quotient is inf / inf = NaN
bool InLiteralRegionExpRatio(double x, ext r) noexcept { return !(calvora::is_nan(r) && calvora::is_finite(x)); }

}  // namespace calvora::elementary

using namespace calvora::elementary;

extern "C" {

double Sinh(double x) {
    double r;
    if (fasthyp::InCancellingModelRange(x)) {
        const fasthyp::Modelled m = fasthyp::SinhModel(x);
        if (fastlog::StoredIfDecided(m.value, m.half_width, &r)) return r;
    }
    const ext v = x;
    if (!InLiteralRegionSinh(x)) {
        const ext v2 = v * v;
        return store(v + v * v2 * (1.0L / 6 + v2 * (1.0L / 120 + v2 * (1.0L / 5040))));
    }
    return store((env::exp_inline(v) - env::exp_inline(-v)) / 2);
}

double Cosh(double x) {
    double r;
    if (CALVORA_LIKELY(fastexp::InModelRange(x))) {
        const fasthyp::Modelled m = fasthyp::CoshModel(x);
        if (fastlog::StoredIfDecided(m.value, m.half_width, &r)) return r;
    }
    return store((env::exp_inline(x) + env::exp_inline(-static_cast<ext>(x))) / 2);
}

double Tanh(double x) {
    double r;
    if (fasthyp::TanhSaturated(x, &r)) return r;
    if (fasthyp::InCancellingModelRange(x)) {
        const fasthyp::Modelled m = fasthyp::TanhModel(x);
        if (fastlog::StoredIfDecided(m.value, m.half_width, &r)) return r;
    }
    const ext v = x;
    if (!InLiteralRegionSmall(x)) {
        const ext v2 = v * v;
        return store(v - v * v2 * (1.0L / 3 - v2 * (2.0L / 15 - v2 * (17.0L / 315))));
    }
    const ext p = env::exp_inline(v), q = env::exp_inline(-v);
    return OverflowedRatio(x, (p - q) / (p + q));
}

double Coth(double x) {
    const ext v = x;
    if (!InLiteralRegionSmall(x)) {
        const ext v2 = v * v;
        return store(1 / v + v * (1.0L / 3 - v2 * (1.0L / 45 - v2 * (2.0L / 945))));
    }
    const ext p = env::exp(v), q = env::exp(-v);
    return OverflowedRatio(x, (p + q) / (p - q));
}

double ASinh(double x) {
    const ext v = x;
    if (!InLiteralRegionSmall(x)) {
        const ext v2 = v * v;
        return store(v - v * v2 * (1.0L / 6 - v2 * (3.0L / 40 - v2 * (5.0L / 112))));
    }
    if (!InLiteralRegionArcSinh(x)) return store(-ASinhFormula(-v));
    return store(ASinhFormula(v));
}

double ACosh(double x) {
    const ext v = x;
    const ext d = v - 1;
    if (!InLiteralRegionArcCosh(x)) {
        return store(env::sqrt(2 * d) *
                     (1 - d * (1.0L / 12 - d * (3.0L / 160 - d * (5.0L / 896 - d * (35.0L / 18432))))));
    }
    return store(env::ln(v + env::sqrt(v * v - 1)));
}

double ATanh(double x) {
    if (x > 1 || x < -1) return 0.0;
    const ext v = x;
    if (!InLiteralRegionSmall(x)) return store(ATanhSeries(v));
    return store(env::ln((1 + v) / (1 - v)) / 2);
}

double ACoth(double x) {
    if (!(x > 1 || x < -1)) return 0.0;
    const ext v = x;
    if (!InLiteralRegionArcCoth(x)) return store(ATanhSeries(1 / v));
    return store(env::ln((v + 1) / (v - 1)) / 2);
}

}  // extern "C"
