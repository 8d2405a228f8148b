// calvora/numbertheory/tests/counts_test.cpp: Fib, nCr, nCr2, nPr against exact counts and the
// literal closed formulas (Binet; e^(sum of GammaLn)), which must agree wherever they are exact
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "calvora/numbertheory.h"
#include "calvora/special.h"
#include "frame/numenv.hpp"
#include "literal_counts.hpp"

namespace calvora {
// Pins the count functions from several sides: tables for the edges, exact 128-bit arithmetic, and
// floating closed formulas that serve as a yardstick mainly where they hit the exact count.
// Results are compared as wrapped 32-bit patterns, so references pass through low32 first.
// BinomialMod32 is declared here by hand and tested directly, by Pascal's triangle for small rows,
// then by Pascal's rule and a product of odd parts where a triangle would be too big. The random
// draws use fixed seeds, so a failing pair comes back on the next run.
std::uint32_t BinomialMod32(std::uint64_t n, std::uint64_t k) noexcept;
}

namespace {

using calvora::ext;
using calvora::store;
using u128 = unsigned __int128;

using namespace nt_literal;

// Reads the low half as a signed value: 2333606220 becomes 2333606220 - 2^32 = -1961361076.
int32_t low32(uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Exact C(n, k) while it fits in 64 bits, else 0.
uint64_t exact_binomial(uint64_t n, uint64_t k) {
    // Needs k <= n, as n - k would wrap otherwise. Symmetry keeps the loop to at most n/2 steps.
    if (k > n - k) k = n - k;
    u128 c = 1;
    for (uint64_t i = 1; i <= k; ++i) {
        // After step i, c is C(n - k + i, i), so the division leaves no remainder. For C(5, 2): 1
        // * 4 / 1 = 4, then 4 * 5 / 2 = 10.
        c = c * (n - k + i) / i;
        // The partial counts never shrink, so once one passes 64 bits the final count does too.
        // Stopping here also keeps the next product inside 128 bits.
        if (c >> 64) return 0;
    }
    return static_cast<uint64_t>(c);
}

TEST(Fib, Values) {
    // Negative indices follow F(-n) = F(n) for odd n and -F(n) for even n. Index 92 is the last
    // whose value fits in int64_t; past it, on either side, INT64_MIN is expected.
    const struct {
        int32_t n;
        int64_t f;
    } cases[] = {{0, 0},   {1, 1},   {2, 1},   {10, 55}, {15, 610},  {70, 190392490709135},
                 {71, 308061521170129}, {92, 7540113804746346429}, {-1, 1}, {-2, -1}, {-7, 13},
                 {-92, -7540113804746346429}, {93, INT64_MIN}, {-93, INT64_MIN}, {1000, INT64_MIN},
                 {INT32_MIN, INT64_MIN}, {INT32_MAX, INT64_MIN}};
    for (const auto &c : cases) EXPECT_EQ(Fib(c.n), c.f) << c.n;
    for (int32_t n = 2; n <= 92; ++n) EXPECT_EQ(Fib(n), Fib(n - 1) + Fib(n - 2)) << n;
}

TEST(Fib, BinetWhereItIsExact) {
    int drifted = 0;
    for (int32_t n = 0; n <= 200; ++n) {
        const int64_t lit = literal_fib(n);
        // Above 92 both sides must give the same out-of-range pattern; 71 to 92 are only counted,
        // as rounding may shift the formula there.
        if (n <= 70 || n > 92) {
            EXPECT_EQ(Fib(n), lit) << n;
        }
        drifted += n <= 92 && lit != Fib(n);
    }
    EXPECT_GT(drifted, 0);   // the closed formula is off somewhere in 71 ... 92
}

TEST(Counts, Table) {
    const struct {
        int32_t (*f)(uint32_t, uint32_t);
        uint32_t n, k;
        int32_t want;
    } cases[] = {
        {nCr, 5, 2, 10},   {nCr, 10, 3, 120}, {nCr, 3, 5, 0},  {nCr, 0, 0, 1},   {nCr, 7, 0, 1},
        {nCr, 7, 7, 1},    {nCr, 34, 17, low32(2333606220u)},   {nCr, 1000000000, 1, 1000000000},
        {nCr, 4294967295u, 1, -1},                             {nCr, 4294967295u, 4294967295u, 1},
        {nPr, 5, 2, 20},   {nPr, 10, 3, 720}, {nPr, 9, 0, 1},  {nPr, 3, 4, 0},   {nPr, 100, 40, 0},
        {nPr, 4294967295u, 2, low32(4294967295ull * 4294967294ull)},
        {nCr2, 3, 2, 6},   {nCr2, 5, 3, 35},  {nCr2, 2, 3, 0}, {nCr2, 0, 0, 1},  {nCr2, 0, 1, 0},
        {nCr2, 1, 1, 1},   {nCr2, 4294967295u, 1, -1},  // n + k - 1 = n: no wrap of the 32-bit sum
        {nCr2, 4294967295u, 2, low32(static_cast<uint64_t>(u128{4294967295u} * 4294967296u / 2))},
    };
    // nPr(100, 40) = 100!/60! holds 97 - 56 = 41 factors of two, so its low 32 bits are all zero.
    for (const auto &c : cases)
        EXPECT_EQ(c.f(c.n, c.k), c.want) << c.n << " " << c.k;
    EXPECT_LT(nCr(34, 17), 0);
    EXPECT_NE(literal_ncr(1000000000, 1), 1000000000);   // the closed formula drifts there
}

// Wherever e^(sum of GammaLn) rounds to the exact count, the export gives the same 32 bits.
TEST(Counts, SameAsClosedFormulaWhereExact) {
    std::vector<std::pair<uint32_t, uint32_t>> grid;
    // Row 67 is the last that fits whole in 64 bits: C(67, 33) is about 1.42e19, while C(68, 34)
    // passes 2^64.
    for (uint32_t n = 0; n <= 67; ++n)
        for (uint32_t k = 0; k <= n; ++k) grid.push_back({n, k});
    for (uint32_t n = 68; n < 50000; n += 7) grid.push_back({n, 2});
    for (uint32_t n = 1; n < 2000000; n += 997) grid.push_back({n, 1});
    int agreed = 0;
    for (auto [n, k] : grid) {
        const uint64_t exact = exact_binomial(n, k);
        const int64_t lit = literal_ncr(n, k);
        // A zero from exact_binomial means the count is too big, so such pairs are skipped.
        if (exact && static_cast<uint64_t>(lit) == exact) {
            ++agreed;
            EXPECT_EQ(nCr(static_cast<int32_t>(n), static_cast<int32_t>(k)), low32(static_cast<uint64_t>(lit)))
                << n << " " << k;
        }
        // Here the closed formula itself must be exact, so the filter above cannot quietly drop
        // these small counts.
        if (n <= 60 && exact && exact < (1u << 31)) {
            EXPECT_EQ(static_cast<uint64_t>(lit), exact) << n << " " << k;
        }
        // With n = k = 0 the unsigned n + k - 1 would wrap.
        if (k <= n && n >= 1) {
            // nCr2(n, k) = C(n + k - 1, k); nPr(n, k) = k! C(n, k)
            const uint64_t rep = exact_binomial(n + k - 1, k);
            const int64_t lit2 =
                literal_count(GammaLn(static_cast<double>(n + k)), GammaLn(static_cast<double>(n)), GammaLn(k + 1.0));
            if (rep && static_cast<uint64_t>(lit2) == rep) {
                EXPECT_EQ(nCr2(static_cast<int32_t>(n), static_cast<int32_t>(k)), low32(rep)) << n << " " << k;
            }
            const int64_t litp = literal_npr(n, k);
            // May wrap past 128 bits, as for 67 * 66 * ... * 39, but the low 32 bits stay right,
            // which is all the nPr checks below compare.
            u128 perm = 1;
            for (uint32_t i = 0; i < k; ++i) perm *= n - i;
            if (!(perm >> 64) && static_cast<uint64_t>(litp) == static_cast<uint64_t>(perm)) {
                EXPECT_EQ(nPr(static_cast<int32_t>(n), static_cast<int32_t>(k)), low32(static_cast<uint64_t>(perm)));
            }
            if (k < 30) {
                EXPECT_EQ(nPr(static_cast<int32_t>(n), static_cast<int32_t>(k)), low32(static_cast<uint64_t>(perm)));
            }
        }
    }
    // Keeps the test from passing with hardly any pair compared.
    EXPECT_GT(agreed, 5000);
}

TEST(Binomial, PascalModulo32Bits) {
    std::vector<uint32_t> row{1};
    for (uint32_t n = 1; n <= 1200; ++n) {
        std::vector<uint32_t> next(n + 1, 1);
        // Both ends of the row are already 1. The unsigned sum wraps modulo 2^32 as wanted: C(35,
        // 17) = 4537567650 is kept as 242600354.
        for (uint32_t k = 1; k < n; ++k) next[k] = row[k - 1] + row[k];
        row.swap(next);
        for (uint32_t k = 0; k <= n; ++k) ASSERT_EQ(calvora::BinomialMod32(n, k), row[k]) << n << " " << k;
    }
}

// Beyond the rows above: the block products of the odd factorials, checked by Pascal's rule
// C(n, k) = C(n-1, k-1) + C(n-1, k) and against the running product of odd parts.
TEST(Binomial, LargeArguments) {
    std::mt19937_64 rng(17);
    for (int i = 0; i < 300; ++i) {
        // Three ranges in turn: up to 2^33 - 1, up to 2^32, and up to 300001. With k in 1 ... n -
        // 1, both terms from row n - 1 are valid.
        const uint64_t n = 2 + rng() % (i % 3 == 0 ? 8589934590ull : i % 3 == 1 ? 4294967295ull : 300000ull);
        const uint64_t k = 1 + rng() % (n - 1);
        EXPECT_EQ(calvora::BinomialMod32(n, k), calvora::BinomialMod32(n - 1, k - 1) + calvora::BinomialMod32(n - 1, k))
            << n << " " << k;
    }
    for (int i = 0; i < 20; ++i) {
        const uint64_t n = 20000 + rng() % 3000000, k = 9000 + rng() % 200000;
        if (k > n / 2) continue;
        int v = 0;
        uint32_t num = 1, den = 1;
        for (uint64_t j = 1; j <= k; ++j) {
            uint64_t a = n - k + j, b = j;
            // Two has no inverse modulo 2^32, so the twos are counted apart in v and only odd
            // parts enter num and den.
            v += __builtin_ctzll(a) - __builtin_ctzll(b);
            num *= static_cast<uint32_t>(a >> __builtin_ctzll(a));
            den *= static_cast<uint32_t>(b >> __builtin_ctzll(b));
        }
        uint32_t inv = den;
        // Newton's step doubles the number of correct low bits. An odd den is its own inverse
        // modulo 8, so they go 3, 6, 12, 24, 48. For den = 3: 3 * (2 - 9) = -21, and 3 * -21 = -63
        // is 1 modulo 64.
        for (int r = 0; r < 5; ++r) inv *= 2 - den * inv;
        // Shifting a 32-bit value by 32 or more is undefined, and with that many twos the low 32
        // bits are zero anyway.
        const uint32_t want = v >= 32 ? 0 : (num * inv) << v;
        EXPECT_EQ(calvora::BinomialMod32(n, k), want) << n << " " << k;
    }
    // all ones in binary: no carries, an odd count
    EXPECT_EQ(nCr(-1, INT32_MIN) & 1, 1);
}

}  // namespace
