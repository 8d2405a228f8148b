// calvora/distributions/continuous/gamma_model.hpp: the steps of GamINV's bisection known from the points it evaluated
//
// Method: the bisection compares c = GammaInc(a, x(m)) with p, x = m / b stored.
//   GammaInc forms c from the series' sum S (P = e^E, E = a ln x - x - GammaLn(a + 1) +
//   ln S) or the fraction's value f (Q = e^E', E' = a ln x - x - GammaLn(a) - ln f,
//   P = 1 - Q).  Between the last point evaluated below p and the last above it (the
//   anchors), where both took the same form with the same number of steps N:
//   - S (or f) lies within its chord's bound: a sum of N + 1 terms t_n = x^n / ((a + 1)
//     ... (a + n)) has S'' <= (N / x)^2 S (taken twice that, with N + 2; the fraction
//     is held to the same bound, which a test measures), and the computed value strays
//     from the smooth one by its rounding noise, measured at most 1.41 sqrt(N + 2)
//     units of the last place for the sum and 1.4 (N + 2) for the fraction (9000 runs
//     of 801 neighbouring x, shapes 1e-2 to 1e5, x from a / 30 to 10 a), taken as
//     6 sqrt(N + 2) and 8 (N + 2);
//   - E moves from the nearer anchor's by a ln(x / xb) - (x - xb) + ln(S / Sb), each
//     logarithm bounded by its first two terms, plus the roundings of the two stored
//     logarithms (half a unit each, times a), of the extended sums and exponentials
//     (four times the sum of those); e^E, and c, then lie between two bounds from the
//     anchor's stored value;
//   - where that leaves the outcome open and the sum is long (10 steps or more: then it
//     costs more than three logarithms and two exponentials), E is formed as GammaInc
//     forms it, with ln S between the logarithms of the chord's bounds: at large
//     shapes the rounding of a ln x, not the sum, is what the cheap bound cannot know.
//   A step whose bounds lie beyond p and the search's tolerance has the outcome an
//   evaluation gives; an anchor's own x has its value.  Only the other steps evaluate.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_GAMMA_MODEL_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_GAMMA_MODEL_HPP

#include <cmath>
#include <cstdint>

#include "distributions/search.hpp"
#include "frame/numenv.hpp"
#include "special/logexp.hpp"
#include "special/special.hpp"

namespace calvora::dist {

struct GammaIncPoint {
    double x = 0, c = 0;
    GammaIncTrace trace;
    bool set = false;
    double ln_x = 0, ln_inner = 0;   // |ln x|, |ln S| (or |ln f|), for the bounds
    ext inv_x = 0, inv_inner = 0;    // 1 / x, 1 / S (or 1 / f)
    double lx = 0;                   // ln x as GammaInc stores it
};

class GammaIncModel {
public:
    // The span points into the model's own anchors: a model is not copied.
    GammaIncModel(const GammaIncModel &) = delete;
    GammaIncModel &operator=(const GammaIncModel &) = delete;
    explicit GammaIncModel(const GammaIncLogs &logs) noexcept : logs_(logs) {}

    // GammaInc at x, kept as the anchor of its side of p.
    double Evaluate(double x, double p) noexcept {
        GammaIncPoint point;
        point.x = x;
        point.c = GammaIncWith(x, logs_, point.trace);
        point.set = true;
        if (point.trace.side != GammaIncTrace::kOther && x > 0 && point.trace.inner > 0) {
            point.ln_x = std::fabs(std::log(x));
            point.ln_inner = std::fabs(std::log(point.trace.inner));
            point.inv_x = 1 / static_cast<ext>(x);
            point.inv_inner = 1 / static_cast<ext>(point.trace.inner);
            point.lx = special::ln_stored(x);
        }
        (point.c > p ? above_ : below_) = point;
        span_ = Span(below_, above_, logs_);
        return point.c;
    }

