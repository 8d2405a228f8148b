// Agreement with std::complex<long double> away from branch cuts.  Every part
// the library returns is rounded to 16 decimals and most exports chain a few
// such roundings, so the allowance is a few units of 1e-16 relative to the
// modulus of the value (plus the conditioning noted per function).
#include <complex>
#include <cstdio>
#include <vector>

#include "complex_testing.hpp"

using namespace cplx_test;

namespace {

using C = std::complex<long double>;
using Fn = void (*)(const Complex *, Complex *);

struct Case {
    const char *name;
    Fn f;
    C (*ref)(C);
    bool (*domain)(C);   // points kept well away from the cuts and poles
    double tol;          // allowance, relative to max(1, |value|)
};

bool anywhere(C) { return true; }
bool off_real_cuts(C z) { return std::fabs(z.imag()) > 0.2L || std::fabs(z.real()) < 0.8L; }   // |x| > 1 on the real axis
bool off_imag_cuts(C z) { return std::fabs(z.real()) > 0.2L || std::fabs(z.imag()) < 0.8L; }   // |y| > 1 on the imaginary axis
bool off_negative_axis(C z) { return z.real() > 0 || std::fabs(z.imag()) > 0.2L; }
bool right_half(C z) { return z.real() > 0.2L && off_real_cuts(z); }
bool off_acosh_cut(C z) { return std::fabs(z.imag()) > 0.2L || z.real() > 1.2L; }   // x < 1 on the real axis
bool atanh_strip(C z) { return std::fabs(z.real()) < 0.8L; }
bool acoth_strip(C z) { return std::fabs(z.real()) > 1.2L; }
bool off_zeros_of_sin(C z) { return std::abs(std::sin(z)) > 0.1L; }
bool off_zeros_of_cos(C z) { return std::abs(std::cos(z)) > 0.1L; }
bool off_zeros_of_sinh(C z) { return std::abs(std::sinh(z)) > 0.1L; }
bool off_zeros_of_cosh(C z) { return std::abs(std::cosh(z)) > 0.1L; }
bool off_poles_of_atan(C z) { return std::abs(z - C(0, 1)) > 0.2L && std::abs(z + C(0, 1)) > 0.2L && off_imag_cuts(z); }

const C kI(0, 1);
const Case kCases[] = {
    {"CSin", CSin, [](C z) { return std::sin(z); }, anywhere, 4e-16},
    {"CCos", CCos, [](C z) { return std::cos(z); }, anywhere, 4e-16},
    {"CTan", CTan, [](C z) { return std::tan(z); }, off_zeros_of_cos, 2e-15},
    {"CCot", CCot, [](C z) { return 1.0L / std::tan(z); }, off_zeros_of_sin, 2e-15},
    {"CSinh", CSinh, [](C z) { return std::sinh(z); }, anywhere, 4e-16},
    {"CCosh", CCosh, [](C z) { return std::cosh(z); }, anywhere, 4e-16},
    {"CTanh", CTanh, [](C z) { return std::tanh(z); }, off_zeros_of_cosh, 2e-15},
    {"CCoth", CCoth, [](C z) { return 1.0L / std::tanh(z); }, off_zeros_of_sinh, 2e-15},
    // B = R - x^2 - y^2 and S - 1 cancel near the real segment, where both are found.
    {"CASin", CASin, [](C z) { return std::asin(z); }, off_real_cuts, 8e-15},
    {"CACos", CACos, [](C z) { return std::acos(z); }, off_real_cuts, 8e-15},
    {"CATan", CATan, [](C z) { return std::atan(z); }, off_poles_of_atan, 2e-15},
    {"CACot", CACot, [](C z) { return 1.5707963267948966192L - std::atan(z); }, off_poles_of_atan, 2e-15},
    // For x < 0, z + sqrt(z^2 + 1) cancels after z^2 was formed from a rounded
    // angle; the chain's value stands while it is within 1e-14.
    {"CASinh", CASinh, [](C z) { return std::asinh(z); }, off_imag_cuts, 1.2e-14},
    {"CACosh", CACosh, [](C z) { return std::acosh(z); }, right_half, 4e-15},
    // In the left half-plane ln(z + sqrt(z^2 - 1)) is mostly the negative of the principal value.
    {"CACosh ln", CACosh, [](C z) { return std::log(z + std::sqrt(z * z - 1.0L)); }, off_acosh_cut, 1.2e-14},
    {"CATanh", CATanh, [](C z) { return std::atanh(z); }, atanh_strip, 4e-15},
    {"CACoth", CACoth, [](C z) { return 0.5L * std::log((z + 1.0L) / (z - 1.0L)); }, acoth_strip, 4e-15},
    {"CLn", CLn, [](C z) { return std::log(z); }, off_negative_axis, 1e-15},
    {"CNRt 3", [](const Complex *z, Complex *r) { CNRt(z, 3, r); }, [](C z) { return std::pow(z, 1.0L / 3); },
     off_negative_axis, 1e-15},
    {"CNRt -2", [](const Complex *z, Complex *r) { CNRt(z, -2, r); }, [](C z) { return 1.0L / std::sqrt(z); },
     off_negative_axis, 1e-15},
    {"CNRts 5 2", [](const Complex *z, Complex *r) { CNRts(z, 5, 2, r); },
     [](C z) { return std::polar(std::pow(std::abs(z), 0.2L), (std::arg(z) + 4 * 3.141592653589793238L) / 5); },
     off_negative_axis, 1e-15},
    {"CLns 1", [](const Complex *z, Complex *r) { CLns(z, 1, r); },
     [](C z) { return std::log(z) + C(0, 2 * 3.141592653589793238L); }, off_negative_axis, 1e-15},
    // De Moivre multiplies the angle, already rounded to 16 decimals, by k.
    {"CPow 5", [](const Complex *z, Complex *r) { CPow(z, 5, r); }, [](C z) { return z * z * z * z * z; },
     anywhere, 5e-15},
    {"CPow -3", [](const Complex *z, Complex *r) { CPow(z, -3, r); }, [](C z) { return 1.0L / (z * z * z); },
     anywhere, 2e-15},
};

std::vector<C> grid() {
    std::vector<C> g;
    const long double xs[] = {-2.75, -1.3, -0.9, -0.45, -0.1, 0.15, 0.6, 0.95, 1.4, 2.2, 3.1};
    const long double ys[] = {-2.4, -1.1, -0.7, -0.3, 0.25, 0.55, 0.85, 1.35, 2.9};
    for (long double x : xs)
        for (long double y : ys) g.emplace_back(x, y);
    return g;
}

TEST(ComplexReference, AgreesWithLongDoubleComplex) {
    const std::vector<C> points = grid();
    for (const Case &c : kCases) {
        double worst = 0;
        for (const C &p : points) {
            if (!c.domain(p)) continue;
            const Complex z = {static_cast<double>(p.real()), static_cast<double>(p.imag())};
            Complex got;
            c.f(&z, &got);
            const C want = c.ref(C(z.re, z.im));
            const long double scale = std::max(1.0L, std::abs(want));
            const long double err =
                std::max(std::fabs(got.re - want.real()), std::fabs(got.im - want.imag())) / scale;
            worst = std::max(worst, static_cast<double>(err));
            EXPECT_LE(err, c.tol) << c.name << "(" << z.re << ", " << z.im << ") = (" << got.re << ", "
                                  << got.im << "), want (" << static_cast<double>(want.real()) << ", "
                                  << static_cast<double>(want.imag()) << ")";
        }
        std::printf("%-10s worst %.2e (allowed %.0e)\n", c.name, worst, c.tol);
    }
}

}  // namespace
