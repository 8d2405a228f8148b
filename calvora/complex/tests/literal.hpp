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

using calvora::ext;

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

// atan z as its closed form reads for x != 0, A = x^2 + y^2 - 1 unrounded:
// (arctan(A / 2x) + sgn(x) h) / 2 + i artanh(2y / (x^2 + y^2 + 1)) / 2, each part
// rounded to 16 decimals; unrounded parts in *re_ext and *im_ext where asked for.
inline Complex ATanClosed(double x, double y, ext *re_ext = nullptr, ext *im_ext = nullptr) {
    namespace env = calvora::env;
    const ext u = x, v = y;
    const ext term = env::atan2((u * u + v * v - 1) / (2 * u), 1);
    const ext re = (term + Sgn(x) * static_cast<ext>(1.570796326794897)) / 2;
    const ext im = static_cast<ext>(ATanh(calvora::store(2 * v / (u * u + v * v + 1)))) / 2;
    if (re_ext) *re_ext = re;
    if (im_ext) *im_ext = im;
    return {Round(calvora::store(re), 16), Round(calvora::store(im), 16)};
}

}  // namespace cplx_test

#endif
