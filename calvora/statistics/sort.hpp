// calvora/statistics/sort.hpp: the ascending in-place sort behind ArrSort, ArrMed,
// _ArrayModus and _ArrayQuantile
#ifndef CALVORA_STATISTICS_SORT_HPP
#define CALVORA_STATISTICS_SORT_HPP

#include <cstdint>

namespace calvora {

// Sorts values[0..n-1] into exactly the order a straight insertion sort leaves them in
// (shifting only strictly greater elements): ascending and stable, so equal values,
// -0.0 and +0.0 among them, keep their order; a NaN compares false both ways, so every
// NaN stays at its index and each stretch between NaNs is sorted on its own.
void SortAscending(double *values, std::uint64_t n) noexcept;

}  // namespace calvora

#endif
