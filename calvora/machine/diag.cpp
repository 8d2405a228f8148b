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

extern "C" void Diag(MachineParams *p) {
    const double one = 1.0;
    const double two = store(static_cast<ext>(one) + one);
    const double zero = store(static_cast<ext>(one) - one);
    double a, b, temp, temp1, tempa;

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

    int32_t irnd = 0;
    const double betah = store(static_cast<ext>(beta) / two);
    temp = store(static_cast<ext>(betah) + a);
    if (static_cast<ext>(temp) - a != zero) irnd = 1;
    tempa = store(static_cast<ext>(beta) + a);
    temp = store(static_cast<ext>(betah) + tempa);
    if (irnd == 0 && static_cast<ext>(temp) - tempa != zero) irnd = 2;

    int32_t negep = it + 3;
    const double betain = store(static_cast<ext>(one) / beta);
    a = one;
    for (int32_t i = 0; i < negep; ++i) a = store(static_cast<ext>(betain) * a);
    b = a;
    for (;;) {
        temp = store(static_cast<ext>(one) - a);
        if (static_cast<ext>(temp) - one != zero) break;
        a = store(static_cast<ext>(beta) * a);
        --negep;
    }
    negep = -negep;
    const double epsneg = a;

    int32_t machep = -it - 3;
    a = b;
    for (;;) {
        temp = store(static_cast<ext>(a) + one);
        if (static_cast<ext>(temp) - one != zero) break;
        a = store(static_cast<ext>(beta) * a);
        ++machep;
    }
    const double eps = a;

    int32_t ngrd = 0;
    temp = store(static_cast<ext>(eps) + one);
    if (irnd == 0 && static_cast<ext>(one) * temp - one != zero) ngrd = 1;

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
        if (static_cast<ext>(beta) * temp1 == z) break;
        ++i;
        k += k;
    }

    int32_t iexp, mx;
    if (ibeta != 10) {
        iexp = i + 1;
        mx = k + k;
    } else {
        iexp = 2;
        int32_t iz = ibeta;
        while (k >= iz) {
            iz *= ibeta;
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
            if (static_cast<ext>(beta) * temp1 == y && temp != y) {
                nxres = 3;
                xmin = y;
                break;
            }
        } else {
            break;
        }
    }

    const int32_t minexp = -k;
    if (mx <= k + k - 3 && ibeta != 10) {
        mx += mx;
        ++iexp;
    }
    int32_t maxexp = minexp + mx;
    irnd += nxres;
    if (irnd >= 2) maxexp -= 2;
    i = maxexp + minexp;
    if (ibeta == 2 && i == 0) --maxexp;
    if (i > 20) --maxexp;
    if (a != y) maxexp -= 2;

    double xmax = store(static_cast<ext>(one) - epsneg);
    if (static_cast<ext>(one) * xmax != xmax) xmax = store(static_cast<ext>(one) - static_cast<ext>(beta) * epsneg);
    xmax = store(xmax / (static_cast<ext>(beta) * beta * beta * xmin));
    i = maxexp + minexp + 3;
    for (int32_t j = 0; j < i; ++j) {
        if (ibeta == 2) xmax = store(static_cast<ext>(xmax) + xmax);
        else xmax = store(static_cast<ext>(beta) * xmax);
    }

    p->ibeta = ibeta;
    p->it = it;
    p->irnd = irnd;
    p->ngrd = ngrd;
    p->machep = machep;
    p->negep = negep;
    p->iexp = iexp;
    p->minexp = minexp;
    p->maxexp = maxexp;
    p->eps = eps;
    p->epsneg = epsneg;
    p->xmin = xmin;
    p->xmax = xmax;
}
