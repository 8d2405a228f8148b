// calvora/special/steps.hpp: how many steps a continued fraction or series may take
//
// The incomplete gamma function's series and fraction and the incomplete beta
// function's fraction each have a literal step count (99 and 100) after which the
// partial result was used as the value.  For large shapes that stopped short (P(10000,
// 9990) came out 0.3248 for 0.4615; BetaInc answered 0 or 1), so an evaluation goes
// on until its tolerance is met, up to the budget below.  An evaluation that meets its
// tolerance within the literal count is unchanged by the budget.
#ifndef CALVORA_SPECIAL_STEPS_HPP
#define CALVORA_SPECIAL_STEPS_HPP

#include <cmath>

#include "frame/numenv.hpp"

namespace calvora::special {

// Beyond the literal count the evaluations need about sqrt(big) steps where the
// variate is close to the shape (big: the larger of the two arguments); the budget is
// many times that.
inline constexpr double kExtraStepsPerRoot = 64;
// The most steps any evaluation takes: 64 sqrt(big) passes it from big = 6.9e10 on.
inline constexpr long kStepCap = 1L << 24;

// The step budget of an evaluation whose literal count is `literal`, at the two
// positive arguments u and v (the shapes a, b of the beta fraction; the shape a and
// the variate x of the gamma series and fraction).
// Cases:
//   not both positive and finite: the literal count.  Such arguments give no meaningful
//     evaluation (a shape of -1e13 ran 2^24 steps at every point of a search).
//   positive and finite: literal + 64 sqrt(max(u, v)), at most 2^24.
// note: the only literal gamma evaluations with max(a, x) >= 1e12 are fractions with
//   a <= 1e5 and x >= 1e12 (larger shapes take Temme's expansion), whose prefactor
//   e^(a ln x - x - GammaLn(a)) is 0 for any value of the fraction: the budget there
//   changes none of their bits.
// compat GammaInc.steps: GamCDF, ChiCDF | shapes up to 1e5 where the series or fraction needs more than 99 steps (x near a, from a of about 1000) | the literal evaluations stop after 99 steps and return the unfinished sum
// compat BetaInc.steps: BetaInc, BetaCDF, TCDF, FCDF | x near a / (a + b) where the fraction needs more than 100 steps (shapes from about 1e4) | the literal fraction gives up after 100 steps and BetaInc answers 0 (or 1)
inline long StepBudget(int literal, double u, double v) noexcept {
    if (!(u > 0 && v > 0 && is_finite(u) && is_finite(v))) return literal;
    const double n = literal + kExtraStepsPerRoot * std::sqrt(std::fmax(u, v));
    return n < static_cast<double>(kStepCap) ? static_cast<long>(n) : kStepCap;
}

}  // namespace calvora::special

#endif