    // Where the value at x lies against p when the anchors decide it, with the search's
    // stop |c - p| < bound ruled out; or the value itself at an anchor's x.
    search::Decision Decide(double x, double p, ext bound) const noexcept {
        constexpr search::Decision kUnknown = search::kUndecided;
        const Span &s = span_;
        if (!s.usable) return kUnknown;
        if (bits(x) == bits(s.p1->x) || bits(x) == bits(s.p2->x)) {
            const double c = bits(x) == bits(s.p1->x) ? s.p1->c : s.p2->c;
            return {c > p ? search::Known::Above : search::Known::Below, true, c};
        }
        if (!(x > s.p1->x && x < s.p2->x)) return kUnknown;
        const ext a = logs_.a;
        if ((x <= 1 || x < a) != s.series) return kUnknown;
        // The sum (or f) at x: its chord and bound.
        const ext d1 = static_cast<ext>(x) - s.x1, d2 = s.x2 - static_cast<ext>(x);
        const ext chord = s.h1 + (s.h2 - s.h1) * (d1 * s.inv_w);
        const ext spread = s.curvature * d1 * d2 / 2 + s.h_noise;
        const ext h_lo = chord - spread, h_hi = chord + spread;
        const search::Decision cheap = FromAnchor(x, p, bound, d1, d2, h_lo, h_hi);
        if (cheap.side != search::Known::No || s.p1->trace.steps < kLongSum) return cheap;
        // A long sum (or fraction) costs far more than a logarithm: with ln x stored as
        // GammaInc stores it, a ln x moves exactly from the anchor's, which takes the
        // rounding of a ln x (at large shapes the widest part of the cheap bound) out.
        const double lx = special::ln_stored(x);
        const search::Decision stored = FromAnchor(x, p, bound, d1, d2, h_lo, h_hi, lx);
        if (stored.side != search::Known::No) return stored;
        // Then the exponent at x as GammaInc forms it, with ln S bounded by the
        // logarithms of the chord's bounds (the stored logarithm, the extended sum and
        // e^ are monotone; e^ taken 2^-61 wide).
        if (!(h_lo > 0)) return kUnknown;
        const double s_lo = store(h_lo * (1 - kOut)), s_hi = store(h_hi * (1 + kOut));
        const double l_lo = special::ln_stored(s_lo), l_hi = special::ln_stored(s_hi);
        ext q_lo, q_hi;
        if (s.series) {
            q_lo = env::exp(static_cast<ext>(a) * lx - x - logs_.lg_a1 + l_lo) * (1 - 0x1p-61L);
            q_hi = env::exp(static_cast<ext>(a) * lx - x - logs_.lg_a1 + l_hi) * (1 + 0x1p-61L);
        } else {
            q_lo = env::exp(static_cast<ext>(a) * lx - x - logs_.lg_a - l_hi) * (1 - 0x1p-61L);
            q_hi = env::exp(static_cast<ext>(a) * lx - x - logs_.lg_a - l_lo) * (1 + 0x1p-61L);
        }
        return Sided(q_lo, q_hi, p, bound);
    }

private:
    static constexpr long kLongSum = 10;
    static constexpr double kNoLog = -1e300;   // no stored logarithm given

    // The cheap bound: E's move from the nearer anchor, e^ from the anchor's stored value;
    // a ln x's move to first order, or exactly from x's stored logarithm lx when given.
    search::Decision FromAnchor(double x, double p, ext bound, ext d1, ext d2, ext h_lo, ext h_hi,
                                double lx = kNoLog) const noexcept {
        constexpr search::Decision kUnknown = search::kUndecided;
        const Span &s = span_;
        const ext a = logs_.a;
        // E's move from the nearer anchor.
        const GammaIncPoint &base = d1 <= d2 ? *s.p1 : *s.p2;
        const ext dx = static_cast<ext>(x) - base.x;
        const ext t = dx * base.inv_x;
        const ext hb = base.trace.inner;
        const ext u_lo = (h_lo - hb) * base.inv_inner, u_hi = (h_hi - hb) * base.inv_inner;
        if (!(std::fabs(t) <= 1e-3L && std::fabs(u_lo) <= 1e-3L && std::fabs(u_hi) <= 1e-3L)) return kUnknown;
        // a ln(1 + t) in [a (t - t^2), a t]; ln(1 + u) in [u - u^2, u], increasing in u.
        const bool exact_log = lx != kNoLog;
        const ext moved = exact_log ? a * (static_cast<ext>(lx) - base.lx) : 0;
        const ext ax_lo = exact_log ? moved : a * (t - t * t), ax_hi = exact_log ? moved : a * t;
        const ext lu_lo = u_lo - u_lo * u_lo, lu_hi = u_hi;
        ext e_lo, e_hi;
        if (s.series) {
            e_lo = ax_lo - dx + lu_lo;
            e_hi = ax_hi - dx + lu_hi;
        } else {
            e_lo = ax_lo - dx - lu_hi;
            e_hi = ax_hi - dx - lu_lo;
        }
        const ext e_noise = (exact_log ? s.e_noise_stored : s.e_noise) + std::fabs(a * t) * 0x1p-62L;   // (t from a product with 1 / xb)
        e_lo -= e_noise;
        e_hi += e_noise;
        if (!(std::fabs(e_lo) <= 1e-3L && std::fabs(e_hi) <= 1e-3L)) return kUnknown;
        const ext vb = base.trace.value;
        const ext q_lo = vb * (1 - kOut) * (1 + e_lo + e_lo * e_lo / 2 - std::fabs(e_lo * e_lo * e_lo) / 5);
        const ext q_hi = vb * (1 + kOut) * (1 + e_hi + e_hi * e_hi / 2 + std::fabs(e_hi * e_hi * e_hi) / 5);
        return Sided(q_lo, q_hi, p, bound);
    }

