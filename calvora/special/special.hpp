// calvora/special/special.hpp: internal entry points of the special functions
//
// The exports (GammaLn, Gamma, Fac, Erf, Erfc, ErfINV, Beta, BetaInc) are
// declared in calvora/special.h; these are the pieces other subsystems build on.
#ifndef CALVORA_SPECIAL_SPECIAL_HPP
#define CALVORA_SPECIAL_SPECIAL_HPP

namespace calvora {

double GammaInc(double a, double x) noexcept;           // P(a, x) = gamma(a, x) / Gamma(a)
double GammaIncSeries(double a, double x) noexcept;     // P(a, x) by its power series
double GammaIncFraction(double a, double x) noexcept;   // Q(a, x) by its continued fraction
double ErfCore(double x, bool complement) noexcept;     // erf x, or erfc x
double ErfInvCore(double y) noexcept;                   // the computation behind ErfINV
double BetaFraction(double a, double b, double x) noexcept;

}  // namespace calvora

#endif
