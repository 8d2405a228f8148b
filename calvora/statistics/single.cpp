// calvora/statistics/single.cpp: extremes, sorting, sums, means, median, mode,
//                                 variance, quantile and kurtosis of one sample
// Method: running sums and products are stored as doubles after every step; the rest
//         of each formula is carried in the extended format and stored at the end.
//         Squares and fourth powers of deviations are pow(d, 2.0) and pow(d, 4.0) of
//         the deviation stored as a double.  Counts enter the arithmetic as extended
//         values (exact for every 64-bit count); n - 1 is formed in unsigned 64-bit
//         arithmetic.
// Mended: sums, products, means, variance, kurtosis and the harmonic and geometric means
//         keep their running-sum result wherever it agrees with a compensated
//         evaluation about the accurate mean to 5e-15 (accurate.hpp), and give
//         that evaluation where the data cancel; the geometric mean of a product
//         beyond the double range is exp2(log2(product) / n) with the product
//         held as mantissa and exponent.
// by design: elements are indexed in 64 bits, so counts beyond 2^31 - 1 are read in full.
// Guards: an export that must pick an element (ArrMax, ArrMin, ArrMed, _ArrayModus, an
//         accepted _ArrayQuantile) returns NaN for n = 0 instead of reading outside the
//         array.  _ArrayQuantile returns 0.0 for p outside (0, 1) or a NaN p.
#include <cfloat>
#include <cmath>
#include <limits>

#include "calvora/statistics.h"
#include "frame/numenv.hpp"
#include "statistics/accurate.hpp"
#include "statistics/sort.hpp"

using calvora::ext;
using calvora::store;
using calvora::stats::Accumulator;
using calvora::stats::Pick;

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

// The mean as a compensated sum over n, in the extended format.
ext AccurateMean(const double *values, std::uint64_t n) {
    Accumulator a;
    for (std::uint64_t i = 0; i < n; ++i) a.add(values[i]);
    return a.value() / static_cast<ext>(n);
}

// Central sums of squares and fourth powers about the accurate mean; the square
// sum less (sum of deviations)^2 / n, which takes off what the mean's own
// rounding leaves.
struct Central { ext s2, s4; };
Central CentralSums(const double *values, std::uint64_t n) {
    const calvora::stats::MeanPair m = calvora::stats::AccurateMeanPair(values, n);
    Accumulator d1, d2, d4;
    for (std::uint64_t i = 0; i < n; ++i) {
        const ext d = m.dev(values[i]);
        d1.add(d);
        d2.add(d * d);
        d4.add(d * d * d * d);
    }
    const ext t = d1.value();
    return {d2.value() - t * t / static_cast<ext>(n), d4.value()};
}

// The product of the sample as mantissa * 2^exponent: no overflow, no underflow.
// note: the geometric mean of a product beyond the double range (or below its
// normal range) is still representable: exp2(log2(product) / n).
struct ProductScaled {
    ext mantissa;        // in [0.5, 1) in magnitude, or 0
    long long exponent;
};
ProductScaled ProductAsMantissa(const double *values, std::uint64_t n) {
    ProductScaled p = {1, 0};
    for (std::uint64_t i = 0; i < n; ++i) {
        int e = 0;
        p.mantissa = std::frexp(p.mantissa * values[i], &e);
        p.exponent += e;
    }
    return p;
}

ext GeoMeanScaled(const double *values, std::uint64_t n) {
    const ProductScaled p = ProductAsMantissa(values, n);
    const ext l = (calvora::env::log2(p.mantissa) + static_cast<ext>(p.exponent)) / static_cast<ext>(n);
    return calvora::env::exp2(l);
}

}  // namespace

namespace calvora::stats {
double SumLiteral(const double *values, std::uint64_t n) noexcept {
    double s = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) s = store(static_cast<ext>(values[i]) + s);
    return s;
}
double MeanLiteral(const double *values, std::uint64_t n) noexcept {
    return store(static_cast<ext>(SumLiteral(values, n)) / static_cast<ext>(n));
}
}  // namespace calvora::stats

