// calvora/distributions/discrete/negative_binomial.cpp: _NBinoPDF, _NBinoCDF, _NBinoINV, _NBinoE, _NBinoVAR
//
// Method: k events of probability p before the r-th event of probability 1 - p.
//   C(k + r - 1, k) = nearest 32-bit integer of e^(GammaLn(r + k) - GammaLn(k + 1)
//   - GammaLn(r)), times pow(p, k) pow(1 - p, r); where that coefficient does not fit
//   32 bits it is used as a floating value (in logarithms where a power underflows).
//   The cumulative function is 1 - BetaInc(p, k + 1, r); the inverse bisects it
//   below an upper end found by doubling.
// Guards: k < 0, r <= 0, p < 0 or p > 1 -> 0.0 (the inverse tests q, r and p, and
//   also rejects a NaN q or p).
#include <cmath>

#include "calvora/distributions/discrete.h"
#include "calvora/special.h"
#include "distributions/discrete/discrete.hpp"

using namespace calvora;
using namespace calvora::discrete;

namespace {

bool Rejected(int32_t k, int32_t r, double p) noexcept { return k < 0 || r <= 0 || p < 0 || p > 1; }

// by design: a coefficient above 2147483647 would turn into -2147483648 and the
//   probability negative; it is taken as a floating value instead.
double NBinoWide(int32_t k, int32_t r, double p, double q, double pk, double qr) noexcept {
    if ((p == 0 && k > 0) || q == 0) return 0.0;
    const ext lc = CoefficientExponent(static_cast<double>(r) + k, static_cast<double>(k) + 1, r);
    const ext cv = round_even(env::exp(lc));
    if (is_finite(cv) && std::isnormal(pk) && std::isnormal(qr)) return store(cv * pk * qr);
    // note: in logarithms where a power underflows or the coefficient overflows.
    ext t = lc + static_cast<ext>(r) * env::ln(q);
    if (k > 0) t += static_cast<ext>(k) * env::ln(p);
    return store(exp_lim(t));
}

// 1 - I_p(k + 1, r), k + 1 formed exactly.
double NBinoCdf(int32_t k, int32_t r, double p) {
    // by design: a NaN p gives NaN (BetaInc would print its console line and count it as 0).
    if (std::isnan(p)) return kNaN;
    return store(1 - static_cast<ext>(BetaInc(p, static_cast<double>(k) + 1, r)));
}

}  // namespace

extern "C" {

double _NBinoPDF(int32_t k, int32_t r, double p) {
    if (Rejected(k, r, p)) return 0.0;
    const double q = store(1 - static_cast<ext>(p));
    const int32_t c = Coefficient32(wrap_add32(r, k), wrap_add32(k, 1), r);
    const double pk = std::pow(p, static_cast<double>(k));
    const double qr = std::pow(q, static_cast<double>(r));
    if (c != kInt32Invalid) return store(static_cast<ext>(c) * pk * qr);
    return NBinoWide(k, r, p, q, pk, qr);
}

double _NBinoCDF(int32_t k, int32_t r, double p) {
    if (Rejected(k, r, p)) return 0.0;
    return NBinoCdf(k, r, p);
}

int32_t _NBinoINV(double q, int32_t r, double p) {
    if (!(q >= 0 && q <= 1) || r <= 0 || !(p >= 0 && p <= 1)) return 0;
    auto g = [&](int32_t k) { return k < 0 ? 0.0 : NBinoCdf(k, r, p); };
    const int32_t hi = DoublingEnd(q, g, [](int32_t) { return false; });
    if (hi < 0) return 0;
    return IntegerSearch(q, 0, hi, g);
}

double _NBinoE(int32_t k, int32_t r, double p) {
    if (Rejected(k, r, p)) return 0.0;
    return store(static_cast<ext>(p) * r / (1 - static_cast<ext>(p)));
}

double _NBinoVAR(int32_t k, int32_t r, double p) {
    if (Rejected(k, r, p)) return 0.0;
    return store(static_cast<ext>(p) * r / std::pow(store(1 - static_cast<ext>(p)), 2.0));
}

}  // extern "C"