    // The outcome from bounds on the e^ value (P for the series, Q for the fraction).
    search::Decision Sided(ext q_lo, ext q_hi, double p, ext bound) const noexcept {
        const Span &s = span_;
        // c itself, widened past its own store.
        ext c_lo, c_hi;
        if (s.series) {
            c_lo = q_lo * (1 - kOut);
            c_hi = q_hi * (1 + kOut);
        } else {
            c_lo = 1 - q_hi * (1 + kOut) - kOut;
            c_hi = 1 - q_lo * (1 - kOut) + kOut;
        }
        const ext reach = bound * (1 + kOut) + 0x1p-1070L;
        if (c_lo > p + reach) return {search::Known::Above, false, 0};
        if (c_hi < p - reach) return {search::Known::Below, false, 0};
        return {search::Known::No, false, 0};
    }

    static constexpr ext kUnit = 0x1p-53L;
    static constexpr ext kOut = 0x1p-51L;   // widening past one store's rounding

    struct Span {
        bool usable = false, series = false;
        const GammaIncPoint *p1 = nullptr, *p2 = nullptr;   // by x
        ext x1 = 0, x2 = 0, inv_w = 0, h1 = 0, h2 = 0, curvature = 0, h_noise = 0, e_noise = 0, e_noise_stored = 0;
        Span() = default;
        Span(const GammaIncPoint &below, const GammaIncPoint &above, const GammaIncLogs &logs) noexcept {
            if (!below.set || !above.set) return;
            const GammaIncTrace &t1 = below.trace, &t2 = above.trace;
            if (t1.side == GammaIncTrace::kOther || t1.side != t2.side || t1.steps != t2.steps) return;
            if (!(t1.value > 0 && t1.value < 1 && t2.value > 0 && t2.value < 1)) return;
            if (!(t1.inner > 0 && t2.inner > 0 && below.x > 0 && above.x > 0)) return;
            series = t1.side == GammaIncTrace::kSeries;
            p1 = below.x < above.x ? &below : &above;
            p2 = below.x < above.x ? &above : &below;
            x1 = p1->x;
            x2 = p2->x;
            if (!(x2 > x1)) return;
            inv_w = 1 / (x2 - x1);
            h1 = p1->trace.inner;
            h2 = p2->trace.inner;
            const ext n = static_cast<ext>(t1.steps) + 2;
            const ext top = 1.02L * (h1 > h2 ? h1 : h2);
            curvature = 2 * top * (n / x1) * (n / x1);
            // Measured over 9000 runs of 801 neighbouring x (shapes 1e-2 to 1e5, x from a / 30
            // to 10 a, and long sums at shapes 10 to 1e5): the sum strays at most 1.41
            // sqrt(N + 2) units, the fraction 1.4 (N + 2); the bounds take four times that or more.
            const ext units = series ? 6 * std::sqrt(n) : 8 * n;
            h_noise = 2 * units * kUnit * top + kOut * top;
            // The exponent's roundings at the anchor and at the point: the stored
            // logarithms of x (times a) and of S or f, half a unit each; the extended
            // sums and exponentials.
            const ext a = logs.a;
            const ext lx = 1.01L * (p1->ln_x > p2->ln_x ? p1->ln_x : p2->ln_x);
            const ext lh = 1.01L * (p1->ln_inner > p2->ln_inner ? p1->ln_inner : p2->ln_inner);
            const ext lg = std::fabs(static_cast<ext>(series ? logs.lg_a1 : logs.lg_a));
            e_noise = 4 * (kUnit * (a * lx + lh) + 0x1p-62L * (1 + a * lx + x2 + lg + lh));
            // (without the stored logarithms of x, which the exact move knows)
            e_noise_stored = 4 * (kUnit * lh + 0x1p-62L * (1 + a * lx + x2 + lg + lh));
            usable = true;
        }
    };

    const GammaIncLogs &logs_;
    GammaIncPoint below_, above_;
    Span span_;
};

// GamPolicy's search on GammaInc(variate(m)) with the model deciding what it can; the
// policy's function is the variate (the model makes the evaluations).
template <class Variate>
struct GamModelPolicy : search::GamPolicy<Variate> {
    GammaIncModel model;
    GamModelPolicy(double p, Variate variate, const GammaIncLogs &logs, const search::Band &band,
                   search::GamTolerance tolerance, long steps) noexcept
        : search::GamPolicy<Variate>{p, variate, band, tolerance, steps}, model(logs) {}
    search::Outcome Step(double m) noexcept {
        return search::ModelStep(m, this->p, this->band, model, this->cdf, this->Bound());
    }
};

}  // namespace calvora::dist

#endif
