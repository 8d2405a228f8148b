// calvora/distributions/continuous/beta_model.hpp: the steps of a BetaInc search known from the points it evaluated
//
// Method: the bisections of TINV and FINV compare c = BetaInc(v(m), a, b) with p at each
//   midpoint m, v the search's variate.  BetaInc forms c from a prefactor bt(v) and a
//   continued fraction h(r) of r = v or r = 1 - v (stored), c = bt h / a or 1 - bt h / b.
//   Near the crossing, between the last point evaluated below p and the last above it
//   (the anchors), the value at any v between them is bounded without the fraction:
//   - the fraction: where both anchors took the same side and the same number of
//     steps, the computed h is a smooth function of r plus rounding noise (its 3e-7
//     tolerance shows only as a smooth relative error delta: a fraction of fixed
//     length is smooth), so the chord through the anchors bounds it:
//       |h(r) - chord(r)| <= K2 (r - r1)(r2 - r) / 2 + 2 N;
//     at an anchor's own r (the stored 1 - v repeats over many v) h is that anchor's;
//   - the prefactor: ln bt moves by a ln(v / vb) + b ln((1 - v) / (1 - vb)) from the
//     nearer anchor's vb, taken to first order with the rest bounded; or, where that
//     interval leaves the outcome open, bt formed as BetaInc forms it;
//   - c is monotone in both, so the corners of the two intervals bound it.  A step whose
//     bound lies beyond p and the tolerance that ends the search on a match has the
//     outcome an evaluation gives; where the corners store to one double, that double
//     is the value itself.  Only the other steps evaluate.  Same path, same bits.
// The bounds (a test measures the computed values against them):
//   - the fraction's noise: N = 20 (2 + steps + gain) 2^-53 h, gain = how much its first
//     denominator 1 - (a + b) r / (a + 1) magnifies a rounding; measured at most
//     5.8 (1 + steps + gain) 2^-53 h (2e4 spans of 801 neighbouring arguments, shapes
//     0.05 to 1e4).
//   - the fraction's second derivative: 2 kappa^2 h, kappa = (a + b) / ((a + 1) first) +
//     (|b - 1| + 2) / (1 - r) (the true fraction grows as 1 / first and as
//     (1 - r)^-(b - 1); measured at most 0.12 of the bound), plus delta's share
//     2e-6 scale^2 h with scale = 8 (steps + 1) / r + 8 kappa (|delta| measured up to
//     4.6e-7); the chord answers only where scale times the span is at most 0.01.
//   - the prefactor's noise: its two logarithms are stored as doubles (half a unit of
//     each, times a and b), its exponent summed in extended precision, its value
//     stored: four times that, for the anchor and the point.
// note: the fraction's length can differ inside a span whose anchors have the same
//   length only where its test |delta_k - 1| < 3e-7 passes, fails and passes again
//   within 1e-2 of its own scale, or where rounding flips it at one point: inside about
//   1e-16 / (3e-7 scale) of one of the fraction's switch points, which a search's
//   crossing meets about once in 1e10 calls.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_BETA_MODEL_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_BETA_MODEL_HPP

#include <cmath>
#include <cstdint>
#include <limits>

#include "distributions/search.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"

namespace calvora::dist {

// A point a search evaluated: its variate, its value and how BetaInc formed it.
struct BetaIncPoint {
    double v = 0, c = 0;
    BetaIncTrace trace;
    bool set = false;
    ext slope = 0;                       // d ln bt / dv = a / v - b / (1 - v)
    double ln_v = 0, ln_w = 0, ln_bt = 0;   // |ln v|, |ln(1 - v)|, |ln bt|, for the bounds
};

class BetaIncModel {
public:
    // The span points into the model's own anchors: a model is not copied.
    BetaIncModel(const BetaIncModel &) = delete;
    BetaIncModel &operator=(const BetaIncModel &) = delete;
    explicit BetaIncModel(const BetaIncLogs &logs) noexcept
        : logs_(logs),
          switch_(static_cast<ext>(static_cast<ext>(logs.a) + 1) / (static_cast<ext>(logs.a) + logs.b + 2)),
          inv_a_(1 / static_cast<ext>(logs.a)),
          inv_b_(1 / static_cast<ext>(logs.b)) {}

