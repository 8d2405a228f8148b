// calvora/special/beta.cpp: Beta, BetaInc and the continued fraction BetaFraction
//
// Method: B(a, b) = e^(GammaLn(a) + GammaLn(b) - GammaLn(a + b)).  I_x(a, b) is
//   the prefactor x^a (1 - x)^b / (a B(a, b)) times a continued fraction,
//   evaluated by the modified Lentz method at x when x < (a + 1) / (a + b + 2)
//   and otherwise at 1 - x with the shapes exchanged (I_x(a, b) = 1 - I_(1-x)(b, a)),
//   the result kept inside [0, 1].
//   The fraction stops when a step changes it by less than 3e-7 relative, which
//   makes I_x(a, b) good to about seven significant digits.  The prefactor's three
//   GammaLn values depend on the shapes alone: BetaIncWith takes them prepared, for
//   the searches that keep the shapes (GammaLn(b) is GammaLn(a) when b = a).
// Guards: x outside [0, 1] or NaN writes the line "Exit" to stdout and gives 0.0.
//   I_0 = 0 and I_1 = 1.  Non-positive shapes give what GammaLn gives (NaN, or a
//   value moved into [0, 1]); such shapes, and non-finite ones, get 100 fraction steps.
#include <cmath>
#include <cstdio>

#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"

using calvora::bits;
using calvora::ext;
using calvora::store;
namespace env = calvora::env;
using calvora::special::ln;

namespace {

constexpr int kFractionSteps = 100;
constexpr double kFractionTolerance = 3e-7;
constexpr double kFractionTiny = 1e-30;
// Beyond the first 100 steps: the fraction needs about sqrt(max(a, b)) steps; this
// bound is many times that, and caps shapes so large that nothing else is sound.
constexpr double kExtraStepsPerRoot = 64;
constexpr long kStepCap = 1L << 24;

double floor_tiny(double v) { return std::fabs(v) < kFractionTiny ? kFractionTiny : v; }

long step_bound(double a, double b) {
    // by design: only positive finite shapes earn the longer budget; any other shape
    //   gives no meaningful fraction and keeps the literal 100 steps (a shape of -1e13
    //   ran 2^24 steps at every point of a search).
    if (!(a > 0 && b > 0 && calvora::is_finite(a) && calvora::is_finite(b))) return kFractionSteps;
    const double big = std::fmax(a, b);
    if (!(big < 1e12)) return kStepCap;
    const double n = kFractionSteps + kExtraStepsPerRoot * std::sqrt(big);
    return n < static_cast<double>(kStepCap) ? static_cast<long>(n) : kStepCap;
}

}  // namespace

namespace calvora {

double BetaFraction(double a, double b, double x) noexcept {
    const double qab = store(static_cast<ext>(a) + b);
    const double qap = store(static_cast<ext>(a) + 1);
    const double qam = store(static_cast<ext>(a) - 1);
    double c = 1;
    double d = floor_tiny(store(1 - static_cast<ext>(qab) * x / qap));
    d = store(1 / static_cast<ext>(d));
    double h = d;
    // by design: the fraction runs until it meets the tolerance, not just 100 steps
    // (giving up there made BetaInc answer 0 or 1 for very large shapes).  When even
    // the bound of step_bound is exhausted, or the terms turn NaN, the last value of
    // the fraction is returned.
    const long steps = step_bound(a, b);
    for (long m = 1; m <= steps; ++m) {
        const ext em = static_cast<ext>(m);
        const double m2 = store(2 * em);
        double aa = store(em * (b - em) * x / ((static_cast<ext>(qam) + m2) * (static_cast<ext>(a) + m2)));
        d = floor_tiny(store(1 + static_cast<ext>(aa) * d));
        c = floor_tiny(store(1 + static_cast<ext>(aa) / c));
        d = store(1 / static_cast<ext>(d));
        h = store(static_cast<ext>(h) * d * c);
        aa = store(-(static_cast<ext>(a) + em) * (static_cast<ext>(qab) + em) * x /
                   ((static_cast<ext>(a) + m2) * (static_cast<ext>(qap) + m2)));
        d = floor_tiny(store(1 + static_cast<ext>(aa) * d));
        c = floor_tiny(store(1 + static_cast<ext>(aa) / c));
        d = store(1 / static_cast<ext>(d));
        const double delta = store(static_cast<ext>(d) * c);
        h = store(static_cast<ext>(h) * delta);
        if (std::fabs(static_cast<ext>(delta) - 1) < kFractionTolerance) return h;
        if (is_nan(delta)) break;
    }
    return h;
}

BetaIncLogs PrepareBetaInc(double a, double b) noexcept {
    const double lgab = GammaLn(store(static_cast<ext>(a) + b));
    const double lga = GammaLn(a);
    // note: GammaLn(b) is GammaLn(a) when the shapes are equal (the t distribution).
    const double lgb = bits(a) == bits(b) ? lga : GammaLn(b);
    return {a, b, store(static_cast<ext>(lgab) - lga), lgb};
}

double BetaIncWith(double x, const BetaIncLogs &logs) noexcept {
    const double a = logs.a, b = logs.b;
    if (!(x >= 0 && x <= 1)) {
        static const char kExit[] = "Exit\r\n";
        std::fwrite(kExit, 1, sizeof kExit - 1, stdout);
        std::fflush(stdout);
        return 0.0;
    }
    double bt = 0;
    if (x != 0 && x != 1)
        bt = store(env::exp(static_cast<ext>(logs.diff) - logs.lgb + static_cast<ext>(a) * ln(x) +
                            static_cast<ext>(b) * ln(1 - static_cast<ext>(x))));
    // by design: the result is kept inside [0, 1], where I_x(a, b) lies; the formula
    //   strays beyond it for extreme shapes (-1.3e-4 at x = 0.99985, a = 0.875, b = 5.2e-322).
    if (static_cast<ext>(x) < (static_cast<ext>(a) + 1) / (static_cast<ext>(a) + b + 2))
        return ClampUnit(store(static_cast<ext>(bt) * BetaFraction(a, b, x) / a));
    const double y = store(1 - static_cast<ext>(x));
    return ClampUnit(store(1 - static_cast<ext>(bt) * BetaFraction(b, a, y) / b));
}

}  // namespace calvora

extern "C" {

double Beta(double a, double b) {
    const double lga = GammaLn(a);
    const double sum = store(static_cast<ext>(lga) + (bits(a) == bits(b) ? lga : GammaLn(b)));
    const double lgab = GammaLn(store(static_cast<ext>(a) + b));
    return store(env::exp(static_cast<ext>(sum) - lgab));
}

double BetaInc(double x, double a, double b) {
    // Outside (0, 1) the prefactor, and so its logarithms, are not needed.
    if (!(x > 0 && x < 1)) return calvora::BetaIncWith(x, calvora::BetaIncLogs{a, b, 0, 0});
    return calvora::BetaIncWith(x, calvora::PrepareBetaInc(a, b));
}

}  // extern "C"
