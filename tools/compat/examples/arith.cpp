// tools/compat/examples/arith.cpp: the arithmetic exports' entries.
//
// References: exact (1e300 has no decimals to round).
#include <cmath>
#include <cstdint>
#include <string>

#include "../compat.hpp"
#include "calvora/arith.h"
#include "frame/numenv.hpp"

namespace compat {

namespace {

using calvora::ext;
using calvora::store;

// Round's scaled value w = s floor(abs(x) 10^m + 0.5), stored, and the result
// w / 10^m, as the steps read (m = n for 0 <= n <= 16).
double RoundScaled(double x, std::int32_t n) {
    const std::int32_t m = (n >= 0 && n <= calvora::WorkingDigits()) ? n : 0;
    return store(Sgn(x) * std::floor(std::fabs(static_cast<ext>(x)) * std::pow(10.0, m) + 0.5L));
}
double RoundLiteral(double x, std::int32_t n) {
    const std::int32_t m = (n >= 0 && n <= calvora::WorkingDigits()) ? n : 0;
    return store(static_cast<ext>(RoundScaled(x, n)) / std::pow(10.0, m));
}

constexpr const char *kTraps = "divides in 32-bit integers where the division traps: the process stops";

}  // namespace

ExampleList ArithExamples() {
    return {
        {"Mod.zero", "Mod(7, 0)",
         [] { return calvora::to_int32_nearest(0.0) != 0; },   // the guard's test
         [] { return std::to_string(Mod(7, 0)); }, nullptr, kTraps,
         ""},   // no remainder by 0
        {"Mod.minimum", "Mod(-2147483648, -1)",
         [] { return !(calvora::to_int32_nearest(-1.0) == -1 && calvora::to_int32_nearest(-2147483648.0) == INT32_MIN); },
         [] { return std::to_string(Mod(-2147483648.0, -1)); }, nullptr, kTraps,
         "0"},
        {"Round.overflow", "Round(1e300, 16)",
         [] { return !(std::isinf(RoundScaled(1e300, 16)) && std::isfinite(1e300)); },   // the guard's test
         [] { return Num(Round(1e300, 16)); },
         [] { return Num(RoundLiteral(1e300, 16)); }, "",
         "1e+300"},
    };
}

}  // namespace compat
