// calvora/statistics/single.cpp: extremes, sorting, sums, means, median, mode,
//                                 variance, quantile and kurtosis of one sample
// Method: running sums and products are stored as doubles after every step; the rest
//         of each formula is carried in the extended format and stored at the end.
//         Squares and fourth powers of deviations are pow(d, 2.0) and pow(d, 4.0) of
//         the deviation stored as a double.  Counts enter the arithmetic as extended
//         values (exact for every 64-bit count); n - 1 is formed in unsigned 64-bit
//         arithmetic.
// by design: elements are indexed in 64 bits, so counts beyond 2^31 - 1 are read in full.
// Guards: an export that must pick an element (ArrMax, ArrMin, ArrMed, _ArrayModus, an
//         accepted _ArrayQuantile) returns NaN for n = 0 instead of reading outside the
//         array.  _ArrayQuantile returns 0.0 for p outside (0, 1) or a NaN p.
#include <cmath>
#include <limits>

#include "calvora/statistics.h"
#include "frame/numenv.hpp"
#include "statistics/sort.hpp"

using calvora::ext;
using calvora::store;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The double r >= 0 rounded down, as an index below n (n >= 1).
// note: p * n stored as a double can round up to n itself when n is too large for a
// double to hold exactly; such an index is held to the last element.
std::uint64_t IndexBelow(double r, std::uint64_t n) {
    const double f = std::floor(r);
    if (!(f < 18446744073709551616.0)) return n - 1;   // 2^64
    const std::uint64_t k = static_cast<std::uint64_t>(f);
    return k < n ? k : n - 1;
}

}  // namespace

extern "C" {

double ArrMax(const double *values, uint64_t n) {
    // by design: no element to return; NaN rather than a read outside the array.
    if (n == 0) return kNaN;
    std::uint64_t best = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        if (values[i] > values[best]) best = i;
    return values[best];
}

double ArrMin(const double *values, uint64_t n) {
    if (n == 0) return kNaN;   // by design: no element to return
    std::uint64_t best = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        if (values[i] < values[best]) best = i;
    return values[best];
}

double *ArrSort(double *values, uint64_t n) {
    // by design: a stable O(n log n) sort with the straight insertion sort's result; it
    // may borrow scratch memory and sorts without it when none is to be had.
    calvora::SortAscending(values, n);
    return values;
}

double ArrSum(const double *values, uint64_t n) {
    double s = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) s = store(static_cast<ext>(values[i]) + s);
    return s;
}

double ArrProd(const double *values, uint64_t n) {
    double q = 1.0;
    for (std::uint64_t i = 0; i < n; ++i) q = store(static_cast<ext>(values[i]) * q);
    return q;
}

double ArrMean(const double *values, uint64_t n) {
    return store(static_cast<ext>(ArrSum(values, n)) / static_cast<ext>(n));
}

double ArrMed(double *values, uint64_t n) {
    if (n == 0) return kNaN;   // by design: no middle element
    ArrSort(values, n);
    if (n % 2 != 0) return values[n / 2];
    // n/2 - 1 and n/2: the count halved and rounded down, exact in 64 bits.
    const std::uint64_t k1 = (n - 1) / 2, k2 = n / 2;
    return store((static_cast<ext>(values[k2]) + values[k1]) / 2);
}

double ArrVar(const double *values, uint64_t n) {
    const double m = ArrMean(values, n);
    double d = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const double dev = store(static_cast<ext>(values[i]) - m);
        d = store(static_cast<ext>(std::pow(dev, 2.0)) + d);
    }
    return store(static_cast<ext>(d) / static_cast<ext>(n - 1));   // n - 1 wraps for n = 0
}

double ArrStd(const double *values, uint64_t n) {
    return store(calvora::env::sqrt(static_cast<ext>(ArrVar(values, n))));
}

double _ArrayGeoMean(const double *values, uint64_t n) {
    const double e = store(1.0L / static_cast<ext>(n));
    const double q = ArrProd(values, n);
    return std::pow(q, e);
}

double _ArrayHarMean(const double *values, uint64_t n) {
    double h = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) h = store(static_cast<ext>(h) + 1.0L / values[i]);
    return store(static_cast<ext>(n) / h);
}

// The value that closes the first longest run of equal elements in the sorted array:
// what a table of run lengths, searched for its first strictly largest entry, picks.
double _ArrayModus(double *values, uint64_t n) {
    if (n == 0) return kNaN;   // by design: no element to return
    ArrSort(values, n);
    // by design: the runs are measured as they are scanned, so no counter table is needed
    // and the mode cannot fail for want of memory.
    // note: run lengths are exact integers here; a table of double counters would stop
    // growing at 2^53, which only a run of more than 2^53 equal elements could notice.
    std::uint64_t best = 0, best_len = 1, len = 1;
    for (std::uint64_t i = 1; i < n; ++i) {
        len = values[i - 1] == values[i] ? len + 1 : 1;
        if (len > best_len) {
            best_len = len;
            best = i;
        }
    }
    return values[best];
}

double _ArrayQuantile(double *values, double p, uint64_t n) {
    if (!(p > 0 && p < 1)) return 0.0;
    if (n == 0) return kNaN;   // by design: no element to return
    ArrSort(values, n);
    const double r = store(static_cast<ext>(p) * static_cast<ext>(n));
    // Now 0 < r and (up to rounding at counts beyond 2^53) r < n.
    if (std::floor(r) == r) {
        // A whole r > 0 is at least 1, and n >= 2 here (with n = 1, r = p is not whole).
        const std::uint64_t k = IndexBelow(r, n);
        return store((static_cast<ext>(values[k]) + values[k - 1]) / 2);
    }
    return values[IndexBelow(r, n)];
}

double _ArrayKurt(const double *values, uint64_t n) {
    const double m = ArrMean(values, n);
    double s4 = 0.0, s2 = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const double dev = store(static_cast<ext>(values[i]) - m);
        s4 = store(static_cast<ext>(std::pow(dev, 4.0)) + s4);
        s2 = store(static_cast<ext>(std::pow(dev, 2.0)) + s2);
    }
    const ext nn = static_cast<ext>(n);
    const double m4 = store(s4 / nn);
    const double m2 = store(s2 / nn);
    return store(static_cast<ext>(m4) / std::pow(m2, 2.0) - 3);
}

}  // extern "C"
