// calvora/numbertheory/tests/gcd_cfrac_test.cpp: GCD, LCM, their second names, CFrac and Rat
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calvora/numbertheory.h"

namespace {

// Fixes the results of the integer and continued-fraction functions by worked values, above all at
// signs, zeros, the 32-bit limits and refused input. The second names are held to the first ones
// over a grid of ordered pairs. CFrac is called through a wrapper that checks the unused slots and
// cuts the array to the returned count, while Rat is checked against known convergents and for
// settling at larger depths.
constexpr int32_t kMin = INT32_MIN;

TEST(GcdLcm, Table) {
    const struct {
        int32_t a, b, gcd, lcm;
    } cases[] = {
        {12, 18, 6, 36},   {18, 12, 6, 36},   {7, 13, 1, 91},     {4, 6, 2, 12},      {21, 6, 3, 42},
        {4, -6, -2, -12},  {-4, 6, 2, 12},    {-4, -6, -2, -12},  {1, 1, 1, 1},
        // a zero argument: Euclid ends with the other one; the least common multiple is 0
        {5, 0, 5, 0},      {0, 5, 5, 0},      {0, 0, 0, 0},       {-3, 0, -3, 0},     {0, -3, -3, 0},
        {kMin, 0, kMin, 0},
        // a remainder by -1 is 0; |kMin * -1| stays kMin in 32 bits and kMin / -1 leaves 32 bits
        {kMin, -1, -1, kMin}, {-1, kMin, -1, kMin}, {kMin, kMin, kMin, 0}, {kMin, 1, 1, kMin},
        {kMin, 2, 2, 0},
        // |a * b| wraps in 32 bits
        {65536, 65536, 65536, 0}, {65537, 65539, 1, 262147},
    };
    // Signs follow Euclid with a truncating remainder: (4, -6), (-6, 4), (4, -2) ends at -2, while
    // (-4, 6) ends at 2. The product wraps before the division: 65537 * 65539 = 2^32 + 262147
    // leaves 262147.
    for (const auto &c : cases) {
        EXPECT_EQ(GCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
        EXPECT_EQ(LCM(c.a, c.b), c.lcm) << c.a << ", " << c.b;
    }
}

TEST(GcdLcm, SecondNamesAgree) {
    const int32_t v[] = {0, 1, -1, 2, -2, 6, -9, 12, 35, 360, 65536, 1000003, -2147483647, kMin, 2147483647};
    // Both orders of each pair are tried, since the sign of the result can depend on the order.
    for (int32_t a : v)
        for (int32_t b : v) {
            EXPECT_EQ(ggT(a, b), GCD(a, b));
            EXPECT_EQ(kgV(a, b), LCM(a, b));
        }
}

std::vector<int64_t> cfrac(double x) {
    // Slots from the returned count on must keep -7; a count of 0 gives an empty vector.
    std::vector<int64_t> out(20, -7);
    const int32_t u = CFrac(x, out.data());
    for (size_t i = static_cast<size_t>(u); i < out.size(); ++i) EXPECT_EQ(out[i], -7);
    out.resize(static_cast<size_t>(u));
    return out;
}

TEST(CFrac, Expansions) {
    const double pi = 3.141592653589793;
    const auto p = cfrac(pi);
    ASSERT_GE(p.size(), 5u);
    // Only the leading terms are compared, as later ones depend on how the double rounds pi.
    EXPECT_EQ(std::vector<int64_t>(p.begin(), p.begin() + 5), (std::vector<int64_t>{3, 7, 15, 1, 292}));
    EXPECT_EQ(cfrac(0.5), (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(cfrac(1.5), (std::vector<int64_t>{1, 2}));
    // 1 / 0.75 = 1 + 1/3 gives the 1, and the inverse of 1/3 gives the 3.
    EXPECT_EQ(cfrac(0.75), (std::vector<int64_t>{0, 1, 3}));
    EXPECT_EQ(cfrac(2), (std::vector<int64_t>{2}));
    EXPECT_EQ(cfrac(0), (std::vector<int64_t>{0}));
    // Negative, too large and NaN arguments must yield no terms at all.
    EXPECT_TRUE(cfrac(-1.5).empty());
    EXPECT_TRUE(cfrac(1e6).empty());
    EXPECT_TRUE(cfrac(std::nan("")).empty());
    const auto r2 = cfrac(std::sqrt(2.0));
    // The true expansion of the root never ends, so this pins where the function stops.
    ASSERT_EQ(r2.size(), 17u);
    EXPECT_EQ(r2[0], 1);
    for (size_t i = 1; i < r2.size(); ++i) EXPECT_EQ(r2[i], 2) << i;
}

TEST(Rat, Convergents) {
    const double pi = 3.141592653589793;
    const struct {
        double x;
        int32_t k, num, den, used;
    } cases[] = {
        {pi, 0, 3, 1, 1},   {pi, 1, 22, 7, 2},  {pi, 3, 355, 113, 4}, {0.75, 5, 3, 4, 3},
        {0, 2, 0, 1, 1},    {-1.5, 3, 1, 0, 0}, {pi, -1, 1, 0, 0},    {pi, -1000, 1, 0, 0},
    };
    // k is the index of the last term used: for pi and k = 3, 3 + 1/(7 + 1/(15 + 1/1)) = 355/113
    // from 4 terms. An expansion that ends sooner uses fewer, as 0.75 does with 3. A negative x or
    // k gives 1/0 and a count of 0.
    for (const auto &c : cases) {
        // The fill shows that both slots are written even when no term is used.
        int32_t out[2] = {-7, -7};
        EXPECT_EQ(Rat(c.x, c.k, out), c.used) << c.x << " " << c.k;
        EXPECT_EQ(out[0], c.num) << c.x << " " << c.k;
        EXPECT_EQ(out[1], c.den) << c.x << " " << c.k;
    }
    const double e = 2.718281828459045;
    for (double x : {pi, e, std::sqrt(2.0), 0.1234567}) {
        int32_t a[2], b[2];
        // Equal counts and fractions mean that depth beyond 14 changes nothing for these values.
        EXPECT_EQ(Rat(x, 20, a), Rat(x, 14, b));
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(a[1], b[1]);
    }
}

}  // namespace
