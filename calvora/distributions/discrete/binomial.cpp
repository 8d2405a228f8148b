// calvora/distributions/discrete/binomial.cpp: BinoPDF, BinoCDF, BinoINV, BinoMEAN, BinoVAR
//
// Method: C(n, k) as the nearest 32-bit integer of e^(GammaLn(n + 1) - GammaLn(k + 1)
//   - GammaLn(n - k + 1)), times pow(p, k) (that product stored), times pow(1 - p, n - k).
//   Up to n = 33 every coefficient fits 32 bits.  BinoCDF sums the terms with a stored running sum and rounds to 16 decimals; BinoINV
//   bisects [0, n] on BinoCDF.
//   From n = 34 on (the large region): the mass function in its saddle-point form
//   (Stirling error and deviance terms), the cumulative function as the incomplete
//   beta function I_(1-p)(n - k, k + 1) by its continued fraction, the inverse as the smallest k
//   whose cumulative probability reaches q, searched from the Cornish-Fisher start.
// Guards: k < 0 or k > n -> 0.0 (MEAN and VAR too); p outside [0, 1] -> 0.0 for PDF,
//   CDF and INV; q outside [0, 1] or NaN -> 0 from INV.
#include <cmath>

#include "calvora/arith.h"
#include "calvora/distributions/discrete.h"
#include "distributions/guards.hpp"
#include "distributions/discrete/discrete.hpp"
#include "distributions/discrete/search.hpp"
#include "special/beta_integers.hpp"
#include "special/stirling.hpp"

namespace calvora::discrete {

// Only the literal region calls these (n <= 33), where every coefficient fits 32 bits.
namespace {
ext TermOf(std::int32_t c, std::int32_t i, std::int32_t n, double p, double q) noexcept {
    if (c == kInt32Invalid) return std::numeric_limits<ext>::quiet_NaN();
    const double pk = std::pow(p, static_cast<double>(i));
    const double qk = std::pow(q, static_cast<double>(n - i));
    return static_cast<ext>(store(static_cast<ext>(c) * pk)) * qk;
}
}  // namespace

ext BinomialTerm(std::int32_t i, std::int32_t n, double p, double q) noexcept {
    return TermOf(Binomial32(n, i), i, n, p, q);
}

ext BinomialTerm(std::int32_t i, std::int32_t n, double p, double q, double g_n1w) noexcept {
    return TermOf(Binomial32With(n, i, g_n1w), i, n, p, q);
}

BinomialTerms::BinomialTerms(std::int32_t n_, double p_) noexcept
    : n(n_), p(p_), q(store(1 - static_cast<ext>(p_))), g_n1w(GammaLn(wrap_add32(n_, 1))),
      digits(WorkingDigits()), lo(0), hi(n_), b0(1), b1(0), mode(0), skippable(false), margin(0), grow(1) {}

ext BinomialTerms::term(std::int64_t i) const noexcept {
    return BinomialTerm(static_cast<std::int32_t>(i), n, p, q, g_n1w);
}

// The literal algorithm holds up to n = 33, where every coefficient C(n, k) fits 32
// bits.  From 34 on the middle coefficients turn into -2147483648 and the literal
// terms negative (BinoPDF(17, 34, 0.5) = -0.125); the floating coefficients that
// replace them carry the error of the GammaLn values (1e-6 relative near 2^31), and
// the sum costs a term per variate value (7.8 ms at n = 1e6, where the incomplete
// beta function takes 1 us).
// compat BinoCDF.coefficients: BinoPDF, BinoCDF, BinoINV | n > 33 | from n = 34 on the middle 32-bit coefficients turn into -2147483648 and the terms negative
bool InLiteralRegionBinomial(std::int32_t n) noexcept { return n <= 33; }

namespace {

// The large region, n >= 34, 0 <= k <= n, p in [0, 1].
double LargeBinoPDF(std::int32_t k, std::int32_t n, double p) {
    if (p == 0 || p == 1) return k == (p == 0 ? 0 : n) ? 1.0 : 0.0;
    const special::BinomialMeans m = special::MeansOf(k, n, p);
    return store(special::BinomialSaddle(k, n, m.ma, m.mb, m.d));
}
// P(X <= k) and P(X > k), for 0 <= k < n.
double LargeBinoBelow(std::int32_t k, std::int32_t n, double p) {
    if (p == 0 || p == 1) return p == 0 ? 1.0 : 0.0;
    return store(special::IncompleteBetaIntegers(std::int64_t{k} + 1, n - k, p).upper);
}
double LargeBinoAbove(std::int32_t k, std::int32_t n, double p) {
    if (p == 0 || p == 1) return p == 0 ? 0.0 : 1.0;
    return store(special::IncompleteBetaIntegers(std::int64_t{k} + 1, n - k, p).lower);
}
double LargeBinoCDF(std::int32_t k, std::int32_t n, double p) {
    return k >= n ? 1.0 : LargeBinoBelow(k, n, p);
}
std::int32_t LargeBinoINV(double q, std::int32_t n, double p) {
    const double sd = std::sqrt(static_cast<double>(n) * p * (1 - p));
    const Moments m{static_cast<double>(n) * p, sd, (1 - 2 * p) / sd};
    const std::int64_t k = QuantileSearch(
        q, 0, n, CornishFisherStart(q, m, 0, n),
        [&](std::int64_t i) { return LargeBinoBelow(static_cast<std::int32_t>(i), n, p); },
        [&](std::int64_t i) { return LargeBinoAbove(static_cast<std::int32_t>(i), n, p); });
    return static_cast<std::int32_t>(k);
}

}  // namespace

}  // namespace calvora::discrete

