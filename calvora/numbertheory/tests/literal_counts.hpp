// Fib, nCr and nPr by their closed formulas as written (Binet; e^(sum of GammaLn)):
// the reference model of the counts tests and the compatibility page's examples.
#ifndef CALVORA_NUMBERTHEORY_TESTS_LITERAL_COUNTS_HPP
#define CALVORA_NUMBERTHEORY_TESTS_LITERAL_COUNTS_HPP

#include <cmath>
#include <cstdint>

#include "calvora/special.h"
#include "frame/numenv.hpp"

namespace nt_literal {

using calvora::ext;
using calvora::store;

inline int64_t literal_fib(int32_t n) {
    const double phi = 1.618033988749895, root5 = 2.23606797749979;
    const double a = std::pow(phi, n), b = std::pow(store(-1.0L / phi), n);
    return calvora::to_int64_trunc((static_cast<ext>(a) - b) / root5 + 0.5);
}

// The count e^t rounded to the nearest 64-bit integer (2^63 pattern out of range).
inline int64_t literal_count(double l1, double l2, double l3) {
    const ext t = static_cast<ext>(store(static_cast<ext>(l1) - l2)) - l3;
    return calvora::to_int64_nearest(calvora::env::exp(t));
}
inline int64_t literal_ncr(uint32_t n, uint32_t k) {
    return literal_count(GammaLn(n + 1.0), GammaLn(k + 1.0), GammaLn(static_cast<double>(n - k) + 1.0));
}
inline int64_t literal_npr(uint32_t n, uint32_t k) {
    return literal_count(GammaLn(n + 1.0), GammaLn(static_cast<double>(n - k) + 1.0), 0.0);
}
// nCr2 with its own three logarithms: GammaLn(n + k), GammaLn(n), GammaLn(k + 1).
inline int64_t literal_ncr2(uint32_t n, uint32_t k) {
    return literal_count(GammaLn(static_cast<double>(n + k)), GammaLn(static_cast<double>(n)), GammaLn(k + 1.0));
}

}  // namespace nt_literal

#endif
