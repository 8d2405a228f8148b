// calvora/distributions/discrete/hypergeometric.cpp: HygePDF, HygeCDF, HygeINV, HygeMEAN, HygeVAR
//
// Method: k successes in a sample of n drawn without replacement from N holding M.
//   A = C(M, k), B = C(N - M, n - k), T = C(N, n), each the nearest 64-bit integer of
//   e^(GammaLn sums) read as unsigned (0 where the lower index is negative or above
//   the upper one); the probability is (A B) / T with A B formed in 64 bits.  Where
//   a coefficient reaches 2^63 or A B does not fit 64 bits, the probability comes
//   from the logarithms of the three coefficients.  HygeCDF sums the terms with a
//   stored running sum and rounds to 16 decimals; HygeINV bisects [0, n] on it.
//   Where C(N, n) reaches 2^63 or N reaches 1000 (the large region): the mass
//   function in its saddle-point form, the ratio of three binomial probabilities at
//   the common p = n / N; the cumulative function as the sum of the masses from k
//   outward over the nearer tail, by the exact term ratios in extended precision,
//   until a term falls below 2^-66 of the sum; the inverse as the smallest k whose
//   cumulative probability reaches q, searched from the Cornish-Fisher start.
// Guards: M > N, n > N or k > n -> 0.0 (no other test); q outside [0, 1] or NaN -> 0.
#include <cmath>

#include "calvora/arith.h"
#include "calvora/distributions/discrete.h"
#include "distributions/guards.hpp"
#include "distributions/discrete/discrete.hpp"
#include "distributions/discrete/search.hpp"
#include "special/stirling.hpp"