using namespace calvora;
using namespace calvora::discrete;

extern "C" {

double BinoPDF(int32_t k, int32_t n, double p) {
    if (dist::outside(k, 0, n) || dist::probability_rejected(p)) return dist::kRejected;
    if (!InLiteralRegionBinomial(n)) return LargeBinoPDF(k, n, p);
    return store(BinomialTerm(k, n, p, store(1 - static_cast<ext>(p))));
}

double BinoCDF(int32_t k, int32_t n, double p) {
    if (dist::outside(k, 0, n) || dist::probability_rejected(p)) return dist::kRejected;
    if (!InLiteralRegionBinomial(n)) return LargeBinoCDF(k, n, p);
    const BinomialTerms terms(n, p);
    return RoundedCdf(k, terms);
}

int32_t BinoINV(double q, int32_t n, double p) {
    // by design: a NaN q or p is rejected like q or p outside [0, 1].
    // compat DiscreteINV.nan: BinoINV, _NBinoINV, HygeINV, PoisINV, GeoINV | q NaN (BinoINV, _NBinoINV, GeoINV: or p NaN) | the range tests fail for NaN and the search runs on comparisons that all fail, climbing to its top
    if (!dist::in_unit(q) || !dist::in_unit(p)) return dist::kRejectedInt;
    if (!InLiteralRegionBinomial(n) || (n >= 1 && !LiteralSearchPlaces(q))) return LargeBinoINV(q, n, p);
    const BinomialTerms terms(n, p);
    PrefixSums<BinomialTerms> sums(terms);
    return IntegerSearch(q, 0, n, [&](int32_t mid) {
        if (mid < 0 || mid > n) return 0.0;
        return RoundedCdf(mid, terms, &sums);
    });
}

double BinoMEAN(int32_t k, int32_t n, double p) {
    if (dist::outside(k, 0, n)) return dist::kRejected;
    return store(static_cast<ext>(n) * p);
}

double BinoVAR(int32_t k, int32_t n, double p) {
    if (dist::outside(k, 0, n)) return dist::kRejected;
    return store(static_cast<ext>(n) * p * (1 - static_cast<ext>(p)));
}

}  // extern "C"
