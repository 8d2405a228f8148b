// calvora/complex/powers.cpp: CPow, CNRt, CNRts, CLn, CLns
// Method: polar form.  rho = CAbs(z) and theta = CArg(z) arrive rounded to
//         WorkingDigits decimals; the modulus is raised with the math library's
//         pow and stored, the angle is carried in the extended format, and each
//         part cos(phi) * m, sin(phi) * m is rounded.  ln rho = log2 rho * ln 2.
// Guards: none.  A root index k = 0 divides in floating point (parts become NaN
//         or infinite); ln 0 gives a real part of -inf.  The branch term 2j wraps
//         in 32 bits.
#include <cmath>

#include "complex/complex_ops.hpp"

using calvora::ext;
using calvora::store;
using calvora::cplx::part;
using calvora::cplx::put;
using calvora::cplx::turns;
namespace env = calvora::env;

namespace {

// The root of modulus m = rho^(1/k) at the angle phi.
void polar_result(ext phi, double m, Complex *result) {
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(env::cos(phi) * m, d), part(env::sin(phi) * m, d));
}

double root_modulus(double rho, std::int32_t k) {
    const double e = store(1.0L / k);   // floating division: k = 0 gives +inf, never a trap
    return std::pow(rho, e);
}

}  // namespace

extern "C" {

void CPow(const Complex *z, std::int32_t k, Complex *result) {
    const double rho = CAbs(z), theta = CArg(z);
    const double m = std::pow(rho, static_cast<double>(k));
    polar_result(static_cast<ext>(theta) * k, m, result);
}

void CNRt(const Complex *z, std::int32_t k, Complex *result) {
    const double rho = CAbs(z), theta = CArg(z);
    polar_result(static_cast<ext>(theta) / k, root_modulus(rho, k), result);
}

void CNRts(const Complex *z, std::int32_t k, std::int32_t j, Complex *result) {
    const double rho = CAbs(z), theta = CArg(z);
    polar_result((theta + turns(j)) / k, root_modulus(rho, k), result);
}

void CLn(const Complex *z, Complex *result) {
    const double rho = CAbs(z), theta = CArg(z);
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(env::ln(rho), d), part(theta, d));
}

void CLns(const Complex *z, std::int32_t j, Complex *result) {
    const double rho = CAbs(z), theta = CArg(z);
    const std::int32_t d = calvora::WorkingDigits();
    put(result, part(env::ln(rho), d), part(theta + turns(j), d));
}

}  // extern "C"
