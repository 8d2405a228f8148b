// calvora/special/special.hpp: internal entry points of the special functions
//
// The exports (GammaLn, Gamma, Fac, Erf, Erfc, ErfINV, Beta, BetaInc) are
// declared in calvora/special.h; these are the pieces other subsystems build on.
#ifndef CALVORA_SPECIAL_SPECIAL_HPP
#define CALVORA_SPECIAL_SPECIAL_HPP

namespace calvora {

// v moved into [0, 1], the range of the regularized incomplete functions; a NaN and
// every value already inside (-0 among them) are returned as they are.
inline double ClampUnit(double v) noexcept { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); }

double GammaLnSeries(double x) noexcept;               // GammaLn by its series alone, x > 0 finite
double GammaInc(double a, double x) noexcept;           // P(a, x) = gamma(a, x) / Gamma(a)
double GammaIncSeries(double a, double x) noexcept;     // P(a, x) by its power series
double GammaIncFraction(double a, double x) noexcept;   // Q(a, x) by its continued fraction
double ErfCore(double x, bool complement) noexcept;     // erf x, or erfc x
double ErfInvCore(double y) noexcept;                   // the computation behind ErfINV
// erfc y for y > 0.46875 by the same rational approximations as ErfCore, without
// the zero threshold (so down to the underflow of the value).
double ErfcTail(double y) noexcept;
// Whether ErfInvCore keeps the literal start and Newton steps at y: |y| <= 0.9999
// (where they give the inverse to 3.3e-14), |y| >= 1 and NaN.
bool InLiteralRegionErfInv(double y) noexcept;
double ErfInvMended(double y) noexcept;                 // erf^-1 y for 0.9999 < |y| < 1
double BetaFraction(double a, double b, double x) noexcept;
// The same, with the number of steps it took.
double BetaFraction(double a, double b, double x, long &taken) noexcept;

// P(a, x) and Q(a, x) = 1 - P(a, x), each with its own digits.
struct IncompleteTails {
    double p, q;
};
// Whether the literal series and fraction give P(a, x) to their own accuracy (about
// 5e-10): shapes up to 1e5, and every argument that is not a positive finite pair.
bool InLiteralRegionGammaInc(double a, double x) noexcept;
// P and Q beyond that region (a > 1e5, 0 < x < inf) by Temme's uniform expansion.
IncompleteTails GammaIncMended(double a, double x) noexcept;

// x - a / (a + b), to the double nearest.
double MeanDistance(double x, double a, double b) noexcept;
// Stirling's error ln Gamma(z) - (z - 1/2) ln z + z - ln sqrt(2 pi), z > 0.  The
// discrete distributions' special::StirlingError(int64) (stirling.hpp) is the same
// function at whole arguments, kept apart on purpose: it gives extended values from an
// exact table and seven terms, this one stored doubles from lgamma below 15 and five
// terms beyond, and neither can give the other's bits.
double StirlingError(double z) noexcept;
// x^a y^b / B(a, b) for x = p + d, y = q - d = 1 - x, p = a / (a + b), q = b / (a + b),
// from Stirling's series around the mean (x, y and d all given, each to its own digits):
// keeps its digits at every shape.
double BetaPowerTerms(double a, double b, long double x, long double y, double d) noexcept;
// Whether BetaInc's literal prefactor and fraction give I_x(a, b) to the fraction's own
// tolerance: a + b up to 1e7, and every argument that is not inside (0, 1) with
// positive finite shapes.
bool InLiteralRegionBetaInc(double x, double a, double b) noexcept;
// Whether a result of the fraction on the side of 1 - x keeps its digits: from 0.01
// on (and for shapes that are not positive and finite).
inline constexpr double kBetaIncUpperSideMin = 0.01;
bool InLiteralRegionBetaIncUpperSide(double result, double a, double b) noexcept;
// I_x(a, b) beyond that region.
double BetaIncMended(double x, double a, double b) noexcept;

// The GammaLn values of I_x(a, b), fixed by the shapes: searches that evaluate
// BetaInc at many x with the same a and b form them once.  BetaIncWith(x, logs)
// gives the bits of BetaInc(x, logs.a, logs.b), "Exit" included.
struct BetaIncLogs {
    double a, b;
    double diff;   // GammaLn(a + b) - GammaLn(a), stored
    double lgb;    // GammaLn(b)
};
BetaIncLogs PrepareBetaInc(double a, double b) noexcept;
double BetaIncWith(double x, const BetaIncLogs &logs) noexcept;
// How BetaIncWith formed a value: the fraction at x (kLower: the value is the
// prefactor bt times the fraction over a) or at y = 1 - x (kUpper: 1 minus bt times the
// fraction over b), or anything else (kOther: an end, a guard, the mended forms); the
// fraction's argument (x or y), its value and its number of steps, and bt.
struct BetaIncTrace {
    enum Side { kOther, kLower, kUpper };
    Side side = kOther;
    long steps = 0;
    double arg = 0, fraction = 0, bt = 0;
};
// The prefactor x^a (1 - x)^b / (a B(a, b)) times a, for 0 < x < 1: bt of BetaIncWith.
double BetaIncPrefactor(double x, const BetaIncLogs &logs) noexcept;
// The value BetaIncWith forms from bt and the fraction on the given side (kLower or
// kUpper); `kept` is false where a result on the upper side is not kept (another form
// answers there).
double BetaIncFromFraction(BetaIncTrace::Side side, double bt, double fraction, const BetaIncLogs &logs,
                           bool &kept) noexcept;
// BetaIncWith, telling how it formed its value.  Same bits as the call without it.
double BetaIncWith(double x, const BetaIncLogs &logs, BetaIncTrace &trace) noexcept;

// The GammaLn values of P(a, x), fixed by the shape: GammaIncWith(x, logs) gives
// the bits of GammaInc(logs.a, x).
struct GammaIncLogs {
    double a;
    double lg_a1;   // GammaLn(a + 1), the series' value
    double lg_a;    // GammaLn(a), the fraction's value
};
GammaIncLogs PrepareGammaInc(double a) noexcept;
double GammaIncWith(double x, const GammaIncLogs &logs) noexcept;
// How GammaIncWith formed a value: by the series (kSeries: P = e^(a ln x - x -
// GammaLn(a + 1) + ln sum), stored, kept inside [0, 1]) or the fraction (kFraction: Q =
// e^(a ln x - x - GammaLn(a) - ln f), stored, P = 1 - Q), or otherwise (kOther: the
// ends, the mended forms); the number of steps, the sum or f, and the stored e^ value.
struct GammaIncTrace {
    enum Side { kOther, kSeries, kFraction };
    Side side = kOther;
    long steps = 0;
    double inner = 0, value = 0;
};
double GammaIncWith(double x, const GammaIncLogs &logs, GammaIncTrace &trace) noexcept;
// The stored e^ values of the series and the fraction from their sum and f.
double GammaIncFromSum(double x, double sum, double a, double lg_a1) noexcept;
double GammaIncFromFraction(double x, double f, double a, double lg_a) noexcept;
// Q(logs.a, x), the upper tail as the library forms it: where GammaInc takes the
// continued fraction, that fraction's value (GammaIncFraction's bits, kept inside
// [0, 1]); elsewhere 1 - GammaInc; 1 at x = 0 and 0 at x = +inf for a > 0.
double GammaIncUpperWith(double x, const GammaIncLogs &logs) noexcept;

}  // namespace calvora

#endif
