// tests/bounded/bounded_test.cpp: the costliest calls a user can reasonably make finish
//
// Each export whose cost grows with an argument runs at the far end of what a host
// would ask: large counts and rates for the discrete inverses and sums, probabilities
// at 0 and 1 and huge degrees for the bisections, 64-bit primes and semiprimes, a
// million-element sort in its worst orders.  CTest gives every case a generous time
// limit, so a hang or a runaway search fails; the values are checked only as far as
// they show the search ended in the right place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "calvora.h"
#include "quiet_stdout.hpp"

namespace {

// Fctr and the incomplete beta function talk to the console: each case runs with it
// sent nowhere, and reports after.
class Bounded : public ::testing::Test {
protected:
    template <class F>
    static auto quiet(F f) {
        rig::QuietStdout q;
        return f();
    }
};

TEST_F(Bounded, DiscreteInversesAtLargeCounts) {
    EXPECT_NEAR(PoisINV(0.5, 1e6), 1e6, 5);
    // half a standard deviation: the Poisson sums at this rate lose about 1e-6
    EXPECT_NEAR(PoisINV(0.999999, 1e9), 1e9 + 4.753 * std::sqrt(1e9), 16000);
    EXPECT_NEAR(BinoINV(0.5, 1000000, 0.3), 300000, 5);
    EXPECT_NEAR(BinoINV(0.5, INT32_MAX, 0.5), 1073741823.5, 5);
    EXPECT_NEAR(_NBinoINV(0.5, 1000000, 0.5), 1000000, 5);
    EXPECT_NEAR(HygeINV(0.5, 1 << 30, 1 << 29, INT32_MAX), 1 << 28, 1e3);
    EXPECT_GE(PoisINV(1.0, 1e6), 1000000);
}

TEST_F(Bounded, DiscreteSumsAtLargeCounts) {
    EXPECT_NEAR(PoisCDF(INT32_MAX, 1e9), 1.0, 1e-6);
    EXPECT_NEAR(BinoCDF(1 << 30, INT32_MAX, 0.5), 0.5, 1e-3);
    EXPECT_NEAR(_NBinoCDF(INT32_MAX, INT32_MAX, 0.5), 0.5, 1e-3);
    EXPECT_NEAR(HygeCDF(1 << 28, 1 << 30, 1 << 29, INT32_MAX), 0.5, 1e-2);
}

struct ContinuousCase {
    const char *what;
    double (*run)();
};

TEST_F(Bounded, ContinuousInversesAtTheEndsOfTheUnitInterval) {
    const ContinuousCase cases[] = {
        {"TINV(1e-300, 3)", [] { return TINV(1e-300, 3); }},
        {"TINV(1 - 2^-53, 3)", [] { return TINV(0.9999999999999999, 3); }},
        {"TINV(0, 7)", [] { return TINV(0.0, 7); }},
        {"TINV(1, 7)", [] { return TINV(1.0, 7); }},
        {"TINV(0.975, 2^31 - 1)", [] { return TINV(0.975, INT32_MAX); }},
        {"FINV(1e-300, 3, 5)", [] { return FINV(1e-300, 3, 5); }},
        {"FINV(1 - 2^-53, 3, 5)", [] { return FINV(0.9999999999999999, 3, 5); }},
        {"FINV(0.5, 1e6, 1e6)", [] { return FINV(0.5, 1e6, 1e6); }},
        {"GamINV(1e-300, 1e6, 1)", [] { return GamINV(1e-300, 1e6, 1); }},
        {"GamINV(1 - 2^-53, 0.5, 1)", [] { return GamINV(0.9999999999999999, 0.5, 1); }},
        {"ChiINV(1e-300, 1000)", [] { return ChiINV(1e-300, 1000); }},
        {"ChiINV(0.5, 2^31 - 1)", [] { return ChiINV(0.5, INT32_MAX); }},
        {"BetaINV(1e-300, 0.5, 0.5)", [] { return BetaINV(1e-300, 0.5, 0.5); }},
        {"BetaINV(0.5, 1e6, 1e6)", [] { return BetaINV(0.5, 1e6, 1e6); }},
    };
    for (const ContinuousCase &c : cases) {
        const double v = quiet(c.run);
        std::fprintf(stderr, "%s = %.17g\n", c.what, v);
        EXPECT_FALSE(std::isnan(v)) << c.what;
    }
}

TEST_F(Bounded, PrimalityAndFactorsNearTwoToTheSixtyFour) {
    EXPECT_EQ(IsPrime((uint64_t{1} << 63) - 25), 1);
    EXPECT_EQ(IsPrime(UINT64_MAX - 58), 1);   // the largest 64-bit prime
    EXPECT_EQ(IsPrime(uint64_t{4294967291} * 4294967279u), 0);   // two 32-bit primes
    // A semiprime with two factors near 2^26.5 whose product, times 2^9, is a
    // 62-bit double (the form Fctr factors).
    uint64_t p = 94906265, q;
    while (!IsPrime(p)) --p;
    for (q = p - 2; !IsPrime(q); q -= 2) {
    }
    int64_t out[30];
    ASSERT_EQ(quiet([&] { return Fctr(p * q << 9, out); }), 3);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(out[2], static_cast<int64_t>(q));
    EXPECT_EQ(out[4], static_cast<int64_t>(p));
    EXPECT_EQ(quiet([&] { return Fctr(UINT64_MAX - 58, out); }), 1);   // rounds to 2^64
}

TEST_F(Bounded, PrimesUpToTenMillion) {
    const uint64_t n = 10000000;
    std::vector<int64_t> out(static_cast<size_t>(1.26 * n / std::log(n)) + 1);
    EXPECT_EQ(Primes(n, out.data()), 664579);
    EXPECT_EQ(out[664578], 9999991);
}

// Orders that drive a naive sort to its worst: descending, organ pipe, all equal,
// few distinct values, NaNs every so often.
std::vector<std::vector<double>> hard_orders(size_t n) {
    std::vector<std::vector<double>> v(5, std::vector<double>(n));
    for (size_t i = 0; i < n; ++i) {
        v[0][i] = static_cast<double>(n - i);
        v[1][i] = static_cast<double>(std::min(i, n - i));
        v[2][i] = 1.0;
        v[3][i] = static_cast<double>(i % 3);
        v[4][i] = i % 1000 == 0 ? std::nan("") : static_cast<double>((i * 7919) % 1000003);
    }
    return v;
}

TEST_F(Bounded, SortsOfAMillionElementsInTheirWorstOrders) {
    const size_t n = 1000000;
    for (std::vector<double> a : hard_orders(n)) {
        std::vector<double> b = a, c = a, d = a;
        ArrSort(a.data(), n);
        (void)ArrMed(b.data(), n);
        (void)_ArrayModus(c.data(), n);
        (void)_ArrayQuantile(d.data(), 0.25, n);
        // every stretch between NaNs ascends
        bool ascending = true;
        for (size_t i = 1; i < n; ++i) ascending = ascending && !(a[i] < a[i - 1]);
        EXPECT_TRUE(ascending);
    }
}

}  // namespace
