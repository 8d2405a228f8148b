// calvora/distributions/discrete/poisson.cpp: PoisPDF, PoisCDF, PoisINV, PoisMEAN, PoisVAR
//
// Method: PoisPDF = e^(-lambda + k ln lambda - GammaLn(k + 1)).  PoisCDF stores the
//   running sum of e^(i ln lambda - GammaLn(i + 1)) for i = 0..k, multiplies it by
//   e^(-lambda) and rounds to 16 decimals.  Where that sum would overflow (lambda
//   above about 709) the terms carry their factor e^(-lambda) themselves.  PoisINV
//   finds an upper end 1, 2, 4, ..., 2^30 by doubling and bisects below it.
//   Above lambda = 709 (the large region): the mass function in its saddle-point
//   form (Stirling error and deviance terms), the cumulative function as the
//   incomplete gamma function Q(k + 1, lambda) by series of term ratios away from
//   the mean and the uniform asymptotic expansion near it, the inverse as the
//   smallest k whose cumulative probability reaches q, searched from the
//   Cornish-Fisher start; a quantile beyond 2147483647 gives -2147483648, q = 1
//   gives 2^30 (the literal doubling's last end).
// Guards: k < 0 -> 0.0; q outside [0, 1] or NaN -> 0 from the inverse.  lambda = 0 is
//   the point mass at 0; a negative or NaN lambda gives NaN (an inverse: 0).
#include <cmath>

#include "calvora/arith.h"
#include "calvora/distributions/discrete.h"
#include "distributions/guards.hpp"
#include "distributions/discrete/discrete.hpp"
#include "distributions/discrete/search.hpp"
#include "special/poisson_tails.hpp"
#include "special/stirling.hpp"

namespace calvora::discrete {

PoissonTerms::PoissonTerms(double lambda_, bool scaled_) noexcept
    : lambda(lambda_), ln_lambda(ln_stored(lambda_)), scaled(scaled_), lo(0), hi(kSumEnd - 1),
      b0(0), b1(kSumEnd - 1), mode(0), skippable(lambda_ > 0 && lambda_ < kInf), margin(0), grow(1) {
    // The terms rise while i + 1 <= lambda.
    if (skippable) {
        mode = lambda < 0x1p40 ? static_cast<std::int64_t>(std::floor(lambda)) : kSumEnd;
        const ext top = 0x1p31L;   // beyond every 32-bit k
        margin = BoundMargin(top * std::fabs(static_cast<ext>(ln_lambda)) + GammaLn(0x1p31 + 1) +
                             (scaled ? lambda : 0));
        grow = exp_lim(margin);
    }
}

ext PoissonTerms::term(std::int64_t i) const noexcept {
    const ext t = static_cast<ext>(i) * ln_lambda - GammaLn(static_cast<double>(i) + 1);
    return scaled ? exp_lim(t - lambda) : env::exp(t);
}

ext PoissonTerms::bound(std::int64_t i) const noexcept {
    ext t = static_cast<ext>(i) * ln_lambda - GammaLn(static_cast<double>(i) + 1);
    if (scaled) t -= lambda;
    return t + margin;
}

namespace {

// PoisCDF(k, lambda) for k >= 0: the literal sum where it stays finite, the scaled one
// beyond.
class PoissonCdf {
public:
    explicit PoissonCdf(double lambda)
        : lambda_(lambda), plain_(lambda, false), scaled_(lambda, true), plain_sums_(plain_),
          scaled_sums_(scaled_) {}

