// calvora/distributions/discrete/negative_binomial.cpp: _NBinoPDF, _NBinoCDF, _NBinoINV, _NBinoE, _NBinoVAR
//
// Method: k events of probability p before the r-th event of probability 1 - p.
//   C(k + r - 1, k) = nearest 32-bit integer of e^(GammaLn(r + k) - GammaLn(k + 1)
//   - GammaLn(r)), times pow(p, k) pow(1 - p, r); where that coefficient does not fit
//   32 bits it is used as a floating value (in logarithms where a power underflows).
//   The cumulative function is 1 - BetaInc(p, k + 1, r); the inverse bisects it
//   below an upper end found by doubling.
//   Beyond k + r = 1000 (the large region): the mass function in its saddle-point
//   form, r / (k + r) times a binomial probability; the cumulative function as
//   I_(1-p)(r, k + 1) by its continued fraction with a saddle-point prefix; the
//   inverse as the smallest k whose cumulative probability reaches q, searched from
//   the Cornish-Fisher start (-2147483648 where that k exceeds 2147483647, 2^30
//   for q = 1, where the literal doubling ends).
// Guards: k < 0, r <= 0, p < 0 or p > 1 -> 0.0 (the inverse tests q, r and p, and
//   also rejects a NaN q or p).
#include <cmath>

#include "calvora/distributions/discrete.h"
#include "calvora/special.h"
#include "distributions/guards.hpp"
#include "distributions/discrete/discrete.hpp"
#include "distributions/discrete/search.hpp"
#include "special/beta_integers.hpp"
#include "special/stirling.hpp"

using namespace calvora;
using namespace calvora::discrete;

namespace {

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
    // compat _NBinoCDF.nan: _NBinoCDF | p NaN | BetaInc takes the NaN for an x outside [0, 1], prints its line "Exit" and gives 0, so the result is 1
    if (std::isnan(p)) return kNaN;
    return store(1 - static_cast<ext>(BetaInc(p, static_cast<double>(k) + 1, r)));
}

}  // namespace

namespace calvora::discrete {

// The literal algorithm holds while k + r <= 1000: the 32-bit coefficient, where it
// fits, and the incomplete beta function of the fraction with its 100 steps stay
// within their seven digits.  Beyond, the coefficients (floating ones past 2^31)
// carry the error of the GammaLn values (1e-6 relative near 2^31) and the fraction
// needs thousands of steps.
// compat _NBino.large: _NBinoPDF, _NBinoCDF, _NBinoINV | k + r > 1000 | the 32-bit coefficient turns into -2147483648 and the probabilities negative; BetaInc's fraction needs thousands of steps
bool InLiteralRegionNBino(std::int32_t k, std::int32_t r) noexcept {
    return static_cast<std::int64_t>(k) + r <= 1000;
}

// Within that region, the literal cumulative value is kept from 1e-6 on.  Below, the
// difference 1 - BetaInc has cancelled: BetaInc's value near 1, rounded to a double,
// leaves an absolute 1.1e-16 (_NBinoCDF(0, 34, 0.9) = 1e-34 came out 0), and the
// searches of the inverse would stop on such zeros.
// compat _NBinoCDF.cancellation: _NBinoCDF, _NBinoINV | 1 - BetaInc(p, k + 1, r) < 1e-6 (k + r <= 1000) | 1 - BetaInc cancels: a value below 1.1e-16 comes out 0
bool LiteralCdfKeepsItsDigits(double literal) noexcept { return !(literal < 1e-6); }

}  // namespace calvora::discrete

