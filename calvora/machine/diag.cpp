// calvora/machine/diag.cpp: Diag, the floating-point parameters found by experiment
// Method: W. J. Cody's MACHAR (Numerical Recipes' machar).  Every assignment is
//         stored as a double and every test is made on the extended value of an
//         expression of stored values; evaluated wholly in the extended format the
//         same steps would describe that format (64 digits) instead.
// Guards: none.
#include <cmath>

#include "calvora/machine.h"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;

namespace {

// The constants of the method, as its first three assignments store them.
constexpr double one = 1.0;
constexpr double two = 2.0;    // one + one
constexpr double zero = 0.0;   // one - one

// The radix and the number of its digits in the significand.  `a` is the first
// power of two where adding one is lost: the rounding test starts from it.
struct Radix {
    double a;
    int32_t ibeta;
    double beta;
    int32_t it;
};

Radix FindRadix() noexcept {
    double a, b, temp, temp1;
    a = one;
    do {
        a = store(static_cast<ext>(a) + a);
        temp = store(static_cast<ext>(one) + a);
        temp1 = store(static_cast<ext>(temp) - a);
    } while (static_cast<ext>(temp1) - one == zero);

    b = one;
    int32_t itemp;
    do {
        b = store(static_cast<ext>(b) + b);
        temp = store(static_cast<ext>(b) + a);
        itemp = calvora::to_int32_floor(static_cast<ext>(temp) - a);
    } while (itemp == 0);
    const int32_t ibeta = itemp;
    const double beta = ibeta;

    int32_t it = 0;
    b = one;
    do {
        ++it;
        b = store(static_cast<ext>(beta) * b);
        temp = store(static_cast<ext>(one) + b);
        temp1 = store(static_cast<ext>(temp) - b);
    } while (static_cast<ext>(temp1) - one == zero);
    return {a, ibeta, beta, it};
}

// 0 for chopping, 1 for rounding, 2 for rounding that is not to nearest.
int32_t RoundingKind(const Radix &r) noexcept {
    int32_t irnd = 0;
    const double betah = store(static_cast<ext>(r.beta) / two);
    double temp = store(static_cast<ext>(betah) + r.a);
    if (static_cast<ext>(temp) - r.a != zero) irnd = 1;
    const double tempa = store(static_cast<ext>(r.beta) + r.a);
    temp = store(static_cast<ext>(betah) + tempa);
    if (irnd == 0 && static_cast<ext>(temp) - tempa != zero) irnd = 2;
    return irnd;
}

// The smallest powers of the radix that change 1 when subtracted (epsneg) and when
// added (eps), with their exponents.
struct Epsilons {
    int32_t negep;
    double epsneg;
    int32_t machep;
    double eps;
};

Epsilons FindEpsilons(const Radix &r) noexcept {
    double temp;
    int32_t negep = r.it + 3;
    const double betain = store(static_cast<ext>(one) / r.beta);
    double a = one;
    for (int32_t i = 0; i < negep; ++i) a = store(static_cast<ext>(betain) * a);
    const double b = a;
    for (;;) {
        temp = store(static_cast<ext>(one) - a);
        if (static_cast<ext>(temp) - one != zero) break;
        a = store(static_cast<ext>(r.beta) * a);
        --negep;
    }
    negep = -negep;
    const double epsneg = a;

    int32_t machep = -r.it - 3;
    a = b;
    for (;;) {
        temp = store(static_cast<ext>(a) + one);
        if (static_cast<ext>(temp) - one != zero) break;
        a = store(static_cast<ext>(r.beta) * a);
        ++machep;
    }
    return {negep, epsneg, machep, a};
}

// The smallest power of the radix found by repeated squaring and then division
// (xmin), the exponent bits (iexp), k = -minexp, mx and nxres as the method keeps
// them, and the last a and y of the division, which the largest exponent tests.
struct Underflow {
    int32_t iexp, k, mx, nxres;
    double xmin, a, y;
};

Underflow FindUnderflow(const Radix &r, double eps) noexcept {
    double a, temp, temp1;
    const double betain = store(static_cast<ext>(one) / r.beta);
    int32_t i = 0, k = 1, nxres = 0;
    double z = betain, y;
    const double t = store(static_cast<ext>(eps) + one);
    for (;;) {
        y = z;
        z = store(static_cast<ext>(y) * y);
        a = store(static_cast<ext>(one) * z);
        temp = store(static_cast<ext>(t) * z);
        if (static_cast<ext>(a) + a == zero || std::fabs(z) >= y) break;
        temp1 = store(static_cast<ext>(betain) * temp);
        if (static_cast<ext>(r.beta) * temp1 == z) break;
        ++i;
        k += k;
    }

    int32_t iexp, mx;
    if (r.ibeta != 10) {
        iexp = i + 1;
        mx = k + k;
    } else {
        iexp = 2;
        int32_t iz = r.ibeta;
        while (k >= iz) {
            iz *= r.ibeta;
            ++iexp;
        }
        mx = iz + iz - 1;
    }

    double xmin;
    for (;;) {
        xmin = y;
        y = store(static_cast<ext>(betain) * y);
        a = store(static_cast<ext>(one) * y);
        temp = store(static_cast<ext>(t) * y);
        if (static_cast<ext>(a) + a != zero && std::fabs(y) < xmin) {
            ++k;
            temp1 = store(static_cast<ext>(betain) * temp);
            if (static_cast<ext>(r.beta) * temp1 == y && temp != y) {
                nxres = 3;
                xmin = y;
                break;
            }
        } else {
            break;
        }
    }
    return {iexp, k, mx, nxres, xmin, a, y};
}

// The largest number, from 1 - epsneg scaled up by the radix maxexp + minexp + 3 times.
double FindMaximum(const Radix &r, double epsneg, double xmin, int32_t maxexp, int32_t minexp) noexcept {
    double xmax = store(static_cast<ext>(one) - epsneg);
    if (static_cast<ext>(one) * xmax != xmax) xmax = store(static_cast<ext>(one) - static_cast<ext>(r.beta) * epsneg);
    xmax = store(xmax / (static_cast<ext>(r.beta) * r.beta * r.beta * xmin));
    const int32_t i = maxexp + minexp + 3;
    for (int32_t j = 0; j < i; ++j) {
        if (r.ibeta == 2) xmax = store(static_cast<ext>(xmax) + xmax);
        else xmax = store(static_cast<ext>(r.beta) * xmax);
    }
    return xmax;
}

}  // namespace

