// calvora/special/stirling.hpp: the error term of Stirling's formula and the deviance
// term, for the saddle-point forms of the discrete mass functions
//
// A binomial probability C(m, x) a^x b^(m - x) (a + b = 1) is
//   e^(S(m) - S(x) - S(m - x) - D(x, m a) - D(m - x, m b)) sqrt(m / (2 pi x (m - x)))
// with S the error of Stirling's formula for ln n! and D(x, mu) = x ln(x / mu) + mu - x.
// Neither term cancels: S is small and smooth, D is formed from x - mu, which the
// callers pass exactly, so a probability keeps its relative accuracy at any count
// (the factorials themselves, near 2^31, are about 4e10 and would leave 1e-6).
// Everything is extended precision, header-only and free of state.
#ifndef CALVORA_SPECIAL_STIRLING_HPP
#define CALVORA_SPECIAL_STIRLING_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/numenv.hpp"

namespace calvora::special {

inline constexpr ext kLnSqrt2Pi = 0.9189385332046727417803297L;   // ln sqrt(2 pi)
inline constexpr ext kTwoPi = 6.283185307179586476925287L;

// S(n) = ln n! - ((n + 1/2) ln n - n + ln sqrt(2 pi)) for integers n >= 1 (S(0) is not
// defined; 0 is returned).  Up to 15 from a table of the exact values, beyond from the
// asymptotic series, whose first omitted term is below 1e-19 there.
// The same function as calvora::StirlingError(double) (special.hpp) at whole z = n, kept
// apart on purpose: this one gives an extended value from the exact table and seven
// terms, that one a stored double from lgamma below 15 and five terms beyond; neither
// can give the other's bits, and the saddle-point masses and the beta and gamma
// densities each rest on their own.
inline ext StirlingError(std::int64_t n) noexcept {
    static constexpr ext kTable[16] = {
        0.0L,   // unused
        0.08106146679532725821967L,  0.04134069595540929409382L,  0.02767792568499833914879L,
        0.02079067210376509311152L,  0.01664469118982119216319L,  0.01387612882307074799875L,
        0.01189670994589177009506L,  0.01041126526197209649748L,  0.009255462182712732917729L,
        0.008330563433362871256469L, 0.007573675487951840794972L, 0.006942840107209529865664L,
        0.00640899418800420706844L,  0.005951370112758847735624L, 0.005554733551962801371039L,
    };
    if (n < 16) return n < 0 ? 0.0L : kTable[n];
    const ext x = static_cast<ext>(n);
    const ext r = 1 / x, r2 = r * r;
    // 1/12, -1/360, 1/1260, -1/1680, 1/1188, -691/360360, 1/156
    return r * (1.0L / 12 - r2 * (1.0L / 360 - r2 * (1.0L / 1260 - r2 * (1.0L / 1680 -
                r2 * (1.0L / 1188 - r2 * (691.0L / 360360 - r2 * (1.0L / 156)))))));
}

// D(x, mu) = x ln(x / mu) + mu - x for x >= 0, mu >= 0, given d = x - mu formed
// accurately by the caller.  Near x = mu from the series in v = d / (x + mu),
//   D = d v + 2 x (v^3 / 3 + v^5 / 5 + ...),
// which has no cancellation; elsewhere from the formula.
inline ext Deviance(ext x, ext mu, ext d) noexcept {
    if (x == 0) return mu;
    if (mu == 0) return std::numeric_limits<ext>::infinity();
    if (std::fabs(d) < 0.1L * (x + mu)) {
        const ext v = d / (x + mu);
        ext s = d * v;
        ext ej = 2 * x * v;
        const ext v2 = v * v;
        for (int j = 1; j < 40; ++j) {
            ej *= v2;
            const ext s1 = s + ej / (2 * j + 1);
            if (s1 == s) break;
            s = s1;
        }
        return s;
    }
    return x * env::ln(x / mu) - d;
}

// C(m, x) a^x b^(m - x) for integers 0 <= x <= m, given ma = m a, mb = m b and
// d = x - m a (formed accurately by the caller; m - x - m b is then -d).
inline ext BinomialSaddle(std::int64_t x, std::int64_t m, ext ma, ext mb, ext d) noexcept {
    if (m == 0) return 1.0L;
    const ext mm = static_cast<ext>(m);
    // At the ends the coefficient is 1: b^m = e^(-D(m, m b) - m a), and alike a^m.
    if (x == 0) return env::exp(-Deviance(mm, mb, ma) - ma);
    if (x == m) return env::exp(-Deviance(mm, ma, mb) - mb);
    const ext xx = static_cast<ext>(x), yy = static_cast<ext>(m - x);
    const ext lc = StirlingError(m) - StirlingError(x) - StirlingError(m - x) - Deviance(xx, ma, d) -
                   Deviance(yy, mb, -d);
    return env::exp(lc) * env::sqrt(mm / (kTwoPi * xx * yy));
}

// e^(-mu) mu^x / x! for an integer x >= 0 and mu > 0 finite.
inline ext PoissonSaddle(std::int64_t x, ext mu) noexcept {
    if (x == 0) return env::exp(-mu);
    const ext xx = static_cast<ext>(x);
    return env::exp(-StirlingError(x) - Deviance(xx, mu, xx - mu)) / env::sqrt(kTwoPi * xx);
}

// m p as a head and a tail whose sum is exact, for 0 <= m < 2^32 and a double p:
// p splits into its leading 32 bits and the rest, and each product fits the
// extended significand.
struct ExactProduct {
    ext head, tail;
};
inline ExactProduct MulExact(std::int64_t m, double p) noexcept {
    const double ph = from_bits(bits(p) & ~((std::uint64_t{1} << 21) - 1));
    const double pl = p - ph;
    return {static_cast<ext>(m) * ph, static_cast<ext>(m) * pl};
}

// The means and the offset of BinomialSaddle for x events of probability p in m
// trials, 0 < p < 1: x - m p is formed from the exact product, and where p > 1/2
// from 1 - p, which is then exact.
struct BinomialMeans {
    ext ma, mb, d;
};
inline BinomialMeans MeansOf(std::int64_t x, std::int64_t m, double p) noexcept {
    const ext mm = static_cast<ext>(m), xx = static_cast<ext>(x);
    if (p <= 0.5) {
        const ExactProduct e = MulExact(m, p);
        const ext ma = e.head + e.tail;
        return {ma, mm - ma, (xx - e.head) - e.tail};
    }
    const ExactProduct e = MulExact(m, 1 - p);   // 1 - p exact for p >= 1/2
    const ext mb = e.head + e.tail;
    // x - m a = x - m + m b = m b - (m - x)
    return {mm - mb, mb, e.head - static_cast<ext>(m - x) + e.tail};
}

}  // namespace calvora::special

#endif
