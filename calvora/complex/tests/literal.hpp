// The complex tangents' formula as written, the reference model of the complex
// tests and the compatibility page's examples: tan and tanh (cot and coth with
// sign -1) of the parts h (hyperbolic) and t (circular) as the quotients
// Sinh(2h) / d and sin 2t / d, d = Cosh(2h) + sign cos 2t, each rounded to 16 decimals.
#ifndef CALVORA_COMPLEX_TESTS_LITERAL_HPP
#define CALVORA_COMPLEX_TESTS_LITERAL_HPP

#include "calvora/arith.h"
#include "calvora/complex.h"
#include "calvora/elementary.h"
#include "frame/numenv.hpp"

namespace cplx_test {

inline Complex TangentLiteral(double h, double t, int sign, bool tangent_of_x) {
    namespace env = calvora::env;
    using calvora::ext;
    const auto r16 = [](double v) { return Round(v, 16); };
    const ext s = env::sin(2 * static_cast<ext>(t)), c = env::cos(2 * static_cast<ext>(t));
    const ext d = Cosh(2 * h) + sign * c;
    const double hq = r16(static_cast<double>(Sinh(2 * h) / d)), tq = r16(static_cast<double>(s / d));
    const double hs = sign > 0 ? hq : r16(static_cast<double>(-(Sinh(2 * h) / d)));
    const double ts = sign > 0 ? tq : r16(static_cast<double>(-(s / d)));
    return tangent_of_x ? Complex{tq, hs} : Complex{hq, ts};
}

}  // namespace cplx_test

#endif
