// tools/compat/examples/complex.cpp: the complex functions' entries.
//
// References: mpmath at 300 bits (cot, tan, sinh, atan of the complex argument), each
// part rounded to the nearest double; written as (real part, imaginary part).
#include <cmath>
#include <complex>
#include <string>

#include "../compat.hpp"
#include "calvora/complex.h"
#include "calvora/elementary.h"
#include "complex/regions.hpp"
#include "complex/tests/literal.hpp"
#include "frame/numenv.hpp"

namespace compat {

namespace {

using calvora::ext;

std::string Text(const Complex &z) { return "(" + Num(z.re) + ", " + Num(z.im) + ")"; }

template <class F>
std::string Call(F f, double x, double y) {
    const Complex z{x, y};
    Complex w{0, 0};
    f(&z, &w);
    return Text(w);
}

// The tangent family's denominator at the parts h (hyperbolic) and t (circular).
bool DenominatorStands(double h, double t, int sign) {
    const double ch = Cosh(2 * h);
    const ext c = calvora::env::cos(2 * static_cast<ext>(t));
    return calvora::cplx::InLiteralRegionTangent(ch, c, ch + sign * c);
}

// sin z = sin x cosh y + i cos x sinh y with each product as written.
Complex SinhLiteral(double x, double y) {
    const ext re = calvora::env::cos(y) * static_cast<ext>(Sinh(x));
    const ext im = calvora::env::sin(y) * static_cast<ext>(Cosh(x));
    return {Round(static_cast<double>(re), 16), Round(static_cast<double>(im), 16)};
}

}  // namespace

ExampleList ComplexExamples() {
    return {
        {"CTan.denominator", "CCot(1e-8 + 1e-8i)",
         [] { return DenominatorStands(1e-8, 1e-8, -1); },
         [] { return Call(CCot, 1e-8, 1e-8); },
         [] { return Text(cplx_test::TangentLiteral(1e-8, 1e-8, -1, true)); }, "",
         "(49999999.99999999, -50000000)"},
        {"CTan.overflow", "CTan(1 + 400i)",
         [] { return !(std::isfinite(400.0) && !std::isfinite(Cosh(800))); },   // the guard's test
         [] { return Call(CTan, 1, 400); },
         [] { return Text(cplx_test::TangentLiteral(400, 1, +1, true)); }, "",
         "(0, 1)"},   // the real part, 4e-348, is below the double range
        {"CSinh.zero-part", "CSinh(800 + 0i)",
         [] { return !(calvora::env::sin(0.0L) == 0 && std::isinf(Cosh(800))); },   // the guard's test
         [] { return Call(CSinh, 800, 0); },
         [] { return Text(SinhLiteral(800, 0)); }, "",
         "(inf, 0)"},   // the real part, 1.4e347, is beyond the double range
        {"CArg.nan", "CArg(0 + nan i)",
         [] { const double x = 0, y = std::nan(""); return x > 0 || x < 0 || (x == 0 && (y > 0 || y < 0 || y == 0)); },
         [] {
             const Complex z{0, std::nan("")};
             return Num(CArg(&z));
         },
         nullptr, "no case of the quadrant table applies: the angle is left undefined",
         ""},   // no angle
        {"CASin.closed-forms", "CATan(2.5e-7 + 0.99987i)",
         [] {
             ext re = 0, im = 0;
             cplx_test::ATanClosed(2.5e-7, 0.99987, &re, &im);
             const std::complex<long double> careful = std::atan(std::complex<long double>(2.5e-7, 0.99987));
             const long double size = std::abs(careful);
             return calvora::cplx::InLiteralRegionInversePart(re, careful.real(), size) &&
                    calvora::cplx::InLiteralRegionInversePart(im, careful.imag(), size);
         },
         [] { return Call(CATan, 2.5e-7, 0.99987); },
         [] { return Text(cplx_test::ATanClosed(2.5e-7, 0.99987)); }, "",
         "(0.0009615997802756476, 4.8205282184236635)"},
    };
}

}  // namespace compat
