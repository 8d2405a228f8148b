// calvora/distributions/continuous/beta_model.hpp: the steps of a BetaInc search known from the points it evaluated
//
// Method: the bisections of TINV and FINV compare BetaInc(v(m), a, b) with p at each
//   midpoint m, v the search's variate.  Near the crossing, between the last point
//   evaluated below p and the last evaluated above it (the anchors), the computed
//   BetaInc is a smooth function of v plus rounding noise, as long as both anchors took
//   the same form (the fraction on the same side, with the same number of steps): the
//   fraction's 3e-7 tolerance shows only as a smooth relative error delta(v), because a
//   fraction of fixed length is a smooth function.  So the chord through the anchors
//   bounds the computed value at any v between them:
//     |c(v) - chord(v)| <= K2 (v - v1)(v2 - v) / 2 + 2 N,
//   K2 bounding the second derivative of the smooth part, N the noise.  A step whose
//   whole interval lies on one side of p (and outside the tolerance that ends the search
//   on a match) has the outcome an evaluation would give; only the others evaluate.  A
//   point whose variate is an anchor's own has that anchor's value, bit for bit.
//   The results are the search's own: same path, same bits.
// The bounds (generous; a test measures the computed values against them):
//   - noise: the prefactor's exponent uses a ln v and b ln(1 - v) from logarithms
//     rounded to doubles (a |ln v| 2^-53 each, relative), the fraction stores its state
//     as doubles at each step (taken as 8 (steps + 1) 2^-53 relative), and the result
//     is stored once more: N = 2^-53 ((4 (1 + a |ln v| + b |ln(1 - v)|) + 8 (steps + 1)) P + c),
//     P the part the fraction carries (I for the fraction at v, 1 - I at 1 - v).
//   - smooth part: I'' = I' ((a - 1)/v - (b - 1)/(1 - v)); the fraction's relative error
//     |delta| <= 2e-6 (measured up to 4.6e-7), varying on the scale x / (8 (steps + 1))
//     of its own variable x (each of its 2 steps coefficients is proportional to x).
//   The model answers only while both scales are at least 100 times the anchors' span.
// note: the length of the fraction can only differ between two anchors of equal length
//   where the test |delta_k - 1| < 3e-7 passes, fails and passes again across a span
//   of 1e-2 of its own scale, or where rounding flips it at one point: inside a span of
//   about 1e-16 / (3e-7 L) around one of the fraction's switch points, which a search's
//   crossing meets about once in 1e10 calls.
#ifndef CALVORA_DISTRIBUTIONS_CONTINUOUS_BETA_MODEL_HPP
#define CALVORA_DISTRIBUTIONS_CONTINUOUS_BETA_MODEL_HPP

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "distributions/search.hpp"
#include "frame/numenv.hpp"
#include "special/special.hpp"

namespace calvora::dist {

// A point a search evaluated: its variate, its value and how BetaInc formed it.
struct BetaIncPoint {
    double v = 0, c = 0;
    BetaIncTrace trace;
    bool set = false;
};

// What the model knows of the value at a point: nothing, its side of p, or the value.
struct ModelAnswer {
    search::Known side;
    bool exact;
    double c;
};

class BetaIncModel {
public:
    explicit BetaIncModel(const BetaIncLogs &logs) noexcept : logs_(logs) {}

    // BetaInc at v, kept as the anchor of its side of p.
    double Evaluate(double v, double p) noexcept {
        BetaIncPoint point;
        point.v = v;
        point.c = BetaIncWith(v, logs_, point.trace);
        point.set = true;
        (point.c > p ? above_ : below_) = point;
        return point.c;
    }

