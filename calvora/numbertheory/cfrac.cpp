// calvora/numbertheory/cfrac.cpp: CFrac and Rat, regular continued fractions
// Method: each complete quotient is cut (not rounded) to WorkingDigits - 1 decimals, so a
//         terminating decimal ends; the expansion stops once the next complete quotient reaches
//         1e-10 / Epsilon (about 4.5e5) or after WorkingDigits + 1 quotients.
// Guards: x < 0, NaN or x at or above that bound give no quotients (CFrac 0, Rat 1/0 and 0).
#include <cmath>

#include "calvora/frame.h"
#include "calvora/numbertheory.h"
#include "frame/numenv.hpp"

namespace calvora {
namespace {

constexpr int kMaxQuotients = 64;   // WorkingDigits + 1 is 17 with IEEE doubles

// Partial quotients of x into a[]; returns their number.
int Expand(double x, std::int32_t a[kMaxQuotients]) noexcept {
    const double e = Epsilon();
    const std::int32_t d = WorkingDigits();
    const double s = std::pow(10.0, d - 1);
    const double tiny = std::pow(10.0, -10.0);
    int i = 0;
    while ((1.0L / x) * tiny > e && i <= d && i < kMaxQuotients) {
        a[i] = to_int32_floor(x);
        x = store(floor_ext((1.0L / (static_cast<ext>(x) - a[i])) * s) / s);
        ++i;
    }
    return i;
}

}  // namespace
}  // namespace calvora

extern "C" {

int32_t CFrac(double x, int64_t *out) {
    int32_t a[calvora::kMaxQuotients];
    const int u = calvora::Expand(x, a);
    for (int i = 0; i < u; ++i) out[i] = a[i];
    return u;
}

int32_t Rat(double x, int32_t k, int32_t *out) {
    if (k > 14) k = 14;
    int32_t a[calvora::kMaxQuotients];
    const int u = calvora::Expand(x, a);
    // by design: k < 0 uses no quotients (1/0, result 0), as k = -1 does by the recurrence.
    const int m = k < 0 ? 0 : (k < u ? k + 1 : u);
    int32_t p2 = 1, p1 = 0, q2 = 0, q1 = 1;   // P(j-2), P(j-1), Q(j-2), Q(j-1) at j = 2
    if (m == 0) {
        p1 = p2;
        q1 = q2;
    }
    for (int j = 2; j <= m; ++j) {
        const int32_t p = calvora::wrap_add32(calvora::wrap_mul32(p1, a[j - 1]), p2);
        const int32_t q = calvora::wrap_add32(calvora::wrap_mul32(q1, a[j - 1]), q2);
        p2 = p1;
        p1 = p;
        q2 = q1;
        q1 = q;
    }
    const int32_t a0 = u > 0 ? a[0] : 0;
    out[0] = calvora::wrap_add32(calvora::wrap_mul32(q1, a0), p1);
    out[1] = q1;
    return m;
}

}  // extern "C"
