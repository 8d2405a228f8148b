// tools/compat/examples/numbertheory.cpp: the number-theory exports' entries.
//
// References: exact integers (F(80) from the recurrence; gcd and lcm by hand).
#include <cstdint>
#include <string>
#include <utility>

#include "../compat.hpp"
#include "quiet.hpp"
#include "calvora/numbertheory.h"
#include "numbertheory/tests/literal_counts.hpp"

namespace compat {

namespace {

constexpr const char *kTraps = "takes a 32-bit integer remainder where the division traps: the process stops";

// The guards' test at (a, b): every remainder of Euclid's steps on the ordered pair
// is defined, none by 0 and none of -2147483648 by -1 (LCM runs the same steps).
bool EuclidDefined(std::int32_t a, std::int32_t b) {
    if (a < b) std::swap(a, b);
    for (;;) {
        if (b == 0 || (b == -1 && a == INT32_MIN)) return false;
        const std::int32_t r = a % b;
        if (r == 0) return true;
        a = b;
        b = r;
    }
}

// Fctr of n into out, without its console lines.
std::int64_t QuietFctr(std::uint64_t n, std::int64_t *out) {
    return Quiet([&] { return Fctr(n, out); });
}

std::string Int(long long v) { return std::to_string(v); }

// The closed formula's 32 bits, as nCr returns them.
std::int32_t Low32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

ExampleList NumberTheoryExamples() {
    return {
        {"GCD.zero", "GCD(12, 0)",
         [] { return EuclidDefined(12, 0); },
         [] { return Int(GCD(12, 0)); }, nullptr, kTraps,
         "12"},
        {"GCD.minimum", "GCD(-2147483648, -1)",
         [] { return EuclidDefined(INT32_MIN, -1); },
         [] { return Int(GCD(INT32_MIN, -1)); }, nullptr, kTraps,
         ""},   // the steps' signs fix no single value here (the greatest common divisor is 1)
        {"LCM.zero", "LCM(0, 5)",
         [] { return EuclidDefined(0, 5); },
         [] { return Int(LCM(0, 5)); }, nullptr, kTraps,
         "0"},
        {"Fib.exact", "Fib(80)",
         [] { return nt_literal::literal_fib(80) == 23416728348467685; },   // the closed formula exact
         [] { return Int(Fib(80)); },
         [] { return Int(nt_literal::literal_fib(80)); }, "",
         "23416728348467685"},
        {"Fib.negative", "Fib(-4)",
         [] { return nt_literal::literal_fib(-4) == -3; },   // the closed formula exact
         [] { return Int(Fib(-4)); },
         [] { return Int(nt_literal::literal_fib(-4)); }, "",
         "-3"},
        {"nCr.exact", "nCr(1000000000, 1)",
         [] { return nt_literal::literal_ncr(1000000000, 1) == 1000000000; },   // the closed formula exact
         [] { return Int(nCr(1000000000, 1)); },
         [] { return Int(Low32(nt_literal::literal_ncr(1000000000, 1))); }, "",
         "1000000000"},
        {"nCr2.no-kinds", "nCr2(0, 0)",
         [] { const std::uint32_t n = 0; return n != 0; },   // the guard's test
         [] { return Int(nCr2(0, 0)); },
         [] { return Int(Low32(nt_literal::literal_ncr2(0, 0))); }, "",
         "1"},
        {"Fctr.large-factor", "Fctr(4294967311, out)",   // 2^32 + 15, a prime
         [] {
             std::int64_t out[28] = {};
             const std::int64_t pairs = QuietFctr(4294967311ULL, out);
             return out[2 * (pairs - 1)] <= 2147483647;   // the largest prime factor within 32 bits
         },
         [] {
             std::int64_t out[28] = {};
             const std::int64_t pairs = QuietFctr(4294967311ULL, out);
             return Int(pairs) + " pair: " + Int(out[0]) + "^" + Int(out[1]);
         },
         nullptr, "the 32-bit trial divisor overflows after 2147483647 (undefined behaviour) before it reaches the factor",
         "1 pair: 4294967311^1"},
    };
}

}  // namespace compat
