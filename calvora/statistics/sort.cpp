// calvora/statistics/sort.cpp: stable ascending sort with the insertion sort's result
// Method: the array is cut at its NaNs (which an insertion sort never moves or lets
//         anything pass) and each stretch is sorted on its own: short ones by the
//         straight insertion sort itself, middle ones by a merge sort, long ones by a
//         least-significant-digit radix sort on an order-preserving integer key, in
//         which -0.0 and +0.0 share one key.  Every method is stable and orders by the
//         same strict comparison, so all give the insertion sort's order, bit for bit.
// Memory: the radix sort takes one scratch array of n doubles from the heap; when that
//         fails the merge sort runs instead, whose own scratch is optional, so sorting
//         never fails.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "frame/numenv.hpp"
#include "statistics/sort.hpp"

namespace calvora {
namespace {

constexpr std::uint64_t kInsertionMax = 24;     // stretches up to this length: insertion sort
constexpr std::uint64_t kMergeMax = 1536;       // up to this length: merge sort
constexpr int kDigitBits = 11;
constexpr int kPasses = 6;                      // 6 x 11 bits cover the 64-bit key
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

// The straight insertion sort: v[j-1] > x strictly, so equal elements keep their order.
void InsertionSort(double *v, std::uint64_t n) noexcept {
    for (std::uint64_t i = 1; i < n; ++i) {
        const double x = v[i];
        std::uint64_t j = i;
        while (j > 0 && v[j - 1] > x) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = x;
    }
}

// An unsigned key that orders like the doubles (NaN excluded), with -0.0 equal to +0.0.
inline std::uint64_t Key(double x) noexcept {
    std::uint64_t u = bits(x);
    if (u == 0x8000000000000000u) u = 0;                                   // -0.0 -> +0.0
    return (u >> 63) ? ~u : (u | 0x8000000000000000u);
}

inline std::size_t Digit(std::uint64_t key, int pass) noexcept {
    return static_cast<std::size_t>(key >> (pass * kDigitBits)) & (kBuckets - 1);
}

// Stable LSD radix sort of v[0..n-1] through the scratch array tmp (n doubles).
void RadixSort(double *v, double *tmp, std::uint64_t n) noexcept {
    static_assert(kPasses * kDigitBits >= 64);
    std::unique_ptr<std::uint64_t[]> count(new (std::nothrow) std::uint64_t[kPasses * kBuckets]());
    if (!count) {
        std::stable_sort(v, v + n);
        return;
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t k = Key(v[i]);
        for (int p = 0; p < kPasses; ++p) ++count[p * kBuckets + Digit(k, p)];
    }
    double *src = v, *dst = tmp;
    for (int p = 0; p < kPasses; ++p) {
        std::uint64_t *c = &count[p * kBuckets];
        // note: a digit that all keys share leaves the order as it is; its pass is skipped.
        if (c[Digit(Key(src[0]), p)] == n) continue;
        std::uint64_t sum = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            const std::uint64_t here = c[b];
            c[b] = sum;
            sum += here;
        }
        for (std::uint64_t i = 0; i < n; ++i) dst[c[Digit(Key(src[i]), p)]++] = src[i];
        std::swap(src, dst);
    }
    if (src != v) std::memcpy(v, src, n * sizeof(double));
}

void SortStretch(double *v, std::uint64_t n) noexcept {
    if (n <= kInsertionMax) {
        InsertionSort(v, n);
        return;
    }
    // std::stable_sort orders by operator<, the same strict comparison, and falls back to
    // an in-place merge when it cannot get scratch memory.
    if (n <= kMergeMax || n > SIZE_MAX / sizeof(double)) {
        std::stable_sort(v, v + n);
        return;
    }
    std::unique_ptr<double[]> tmp(new (std::nothrow) double[n]);
    if (!tmp) {
        std::stable_sort(v, v + n);
        return;
    }
    RadixSort(v, tmp.get(), n);
}

}  // namespace

void SortAscending(double *values, std::uint64_t n) noexcept {
    std::uint64_t start = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (CALVORA_UNLIKELY(std::isnan(values[i]))) {
            SortStretch(values + start, i - start);
            start = i + 1;
        }
    }
    SortStretch(values + start, n - start);
}

}  // namespace calvora
