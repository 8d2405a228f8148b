// calvora/distributions/discrete/discrete.hpp: internals shared by the discrete distributions
//
// The rounded binomial coefficient in its 32- and 64-bit forms, the integer
// search of the inverses with its doubling upper end, and the running sum of
// the cumulative functions that stops once its remaining terms cannot change it.
#ifndef CALVORA_DISTRIBUTIONS_DISCRETE_DISCRETE_HPP
#define CALVORA_DISTRIBUTIONS_DISCRETE_DISCRETE_HPP

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calvora/arith.h"
#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"

namespace calvora::discrete {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr std::uint64_t kSaturated64 = std::uint64_t{1} << 63;   // 2^63, the out-of-range pattern

using special::ln_stored;   // the extended logarithm handed back as a double, as every routine returns it

using env::exp_lim;   // e^t with its limits at t = +-inf

// --- the literal regions -------------------------------------------------------
// Each distribution's predicate, defined beside its literal and mended methods
// (binomial.cpp, poisson.cpp, ...): true where the specified algorithm stands.
bool InLiteralRegionBinomial(std::int32_t n) noexcept;
bool InLiteralRegionPoisson(double lambda) noexcept;
bool InLiteralRegionNBino(std::int32_t k, std::int32_t r) noexcept;
bool LiteralCdfKeepsItsDigits(double literal) noexcept;
bool InLiteralRegionHyge(std::int32_t n, std::int32_t M, std::int32_t N) noexcept;
bool InLiteralRegionGeo(std::int32_t k, double p) noexcept;
bool InLiteralRegionGeoInv(double q, double p) noexcept;

// --- rounded binomial coefficients ---------------------------------------------
// ln C as GammaLn(a1) - GammaLn(b1) - GammaLn(c1), where a1 = u + 1, b1 = l + 1 and
// c1 = u - l + 1; the first value is a double before the subtractions.
inline ext CoefficientExponent(double a1, double b1, double c1) noexcept {
    return static_cast<ext>(GammaLn(a1)) - GammaLn(b1) - GammaLn(c1);
}

// The 32-bit form from the three arguments formed as 32-bit integers: the nearest
// integer of e^exponent, -2147483648 above 2147483647 (or for a NaN).
inline std::int32_t Coefficient32(std::int32_t a1, std::int32_t b1, std::int32_t c1) noexcept {
    return to_int32_nearest(env::exp(CoefficientExponent(a1, b1, c1)));
}
// C(u, l) in the 32-bit form, the arguments formed as wrapping 32-bit integers.
inline std::int32_t Binomial32(std::int32_t u, std::int32_t l) noexcept {
    return Coefficient32(wrap_add32(u, 1), wrap_add32(l, 1), wrap_add32(wrap_sub32(u, l), 1));
}

// C(u, l) in the 64-bit form read as unsigned: exact below 2^63, the pattern of 2^63
// from there on (and for a NaN); 0 for l < 0 or l > u, without the logarithms.
inline std::uint64_t Binomial64(std::int32_t u, std::int32_t l) noexcept {
    if (l < 0 || l > u) return 0;
    const ext v = env::exp(CoefficientExponent(wrap_add32(u, 1), wrap_add32(l, 1),
                                               wrap_add32(wrap_sub32(u, l), 1)));
    return static_cast<std::uint64_t>(to_int64_nearest(v));
}

// C(u, l) in the 32-bit and the 64-bit form with g_u1 = GammaLn(u + 1) given (u + 1
// formed as a wrapping 32-bit integer): the same values as Binomial32 and Binomial64.
inline std::int32_t Binomial32With(std::int32_t u, std::int32_t l, double g_u1) noexcept {
    return to_int32_nearest(env::exp(static_cast<ext>(g_u1) - GammaLn(wrap_add32(l, 1)) -
                                     GammaLn(wrap_add32(wrap_sub32(u, l), 1))));
}
inline std::uint64_t Binomial64With(std::int32_t u, std::int32_t l, double g_u1) noexcept {
    if (l < 0 || l > u) return 0;
    const ext v = env::exp(static_cast<ext>(g_u1) - GammaLn(wrap_add32(l, 1)) -
                           GammaLn(wrap_add32(wrap_sub32(u, l), 1)));
    return static_cast<std::uint64_t>(to_int64_nearest(v));
}

// ln C(u, l) with its arguments as exact doubles, for 0 <= l <= u.
inline ext LnBinomial(std::int64_t u, std::int64_t l) noexcept {
    return CoefficientExponent(static_cast<double>(u + 1), static_cast<double>(l + 1),
                               static_cast<double>(u - l + 1));
}

// --- the integer search of BinoINV, _NBinoINV, HygeINV and PoisINV ----------------
// Bisection of [lo, hi] on the cumulative function g: mid to nearest (ties even),
// hi := mid where g(mid) > q, else lo := mid, until the ends are at most 1 apart or
// the counter passes 1000; the last mid, plus 1 when its probability is below q.
// The bisection never evaluates its starting lo: where every mid lies above q it
// ends at lo + 1, and where q is 0 it climbs to the top.  Where g(lo) already
// reaches q, lo is the answer (BinoINV(0.5, 10, 0.01) is 0, not 1, as
// BinoCDF(0, 10, 0.01) = 0.904), so a result above lo is checked there once.
// by design: a NaN probability gives 0, the value of rejected input.
// note: while |hi - lo| >= 2 the midpoint lies strictly inside, so every step moves an
//   end and the state never repeats; the search ends within 32 steps.
template <class G>
std::int32_t IntegerSearch(double q, std::int32_t lo, std::int32_t hi, G &&g) {
    const std::int32_t first = lo;
    std::int32_t mid = 0;
    double c = 0.0;
    for (int it = 1;; ++it) {
        mid = to_int32_nearest((static_cast<ext>(lo) + hi) / 2);
        c = g(mid);
        if (std::isnan(c)) return 0;
        if (c > q) hi = mid; else lo = mid;
        const std::int64_t gap = static_cast<std::int64_t>(hi) - lo;
        if ((gap <= 1 && gap >= -1) || it > 1000) break;
    }
    const std::int32_t result = c < q ? wrap_add32(mid, 1) : mid;
    // compat DiscreteINV.lower-end: BinoINV, _NBinoINV, HygeINV, PoisINV | q <= P(X <= 0) (q = 0 among them) | the search never evaluates its lower end and answers one above it
    if (result > first && g(first) >= q) return first;
    return result;
}

// The rounded cumulative values of BinoCDF, HygeCDF and PoisCDF are 0 below 5e-17,
// so the literal search cannot place a q in (0, 5e-17): it ends where the values
// first round above 0 (BinoINV(1e-300, 33, 1 - 1e-7) gave 31 for 0, PoisINV(1e-300,
// 709) 496 counts too high).  Such a q goes to the large-region search.
// compat DiscreteINV.tiny-q: BinoINV, HygeINV, PoisINV | 0 < q < 5e-17 | the cumulative values round to 0 below 5e-17, so the search ends where they first round above 0
inline bool LiteralSearchPlaces(double q) noexcept { return !(q > 0 && q < 5e-17); }

// The doubling upper end: hi := 2^e for e = 0, 1, ... until g(hi) > q or e reaches 31,
// so hi ends at one of 1, 2, 4, ..., 2^30.  Returns -1 when g gives a NaN.
// note: once `settled(hi)` says g keeps its value from hi on, the remaining steps would
//   see the same probability, so the loop goes straight to its last end.
template <class G, class Settled>
std::int32_t DoublingEnd(double q, G &&g, Settled &&settled) {
    std::int32_t hi = 1;
    for (int e = 0; e < 31; ++e) {
        hi = to_int32_nearest(std::pow(2.0, e));
        const double c = g(hi);
        if (std::isnan(c)) return -1;
        if (c > q) break;
        if (settled(hi)) return std::int32_t{1} << 30;
    }
    return hi;
}

// A cumulative result never exceeds 1.
// note: near n = 2^31 the rounding of many stored partial sums and the error of the
//   GammaLn values can carry a sum past 1 (1.0000003 for BinoCDF(2^31 - 1, 2^31 - 1, 0.3));
//   such a sum is the certain event.  Results up to 1 and NaN pass unchanged.
inline double AtMostOne(double r) noexcept { return r > 1 ? 1.0 : r; }

// --- running sums that stop when they can no longer change -----------------------
// The cumulative functions add s := store(s + t_i) for i = 0, 1, ..., k with terms
// t_i >= 0 (or NaN).  A term that is at most a quarter of the gap below s leaves the
// stored s unchanged (after the extended sum and its rounding to double); a NaN or
// infinite s stays as it is.  Terms split into plain ones, always evaluated, and a
// bounded stretch [b0, b1] where |t_i| <= e^bound(i) and the true terms rise up to
// mode - 1 and fall from mode + 1: there a run of terms below the threshold is skipped
// at once, and past the mode the first such term ends the stretch.  Terms outside
// [lo, hi] are exact zeros.
struct SumCursor {
    std::int64_t next = 0;   // the first term not yet added
    double s = 0.0;          // the stored sum of the terms before it
};
inline constexpr std::int64_t kSumEnd = std::int64_t{1} << 40;   // beyond every 32-bit k

// A quarter of the gap below s, and its ln (s >= 0 finite); for s = 0 a quarter of the
// smallest subnormal.
// note: a quarter, not half, of the gap: s + t is rounded to the extended format
//   before it is stored, and a term just below half a gap could become a tie there.
inline ext QuarterGap(double s) noexcept {
    if (s == 0) return 0x1p-1076L;
    return (static_cast<ext>(s) - std::nextafter(s, 0.0)) / 4;
}
inline ext LnQuarterGap(double s) noexcept { return env::ln(QuarterGap(s)); }

// Margin of a bound, given the largest magnitude of the values it sums: the error of
// the GammaLn values (about 1e-5 at 2^31) and of the extended arithmetic, with room
// to spare.
inline ext BoundMargin(ext scale) noexcept { return 0.01L + 1e-15L * scale; }

struct NoRecord {
    void operator()(const SumCursor &) const noexcept {}
};
// note: a search comes back at most this many terms behind a point it needs; each
//   record is a few bytes, so they are kept dense.
inline constexpr std::int64_t kRecordEvery = 1 << 8;   // evaluated terms between records

template <class Terms, class Record = NoRecord>
void AdvanceSum(const Terms &t, SumCursor &c, std::int64_t k, Record &&record = Record{}) {
    bool probe = true;   // look for a run of negligible rising terms before the next one
    std::int64_t evaluated = 0;
    while (c.next <= k) {
        if (++evaluated % kRecordEvery == 0) record(c);
        if (!(c.s < kInf)) { c.next = kSumEnd; return; }   // NaN or +inf: final
        const std::int64_t i = c.next;
        if (i < t.lo) { c.next = t.lo; continue; }
        if (i > t.hi) { c.next = kSumEnd; return; }
        if (!t.skippable || i < t.b0 || i > t.b1) {
            c.s = store(static_cast<ext>(c.s) + t.term(i));
            c.next = i + 1;
            probe = true;
            continue;
        }
        if (i < t.mode && probe) {
            const ext limit = LnQuarterGap(c.s);
            std::int64_t j = t.mode - 1;
            if (j > t.b1) j = t.b1;
            if (j > k) j = k;
            if (t.bound(j) <= limit) { c.next = j + 1; continue; }
            if (t.bound(i) <= limit) {
                std::int64_t a = i, b = j;   // bound(a) <= limit < bound(b)
                while (b - a > 1) {
                    const std::int64_t m = a + (b - a) / 2;
                    if (t.bound(m) <= limit) a = m; else b = m;
                }
                c.next = a + 1;
                continue;
            }
        }
        const ext v = t.stretch_term(i);
        c.s = store(static_cast<ext>(c.s) + v);
        c.next = i + 1;
        // The term bounds every later one past the mode, and its rising neighbours.
        const bool negligible = v == 0 || v * t.grow <= QuarterGap(c.s);
        if (i > t.mode && negligible) c.next = t.b1 + 1;
        probe = negligible;
    }
}

// The sums at several k over one set of terms, each resumed from the nearest earlier
// one (the searches of the inverses).
template <class Terms>
class PrefixSums {
public:
    explicit PrefixSums(const Terms &t) : t_(t) {}

