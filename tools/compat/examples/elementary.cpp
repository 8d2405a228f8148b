// tools/compat/examples/elementary.cpp: the elementary functions' entries.
//
// References: mpmath at 400 bits (sin, tan, asin, acos, acot, sinh, tanh, asinh,
// acosh, acoth of the double argument), rounded to the nearest double.
#include <cstdint>
#include <string>

#include "../compat.hpp"
#include "calvora/elementary.h"
#include "elementary/regions.hpp"
#include "elementary/tests/literal.hpp"
#include "frame/numenv.hpp"

namespace compat {

namespace {

namespace el = calvora::elementary;
namespace lit = eltest::literal;
using calvora::ext;

// (p - q) / (p + q) for p = e^x, q = e^-x, as Tanh forms it.
ext TanhRatio(double x) {
    // Widening x before the negation keeps the sign change exact and selects the ext exponential.
    // For x = 20000, e^x is about 10^8686, above the 1.2e4932 limit of an 80-bit ext, so there p
    // becomes infinite and q becomes 0.
    const ext p = calvora::env::exp(x), q = calvora::env::exp(-static_cast<ext>(x));
    // With p infinite and q = 0 this is inf / inf, a NaN, though the true limit is 1. For tiny x
    // the difference cancels instead: at 1e-20 both exponentials round to 1 and the ratio is 0.
    return (p - q) / (p + q);
}

}  // namespace

// Each entry gives, by position, its name, the call as text, a region or guard test, the library's
// result, the literal model's result, a note and the reference value. The lambdas capture nothing,
// so the argument is written out again in each of them and in the call text; change all of these
// together.
ExampleList ElementaryExamples() {
    // Building the list evaluates none of the calls; they run when a caller invokes the lambdas,
    // TanhRatio(20000) included.
    return {
        {"Sin.reduction", "Sin(-7.197441919247503e18)",
         [] { return calvora::env::InLiteralRegionCircular(-7.197441919247503e18, lit::SinExt(-7.197441919247503e18)); },
         [] { return Num(Sin(-7.197441919247503e18)); },
         [] { return Num(lit::Sin(-7.197441919247503e18)); }, "",
         "0.003788885463100422"},
        {"Tan.reduction", "Tan(1e15)",
         [] { return calvora::env::InLiteralRegionTangent(1e15, lit::TanExt(1e15)); },
         [] { return Num(Tan(1e15)); },
         [] { return Num(lit::Tan(1e15)); }, "",
         "-1.672414782127583"},
        {"ASin.near-one", "ASin(0.9999999998835847)",   // 1 - 2^-33
         [] { return el::InLiteralRegionArcSine(0.9999999998835847); },
         [] { return Num(ASin(0.9999999998835847)); },
         [] { return Num(lit::ASin(0.9999999998835847)); }, "",
         "1.570781068005834"},
        {"ACos.near-one", "ACos(0.9999999998318655)",
         [] { return el::InLiteralRegionArcCosine(0.9999999998318655); },
         [] { return Num(ACos(0.9999999998318655)); },
         [] { return Num(lit::ACos(0.9999999998318655)); }, "",
         "1.8337639233134508e-05"},
        {"ACot.large", "ACot(1e10)",
         [] { return el::InLiteralRegionArcCotangent(1e10); },
         [] { return Num(ACot(1e10)); },
         [] { return Num(lit::ACot(1e10)); }, "",
         "1e-10"},
        {"Sinh.small", "Sinh(1e-20)",
         [] { return el::InLiteralRegionSinh(1e-20); },
         [] { return Num(Sinh(1e-20)); },
         [] { return Num(lit::Sinh(1e-20)); }, "",
         "1e-20"},
        {"Tanh.small", "Tanh(1e-20)",
         [] { return el::InLiteralRegionSmall(1e-20); },
         [] { return Num(Tanh(1e-20)); },
         [] { return Num(lit::Tanh(1e-20)); }, "",
         "1e-20"},
        {"ASinh.negative", "ASinh(-1e10)",
         [] { return el::InLiteralRegionArcSinh(-1e10); },
         [] { return Num(ASinh(-1e10)); },
         [] { return Num(lit::ASinh(-1e10)); }, "",
         "-23.7189981105004"},
        {"ACosh.near-one", "ACosh(1.0000000000009095)",   // 1 + 2^-40
         [] { return el::InLiteralRegionArcCosh(1.0000000000009095); },
         [] { return Num(ACosh(1.0000000000009095)); },
         [] { return Num(lit::ACosh(1.0000000000009095)); }, "",
         "1.3486991523485068e-06"},
        {"ACoth.large", "ACoth(1e10)",
         [] { return el::InLiteralRegionArcCoth(1e10); },
         [] { return Num(ACoth(1e10)); },
         [] { return Num(lit::ACoth(1e10)); }, "",
         "1e-10"},
        {"_FrExp.special", "_FrExp(0, &e)",
         [] { return !(0.0 == 0); },   // the guard's test: x = 0, or not finite
         [] {
             // The start value 7 differs from the expected exponent 0, so a call that leaves e
             // unwritten shows up as "e = 7".
             std::int32_t e = 7;
             // The call needs its own statement: inside one + chain, e could be read before the
             // call has written it.
             const double m = _FrExp(0, &e);
             return Num(m) + ", e = " + std::to_string(e);
         },
         [] {
             // The same start value as above, so an unwritten exponent reads alike on both sides.
             std::int32_t e = 7;
             const double m = lit::FrExp(0, &e);
             // Keep this format identical to the library lambda's and to the reference "0, e = 0",
             // or equal results would differ as text.
             return Num(m) + ", e = " + std::to_string(e);
         }, "",
         "0, e = 0"},   // 0 = 0 * 2^0
        {"Tanh.overflow", "Tanh(20000)",
         [] { return el::InLiteralRegionExpRatio(20000, TanhRatio(20000)); },
         [] { return Num(Tanh(20000)); },
         [] { return Num(lit::Tanh(20000)); }, "",
         "1"},
    };
}

}  // namespace compat