namespace {

// The large region: k >= 0, r >= 1, 0 <= p <= 1.
double LargeNBinoPDF(int32_t k, int32_t r, double p) {
    if (p == 0 || p == 1) return p == 0 && k == 0 ? 1.0 : 0.0;
    const std::int64_t m = static_cast<std::int64_t>(k) + r;
    const special::BinomialMeans mu = special::MeansOf(k, m, p);
    return store(static_cast<ext>(r) / m * special::BinomialSaddle(k, m, mu.ma, mu.mb, mu.d));
}
// P(X <= k) = I_(1-p)(r, k + 1) and P(X > k) = I_p(k + 1, r).
double LargeNBinoBelow(std::int64_t k, int32_t r, double p) {
    return store(special::IncompleteBetaIntegers(k + 1, r, p).upper);
}
double LargeNBinoAbove(std::int64_t k, int32_t r, double p) {
    return store(special::IncompleteBetaIntegers(k + 1, r, p).lower);
}
// q in [0, 1], r >= 1, 0 <= p < 1.
int32_t LargeNBinoINV(double q, int32_t r, double p) {
    if (p == 0) return 0;
    // by design: q = 1 is never reached; 2^30, where the literal doubling ends too.
    if (q >= 1) return int32_t{1} << 30;
    constexpr std::int64_t kBeyond = std::int64_t{1} << 31;   // past every 32-bit count
    const double sd = std::sqrt(p * r) / (1 - p);
    const Moments m{p * r / (1 - p), sd, (1 + p) / std::sqrt(p * r)};
    const std::int64_t k = QuantileSearch(
        q, 0, kBeyond, CornishFisherStart(q, m, 0, kBeyond),
        [&](std::int64_t i) { return LargeNBinoBelow(i, r, p); },
        [&](std::int64_t i) { return LargeNBinoAbove(i, r, p); });
    return k >= kBeyond ? kInt32Invalid : static_cast<int32_t>(k);
}

// _NBinoCDF for k >= 0, r >= 1 and p in [0, 1] or NaN: the literal value inside its
// region, the large region's beyond.
double Cdf(int32_t k, int32_t r, double p) {
    if (std::isnan(p)) return NBinoCdf(k, r, p);
    if (!InLiteralRegionNBino(k, r)) return LargeNBinoBelow(k, r, p);
    const double literal = NBinoCdf(k, r, p);
    return LiteralCdfKeepsItsDigits(literal) ? literal : LargeNBinoBelow(k, r, p);
}

}  // namespace

extern "C" {

double _NBinoPDF(int32_t k, int32_t r, double p) {
    if (dist::negative(k) || r <= 0 || dist::probability_rejected(p)) return dist::kRejected;
    if (!InLiteralRegionNBino(k, r)) return LargeNBinoPDF(k, r, p);
    const double q = store(1 - static_cast<ext>(p));
    const int32_t c = Coefficient32(wrap_add32(r, k), wrap_add32(k, 1), r);
    const double pk = std::pow(p, static_cast<double>(k));
    const double qr = std::pow(q, static_cast<double>(r));
    // compat _NBinoPDF.coefficient: _NBinoPDF | C(k + r - 1, k) > 2147483647 (k + r <= 1000) | the 32-bit coefficient turns into -2147483648 and the probability negative
    if (c != kInt32Invalid) return store(static_cast<ext>(c) * pk * qr);
    return NBinoWide(k, r, p, q, pk, qr);
}

double _NBinoCDF(int32_t k, int32_t r, double p) {
    if (dist::negative(k) || r <= 0 || dist::probability_rejected(p)) return dist::kRejected;
    return Cdf(k, r, p);
}

int32_t _NBinoINV(double q, int32_t r, double p) {
    if (!dist::in_unit(q) || r <= 0 || !dist::in_unit(p)) return dist::kRejectedInt;
    auto g = [&](int32_t k) { return k < 0 ? 0.0 : Cdf(k, r, p); };
    // by design: p = 1 (no r-th other event ever comes) and q = 1 (never reached) keep
    //   the literal search and its end near 2^30.
    if (p == 1 || q == 1) {
        const int32_t hi = DoublingEnd(q, g, [](int32_t) { return false; });
        return hi < 0 ? 0 : IntegerSearch(q, 0, hi, g);
    }
    // The literal doubling and search while every count they evaluate keeps k + r
    // within the literal region; the large-region search beyond.
    if (r <= 488) {
        int32_t hi = 1;
        double c = 0;
        for (int e = 0; e <= 9; ++e) {
            hi = int32_t{1} << e;
            c = g(hi);
            if (std::isnan(c)) return 0;
            if (c > q) break;
        }
        if (c > q) return IntegerSearch(q, 0, hi, g);
    }
    return LargeNBinoINV(q, r, p);
}

double _NBinoE(int32_t k, int32_t r, double p) {
    if (dist::negative(k) || r <= 0 || dist::probability_rejected(p)) return dist::kRejected;
    return store(static_cast<ext>(p) * r / (1 - static_cast<ext>(p)));
}

double _NBinoVAR(int32_t k, int32_t r, double p) {
    if (dist::negative(k) || r <= 0 || dist::probability_rejected(p)) return dist::kRejected;
    return store(static_cast<ext>(p) * r / std::pow(store(1 - static_cast<ext>(p)), 2.0));
}

}  // extern "C"