    double at(std::int64_t k) {
        const Slot *best = nullptr;
        for (const Slot &slot : slots_)
            if (slot.k <= k && (!best || slot.k > best->k)) best = &slot;
        SumCursor c = best ? best->cursor : SumCursor{};
        // Long runs leave checkpoints behind, for the searches that come back into them.
        AdvanceSum(t_, c, k, [this](const SumCursor &at) { keep(at.next - 1, at); });
        keep(k, c);
        last_ = c;
        return c.s;
    }
    // The sum no longer changes after the last k asked for.
    bool settled() const { return last_.next >= kSumEnd || last_.next > t_.hi; }

private:
    struct Slot {
        std::int64_t k;
        SumCursor cursor;
    };
    // A checkpoint that cannot be stored is only a shortcut lost.
    void keep(std::int64_t k, const SumCursor &c) noexcept {
        if (slots_.size() >= kSlots) return;
        try {
            slots_.push_back({k, c});
        } catch (...) {
        }
    }
    static constexpr std::size_t kSlots = std::size_t{1} << 16;
    const Terms &t_;
    std::vector<Slot> slots_;
    SumCursor last_{};
};

// The cumulative sum up to k, resumed from the search's checkpoints where it has
// any, rounded to the working digits and never above 1.
template <class Terms>
double RoundedCdf(std::int32_t k, const Terms &terms, PrefixSums<Terms> *sums = nullptr) {
    double s;
    if (sums) {
        s = sums->at(k);
    } else {
        SumCursor c;
        AdvanceSum(terms, c, k);
        s = c.s;
    }
    return AtMostOne(Round(s, terms.digits));
}

// --- the terms of the three summed distributions -----------------------------------
// Each gives lo, hi, b0, b1, mode, skippable, margin, term(i), stretch_term(i) and
// bound(i) for AdvanceSum.

// Binomial, for p in [0, 1] or NaN.
struct BinomialTerms {
    BinomialTerms(std::int32_t n, double p) noexcept;
    ext term(std::int64_t i) const noexcept;
    ext stretch_term(std::int64_t i) const noexcept;
    ext bound(std::int64_t i) const noexcept;
    std::int32_t n;
    double p, q;
    ext lnp, lnq;
    double g_n1;    // GammaLn(n + 1)
    double g_n1w;   // GammaLn of n + 1 formed as a wrapping 32-bit integer (the 32-bit form's)
    std::int32_t digits;   // WorkingDigits(), the same at every k
    std::int64_t lo, hi, b0, b1, mode;
    bool skippable;
    ext margin, grow;
};
// C(n, i) p^i (1 - p)^(n - i) for 0 <= i <= n, q = 1 - p as passed to pow.
ext BinomialTerm(std::int32_t i, std::int32_t n, double p, double q) noexcept;
// The same with GammaLn(n + 1) given: g_n1w with n + 1 as a wrapping 32-bit integer
// (the 32-bit coefficient's), g_n1 with n + 1 as a double (the wide one's).
ext BinomialTerm(std::int32_t i, std::int32_t n, double p, double q, double g_n1w, double g_n1) noexcept;

// Hypergeometric.
struct HypergeometricTerms {
    HypergeometricTerms(std::int32_t n, std::int32_t M, std::int32_t N) noexcept;
    ext term(std::int64_t i) const noexcept;
    ext stretch_term(std::int64_t i) const noexcept;
    ext bound(std::int64_t i) const noexcept;
    std::int32_t n, M, N, failures;   // failures = N - M, wrapping
    std::uint64_t total;              // C(N, n), 64-bit form
    double g_m1, g_f1;                // GammaLn(M + 1), GammaLn(N - M + 1)
    double g_m1w, g_f1w;              // the same with M + 1 and N - M + 1 as wrapping 32-bit integers
    std::int32_t digits;              // WorkingDigits()
    ext ln_total;                     // ln C(N, n)
    std::int64_t lo, hi, b0, b1, mode;
    bool skippable;
    ext margin, grow;
};
// C(M, k) C(N - M, n - k) / T with T = C(N, n) in the 64-bit form.
ext HypergeometricTerm(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N,
                       std::uint64_t total) noexcept;
// The same with GammaLn(M + 1) and GammaLn(N - M + 1) given (their wrapping 32-bit
// arguments as in Binomial64).
ext HypergeometricTerm(std::int32_t k, std::int32_t n, std::int32_t M, std::int32_t N,
                       std::uint64_t total, double g_m1w, double g_f1w) noexcept;

// Poisson, lambda > 0: the terms e^(i ln lambda - GammaLn(i + 1)), or with `scaled`
// e^(-lambda + i ln lambda - GammaLn(i + 1)).
struct PoissonTerms {
    PoissonTerms(double lambda, bool scaled) noexcept;
    ext term(std::int64_t i) const noexcept;
    ext stretch_term(std::int64_t i) const noexcept { return term(i); }
    ext bound(std::int64_t i) const noexcept;
    double lambda, ln_lambda;
    bool scaled;
    std::int64_t lo, hi, b0, b1, mode;
    bool skippable;
    ext margin, grow;
};

}  // namespace calvora::discrete

#endif
