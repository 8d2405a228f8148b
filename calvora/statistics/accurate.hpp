// calvora/statistics/accurate.hpp: compensated sums and the test that keeps a
// statistic's own running-sum result where it holds its digits
#ifndef CALVORA_STATISTICS_ACCURATE_HPP
#define CALVORA_STATISTICS_ACCURATE_HPP

#include <cstdint>

#include "frame/numenv.hpp"

namespace calvora::stats {

// Neumaier's compensated sum in the extended format: within 2^-63 of the sum
// plus n 2^-128 of the sum of magnitudes, whatever the cancellation.
struct Accumulator {
    ext s = 0, c = 0;
    void add(ext v) noexcept {
        const ext t = s + v;
        c += ((s < 0 ? -s : s) >= (v < 0 ? -v : v)) ? (s - t) + v : (v - t) + s;
        s = t;
    }
    ext value() const noexcept { return s + c; }
};

// The mean as hi + lo: hi the compensated sum over n, lo the mean of what is
// left about it; deviations (x - hi) - lo keep their digits even where the
// extended format cannot hold the mean to the spread (3e15 + small steps).
struct MeanPair {
    ext hi = 0, lo = 0;
    ext dev(double x) const noexcept { return (x - hi) - lo; }
    ext value() const noexcept { return hi + lo; }
};

inline MeanPair AccurateMeanPair(const double *values, std::uint64_t n) noexcept {
    Accumulator a;
    for (std::uint64_t i = 0; i < n; ++i) a.add(values[i]);
    MeanPair m;
    m.hi = a.value() / static_cast<ext>(n);
    Accumulator r;
    for (std::uint64_t i = 0; i < n; ++i) r.add(values[i] - m.hi);
    m.lo = r.value() / static_cast<ext>(n);
    return m;
}

// The statistics are running sums stored after every step, and differences of
// such sums; where the data cancel (a large mean over a small spread, sums of
// mixed signs, a product beyond the range) they keep few digits.  The literal
// result stands wherever it agrees with the accurate one (compensated sums,
// deviations from the accurate mean, in the extended format) to 5e-15, half of
// the 1e-14 promise: the accurate value is the measurement of the literal
// one's error, so the boundary is where that error is, not an estimate of it.
inline constexpr ext kAgreement = 5e-15L;

// compat Statistics.running-sums: ArrSum, ArrProd, ArrMean, ArrVar, ArrStd, _ArrayGeoMean, _ArrayHarMean, _ArrayKurt, _ArraySumSqrDev, _ArrayCovarn, _ArrayCovar, _ArrayKorrel, _ArrayKorrel2, _ArrayStdErr, _ArraySlope, _ArrayIntSec | samples whose running-sum result strays from the compensated one by more than 5e-15 relative (a large mean over a small spread, mixed signs, a product beyond the range on the way) | the sums stored after every step cancel or overflow
inline bool InLiteralRegionStatistic(double literal, ext accurate) noexcept {
    if (literal == accurate) return true;
    const ext d = literal - accurate;
    const ext a = accurate < 0 ? -accurate : accurate;
    return (d < 0 ? -d : d) <= kAgreement * a;   // false for NaN and for infinities that differ
}

// literal where it holds, else the accurate value stored.
inline double Pick(double literal, ext accurate) noexcept {
    if (InLiteralRegionStatistic(literal, accurate) || accurate != accurate) return literal;
    return store(accurate);
}

// The running sum and the mean as written (the bits the formulas build on).
double SumLiteral(const double *values, std::uint64_t n) noexcept;
double MeanLiteral(const double *values, std::uint64_t n) noexcept;

}  // namespace calvora::stats

#endif