    // BetaInc at v, kept as the anchor of its side of p.
    double Evaluate(double v, double p) noexcept {
        BetaIncPoint point;
        point.v = v;
        point.c = BetaIncWith(v, logs_, point.trace);
        point.set = true;
        if (point.trace.side != BetaIncTrace::kOther && point.trace.bt > 0) {
            point.slope = static_cast<ext>(logs_.a) / v - static_cast<ext>(logs_.b) / (1 - static_cast<ext>(v));
            point.ln_v = std::fabs(std::log(v));
            point.ln_w = std::fabs(std::log1p(-v));
            point.ln_bt = std::fabs(std::log(point.trace.bt));
        }
        (point.c > p ? above_ : below_) = point;
        span_ = Span(below_, above_, logs_);
        return point.c;
    }

    search::Decision Decide(double v, double p, ext match) const noexcept {
        constexpr search::Decision kUnknown = search::kUndecided;
        const Span &s = span_;
        if (!s.usable) return kUnknown;
        // An anchor's own variate has its value (the anchors lie inside (0, 1): no line).
        if (bits(v) == bits(s.p1->v) || bits(v) == bits(s.p2->v)) {
            const double c = bits(v) == bits(s.p1->v) ? s.p1->c : s.p2->c;
            return {c > p ? search::Known::Above : search::Known::Below, true, c};
        }
        if (!(v > s.p1->v && v < s.p2->v)) return kUnknown;
        // The fraction's argument at v, as BetaInc forms it, and its side of the switch.
        const double arg = s.lower ? v : store(1 - static_cast<ext>(v));
        if ((static_cast<ext>(v) < switch_) != s.lower) return kUnknown;

        // The fraction at arg: an anchor's own value, or an interval around the chord.
        double h_lo, h_hi;
        if (bits(arg) == bits(s.f1->arg) || bits(arg) == bits(s.f2->arg)) {
            h_lo = h_hi = bits(arg) == bits(s.f1->arg) ? s.f1->fraction : s.f2->fraction;
        } else {
            if (!s.chord || !(arg > s.f1->arg && arg < s.f2->arg)) return kUnknown;
            const ext x = arg, d1 = x - s.r1, d2 = s.r2 - x;
            const ext chord = s.h1 + (s.h2 - s.h1) * (d1 * s.inv_w);
            const ext spread = s.curvature * d1 * d2 / 2 + s.h_noise + kOut * chord;
            h_lo = store(chord - spread);
            h_hi = store(chord + spread);
        }

        // The prefactor at v from the nearer anchor's (first order in dv, the rest bounded).
        const BetaIncPoint &base = v - s.p1->v <= s.p2->v - v ? *s.p1 : *s.p2;
        const ext dv = static_cast<ext>(v) - base.v;
        const ext l = base.slope * dv;
        if (std::fabs(l) <= 1e-3L) {
            const ext rel = 1.01L * (s.l_err * dv * dv + std::fabs(l * l * l) / 5) + s.bt_noise + kOut;
            const ext bt = base.trace.bt * (1 + l + l * l / 2);
            const search::Decision answer = FromIntervals(bt * (1 - rel), bt * (1 + rel), h_lo, h_hi, p, match);
            if (answer.side != search::Known::No) return answer;
        }
        // The interval of the prefactor was too wide (or not formed): form it as BetaInc does.
        const double exact = BetaIncPrefactor(v, logs_);
        if (!(exact > 0)) return kUnknown;
        return FromIntervals(exact, exact, h_lo, h_hi, p, match);
    }

private:
    static constexpr ext kUnit = 0x1p-53L;
    static constexpr ext kOut = 0x1p-51L;   // widening that keeps a stored bound outside

    // What the two anchors fix: their order by v and by the fraction's argument, the
    // chord's bounds and the prefactor's.
    struct Span {
        bool usable = false, lower = false, chord = false;
        const BetaIncPoint *p1 = nullptr, *p2 = nullptr;   // by v
        const BetaIncTrace *f1 = nullptr, *f2 = nullptr;   // by the fraction's argument
        ext r1 = 0, r2 = 0, w = 0, inv_w = 0, h1 = 0, h2 = 0, curvature = 0, h_noise = 0, l_err = 0, bt_noise = 0;
        Span() = default;
        Span(const BetaIncPoint &below, const BetaIncPoint &above, const BetaIncLogs &logs) noexcept;
    };