    ModelAnswer Decide(double v, double p) const noexcept {
        constexpr ModelAnswer kUnknown{search::Known::No, false, 0};
        if (!below_.set || !above_.set) return kUnknown;
        const BetaIncTrace &t1 = below_.trace, &t2 = above_.trace;
        if (t1.side == BetaIncTrace::kOther || t1.side != t2.side || t1.steps != t2.steps) return kUnknown;
        if (!(v > 0 && v < 1)) return kUnknown;
        const bool lower = t1.side == BetaIncTrace::kLower;
        // The fraction's argument at v, as BetaInc forms it, and its side of the switch.
        const double arg = lower ? v : store(1 - static_cast<ext>(v));
        const ext a = logs_.a, b = logs_.b;
        if ((static_cast<ext>(v) < (a + 1) / (a + b + 2)) != lower) return kUnknown;
        const BetaIncTrace &f1 = t1.arg < t2.arg ? t1 : t2;
        const BetaIncTrace &f2 = t1.arg < t2.arg ? t2 : t1;
        const double bt = BetaIncPrefactor(v, logs_);
        if (!(bt > 0)) return kUnknown;
        bool kept;
        if (bits(arg) == bits(f1.arg) || bits(arg) == bits(f2.arg)) {
            const double c = BetaIncFromFraction(t1.side, bt, bits(arg) == bits(f1.arg) ? f1.fraction : f2.fraction, logs_, kept);
            if (!kept) return kUnknown;
            return {c > p ? search::Known::Above : search::Known::Below, true, c};
        }
        if (!(arg > f1.arg && arg < f2.arg)) return kUnknown;
        // The fraction between the anchors' arguments r1 < r2: its chord, and how far the
        // computed fraction can lie from it.
        const ext r1 = f1.arg, r2 = f2.arg, w = r2 - r1;
        const ext sa = lower ? a : b, sb = lower ? b : a;   // the fraction's own shapes
        const ext qab = sa + sb, qap = sa + 1;
        const ext first = std::fmin(std::fabs(1 - qab * r1 / qap), std::fabs(1 - qab * r2 / qap));
        const ext gain = qab * r2 / qap / first;   // how much the first denominator magnifies a rounding
        const ext scale = 8 * (static_cast<ext>(t1.steps) + 1) / r1 + 8 * gain / r2;
        if (!(scale * w <= 0.01L)) return kUnknown;
        const ext h1 = f1.fraction, h2 = f2.fraction;
        if (!(h1 > 0 && h2 > 0)) return kUnknown;
        const ext top = 1.02L * std::fmax(h1, h2);
        constexpr ext kUnit = 0x1p-53L;
        const ext noise = kUnit * top * (8 * (static_cast<ext>(t1.steps) + 1) + 4 * gain);
        const ext x = arg;
        const ext chord = h1 + (h2 - h1) * ((x - r1) / w);
        const ext spread = top * scale * scale * (x - r1) * (r2 - x) / 2 + 2 * noise;
        double lo = store(chord - spread), hi = store(chord + spread);
        lo = std::nextafter(lo, 0.0);
        hi = std::nextafter(hi, std::numeric_limits<double>::infinity());
        bool kept_lo, kept_hi;
        double c_lo = BetaIncFromFraction(t1.side, bt, lo, logs_, kept_lo);
        double c_hi = BetaIncFromFraction(t1.side, bt, hi, logs_, kept_hi);
        if (!kept_lo || !kept_hi) return kUnknown;
        if (c_lo > c_hi) std::swap(c_lo, c_hi);   // the upper side falls with the fraction
        if (bits(c_lo) == bits(c_hi)) return {c_lo > p ? search::Known::Above : search::Known::Below, true, c_lo};
        constexpr ext kMatch = 2.3e-18L;   // 100 |p - c| below 2.22e-16 ends the search
        if (c_lo > p + kMatch) return {search::Known::Above, false, 0};
        if (c_hi < p - kMatch) return {search::Known::Below, false, 0};
        return kUnknown;
    }

private:
    const BetaIncLogs &logs_;
    BetaIncPoint below_, above_;
};

// SharedPolicy's search on BetaInc(variate(m)) with the model deciding what it can.
template <class Variate>
struct BetaIncModelCdf {
    Variate variate;
    const BetaIncLogs &logs;
    double operator()(double m) const noexcept { return BetaIncWith(variate(m), logs); }
};

template <class Variate>
struct ModelPolicy : search::SharedPolicy<BetaIncModelCdf<Variate>> {
    BetaIncModel model;
    ModelPolicy(double p, BetaIncModelCdf<Variate> cdf, const search::Band &band, std::int32_t digits, double limit) noexcept
        : search::SharedPolicy<BetaIncModelCdf<Variate>>{p, cdf, band, digits, limit}, model(cdf.logs) {}
    search::Outcome Step(double m) noexcept {
        const double p = this->p;
        switch (this->band.at(m)) {
            case search::Known::Below: return {-1, 0, false};
            case search::Known::Above: return {1, 0, false};
            case search::Known::No: break;
        }
        const double v = this->cdf.variate(m);
        const ModelAnswer known = model.Decide(v, p);
        if (known.exact) return {known.c > p ? 1 : -1, known.c, true};
        switch (known.side) {
            case search::Known::Below: return {-1, 0, false};
            case search::Known::Above: return {1, 0, false};
            case search::Known::No: break;
        }
        const double c = model.Evaluate(v, p);
        return {c > p ? 1 : -1, c, true};
    }
};

// SharedBisection of BetaInc(variate(m)) for p, its steps decided by `band` and the model
// where they can be: the bits of the search that evaluates every step.
template <class Variate>
double ModelBisection(double p, double lo, double hi, Variate variate, const BetaIncLogs &logs,
                      const search::Band &band) noexcept {
    const std::int32_t d = WorkingDigits();
    ModelPolicy<Variate> pol(p, BetaIncModelCdf<Variate>{variate, logs}, band, d, std::pow(2.0, d) - 1);
    return search::Bisect(pol, lo, hi);
}

}  // namespace calvora::dist

#endif
