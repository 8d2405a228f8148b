// calvora/distributions/discrete/binomial.cpp: BinoPDF, BinoCDF, BinoINV, BinoMEAN, BinoVAR
//
// Method: C(n, k) as the nearest 32-bit integer of e^(GammaLn(n + 1) - GammaLn(k + 1)
//   - GammaLn(n - k + 1)), times pow(p, k) (that product stored), times pow(1 - p, n - k).
//   Where that coefficient does not fit 32 bits (n >= 34) it is used as a floating
//   value, and the term is formed in logarithms where a power underflows.  BinoCDF
//   sums the terms with a stored running sum and rounds to 16 decimals; BinoINV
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

namespace {

// by design: a coefficient above 2147483647 would turn into -2147483648 and the
//   probability negative; it is taken as a floating value instead.
ext BinomialWide(std::int32_t i, std::int32_t n, double p, double q, double pk, double qk,
                 double g_n1) noexcept {
    if ((p == 0 && i > 0) || (q == 0 && n > i)) return 0.0L;
    const ext lc = static_cast<ext>(g_n1) - GammaLn(static_cast<double>(i) + 1) -
                   GammaLn(static_cast<double>(n - i) + 1);
    const ext cv = round_even(env::exp(lc));
    if (is_finite(cv) && std::isnormal(pk) && std::isnormal(qk)) return cv * pk * qk;
    // note: in logarithms where a power underflows or the coefficient overflows.
    ext t = lc;
    if (i > 0) t += static_cast<ext>(i) * env::ln(p);
    if (n > i) t += static_cast<ext>(n - i) * env::ln(q);
    return exp_lim(t);
}


}  // namespace

ext BinomialTerm(std::int32_t i, std::int32_t n, double p, double q) noexcept {
    const std::int32_t c = Binomial32(n, i);
    const double pk = std::pow(p, static_cast<double>(i));
    const double qk = std::pow(q, static_cast<double>(n - i));
    if (c != kInt32Invalid) return static_cast<ext>(store(static_cast<ext>(c) * pk)) * qk;
    return BinomialWide(i, n, p, q, pk, qk, GammaLn(static_cast<double>(n) + 1));
}

ext BinomialTerm(std::int32_t i, std::int32_t n, double p, double q, double g_n1w, double g_n1) noexcept {
    const std::int32_t c = Binomial32With(n, i, g_n1w);
    const double pk = std::pow(p, static_cast<double>(i));
    const double qk = std::pow(q, static_cast<double>(n - i));
    if (c != kInt32Invalid) return static_cast<ext>(store(static_cast<ext>(c) * pk)) * qk;
    return BinomialWide(i, n, p, q, pk, qk, g_n1);
}

BinomialTerms::BinomialTerms(std::int32_t n_, double p_) noexcept
    : n(n_), p(p_), q(store(1 - static_cast<ext>(p_))), lnp(0), lnq(0),
      g_n1(GammaLn(static_cast<double>(n_) + 1)), g_n1w(GammaLn(wrap_add32(n_, 1))),
      digits(WorkingDigits()), lo(0), hi(n_), b0(1), b1(0), mode(0),
      skippable(n_ >= 34 && !std::isnan(p_)), margin(0), grow(1) {
    // Up to 33 every coefficient fits 32 bits: there is no stretch to skip in.
    if (n >= 34) {
        // The coefficients that fit 32 bits are those at both ends (at most 17 on each side).
        std::int64_t first = 0;
        while (first <= n && Binomial32With(n, static_cast<std::int32_t>(first), g_n1w) != kInt32Invalid) ++first;
        std::int64_t last = n;
        while (last >= first && Binomial32With(n, static_cast<std::int32_t>(last), g_n1w) != kInt32Invalid) --last;
        b0 = first;
        b1 = last;
    }
    if (skippable) {
        lnp = env::ln(p);
        lnq = env::ln(q);
        // The terms rise while i + 1 <= (n + 1) p / (p + q).
        const ext m = std::floor((static_cast<ext>(n) + 1) * p / (static_cast<ext>(p) + q));
        mode = static_cast<std::int64_t>(m);
        const ext spread = (p > 0 ? std::fabs(lnp) : 0) + (q > 0 ? std::fabs(lnq) : 0);
        margin = BoundMargin(3 * std::fabs(static_cast<ext>(g_n1)) + spread * n);
        grow = exp_lim(margin);
    }
}

ext BinomialTerms::term(std::int64_t i) const noexcept {
    return BinomialTerm(static_cast<std::int32_t>(i), n, p, q, g_n1w, g_n1);
}

// In the stretch every coefficient is beyond 32 bits.
ext BinomialTerms::stretch_term(std::int64_t i) const noexcept {
    const std::int32_t j = static_cast<std::int32_t>(i);
    return BinomialWide(j, n, p, q, std::pow(p, static_cast<double>(j)),
                        std::pow(q, static_cast<double>(n - j)), g_n1);
}

ext BinomialTerms::bound(std::int64_t i) const noexcept {
    if ((p == 0 && i > 0) || (q == 0 && n > i)) return -std::numeric_limits<ext>::infinity();
    ext t = static_cast<ext>(g_n1) - GammaLn(static_cast<double>(i) + 1) -
            GammaLn(static_cast<double>(n - i) + 1);
    if (i > 0) t += i * lnp;
    if (n > i) t += (n - i) * lnq;
    return t + margin;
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