namespace calvora::discrete {

namespace {

bool Wide(std::uint64_t a, std::uint64_t b, std::uint64_t total, std::uint64_t *product) noexcept {
    const bool wraps = __builtin_mul_overflow(a, b, product);
    return wraps || a == kSaturated64 || b == kSaturated64 || total == kSaturated64;
}

// by design: where a coefficient saturates or the product wraps, the quotient of the
//   integers would be wrong; the probability is taken from their logarithms instead.
ext HypergeometricLog(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N) noexcept {
    const ext t = LnBinomial(M, k) + LnBinomial(static_cast<std::int64_t>(N) - M, n - k) -
                  LnBinomial(N, n);
    return exp_lim(t);
}

}  // namespace

namespace {

ext HypergeometricQuotient(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N,
                           std::uint64_t total, std::uint64_t a, std::uint64_t b) noexcept {
    std::uint64_t ab = 0;
    // Zero factors, and a zero total (n < 0), give the quotient as it is.
    if (a == 0 || b == 0 || total == 0 || !Wide(a, b, total, &ab)) {
        ab = a * b;
        return static_cast<ext>(ab) / static_cast<ext>(total);
    }
    return HypergeometricLog(k, n, M, N);
}

}  // namespace

ext HypergeometricTerm(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N,
                       std::uint64_t total) noexcept {
    const std::int32_t failures = wrap_sub32(N, M);
    return HypergeometricQuotient(k, n, M, N, total, Binomial64(M, k), Binomial64(failures, wrap_sub32(n, k)));
}

ext HypergeometricTerm(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N,
                       std::uint64_t total, double g_m1w, double g_f1w) noexcept {
    const std::int32_t failures = wrap_sub32(N, M);
    return HypergeometricQuotient(k, n, M, N, total, Binomial64With(M, k, g_m1w),
                                  Binomial64With(failures, wrap_sub32(n, k), g_f1w));
}

HypergeometricTerms::HypergeometricTerms(std::int32_t n_, std::int32_t M_, std::int32_t N_) noexcept
    : n(n_), M(M_), N(N_), failures(wrap_sub32(N_, M_)), total(Binomial64(N_, n_)),
      g_m1(0), g_f1(0), g_m1w(GammaLn(wrap_add32(M_, 1))), g_f1w(GammaLn(wrap_add32(failures, 1))),
      digits(WorkingDigits()), ln_total(0), lo(0), hi(-1), b0(1), b1(0), mode(0), skippable(false),
      margin(0), grow(1) {
    // Nonzero terms need 0 <= i <= M and 0 <= n - i <= N - M.
    if (M < 0 || failures < 0 || n < 0) return;
    lo = std::max<std::int64_t>(0, static_cast<std::int64_t>(n) - failures);
    hi = std::min<std::int64_t>(M, n);
    // note: with T below 2^63 there are at most 64 nonzero terms (T >= 2^(count - 1)),
    //   all of them exact quotients; with T saturated every term is a logarithmic one.
    if (total == kSaturated64 && N >= 0 && M <= N && n <= N) {
        skippable = true;
        b0 = lo;
        b1 = hi;
        mode = ((static_cast<std::int64_t>(n) + 1) * (static_cast<std::int64_t>(M) + 1)) /
               (static_cast<std::int64_t>(N) + 2);
        g_m1 = GammaLn(static_cast<double>(M) + 1);
        g_f1 = GammaLn(static_cast<double>(failures) + 1);
        ln_total = LnBinomial(N, n);
        const ext g_n1 = GammaLn(static_cast<double>(N) + 1);
        margin = BoundMargin(3 * (std::fabs(static_cast<ext>(g_m1)) + std::fabs(static_cast<ext>(g_f1)) +
                                  std::fabs(g_n1)));
        grow = exp_lim(margin);
    }
}

ext HypergeometricTerms::term(std::int64_t i) const noexcept {
    return HypergeometricTerm(static_cast<std::int32_t>(i), n, M, N, total, g_m1w, g_f1w);
}

// ln of the term in the stretch, where every term is a logarithmic one; the same
// values as HypergeometricLog.
static ext StretchExponent(const HypergeometricTerms &t, std::int64_t i) noexcept {
    const std::int64_t f = t.failures;
    const ext a = static_cast<ext>(t.g_m1) - GammaLn(static_cast<double>(i) + 1) -
                  GammaLn(static_cast<double>(t.M - i) + 1);
    const ext b = static_cast<ext>(t.g_f1) - GammaLn(static_cast<double>(t.n - i) + 1) -
                  GammaLn(static_cast<double>(f - (t.n - i)) + 1);
    return a + b - t.ln_total;
}

ext HypergeometricTerms::stretch_term(std::int64_t i) const noexcept {
    return exp_lim(StretchExponent(*this, i));
}

ext HypergeometricTerms::bound(std::int64_t i) const noexcept {
    return StretchExponent(*this, i) + margin;
}

namespace {

bool Rejected(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N) noexcept {
    return M > N || n > N || k > n;
}

}  // namespace

// The literal algorithm holds while C(N, n) stays below 2^63 (then every term is an
// exact quotient of 64-bit coefficients; it is so for every n up to N = 66) and N
// below 1000 (the GammaLn values behind the coefficients good to 1e-10).  Beyond,
// the coefficients saturate or the products wrap, their logarithmic replacements
// carry the error of GammaLn (1e-6 relative near 2^31) and the sums cost a term per
// variate value (3.5 ms at N = 1e6).  Negative counts stay with the literal
// algorithm and its zeros.
// compat Hyge.large: HygePDF, HygeCDF, HygeINV | N >= 1000, or C(N, n) >= 2^63 | the 64-bit coefficients saturate at 2^63 and their products wrap modulo 2^64
bool InLiteralRegionHyge(std::int32_t n, std::int32_t M, std::int32_t N) noexcept {
    if (n < 0 || M < 0 || N < 0 || M > N || n > N) return true;
    return N < 1000 && Binomial64(N, n) != kSaturated64;
}

namespace {

struct Tail2 {
    ext below, above;   // P(X <= k), P(X > k)
};

// The large region: 0 <= n, M <= N, N >= 67.
class LargeHyge {
public:
    LargeHyge(std::int32_t n, std::int32_t M, std::int32_t N) noexcept
        : n_(n), M_(M), N_(N), F_(static_cast<std::int64_t>(N) - M),
          lo_(std::max<std::int64_t>(0, static_cast<std::int64_t>(n) - F_)), hi_(std::min(n, M)) {
        // The third binomial probability: n out of N at p = n / N, where d = 0.
        total_ = special::BinomialSaddle(n_, N_, n_, static_cast<ext>(N_) - n_, 0);
    }
    std::int64_t lo() const { return lo_; }
    std::int64_t hi() const { return hi_; }

