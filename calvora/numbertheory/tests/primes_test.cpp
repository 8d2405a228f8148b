// calvora/numbertheory/tests/primes_test.cpp: Primes and IsPrime against the literal algorithms
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "calvora/numbertheory.h"
#include "numbertheory/numbertheory.hpp"
#include "numbertheory/sieve.hpp"
#include "reference.hpp"

namespace {

constexpr int64_t kUnwritten = -7;

// Primes(n) with a sentinel after the room that the bound needs.
std::vector<int64_t> run_primes(uint64_t n, int64_t *count) {
    const size_t room = n < 17 ? 8 : static_cast<size_t>(1.26 * n / std::log(static_cast<double>(n))) + 2;
    std::vector<int64_t> out(room + 1, kUnwritten);
    *count = Primes(n, out.data());
    EXPECT_GE(*count, 0);
    EXPECT_LE(static_cast<size_t>(*count), room);
    for (size_t i = static_cast<size_t>(*count); i < out.size(); ++i) EXPECT_EQ(out[i], kUnwritten) << "n=" << n;
    out.resize(static_cast<size_t>(*count));
    return out;
}

void expect_literal(uint64_t n) {
    int64_t count;
    const auto got = run_primes(n, &count);
    const auto want = ref::primes(n);
    ASSERT_EQ(got, want) << "n=" << n;
}

TEST(Primes, MethodBoundaries) {
    int64_t c;
    EXPECT_TRUE(run_primes(0, &c).empty());
    EXPECT_TRUE(run_primes(1, &c).empty());
    EXPECT_EQ(run_primes(2, &c), std::vector<int64_t>{2});
    auto p = run_primes(352, &c);
    EXPECT_EQ(c, 70);
    EXPECT_EQ(p.back(), 349);
    p = run_primes(353, &c);
    EXPECT_EQ(c, 71);
    EXPECT_EQ(p.back(), 353);
    EXPECT_EQ(run_primes(372, &c).back(), 367);
    const auto below = run_primes(100000, &c);
    EXPECT_EQ(run_primes(100001, &c), below);
    EXPECT_EQ(below.back(), 99991);
}

TEST(Primes, SameListAsLiteralSieves) {
    for (uint64_t n = 0; n <= 3000; ++n) expect_literal(n);
    // table and sieve changes, the ends of the first and second segments of 30 * 32768 numbers,
    // squares of primes and next to them
    for (uint64_t n : {99999ull, 100000ull, 100001ull, 100003ull, 983039ull, 983040ull, 983041ull, 983047ull,
                       1966079ull, 1966080ull, 1966081ull, 361ull * 361, 1009ull * 1009 - 1, 1009ull * 1009,
                       1009ull * 1009 + 1, 2003ull * 2003, 10000000ull})
        expect_literal(n);
    std::mt19937_64 rng(7);
    for (int i = 0; i < 40; ++i) expect_literal(353 + rng() % 4000000);
}

TEST(Primes, CountToOneHundredMillion) {
    int64_t count;
    const auto p = run_primes(100000000, &count);
    EXPECT_EQ(count, 5761455);
    EXPECT_EQ(p.back(), 99999989);
}

// Keeps the sieving primes and a window of the output; counts the rest.
struct WindowSink {
    uint64_t from = 0;
    std::vector<uint64_t> low, window;
    uint64_t n = 0, upto_2_31 = 0;
    void put(uint64_t p) {
        if (low.size() < 1 << 14) low.push_back(p);
        if (p >= from) window.push_back(p);
        if (p <= 2147483648u) ++upto_2_31;
        ++n;
    }
    uint64_t prime(uint64_t i) const { return low.at(i); }
    uint64_t count() const { return n; }
    void put_run(const uint64_t *p, uint64_t k) {
        for (uint64_t i = 0; i < k; ++i) put(p[i]);
    }
    static bool full() { return false; }
};

TEST(Primes, PastThirtyOneBits) {
    const uint64_t n = 2147483648u + (1 << 20), from = 2147483648u - (1 << 20);
    WindowSink sink;
    sink.from = from;
    calvora::SievePrimes(n, sink);
    EXPECT_EQ(sink.upto_2_31, 105097565u);   // pi(2^31)
    std::vector<uint64_t> want;
    for (uint64_t v = from | 1; v <= n; v += 2)
        if (calvora::IsPrime64(v)) want.push_back(v);
    EXPECT_EQ(sink.window, want);
}

// Sieving primes that cannot be kept find their first multiple afresh in each segment.
// (Both are the paths taken when the heap runs out.)
TEST(Primes, WithoutKeptMultiples) {
    int64_t count;
    const auto want = run_primes(6000000, &count);
    for (uint64_t keep : {0ull, 100ull}) {   // none kept; 64 kept and the other 281 found afresh
        struct Sink {
            std::vector<int64_t> v;
            void put(uint64_t p) { v.push_back(static_cast<int64_t>(p)); }
            uint64_t prime(uint64_t i) const { return static_cast<uint64_t>(v[i]); }
            uint64_t count() const { return v.size(); }
            void put_run(const uint64_t *p, uint64_t k) {
        for (uint64_t i = 0; i < k; ++i) put(p[i]);
    }
    static bool full() { return false; }
        } sink;
        calvora::SievePrimes(6000000, sink, keep);
        EXPECT_EQ(sink.v, want) << "keep=" << keep;
        // the small segment on the stack, used when the heap has no room for the usual one
        sink.v.clear();
        alignas(64) uint8_t seg[calvora::wheel::kFallbackBytes];
        calvora::SieveWheel<calvora::wheel::kFallbackBytes>(6000000, sink, keep, seg);
        EXPECT_EQ(sink.v, want) << "small segment, keep=" << keep;
    }
}

TEST(IsPrime, SmallCases) {
    const struct {
        uint64_t n;
        int8_t prime;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {97, 1}, {1681, 0}, {1369, 0}, {1373, 1}};
    for (const auto &c : cases) EXPECT_EQ(IsPrime(c.n), c.prime) << c.n;
}

TEST(IsPrime, SameAnswersAsQuotientTest) {
    for (uint64_t n = 0; n < 200000; ++n) ASSERT_EQ(IsPrime(n), ref::is_prime(n) ? 1 : 0) << n;
    std::mt19937_64 rng(11);
    for (int i = 0; i < 60; ++i) {
        uint64_t n = (rng() >> 24) | 1;   // below 2^40
        if (i % 2) {
            while (!calvora::IsPrime64(n)) n += 2;   // half of them primes
        }
        ASSERT_EQ(IsPrime(n), ref::is_prime(n) ? 1 : 0) << n;
    }
}

TEST(IsPrime, PseudoprimesAndLargeNumbers) {
    const struct {
        uint64_t n;
        int8_t prime;
    } cases[] = {
        {561, 0},                    // Carmichael numbers
        {41041, 0},
        {2047, 0},                   // strong pseudoprimes to the first bases 2; 2, 3; ... 2 ... 23
        {1373653, 0},
        {25326001, 0},
        {3215031751u, 0},
        {2152302898747ull, 0},
        {3474749660383ull, 0},
        {341550071728321ull, 0},
        {3825123056546413051ull, 0},
        {2305843009213693951ull, 1},                  // 2^61 - 1
        {4611686018427387847ull, 1},                  // 2^62 - 57, the last prime below 2^62
        {4611686018427387904ull, 0},                  // 2^62
        {9223372036854775783ull, 1},                  // 2^63 - 25
        {18446744073709551557ull, 1},                 // 2^64 - 59
        {18446744073709551615ull, 0},                 // 2^64 - 1
        {4294967291ull * 4294967291ull, 0},           // (2^32 - 5)^2
        {4294967291ull * 4294967279ull, 0},           // (2^32 - 5)(2^32 - 17)
    };
    for (const auto &c : cases) EXPECT_EQ(IsPrime(c.n), c.prime) << c.n;
}

}  // namespace
