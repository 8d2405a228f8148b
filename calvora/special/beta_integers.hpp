// calvora/special/beta_integers.hpp: the regularized incomplete beta function for
// whole-number parameters, accurate at any size up to 2^32
//
// I_x(a, b) = x^a y^b / B(a, b) / F, y = 1 - x, with F the continued fraction of
// Didonato and Morris, taken on the side of the mean where it converges fast
// (lambda = a - (a + b) x >= 0; otherwise for I_y(b, a) = 1 - I_x(a, b)).  The
// prefix is a binomial probability in its saddle-point form,
//   x^a y^b / B(a, b) = (a + b - 1) x y C(a + b - 2, a - 1) x^(a - 1) y^(b - 1),
// and lambda is formed from an exact product, so that neither loses digits where a
// and b are large and close to their means (the double-precision forms of both
// leave 1e-7 at a, b near 1e9).  The fraction runs in extended precision.
// These are the binomial and negative binomial tails:
//   P(X > k) for X ~ Binomial(n, p) = I_p(k + 1, n - k),
//   P(X > k) for k events of probability p before the r-th other one = I_p(k + 1, r).
#ifndef CALVORA_SPECIAL_BETA_INTEGERS_HPP
#define CALVORA_SPECIAL_BETA_INTEGERS_HPP

#include <cmath>
#include <cstdint>

#include "frame/numenv.hpp"
#include "special/stirling.hpp"

namespace calvora::special {

// I_x(a, b) and 1 - I_x(a, b), each with its own relative accuracy.
struct BetaTails {
    ext lower;   // I_x(a, b)
    ext upper;   // 1 - I_x(a, b)
};

namespace detail {

// The fraction b0 + a1 / (b1 + a2 / (b2 + ...)) by the modified Lentz method, with
// lambda = a - (a + b) x given; terms
//   a_m = (a + m - 1)(a + b + m - 1) m (b - m) x^2 / (a + 2m - 1)^2,
//   b_m = m + m (b - m) x / (a + 2m - 1) + (a + m)(lambda + 1 + m (2 - x)) / (a + 2m + 1).
inline ext BetaFraction(ext a, ext b, ext x, ext lambda) noexcept {
    constexpr ext kTiny = 1e-4000L;
    constexpr ext kTolerance = 0x1p-63L;
    auto bm = [&](ext m) {
        return m + m * (b - m) * x / (a + 2 * m - 1) + (a + m) * (lambda + 1 + m * (2 - x)) / (a + 2 * m + 1);
    };
    ext f = a * (lambda + 1) / (a + 1);   // b_0 (its middle term is 0 / 0 at a = 1)
    if (f == 0) f = kTiny;
    ext c = f, d = 0;
    for (int i = 1; i < 100000; ++i) {
        const ext m = i;
        const ext den = a + 2 * m - 1;
        const ext am = (a + m - 1) * (a + b + m - 1) * m * (b - m) * x * x / (den * den);
        const ext bv = bm(m);
        d = bv + am * d;
        if (d == 0) d = kTiny;
        c = bv + am / c;
        if (c == 0) c = kTiny;
        d = 1 / d;
        const ext delta = c * d;
        f *= delta;
        if (std::fabs(delta - 1) <= kTolerance) break;
    }
    return f;
}

}  // namespace detail

// For integers a, b >= 1 with a + b <= 2^32 and x in [0, 1].
inline BetaTails IncompleteBetaIntegers(std::int64_t a, std::int64_t b, double x) noexcept {
    if (x <= 0) return {0, 1};
    if (x >= 1) return {1, 0};
    const std::int64_t m = a + b - 2;
    const BinomialMeans mu = MeansOf(a - 1, m, x);
    const ext y = 1 - static_cast<ext>(x);
    // lambda = a - (a + b) x = (a - 1 - m x) + 1 - 2 x = d + 1 - 2x
    const ext lambda = mu.d + (1 - 2 * static_cast<ext>(x));
    const ext prefix = static_cast<ext>(m + 1) * x * y * BinomialSaddle(a - 1, m, mu.ma, mu.mb, mu.d);
    if (prefix == 0) return lambda >= 0 ? BetaTails{0, 1} : BetaTails{1, 0};
    if (lambda >= 0) {
        const ext lower = prefix / detail::BetaFraction(a, b, x, lambda);
        return {lower, 1 - lower};
    }
    const ext upper = prefix / detail::BetaFraction(b, a, y, -lambda);
    return {1 - upper, upper};
}

}  // namespace calvora::special

#endif