    // C(M, k) C(N - M, n - k) / C(N, n) = b(k; M) b(n - k; N - M) / b(n; N), each b a
    // binomial probability at p = n / N; k - M n / N formed from exact integers.
    ext Mass(std::int64_t k) const noexcept {
        if (k < lo_ || k > hi_) return 0;
        const ext NN = static_cast<ext>(N_);
        const ext d = static_cast<ext>(k * N_ - static_cast<std::int64_t>(M_) * n_) / NN;
        const ext m1 = static_cast<ext>(static_cast<std::int64_t>(M_) * n_) / NN;
        const ext f1 = static_cast<ext>(F_ * n_) / NN;
        const ext a = special::BinomialSaddle(k, M_, m1, M_ - m1, d);
        const ext b = special::BinomialSaddle(n_ - k, F_, f1, F_ - f1, -d);
        return a * b / total_;
    }
    // P(X <= k) and P(X > k): the tail on the far side of the mode from k, summed
    // outward, and 1 minus it.
    Tail2 Tails(std::int64_t k) const noexcept {
        if (k < lo_) return {0, 1};
        if (k >= hi_) return {1, 0};
        const std::int64_t mode = (static_cast<std::int64_t>(n_) + 1) * (static_cast<std::int64_t>(M_) + 1) /
                                  (static_cast<std::int64_t>(N_) + 2);
        constexpr ext kNegligible = 0x1p-66L;
        if (k < mode) {
            ext t = Mass(k), s = t;
            for (std::int64_t i = k; i > lo_ && t > s * kNegligible; --i) {
                t *= static_cast<ext>(i) * static_cast<ext>(F_ - n_ + i) /
                     (static_cast<ext>(M_ - i + 1) * static_cast<ext>(n_ - i + 1));
                s += t;
            }
            return {s, 1 - s};
        }
        ext t = Mass(k + 1), s = t;
        for (std::int64_t i = k + 1; i < hi_ && t > s * kNegligible; ++i) {
            t *= static_cast<ext>(M_ - i) * static_cast<ext>(n_ - i) /
                 (static_cast<ext>(i + 1) * static_cast<ext>(F_ - n_ + i + 1));
            s += t;
        }
        return {1 - s, s};
    }
    Moments moments() const noexcept {
        const double NN = N_, nn = n_, MM = M_, FF = static_cast<double>(F_);
        const double sd = std::sqrt(nn * (MM / NN) * (FF / NN) * (NN - nn) / (NN - 1));
        const double skew = (FF - MM) * (NN - 2 * nn) * std::sqrt(NN - 1) / ((NN - 2) * std::sqrt(nn * MM * FF * (NN - nn)));
        return {nn * MM / NN, sd, skew};
    }

private:
    std::int32_t n_, M_, N_;
    std::int64_t F_, lo_, hi_;
    ext total_ = 1;
};

double LargeHygeCDF(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N) {
    return store(LargeHyge(n, M, N).Tails(k).below);
}
std::int32_t LargeHygeINV(double q, std::int32_t n, std::int32_t M, std::int32_t N) {
    const LargeHyge h(n, M, N);
    const std::int64_t k = QuantileSearch(
        q, h.lo(), h.hi(), CornishFisherStart(q, h.moments(), h.lo(), h.hi()),
        [&](std::int64_t i) { return store(h.Tails(i).below); },
        [&](std::int64_t i) { return store(h.Tails(i).above); });
    return static_cast<std::int32_t>(k);
}


}  // namespace

}  // namespace calvora::discrete

using namespace calvora;
using namespace calvora::discrete;

extern "C" {

double HygePDF(int32_t k, int32_t n, int32_t M, int32_t N) {
    if (Rejected(k, n, M, N)) return dist::kRejected;
    if (!InLiteralRegionHyge(n, M, N)) return store(LargeHyge(n, M, N).Mass(k));
    return store(HypergeometricTerm(k, n, M, N, Binomial64(N, n)));
}

double HygeCDF(int32_t k, int32_t n, int32_t M, int32_t N) {
    if (Rejected(k, n, M, N)) return dist::kRejected;
    if (!InLiteralRegionHyge(n, M, N)) return LargeHygeCDF(k, n, M, N);
    const HypergeometricTerms terms(n, M, N);
    return RoundedCdf(k, terms);
}

int32_t HygeINV(double q, int32_t n, int32_t M, int32_t N) {
    // by design: a NaN q is rejected like q outside [0, 1].
    if (!dist::in_unit(q)) return dist::kRejectedInt;
    const bool valid = n >= 0 && M >= 0 && M <= N && n <= N;
    if (!InLiteralRegionHyge(n, M, N) || (valid && !LiteralSearchPlaces(q))) return LargeHygeINV(q, n, M, N);
    const HypergeometricTerms terms(n, M, N);
    PrefixSums<HypergeometricTerms> sums(terms);
    const int32_t k = IntegerSearch(q, 0, n, [&](int32_t mid) {
        if (Rejected(mid, n, M, N)) return 0.0;
        return RoundedCdf(mid, terms, &sums);
    });
    // by design: the result stays in the support max(0, n - (N - M)) .. min(n, M).  The
    //   rounded sum can stay below q up to n, but P(X <= min(n, M)) = 1; and the
    //   smallest count with P(X <= k) >= 0 is the lowest possible one, not 0.
    // compat HygeINV.support: HygeINV | q near 1 (q = 1 among them) with M < n | the rounded sums stay below q up to n, so the search climbs past min(n, M), the largest possible count
    if (M < 0 || M > N || n < 0) return k;
    const int32_t lowest = std::max(0, n - (N - M)), highest = std::min(n, M);
    return k > highest ? highest : k < lowest ? lowest : k;
}

double HygeMEAN(int32_t k, int32_t n, int32_t M, int32_t N) {
    if (Rejected(k, n, M, N)) return dist::kRejected;
    return store(static_cast<ext>(wrap_mul32(M, n)) / N);
}

double HygeVAR(int32_t k, int32_t n, int32_t M, int32_t N) {
    if (Rejected(k, n, M, N)) return dist::kRejected;
    const ext mean = static_cast<ext>(wrap_mul32(M, n)) / N;
    const ext share = 1 - static_cast<ext>(M) / N;
    const ext finite = static_cast<ext>(wrap_sub32(N, n)) / wrap_sub32(N, 1);
    return store(mean * share * finite);
}

}  // extern "C"