extern "C" void Diag(MachineParams *p) {
    const Radix r = FindRadix();
    int32_t irnd = RoundingKind(r);
    const Epsilons e = FindEpsilons(r);
    int32_t ngrd = 0;
    const double temp = store(static_cast<ext>(e.eps) + one);
    if (irnd == 0 && static_cast<ext>(one) * temp - one != zero) ngrd = 1;

    Underflow u = FindUnderflow(r, e.eps);
    const int32_t minexp = -u.k;
    if (u.mx <= u.k + u.k - 3 && r.ibeta != 10) {
        u.mx += u.mx;
        ++u.iexp;
    }
    int32_t maxexp = minexp + u.mx;
    irnd += u.nxres;
    if (irnd >= 2) maxexp -= 2;
    const int32_t i = maxexp + minexp;
    if (r.ibeta == 2 && i == 0) --maxexp;
    if (i > 20) --maxexp;
    if (u.a != u.y) maxexp -= 2;

    p->ibeta = r.ibeta;
    p->it = r.it;
    p->irnd = irnd;
    p->ngrd = ngrd;
    p->machep = e.machep;
    p->negep = e.negep;
    p->iexp = u.iexp;
    p->minexp = minexp;
    p->maxexp = maxexp;
    p->eps = e.eps;
    p->epsneg = e.epsneg;
    p->xmin = u.xmin;
    p->xmax = FindMaximum(r, e.epsneg, u.xmin, maxexp, minexp);
}