    // The value from a prefactor in [bt_lo, bt_hi] and a fraction in [h_lo, h_hi]: it is
    // monotone in both, so the corners bound it.  First as bounds on the value before its
    // store, each widened by 2^-51 (past the store's rounding, so that a bound beyond p
    // and its match tolerance leaves the stored value there too); where the prefactor
    // is one double and the two corners store to the same double, the value itself.
    search::Decision FromIntervals(ext bt_lo, ext bt_hi, double h_lo, double h_hi, double p, ext match) const noexcept {
        constexpr search::Decision kUnknown = search::kUndecided;
        ext lo, hi;
        if (span_.lower) {
            lo = bt_lo * h_lo * inv_a_ * (1 - kOut);
            hi = bt_hi * h_hi * inv_a_ * (1 + kOut);
        } else {
            lo = 1 - bt_hi * h_hi * inv_b_ * (1 + kOut) - kOut;
            hi = 1 - bt_lo * h_lo * inv_b_ * (1 - kOut) + kOut;
            // the fraction at 1 - v answers only from kBetaIncUpperSideMin on
            if (!(lo >= kBetaIncUpperSideMin)) return kUnknown;
        }
        if (lo > (p + match) * (1 + kOut)) return {search::Known::Above, false, 0};
        if (hi < (p - match) * (1 - kOut)) return {search::Known::Below, false, 0};
        if (!(hi - lo <= 4 * kUnit * hi)) return kUnknown;
        const double bl = store(bt_lo * (1 - kOut)), bh = store(bt_hi * (1 + kOut));
        double bt;
        if (bt_lo == bt_hi) bt = store(bt_lo);   // the prefactor itself (a double)
        else if (bits(bl) == bits(bh)) bt = bl;
        else return kUnknown;
        bool kept_lo, kept_hi;
        const BetaIncTrace::Side side = span_.lower ? BetaIncTrace::kLower : BetaIncTrace::kUpper;
        const double c_lo = BetaIncFromFraction(side, bt, h_lo, logs_, kept_lo);
        const double c_hi = BetaIncFromFraction(side, bt, h_hi, logs_, kept_hi);
        if (!kept_lo || !kept_hi || bits(c_lo) != bits(c_hi)) return kUnknown;
        return {c_lo > p ? search::Known::Above : search::Known::Below, true, c_lo};
    }

