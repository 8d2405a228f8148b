// calvora/distributions/discrete/tests/reference.hpp: the literal algorithms, as reference models
//
// Each sum adds every one of its k + 1 terms and each search evaluates every step,
// exactly as the algorithms read; the library's shortcuts must reproduce them bit for bit.
#ifndef CALVORA_DISTRIBUTIONS_DISCRETE_TESTS_REFERENCE_HPP
#define CALVORA_DISTRIBUTIONS_DISCRETE_TESTS_REFERENCE_HPP

#include <cmath>
#include <cstdint>
#include <vector>

#include "calvora/arith.h"
#include "calvora/special.h"
#include "distributions/discrete/discrete.hpp"
#include "frame/numenv.hpp"

namespace ref {

using calvora::ext;
using calvora::store;
namespace env = calvora::env;

// The 32-bit coefficient exactly as written, wrapping to -2147483648 above 2^31 - 1.
inline std::int32_t Coef32(std::int32_t u, std::int32_t l) {
    const ext v = env::exp(static_cast<ext>(GammaLn(calvora::wrap_add32(u, 1))) -
                           GammaLn(calvora::wrap_add32(l, 1)) -
                           GammaLn(calvora::wrap_add32(calvora::wrap_sub32(u, l), 1)));
    return calvora::to_int32_nearest(v);
}

inline std::uint64_t Coef64(std::int32_t u, std::int32_t l) {
    if (l < 0 || l > u) return 0;
    const ext v = env::exp(static_cast<ext>(GammaLn(calvora::wrap_add32(u, 1))) -
                           GammaLn(calvora::wrap_add32(l, 1)) -
                           GammaLn(calvora::wrap_add32(calvora::wrap_sub32(u, l), 1)));
    return static_cast<std::uint64_t>(calvora::to_int64_nearest(v));
}

// Running sums of the binomial terms, literal (with the 32-bit coefficient) or with the
// library's term function, s[i] after term i.
inline std::vector<double> BinoSums(std::int32_t k, std::int32_t n, double p, bool literal) {
    std::vector<double> out;
    const double q = store(1 - static_cast<ext>(p));
    double s = 0;
    for (std::int32_t i = 0; i <= k; ++i) {
        ext t;
        if (literal) {
            const std::int32_t c = Coef32(n, i);
            t = static_cast<ext>(store(static_cast<ext>(c) * std::pow(p, i))) * std::pow(q, n - i);
        } else {
            t = calvora::discrete::BinomialTerm(i, n, p, q);
        }
        s = store(s + t);
        out.push_back(s);
    }
    return out;
}

// Running sums of the hypergeometric terms; literal = the wrapped 64-bit quotient.
inline std::vector<double> HygeSums(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N,
                                    bool literal) {
    std::vector<double> out;
    const std::uint64_t t = Coef64(N, n);
    double s = 0;
    for (std::int32_t i = 0; i <= k; ++i) {
        ext term;
        if (literal) {
            const std::uint64_t ab = Coef64(M, i) * Coef64(calvora::wrap_sub32(N, M), n - i);
            term = static_cast<ext>(ab) / static_cast<ext>(t);
        } else {
            term = calvora::discrete::HypergeometricTerm(i, n, M, N, t);
        }
        s = store(s + term);
        out.push_back(s);
    }
    return out;
}

// The literal Poisson sum of e^(i ln lambda - GammaLn(i + 1)), before the factor e^-lambda.
inline std::vector<double> PoisSums(std::int32_t k, double lambda, bool scaled) {
    std::vector<double> out;
    const calvora::discrete::PoissonTerms terms(lambda, scaled);
    double s = 0;
    for (std::int32_t i = 0; i <= k; ++i) {
        ext t;
        if (scaled) t = terms.term(i);
        else t = env::exp(static_cast<ext>(i) * calvora::special::ln_stored(lambda) - GammaLn(i + 1.0));
        s = store(s + t);
        out.push_back(s);
    }
    return out;
}

// The cumulative result of a running sum: rounded to 16 decimals, and 1 where the
// rounded terms carried the sum past 1 (a probability never exceeds 1).
inline double Rounded(double s) {
    const double r = Round(s, calvora::WorkingDigits());
    return r > 1 ? 1.0 : r;
}
inline double PoisLiteral(double s, double lambda) {
    return Rounded(store(env::exp(-static_cast<ext>(lambda)) * s));
}

// The literal cumulative functions: all k + 1 terms of the library's own term
// functions, summed in order and rounded (the benchmarks time them).
inline double LiteralBinoCDF(std::int32_t k, std::int32_t n, double p) {
    return Rounded(BinoSums(k, n, p, n <= 33).back());
}
inline double LiteralHygeCDF(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N) {
    return Rounded(HygeSums(k, n, M, N, false).back());
}
inline double LiteralPoisCDF(std::int32_t k, double lambda) {
    const double s = PoisSums(k, lambda, false).back();
    if (!std::isinf(s)) return PoisLiteral(s, lambda);
    return Rounded(PoisSums(k, lambda, true).back());
}

// The mass functions and the geometric inverse as written, in every region (the
// comparison tables of the compatibility page run them where the library has left
// them): the 32-bit and 64-bit coefficients wrap or saturate as they do there.
inline double LiteralBinoPDF(std::int32_t k, std::int32_t n, double p) {
    const double q = store(1 - static_cast<ext>(p));
    const double cp = store(static_cast<ext>(Coef32(n, k)) * std::pow(p, k));
    return store(static_cast<ext>(cp) * std::pow(q, n - k));
}
inline double LiteralNBinoPDF(std::int32_t k, std::int32_t r, double p) {
    const double q = store(1 - static_cast<ext>(p));
    const std::int32_t c = calvora::discrete::Coefficient32(calvora::wrap_add32(r, k), calvora::wrap_add32(k, 1), r);
    return store(static_cast<ext>(c) * std::pow(p, static_cast<double>(k)) * std::pow(q, static_cast<double>(r)));
}
inline double LiteralNBinoCDF(std::int32_t k, std::int32_t r, double p) {
    return store(1 - static_cast<ext>(BetaInc(p, static_cast<double>(k) + 1, r)));
}
inline double LiteralHygePDF(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N) {
    const std::uint64_t ab = Coef64(M, k) * Coef64(calvora::wrap_sub32(N, M), n - k);
    return store(static_cast<ext>(ab) / static_cast<ext>(Coef64(N, n)));
}
inline double LiteralPoisPDF(std::int32_t k, double lambda) {
    return store(env::exp(-static_cast<ext>(lambda) + static_cast<ext>(k) * calvora::special::ln_stored(lambda) -
                          GammaLn(static_cast<double>(k) + 1)));
}
// e^-lambda times the plain sum, rounded, without the limit at 1 (an overflowed sum stays infinite).
inline double LiteralPoisCDFUnbounded(std::int32_t k, double lambda) {
    const double s = PoisSums(k, lambda, false).back();
    return Round(store(env::exp(-static_cast<ext>(lambda)) * s), calvora::WorkingDigits());
}
inline double LiteralGeoCDF(std::int32_t k, double p) {
    return store(1 - static_cast<ext>(std::pow(store(1 - static_cast<ext>(p)), static_cast<double>(k))));
}
inline std::int32_t LiteralGeoINV(double q, double p) {
    return calvora::to_int32_nearest(static_cast<ext>(calvora::special::ln_stored(1 - static_cast<ext>(q))) /
                                     calvora::special::ln_stored(1 - static_cast<ext>(p)));
}

// The integer search, every step evaluated.
template <class G>
std::int32_t Search(double q, std::int32_t lo, std::int32_t hi, G g) {
    std::int32_t mid = 0;
    double c = 0;
    for (int it = 1;; ++it) {
        mid = calvora::to_int32_nearest((static_cast<ext>(lo) + hi) / 2);
        c = g(mid);
        if (c > q) hi = mid; else lo = mid;
        if (std::llabs(static_cast<long long>(hi) - lo) <= 1 || it > 1000) break;
    }
    return c < q ? mid + 1 : mid;
}

// The doubling upper end, every step evaluated.
template <class G>
std::int32_t Doubling(double q, G g) {
    std::int32_t hi = 1;
    int e = 0;
    double c;
    do {
        hi = calvora::to_int32_nearest(std::pow(2.0, e));
        c = g(hi);
        ++e;
    } while (!(c > q) && e < 31);
    return hi;
}

}  // namespace ref

#endif
