// calvora/distributions/search.hpp: the bisection and the grid bracket behind the continuous inverses
//
// Method: one bisection loop, Bisect, whose policy says where the first point lies,
//   which way a probability moves the bracket, when the search has ended and what it
//   returns; and one grid bracket, GridBracket, the scan of 0, 0.1, ..., 100 (with a
//   doubling above it) that finds where a search starts.  TINV and FINV, GamINV,
//   BetaINV's coarse start and its fallback are policies of these two.
//   A Band (a stretch outside of which every outcome is known beforehand) lets a
//   search decide its far steps without evaluating: the steps it takes are the same,
//   so are its results.  Every band is built with a stated margin, next to its user.
// Guards: none of their own; a NaN probability counts as its policy says.
#ifndef CALVORA_DISTRIBUTIONS_SEARCH_HPP
#define CALVORA_DISTRIBUTIONS_SEARCH_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "calvora/arith.h"
#include "calvora/frame.h"
#include "frame/numenv.hpp"

namespace calvora::dist::search {

// Where a point lies against the crossing, when that is known without an evaluation.
enum class Known { No, Below, Above };

// Points m < below lie certainly below the crossing, points m > above certainly above
// it ("below" meaning on the side whose probability moves the lower end).  The default
// band knows nothing: every step evaluates.
struct Band {
    double below = -std::numeric_limits<double>::infinity();
    double above = std::numeric_limits<double>::infinity();
    Known at(double m) const noexcept { return m < below ? Known::Below : (m > above ? Known::Above : Known::No); }
};

// What one step found: the direction (+1 the upper end moves to the point, -1 the
// lower end, 0 neither), the probability, and whether it was evaluated (a known step
// has no probability and meets no tolerance).
struct Outcome {
    int move;
    double c;
    bool evaluated;
};

inline double Midpoint(double lo, double hi) noexcept { return store((static_cast<ext>(hi) + lo) / 2); }

// The bisection.  Each step takes the point m (first pol.First(lo, hi), then the
// midpoint), asks pol.Ended(lo, hi, m) whether the search ends before it, gets the
// Outcome of m from pol.Step(m), moves an end, and asks pol.Stops(outcome, it) whether
// the search ends after it; the result is pol.Result(lo, hi, m).
// note: a step that moves neither end, with a next point equal to this one, repeats
//   itself for ever (point and outcome depend on the ends alone), so the search ends
//   there with the result its full step budget would give.  This stop is the only one
//   written here; every policy has it.
template <class Policy>
double Bisect(Policy &pol, double lo, double hi) noexcept {
    double m = pol.First(lo, hi);
    for (long it = 1;; ++it) {
        if (pol.Ended(lo, hi, m)) break;
        const Outcome o = pol.Step(m);
        const std::uint64_t lo0 = bits(lo), hi0 = bits(hi), m0 = bits(m);
        if (o.move > 0) hi = m;
        else if (o.move < 0) lo = m;
        if (pol.Stops(o, it)) break;
        const double next = Midpoint(lo, hi);
        if (bits(lo) == lo0 && bits(hi) == hi0 && bits(next) == m0) break;
        m = next;
    }
    return pol.Result(lo, hi, m);
}

// Whether every point of [lo, hi] rounds to the same `digits` decimals, so that a search
// whose result lies in the bracket has its rounded result already.  Round is monotone
// (a scaling, a floor and a division, each monotone) up to where the scaled value
// overflows and Round gives x itself, far above the ends allowed here: the bits of the
// two ends decide it.
inline constexpr double kRoundedEndsMax = 1e280;
inline bool RoundsAlike(double lo, double hi, std::int32_t digits) noexcept {
    if (!(std::fabs(lo) < kRoundedEndsMax && std::fabs(hi) < kRoundedEndsMax)) return false;
    return bits(Round(lo, digits)) == bits(Round(hi, digits));
}
// Only a bracket narrower than a unit of the last decimal can round alike; the searches
// ask RoundsAlike from there on (the width is a filter only: the roundings decide).
inline constexpr double kDecimalUnits[] = {1,     1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                           1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                           1e-16, 1e-17, 1e-18, 1e-19, 1e-20};
inline double DecimalUnit(std::int32_t digits) noexcept {
    return digits >= 0 && digits <= 20 ? kDecimalUnits[digits] : 0.0;   // 0: no bracket qualifies
}

// The outcome of a step whose side is known (Below or Above): the end it moves, no value.
inline Outcome KnownOutcome(Known side) noexcept { return {side == Known::Above ? 1 : -1, 0, false}; }

// The step of a search on an increasing cumulative function: the upper end moves where
// cdf(m) > p, the lower end otherwise (a NaN among them); outside the band no call.
template <class Cdf>
Outcome RisingStep(double m, double p, const Band &band, Cdf &cdf) noexcept {
    if (const Known side = band.at(m); side != Known::No) return KnownOutcome(side);
    const double c = cdf(m);
    return {c > p ? 1 : -1, c, true};
}

// What a model of the computed cumulative function knows of its value at a point,
// from the points evaluated so far: nothing, the point's side of p (with the search's
// stopping tolerance ruled out), or the value itself.
struct Decision {
    Known side;
    bool exact;
    double c;
};
inline constexpr Decision kUndecided{Known::No, false, 0};

// The step of a search on an increasing cumulative function of variate(m) with such a
// model: the band first, then the model's decision at the variate (`bound` being the
// tolerance that ends the search on a match), then an evaluation, which the model keeps.
template <class Model, class Variate>
Outcome ModelStep(double m, double p, const Band &band, Model &model, const Variate &variate, ext bound) noexcept {
    if (const Known side = band.at(m); side != Known::No) return KnownOutcome(side);
    const double v = variate(m);
    const Decision known = model.Decide(v, p, bound);
    if (known.exact) return {known.c > p ? 1 : -1, known.c, true};
    if (known.side != Known::No) return KnownOutcome(known.side);
    const double c = model.Evaluate(v, p);
    return {c > p ? 1 : -1, c, true};
}

// The bisection of TINV and FINV: at most 2^D - 1 steps (D = WorkingDigits), or until
// 100 |p - c| < 2.22044604925031e-16; the upper end rounded to D decimals.
// It ends early, with the same result, once both ends of the bracket round to the same
// D decimals (RoundsAlike): every point it could still return lies between them.
// compat TINV.match: TINV, FINV | 0 < p < 1 where a step's probability comes within 2.2e-18 of p without passing it (an exact match, or tails near 1e-9) | the literal search still returns its upper end, which may lie far off: FINV(0.999, 2, 3) gave 149 for 148.5
// by design: for 0 < p < 1 a midpoint that matches p ends the search with that
//   midpoint.  When its probability is not above p it became the lower end, and the
//   upper end may still lie far off (FINV(0.999, 2, 3) would be 149 for 148.5);
//   above p the two agree.  At p = 0 and p = 1 the upper end stays the result.
inline constexpr double kSharedTolerance = 2.22044604925031e-16;
template <class Cdf>
struct SharedPolicy {
    double p;
    Cdf cdf;
    Band band;
    std::int32_t digits;
    double limit;     // 2^D - 1
    bool matched = false;
    double unit = DecimalUnit(digits);
    double First(double lo, double hi) const noexcept { return Midpoint(lo, hi); }
    // The result is hi, or a midpoint that matched, both inside [lo, hi] from here on.
    bool Ended(double lo, double hi, double) const noexcept { return hi - lo < unit && RoundsAlike(lo, hi, digits); }
    Outcome Step(double m) noexcept { return RisingStep(m, p, band, cdf); }
    bool Stops(const Outcome &o, long it) noexcept {
        matched = o.evaluated && 100 * std::fabs(static_cast<ext>(p) - o.c) < kSharedTolerance;
        return matched || it >= limit;
    }
    double Result(double, double hi, double m) const noexcept { return Round(matched && 0 < p && p < 1 ? m : hi, digits); }
};

// GamINV's bisection: the point itself as result, rounded; a step counter that stops
// once it passes `steps`; a tolerance on |c - p|, absolute, or relative to p.  A NaN
// difference ends it at once.
struct GamTolerance {
    double tol;
    bool relative;
};
template <class Cdf>
struct GamPolicy {
    double p;
    Cdf cdf;
    Band band;
    GamTolerance tolerance;
    long steps;
    double First(double lo, double hi) const noexcept { return Midpoint(lo, hi); }
    bool Ended(double, double, double) const noexcept { return false; }
    Outcome Step(double m) noexcept { return RisingStep(m, p, band, cdf); }
    // The distance from p below which a probability ends the search.
    ext Bound() const noexcept { return tolerance.relative ? tolerance.tol * static_cast<ext>(p) : tolerance.tol; }
    bool Stops(const Outcome &o, long it) const noexcept {
        if (it > steps) return true;
        if (!o.evaluated) return false;
        return !(std::fabs(static_cast<ext>(o.c) - p) >= Bound());
    }
    double Result(double, double, double m) const noexcept { return Round(m, WorkingDigits()); }
};

// BetaINV's coarse start: from the given point x, halving [0, 1] until the bracket is
// at most wx wide or BetaInc lies within wp of p; the point reached is the result.  A
// probability neither below nor above p (a NaN) moves neither end.
template <class Cdf>
struct StartPolicy {
    double x, p, wx, wp;
    Cdf cdf;
    double First(double, double) const noexcept { return x; }
    bool Ended(double lo, double hi, double) const noexcept { return std::fabs(static_cast<ext>(hi) - lo) <= wx; }
    Outcome Step(double m) noexcept {
        const double f = cdf(m);
        return {f < p ? -1 : (f > p ? 1 : 0), f, true};
    }
    bool Stops(const Outcome &o, long) const noexcept { return std::fabs(static_cast<ext>(o.c) - p) < wp; }
    double Result(double, double, double m) const noexcept { return m; }
};

// BetaINV's fallback: [0, 1] halved until the midpoint is one of the ends, or its
// probability is p itself or not a number; the point whose probability lay closest to
// p (the last of equals, nearest the crossing) is the result, NaN when none had one.
// note: a band's point lies farther from p than mu, and the search ends on two
//   neighbouring doubles around the crossing, inside the band, whose probabilities
//   differ by at most twice BetaInc's error (below mu, by the band's margin): one of
//   them lies nearer p than any point of the band's far side, so skipping those
//   changes neither the path nor the closest point.
template <class Cdf>
struct ClosestPolicy {
    double p;
    Cdf cdf;
    Band band;
    double best = std::numeric_limits<double>::quiet_NaN();
    ext best_gap = std::numeric_limits<ext>::infinity();
    double First(double lo, double hi) const noexcept { return Midpoint(lo, hi); }
    bool Ended(double lo, double hi, double m) const noexcept { return bits(m) == bits(lo) || bits(m) == bits(hi); }
    Outcome Step(double m) noexcept {
        if (const Known side = band.at(m); side != Known::No) return KnownOutcome(side);
        return Record(m, cdf(m));
    }
    // The step at m whose probability is c.
    Outcome Record(double m, double c) noexcept {
        const ext gap = std::fabs(static_cast<ext>(c) - p);
        if (gap <= best_gap) {
            best = m;
            best_gap = gap;
        }
        return {c > p ? 1 : (c < p ? -1 : 0), c, true};
    }
    bool Stops(const Outcome &o, long) const noexcept { return o.move == 0; }
    double Result(double, double, double) const noexcept { return best; }
};

// --- the grid bracket ------------------------------------------------------------
// GamINV's scan: the grid points k / 10, k = 0 .. 1000, for the first whose
// probability passes p ("passes": exceeds it); the lower end is (k - 1) / 10 at every
// point whose predecessor's probability lay short of p, so it ends two steps below
// the upper end.  Where no grid point passes, the upper end doubles from 200 until one
// does, the lower end following it.  `found` is false when neither finds one (the
// grid's own ends stay).
inline constexpr int kGridEnd = 1000;     // grid indices 0 .. 1000, step 0.1
inline constexpr double kGridTop = 100;   // the variate at the last grid index
inline double GridPoint(int k) noexcept { return store(static_cast<ext>(k) / 10); }

struct Bracket {
    double lo, hi;
    bool found;
};

// Passes(c): c has passed p; Short(c): c lies short of p (both false for a NaN).
// Every point below band.below is known to lie short of p and every point above
// band.above to pass it (a band's knowledge; none for the whole scan): the scan and
// the doubling skip the first, and take the second's first grid point as passing
// without its probability.  The probability at 0 is asked only where the scan starts
// there.
template <class Cdf, class Passes, class Short>
Bracket GridBracket(const Band &band, Cdf &cdf, Passes passes, Short short_of) noexcept {
    const double short_below = band.below;
    double lo = 0, hi = 0;
    int k = 0;
    bool prev_short = false;
    int first = 0;
    if (short_below > 0) first = short_below > kGridTop ? kGridEnd + 1 : static_cast<int>(short_below * 10) - 1;
    if (first < 0) first = 0;
    while (first <= kGridEnd && GridPoint(first) < short_below) ++first;
    // note: the points below `first` lie short of p and none passes; from index 3 on
    //   the state after them is the lower end (first - 2) / 10 with a predecessor short
    //   of p, whatever their values.  Earlier jumps would meet the point at 0, whose
    //   probability may be a NaN, so the scan starts at 0 then.
    if (first >= 3) {
        k = first;
        lo = store((static_cast<ext>(first) - 2) / 10);
        prev_short = true;
    } else {
        prev_short = short_of(cdf(0.0));
    }
    for (; k <= kGridEnd; ++k) {
        if (band.at(GridPoint(k)) == Known::Above) return {lo, GridPoint(k), true};
        const double c = cdf(GridPoint(k));
        if (passes(c)) return {lo, GridPoint(k), true};
        if (prev_short) lo = store((static_cast<ext>(k) - 1) / 10);
        prev_short = short_of(c);
    }
    double below = kGridTop;
    for (double up = 2 * kGridTop; up <= std::numeric_limits<double>::max(); up *= 2) {
        if (!(up < short_below) && (band.at(up) == Known::Above || passes(cdf(up)))) return {below, up, true};
        below = up;
    }
    return {lo, hi, false};
}

}  // namespace calvora::dist::search

#endif