    const BetaIncLogs &logs_;
    ext switch_, inv_a_, inv_b_;   // (a + 1) / (a + b + 2), where BetaInc changes sides; 1 / a; 1 / b
    BetaIncPoint below_, above_;
    Span span_;
};

inline BetaIncModel::Span::Span(const BetaIncPoint &below, const BetaIncPoint &above, const BetaIncLogs &logs) noexcept {
    if (!below.set || !above.set) return;
    const BetaIncTrace &t1 = below.trace, &t2 = above.trace;
    if (t1.side == BetaIncTrace::kOther || t1.side != t2.side || t1.steps != t2.steps) return;
    if (!(below.c > 0 && below.c < 1 && above.c > 0 && above.c < 1)) return;
    if (!(t1.bt > 0 && t2.bt > 0)) return;
    lower = t1.side == BetaIncTrace::kLower;
    p1 = below.v < above.v ? &below : &above;
    p2 = below.v < above.v ? &above : &below;
    f1 = t1.arg < t2.arg ? &t1 : &t2;
    f2 = t1.arg < t2.arg ? &t2 : &t1;
    usable = true;
    const ext a = logs.a, b = logs.b, steps = t1.steps;
    const ext v1 = p1->v, v2 = p2->v, y2 = 1 - v2;

    // The prefactor: ln bt moves by a ln(v / vb) + b ln((1 - v) / (1 - vb)), taken to
    // first order, the rest below (a / v1^2 + b / (1 - v2)^2) dv^2; each computed
    // prefactor carries the rounding of its two stored logarithms (half a unit of each,
    // times a and b), of the exponent's extended sum and of its own store.
    l_err = a / (v1 * v1) + b / (y2 * y2);
    // (the logarithms of the span's ends, 1 % wider for their own rounding)
    const ext ln_v = 1.01L * (p1->ln_v > p2->ln_v ? p1->ln_v : p2->ln_v);
    const ext ln_w = 1.01L * (p1->ln_w > p2->ln_w ? p1->ln_w : p2->ln_w);
    const ext ln_bt = 1.01L * (p1->ln_bt + p2->ln_bt);
    bt_noise = 4 * (kUnit * (1 + a * ln_v + b * ln_w) + 0x1p-62L * (1 + ln_bt));

    // The fraction between the anchors' arguments r1 < r2, of the fraction's own shapes
    // sa, sb: its chord, the bound on its second derivative and its noise.
    r1 = f1->arg;
    r2 = f2->arg;
    w = r2 - r1;
    inv_w = 1 / w;
    h1 = f1->fraction;
    h2 = f2->fraction;
    if (!(h1 > 0 && h2 > 0 && w > 0)) return;
    const ext sa = lower ? a : b, sb = lower ? b : a;
    const ext qab = sa + sb, qap = sa + 1;
    const ext e1 = std::fabs(1 - qab * r1 / qap), e2 = std::fabs(1 - qab * r2 / qap);
    // (1 - qab r / qap vanishes only beyond the point where BetaInc changes sides, so on
    // a span of one side it is smallest at an end)
    const ext first = e1 < e2 ? e1 : e2;
    const ext gain = qab * r2 / qap / first;   // how much the first denominator magnifies a rounding
    // The true fraction's scales: it grows as 1 / first and as (1 - r)^-(sb - 1).
    const ext kappa = qab / (qap * first) + (std::fabs(sb - 1) + 2) / (1 - r2);
    const ext scale = 8 * (steps + 1) / r1 + 8 * kappa;   // the scale of delta, its relative error
    if (!(scale * w <= 0.01L)) return;
    const ext top = 1.02L * (h1 > h2 ? h1 : h2);
    constexpr ext kDelta = 2e-6L;   // the fraction's relative error, measured up to 4.6e-7
    curvature = top * (2 * kappa * kappa + kDelta * scale * scale);
    h_noise = 2 * kUnit * top * 20 * (2 + steps + gain);
    chord = true;
}

// SharedPolicy's search on BetaInc(variate(m)) with the model deciding what it can; the
// policy's function is the variate (the model makes the evaluations).
template <class Variate>
struct ModelPolicy : search::SharedPolicy<Variate> {
    BetaIncModel model;
    ModelPolicy(double p, Variate variate, const BetaIncLogs &logs, const search::Band &band, std::int32_t digits,
                double limit) noexcept
        : search::SharedPolicy<Variate>{p, variate, band, digits, limit}, model(logs) {}
    // 100 |p - c| below 2.22e-16 ends the search: |p - c| below 2.3e-18 is ruled out.
    static constexpr ext kMatch = 2.3e-18L;
    search::Outcome Step(double m) noexcept {
        return search::ModelStep(m, this->p, this->band, model, this->cdf, kMatch);
    }
};

// SharedBisection of BetaInc(variate(m)) for p, its steps decided by `band` and the model
// where they can be: the bits of the search that evaluates every step.
template <class Variate>
double ModelBisection(double p, double lo, double hi, Variate variate, const BetaIncLogs &logs,
                      const search::Band &band) noexcept {
    const std::int32_t d = WorkingDigits();
    ModelPolicy<Variate> pol(p, variate, logs, band, d, std::pow(2.0, d) - 1);
    return search::Bisect(pol, lo, hi);
}

// BetaINV's fallback (search::ClosestPolicy on BetaInc(x)) with the model deciding what
// it can: a step whose value the model puts farther from p than the closest value so
// far can neither become the closest point (that takes a gap no larger) nor move the
// search otherwise than by its side, so it needs no evaluation.
struct ClosestModelEvaluate {
    BetaIncModel *model;
    double p;
    double operator()(double x) const noexcept { return model->Evaluate(x, p); }
};
struct ClosestModelPolicy : search::ClosestPolicy<ClosestModelEvaluate> {
    BetaIncModel model;
    ClosestModelPolicy(double p, const BetaIncLogs &logs, const search::Band &band) noexcept
        : search::ClosestPolicy<ClosestModelEvaluate>{p, {nullptr, p}, band}, model(logs) {
        cdf.model = &model;
    }
    ClosestModelPolicy(const ClosestModelPolicy &) = delete;
    ClosestModelPolicy &operator=(const ClosestModelPolicy &) = delete;
    search::Outcome Step(double m) noexcept {
        if (const search::Known side = band.at(m); side != search::Known::No) return search::KnownOutcome(side);
        if (best_gap < std::numeric_limits<ext>::infinity()) {
            const search::Decision known = model.Decide(m, p, best_gap);
            if (known.exact) return Record(m, known.c);
            if (known.side != search::Known::No) return search::KnownOutcome(known.side);
        }
        return Record(m, cdf(m));
    }
};

}  // namespace calvora::dist

#endif