extern "C" {

double ArrMax(const double *values, uint64_t n) {
    // by design: no element to return; NaN rather than a read outside the array.
    // compat ArrMax.empty: ArrMax, ArrMin, ArrMed, _ArrayModus, _ArrayQuantile | n = 0 | the algorithm reads the element at index 0 of the empty array, outside the caller's memory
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
    Accumulator a;
    for (std::uint64_t i = 0; i < n; ++i) a.add(values[i]);
    return Pick(calvora::stats::SumLiteral(values, n), a.value());
}

double ArrProd(const double *values, uint64_t n) {
    double q = 1.0;
    bool finite = true;
    for (std::uint64_t i = 0; i < n; ++i) {
        q = store(static_cast<ext>(values[i]) * q);
        finite = finite && calvora::is_finite(values[i]);
    }
    // note: a running product that overflows or underflows on the way (1e200 *
    // 1e200 * 1e-200 is inf) or rounds n times is checked against the product
    // held as mantissa and exponent, rounded once.
    if (!finite || n == 0) return q;
    const ProductScaled p = ProductAsMantissa(values, n);
    if (p.mantissa == 0) return Pick(q, 0.0L);
    const long long e = p.exponent < -20000 ? -20000 : (p.exponent > 20000 ? 20000 : p.exponent);
    return Pick(q, std::ldexp(p.mantissa, static_cast<int>(e)));
}

double ArrMean(const double *values, uint64_t n) {
    return Pick(calvora::stats::MeanLiteral(values, n), AccurateMean(values, n));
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
    const double m = calvora::stats::MeanLiteral(values, n);
    double d = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const double dev = store(static_cast<ext>(values[i]) - m);
        d = store(static_cast<ext>(std::pow(dev, 2.0)) + d);
    }
    const double v = store(static_cast<ext>(d) / static_cast<ext>(n - 1));   // n - 1 wraps for n = 0
    if (n < 2) return v;
    return Pick(v, CentralSums(values, n).s2 / static_cast<ext>(n - 1));
}

double ArrStd(const double *values, uint64_t n) {
    const double v = ArrVar(values, n);
    // note: a variance beyond the double range (spreads beyond about 1e154, or
    // below 1e-154) is infinite or 0 when stored, though its square root is
    // not; the extended sum holds it.
    if (CALVORA_UNLIKELY(!(v >= DBL_MIN && v <= DBL_MAX)) && n >= 2) {
        const ext w = CentralSums(values, n).s2 / static_cast<ext>(n - 1);
        if (w == w) return store(calvora::env::sqrt(w));
    }
    return store(calvora::env::sqrt(static_cast<ext>(v)));
}

double _ArrayGeoMean(const double *values, uint64_t n) {
    const double e = store(1.0L / static_cast<ext>(n));
    double q = 1.0;
    bool positive = true, nonnegative = true;
    for (std::uint64_t i = 0; i < n; ++i) {
        q = store(static_cast<ext>(values[i]) * q);
        positive = positive && values[i] > 0 && values[i] <= DBL_MAX;
        nonnegative = nonnegative && values[i] >= 0 && values[i] <= DBL_MAX;
    }
    const double g = std::pow(q, e);
    if (n == 0) return g;
    // a zero element makes the mean 0, though an overflowed running product times it is NaN
    if (!positive && nonnegative) return Pick(g, 0.0L);
    // by design: a negative element, a NaN or an infinity keeps pow's value.
    if (!positive) return g;
    return Pick(g, GeoMeanScaled(values, n));
}

double _ArrayHarMean(const double *values, uint64_t n) {
    double h = 0.0;
    Accumulator a;
    for (std::uint64_t i = 0; i < n; ++i) {
        h = store(static_cast<ext>(h) + 1.0L / values[i]);
        a.add(1.0L / values[i]);
    }
    return Pick(store(static_cast<ext>(n) / h), static_cast<ext>(n) / a.value());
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
    const double m = calvora::stats::MeanLiteral(values, n);
    double s4 = 0.0, s2 = 0.0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const double dev = store(static_cast<ext>(values[i]) - m);
        s4 = store(static_cast<ext>(std::pow(dev, 4.0)) + s4);
        s2 = store(static_cast<ext>(std::pow(dev, 2.0)) + s2);
    }
    const ext nn = static_cast<ext>(n);
    const double m4 = store(s4 / nn);
    const double m2 = store(s2 / nn);
    const double k = store(static_cast<ext>(m4) / std::pow(m2, 2.0) - 3);
    if (n < 2) return k;
    // note: a mean off by its rounding shifts m4 to first order, and the -3 cancels
    // for samples near the normal shape.
    const Central c = CentralSums(values, n);
    const ext am2 = c.s2 / nn;
    return Pick(k, (c.s4 / nn) / (am2 * am2) - 3);
}

}  // extern "C"
