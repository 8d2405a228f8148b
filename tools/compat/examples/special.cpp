// tools/compat/examples/special.cpp: the special functions' entries
//
// Reference values: mpmath at 50 digits at the doubles of the calls, rounded to 17
// significant digits, by references.py beside this file (I_x(1e5, 1e5) by quadrature
// of the density, mpmath's series being too slow there; P(1e12, 1e12) from its
// expansion 1/2 + 1 / (3 sqrt(2 pi a)) + O(a^-3/2), whose remainder lies below 1e-18).
#include <cmath>
#include <limits>

#include "../compat.hpp"
#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "special/special.hpp"
#include "special/tests/literal_models.hpp"

namespace compat {

namespace lit = calvora_literal;

ExampleList SpecialExamples() {
    ExampleList list;
    const double near_one = 1 - 0x1p-53;
    list.push_back({"ErfINV.near-one", "ErfINV(0.99999999999999989)",
                    [=] { return calvora::InLiteralRegionErfInv(near_one); },
                    [=] { return Num(ErfINV(near_one)); },
                    [=] { return Num(lit::LiteralErfInv(near_one)); }, "", "5.8635847487551676"});
    list.push_back({"GammaInc.large-shape", "GamCDF(1e12, 1e12, 1)",
                    [] { return calvora::InLiteralRegionGammaInc(1e12, 1e12); },
                    [] { return Num(GamCDF(1e12, 1e12, 1)); },
                    [] { bool met; return Num(lit::LiteralGammaInc(1e12, 1e12, &met)); }, "", "0.50000013298076018"});
    list.push_back({"GammaInc.steps", "GamCDF(4950, 5000, 1)",
                    [] { bool met; lit::LiteralGammaInc(5000, 4950, &met); return met; },
                    [] { return Num(GamCDF(4950, 5000, 1)); },
                    [] { bool met; return Num(lit::LiteralGammaInc(5000, 4950, &met)); }, "", "0.2404799143160207"});
    list.push_back({"BetaInc.large-shapes", "BetaInc(0.5, 1e10, 1e10)",
                    [] { return calvora::InLiteralRegionBetaInc(0.5, 1e10, 1e10); },
                    [] { return Num(BetaInc(0.5, 1e10, 1e10)); },
                    [] { return Num(lit::PlainBetaInc(0.5, 1e10, 1e10)); }, "", "0.5"});
    list.push_back({"BetaInc.steps", "BetaInc(0.4996837722, 1e5, 1e5)",
                    [] { return lit::LiteralFraction(1e5, 1e5, 0.4996837722) != 0.0; },
                    [] { return Num(BetaInc(0.4996837722, 1e5, 1e5)); },
                    [] { return Num(lit::PlainBetaInc(0.4996837722, 1e5, 1e5)); }, "", "0.38864881841962751"});
    list.push_back({"BetaInc.upper-side", "BetaInc(0.7, 0.01, 1e-300)",
                    [] { return calvora::InLiteralRegionBetaIncUpperSide(lit::PlainBetaInc(0.7, 0.01, 1e-300), 0.01, 1e-300); },
                    [] { return Num(BetaInc(0.7, 0.01, 1e-300)); },
                    [] { return Num(lit::PlainBetaInc(0.7, 0.01, 1e-300)); }, "", "1.0083486146101921e-298"});
    // At the ends of the argument range the regions are single points, tested in the
    // code as such; each predicate here states that test at the example's argument.
    const double inf = std::numeric_limits<double>::infinity();
    list.push_back({"GammaInc.ends", "GamCDF(0, 2, 1)", [=] { const double x = 0; return x > 0 && x < inf; },
                    [] { return Num(GamCDF(0, 2, 1)); },
                    [] { bool met; return Num(lit::LiteralGammaInc(2, 0, &met)); }, "", "0"});
    list.push_back({"GammaLn.infinity", "GammaLn(inf)", [=] { return std::isfinite(inf); },
                    [=] { return Num(GammaLn(inf)); }, [=] { return Num(calvora::GammaLnSeries(inf)); }, "", "inf"});
    // Erfc's last step at y = +inf: the rational part, 0 there, times e^(-y^2) from
    // the library's exponential, which is NaN for an infinite exponent.
    list.push_back({"Erf.infinity", "Erfc(inf)", [=] { return std::isfinite(inf); }, [=] { return Num(Erfc(inf)); },
                    [=] { return Num(calvora::store(0.0 * calvora::env::exp(-(static_cast<calvora::ext>(inf) * inf)))); }, "", "0"});
    return list;
}

}  // namespace compat