    double operator()(std::int32_t k) {
        // by design: lambda = 0 is the point mass at 0 (the sum would meet 0 * ln 0).
        if (lambda_ == 0) { settled_ = true; return 1.0; }
        const double s = plain_sums_.at(k);
        if (s < kInf || std::isnan(s)) {
            settled_ = plain_sums_.settled();
            return AtMostOne(Round(store(scale_ * s), digits_));
        }
        // by design: the sum of e^(i ln lambda - GammaLn(i + 1)) overflows; the terms
        //   take their factor e^(-lambda) before they are added.
        const double t = scaled_sums_.at(k);
        settled_ = scaled_sums_.settled();
        return AtMostOne(Round(t, digits_));
    }
    bool settled() const { return settled_; }

private:
    double lambda_;
    ext scale_ = env::exp(-static_cast<ext>(lambda_));   // e^-lambda, the same at every k
    std::int32_t digits_ = WorkingDigits();
    PoissonTerms plain_, scaled_;
    PrefixSums<PoissonTerms> plain_sums_, scaled_sums_;
    bool settled_ = false;
};

}  // namespace

// The literal algorithm holds up to lambda = 709, where the sum of
// e^(i ln lambda - GammaLn(i + 1)), at most e^lambda, stays finite.  Beyond, that sum
// overflows (the scaled terms that replaced it cost a term per variate value:
// 5.9 ms for PoisINV(0.6, 1e6), where Boost.Math takes 1.2 us) and the GammaLn values
// carry 1e-6 relative near 2^31.  A NaN, negative or infinite mean stays with the
// literal algorithm and its NaN.
// compat PoisCDF.overflow: PoisPDF, PoisCDF, PoisINV | lambda > 709 | the sum of e^(i ln lambda - GammaLn(i + 1)), up to e^lambda, overflows the double range
bool InLiteralRegionPoisson(double lambda) noexcept { return !(lambda > 709 && lambda < kInf); }

namespace {

// The large region: 709 < lambda < inf, k >= 0.
double LargePoisPDF(std::int32_t k, double lambda) { return store(special::PoissonSaddle(k, lambda)); }
double LargePoisBelow(std::int64_t k, double lambda) { return store(special::PoissonTails(k, lambda).below); }
double LargePoisAbove(std::int64_t k, double lambda) { return store(special::PoissonTails(k, lambda).above); }
std::int32_t LargePoisINV(double q, double lambda) {
    // by design: q = 1 is never reached; 2^30, where the literal doubling ends too.
    if (q >= 1) return std::int32_t{1} << 30;
    constexpr std::int64_t kBeyond = std::int64_t{1} << 31;   // past every 32-bit count
    const double sd = std::sqrt(lambda);
    const Moments m{lambda, sd, 1 / sd};
    const std::int64_t k = QuantileSearch(
        q, 0, kBeyond, CornishFisherStart(q, m, 0, kBeyond),
        [&](std::int64_t i) { return LargePoisBelow(i, lambda); },
        [&](std::int64_t i) { return LargePoisAbove(i, lambda); });
    return k >= kBeyond ? kInt32Invalid : static_cast<std::int32_t>(k);
}

}  // namespace

}  // namespace calvora::discrete

using namespace calvora;
using namespace calvora::discrete;

extern "C" {

double PoisPDF(int32_t k, double lambda) {
    if (dist::negative(k)) return dist::kRejected;
    // by design: lambda = 0 is the point mass at 0 (the formula would meet 0 * ln 0).
    // compat PoisPDF.zero-mean: PoisPDF, PoisCDF, PoisINV | lambda = 0 | the formulas multiply 0 by ln 0 = -inf and give NaN
    if (lambda == 0) return k == 0 ? 1.0 : 0.0;
    if (!InLiteralRegionPoisson(lambda)) return LargePoisPDF(k, lambda);
    return store(env::exp(-static_cast<ext>(lambda) + static_cast<ext>(k) * ln_stored(lambda) -
                          GammaLn(static_cast<double>(k) + 1)));
}

double PoisCDF(int32_t k, double lambda) {
    if (dist::negative(k)) return dist::kRejected;
    if (!InLiteralRegionPoisson(lambda)) return LargePoisBelow(k, lambda);
    PoissonCdf cdf(lambda);
    return cdf(k);
}

int32_t PoisINV(double q, double lambda) {
    // by design: a NaN q is rejected like q outside [0, 1].
    if (!dist::in_unit(q)) return dist::kRejectedInt;
    if (!InLiteralRegionPoisson(lambda) || (lambda > 0 && !LiteralSearchPlaces(q))) return LargePoisINV(q, lambda);
    PoissonCdf cdf(lambda);
    auto g = [&](int32_t k) { return k < 0 ? 0.0 : cdf(k); };
    const int32_t hi = DoublingEnd(q, g, [&](int32_t) { return cdf.settled(); });
    if (hi < 0) return 0;
    // by design: where the literal sum settles below q < 1 (its terms carry the error
    //   of the GammaLn values: PoisCDF(k, 3) stops at 0.99999999999999278), the
    //   doubling would end at 2^30; the quantile comes from the large-region search.
    // compat PoisINV.settled: PoisINV | q above the value where PoisCDF(k, lambda) settles below 1 (q = 1 - 1e-15 at lambda = 3) | the doubling ends at 2^30 = 1073741824
    if (q < 1 && !(g(hi) > q)) return LargePoisINV(q, lambda);
    return IntegerSearch(q, 0, hi, g);
}

double PoisMEAN(int32_t k, double lambda) { return k < 0 ? 0.0 : lambda; }
double PoisVAR(int32_t k, double lambda) { return k < 0 ? 0.0 : lambda; }

}  // extern "C"
