// calvora/distributions/discrete/poisson.cpp: PoisPDF, PoisCDF, PoisINV, PoisMEAN, PoisVAR
//
// Method: PoisPDF = e^(-lambda + k ln lambda - GammaLn(k + 1)).  PoisCDF stores the
//   running sum of e^(i ln lambda - GammaLn(i + 1)) for i = 0..k, multiplies it by
//   e^(-lambda) and rounds to 16 decimals.  Where that sum would overflow (lambda
//   above about 709) the terms carry their factor e^(-lambda) themselves.  PoisINV
//   finds an upper end 1, 2, 4, ..., 2^30 by doubling and bisects below it.
// Guards: k < 0 -> 0.0; q outside [0, 1] or NaN -> 0 from the inverse.  lambda = 0 is
//   the point mass at 0; a negative or NaN lambda gives NaN (an inverse: 0).
#include <cmath>

#include "calvora/arith.h"
#include "calvora/distributions/discrete.h"
#include "distributions/discrete/discrete.hpp"

namespace calvora::discrete {

PoissonTerms::PoissonTerms(double lambda_, bool scaled_) noexcept
    : lambda(lambda_), ln_lambda(ln(lambda_)), scaled(scaled_), lo(0), hi(kSumEnd - 1),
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

}  // namespace calvora::discrete

using namespace calvora;
using namespace calvora::discrete;

extern "C" {

double PoisPDF(int32_t k, double lambda) {
    if (k < 0) return 0.0;
    // by design: lambda = 0 is the point mass at 0 (the formula would meet 0 * ln 0).
    if (lambda == 0) return k == 0 ? 1.0 : 0.0;
    return store(env::exp(-static_cast<ext>(lambda) + static_cast<ext>(k) * ln(lambda) -
                          GammaLn(static_cast<double>(k) + 1)));
}

double PoisCDF(int32_t k, double lambda) {
    if (k < 0) return 0.0;
    PoissonCdf cdf(lambda);
    return cdf(k);
}

int32_t PoisINV(double q, double lambda) {
    // by design: a NaN q is rejected like q outside [0, 1].
    if (!(q >= 0 && q <= 1)) return 0;
    PoissonCdf cdf(lambda);
    auto g = [&](int32_t k) { return k < 0 ? 0.0 : cdf(k); };
    const int32_t hi = DoublingEnd(q, g, [&](int32_t) { return cdf.settled(); });
    if (hi < 0) return 0;
    return IntegerSearch(q, 0, hi, g);
}

double PoisMEAN(int32_t k, double lambda) { return k < 0 ? 0.0 : lambda; }
double PoisVAR(int32_t k, double lambda) { return k < 0 ? 0.0 : lambda; }

}  // extern "C"
