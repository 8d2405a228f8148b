// calvora/numbertheory/tests/primes_test.cpp: Primes and IsPrime against the literal algorithms
#include <gtest/gtest.h>

#include <algorithm>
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
    // table and sieve changes; the ends of the pieces of 30 * 32768 numbers that the small
    // sieving primes work through; the smallest bound that needs a whole segment (whose heap
    // block is no longer cut to the bound); the ends of the first and second segments of
    // 30 * kBytes numbers; squares of primes and next to them; the first bound whose list streams
    for (uint64_t n : {99999ull, 100000ull, 100001ull, 100003ull, 983039ull, 983040ull, 983041ull, 983047ull,
                       1966079ull, 1966080ull, 1966081ull, 361ull * 361, 1009ull * 1009 - 1, 1009ull * 1009,
                       1009ull * 1009 + 1, 2003ull * 2003, 3999999ull, 4000000ull, 10000000ull})
        expect_literal(n);
    std::mt19937_64 rng(7);
    for (int i = 0; i < 40; ++i) expect_literal(353 + rng() % 4000000);
    // Past the first segment: the literal list for the largest bound, whose heads are the lists
    // for the smaller ones.
    constexpr unsigned long long kSeg = 30 * calvora::wheel::kBytes;
    const auto longest = ref::primes(2 * kSeg + 30);
    std::vector<uint64_t> bounds = {kSeg - 30 * 64 - 1, kSeg - 30 * 64, kSeg - 1, kSeg, kSeg + 1, kSeg + 7,
                                    2 * kSeg - 1, 2 * kSeg, 2 * kSeg + 1, 3967ull * 3967, 3967ull * 3967 + 1};
    for (int i = 0; i < 4; ++i) bounds.push_back(kSeg + rng() % kSeg);
    for (uint64_t n : bounds) {
        int64_t count;
        const auto got = run_primes(n, &count);
        const auto end = std::upper_bound(longest.begin(), longest.end(), static_cast<int64_t>(n));
        ASSERT_EQ(got, std::vector<int64_t>(longest.begin(), end)) << "n=" << n;
    }
}

// The streamed list in an array that starts anywhere in a cache line: the primes before the
// first line boundary go with plain stores, the rest in whole lines.
TEST(Primes, ArrayAtAnyOffsetInALine) {
    int64_t count;
    const auto want = run_primes(5000017, &count);
    std::vector<int64_t> room(want.size() + 32, kUnwritten);
    int64_t *const line = reinterpret_cast<int64_t *>((reinterpret_cast<uintptr_t>(room.data()) + 63) & ~uintptr_t{63});
    for (int off = 0; off < 8; ++off) {
        std::fill(room.begin(), room.end(), kUnwritten);
        int64_t *out = line + off;
        ASSERT_EQ(Primes(5000017, out), count);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), out)) << "offset " << off;
        for (int64_t *p = room.data(); p < out; ++p) EXPECT_EQ(*p, kUnwritten);
        for (int64_t *p = out + count; p < room.data() + room.size(); ++p) EXPECT_EQ(*p, kUnwritten);
    }
}

TEST(Primes, CountToOneHundredMillion) {
    int64_t count;
    const auto p = run_primes(100000000, &count);
    EXPECT_EQ(count, 5761455);
    EXPECT_EQ(p.back(), 99999989);
}

// Keeps the sieving primes and a window of the output, counts the rest, hashes all of it,
// and says it is full after `stop_after` primes.
struct WindowSink {
    uint64_t from = ~uint64_t{0}, stop_after = ~uint64_t{0};
    std::vector<uint64_t> low, window;
    uint64_t n = 0, upto_2_31 = 0, upto_2_32 = 0, hash = 0;
    void put_run(const uint64_t *p, uint64_t k) {
        for (uint64_t i = 0; i < k; ++i) {
            if (low.size() < 1 << 16) low.push_back(p[i]);
            if (p[i] >= from) window.push_back(p[i]);
            upto_2_31 += p[i] <= 2147483648u;
            upto_2_32 += p[i] <= 4294967296u;
            hash = (hash ^ p[i]) * 0x100000001b3u;
            ++n;
        }
    }
    uint64_t prime(uint64_t i) const { return low.at(i); }
    uint64_t count() const { return n; }
    bool full() const { return n >= stop_after; }
};

// Across 2^31 and 2^32, where the numbers and then the squares of the sieving primes pass 32 bits.
TEST(Primes, PastThirtyTwoBits) {
    const uint64_t n = 4294967296u + (1 << 20), from = 4294967296u - (1 << 20);
    WindowSink sink;
    sink.from = from;
    calvora::SievePrimes(n, sink);
    EXPECT_EQ(sink.upto_2_31, 105097565u);   // pi(2^31)
    EXPECT_EQ(sink.upto_2_32, 203280221u);   // pi(2^32)
    std::vector<uint64_t> want;
    for (uint64_t v = from | 1; v <= n; v += 2)
        if (calvora::IsPrime64(v)) want.push_back(v);
    EXPECT_EQ(sink.window, want);
}

// A huge bound whose list is cut short by the sink: the sieve stops after the segment that
// fills it, with no storage beyond the segment and the sieving primes that segment needed.
TEST(Primes, HugeBoundCutShort) {
    for (uint64_t n : {~0ull, ~0ull - 58, 1ull << 63, 100000000000000ull}) {
        WindowSink sink;
        sink.stop_after = 1000;
        calvora::SievePrimes(n, sink);
        ASSERT_GE(sink.n, 1000u);
        EXPECT_LE(sink.n, 1100000u);   // one segment's primes at most
        const auto want = ref::primes(sink.low[999]);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), sink.low.begin())) << n;
    }
}

// A sink that keeps the whole list, as the sieve hands it over.
struct VectorSink {
    std::vector<int64_t> v;
    void put_run(const uint64_t *p, uint64_t k) { v.insert(v.end(), p, p + k); }
    uint64_t prime(uint64_t i) const { return static_cast<uint64_t>(v[i]); }
    uint64_t count() const { return v.size(); }
    static bool full() { return false; }
};

// The sieve itself from n = 5, below the table's end too, where the presieved primes and the
// masks of the top byte meet in the first bytes.
TEST(Primes, SieveFromTheSmallestBounds) {
    for (uint64_t n = 5; n <= 2000; ++n) {
        VectorSink sink;
        calvora::SievePrimes(n, sink);
        ASSERT_EQ(sink.v, ref::primes(n)) << "n=" << n;
    }
}

// Sieving primes that cannot be kept find their first multiple afresh in each segment.
// (Both are the paths taken when the heap runs out.)  Below 2.3e8 the sieving primes reach
// past the small ones into those that sweep whole segments.
TEST(Primes, WithoutKeptMultiples) {
    int64_t count;
    const auto want = run_primes(6000000, &count);
    for (uint64_t keep : {0ull, 100ull}) {   // none kept; 100 kept and the other 223 found afresh
        VectorSink sink;
        calvora::SievePrimes(6000000, sink, keep);
        EXPECT_EQ(sink.v, want) << "keep=" << keep;
        // the small segment on the stack, used when the heap has no room for the usual one
        sink.v.clear();
        alignas(64) uint8_t seg[calvora::wheel::kFallbackBytes];
        calvora::SieveWheel<calvora::wheel::kFallbackBytes>(6000000, sink, keep, seg);
        EXPECT_EQ(sink.v, want) << "small segment, keep=" << keep;
    }
    const uint64_t n = 230000017;
    WindowSink all;
    calvora::SievePrimes(n, all);
    EXPECT_EQ(all.n, 12642574u);   // pi(230000017)
    for (uint64_t keep : {0ull, 500ull, 1000ull}) {   // none; only small ones; some sweeping ones too
        WindowSink part;
        calvora::SievePrimes(n, part, keep);
        EXPECT_EQ(part.n, all.n) << "keep=" << keep;
        EXPECT_EQ(part.hash, all.hash) << "keep=" << keep;
    }
}

// The larger segment that Primes takes for the largest bounds: the same list as with the usual
// one, across two of its seams and into a third segment.
TEST(Primes, LargerSegmentSameList) {
    constexpr uint64_t kSeg = 30 * calvora::wheel::kBytesLarge;
    const uint64_t n = 2 * kSeg + 7;
    int64_t count;
    const auto want = run_primes(n, &count);
    VectorSink sink;
    std::vector<uint8_t> room(calvora::wheel::kBytesLarge + 64);
    auto *seg = reinterpret_cast<uint8_t *>((reinterpret_cast<uintptr_t>(room.data()) + 63) & ~uintptr_t{63});
    calvora::SieveWheel<calvora::wheel::kBytesLarge>(n, sink, ~0ull, seg);
    EXPECT_EQ(sink.v, want);
}

// The larger sieving primes step through the multipliers prime to 210, segment after segment:
// over a run of segments, each clears exactly the multiples p m (m >= p, m prime to 210) in it,
// and leaves the cursor where a fresh start at the next segment would put it.  Primes of every
// class modulo 30, small and large against the segment, and the largest whose quotient by 30
// still packs into the 8-byte entry; a segment of 4096 bytes whose start is not a multiple of
// the step, so that the cursor enters in every class of the turn of 48.
TEST(Primes, StepsThroughMultipliersPrimeTo210) {
    using namespace calvora::wheel;
    constexpr u64 kLen = 4096;
    const u64 primes[] = {6553, 6563, 6569, 6571, 6577, 6581, 6599, 6607, 7919, 104729, 999983,
                          2013265907ull, 2013265901ull, 2013265889ull, 2013265879ull, 2013265823ull};
    for (u64 p : primes) {
        ASSERT_TRUE(calvora::IsPrime64(p));
        const u64 start = p * p / 30 - 777;   // a few segments before p^2
        ASSERT_LE(p / 30, kMaxPackedQ);
        const Sieving first = first_multiple_210(p, start);
        Sieving210 s = pack_210(first);
        for (int segment = 0; segment < 40; ++segment) {
            const u64 base = start + segment * kLen;
            std::vector<uint8_t> seg(kLen, 0xff);
            switch (first.a) {
                case 0: cross_off_class_210<0>(seg.data(), kLen, s); break;
                case 1: cross_off_class_210<1>(seg.data(), kLen, s); break;
                case 2: cross_off_class_210<2>(seg.data(), kLen, s); break;
                case 3: cross_off_class_210<3>(seg.data(), kLen, s); break;
                case 4: cross_off_class_210<4>(seg.data(), kLen, s); break;
                case 5: cross_off_class_210<5>(seg.data(), kLen, s); break;
                case 6: cross_off_class_210<6>(seg.data(), kLen, s); break;
                default: cross_off_class_210<7>(seg.data(), kLen, s); break;
            }
            for (u64 b = 0; b < kLen; ++b)
                for (int k = 0; k < 8; ++k) {
                    const u64 v = 30 * (base + b) + kR[k], m = v / p;
                    const bool hit = v % p == 0 && m >= p && m % 7 != 0;   // m % 2, 3, 5: v is prime to 30
                    ASSERT_EQ((seg[b] >> k & 1) == 0, hit) << "p=" << p << " v=" << v;
                }
            s.byte -= static_cast<uint32_t>(kLen);
            const Sieving fresh = first_multiple_210(p, base + kLen);
            ASSERT_EQ(s.byte, fresh.byte) << "p=" << p << " segment " << segment;
            ASSERT_EQ(s.qi & 63, fresh.i) << "p=" << p << " segment " << segment;
            ASSERT_EQ(s.qi >> 6, p / 30) << "p=" << p << " segment " << segment;
        }
    }
}

// The larger sieving primes in their eight lists, segment after segment: each segment is left
// cleared at exactly the multiples p m (m >= p, m prime to 210) of the primes in it, and each
// list ordered by the multiplier class of its cursors, every cursor where a fresh start at the
// next segment would put it.  Primes of every class modulo 30, some with four hits in a segment
// and some with one in five segments, about 90 in each list (past the first room of 64, so that all
// nine buffers have grown).
TEST(Primes, ListsOrderedByMultiplierClass) {
    using namespace calvora::wheel;
    constexpr u64 kLen = 4096, kStart = 1000000007;   // bytes; the window lies near 3e10
    std::vector<u64> primes;
    for (u64 p = 6553; primes.size() < 700; p += 2)
        if (calvora::IsPrime64(p)) primes.push_back(p);
    for (u64 p = 150001; primes.size() < 720; p += 2)
        if (calvora::IsPrime64(p)) primes.push_back(p);
    calvora::wheel::ClassOrderedLists lists;
    for (u64 p : primes) {
        const Sieving s = first_multiple_210(p, kStart);
        ASSERT_TRUE(lists.push(s.a, pack_210(s)));
    }
    for (int segment = 0; segment < 12; ++segment) {
        const u64 base = kStart + segment * kLen;
        std::vector<uint8_t> seg(kLen, 0xff);
        lists.cross_off<0>(seg.data(), kLen);
        lists.cross_off<1>(seg.data(), kLen);
        lists.cross_off<2>(seg.data(), kLen);
        lists.cross_off<3>(seg.data(), kLen);
        lists.cross_off<4>(seg.data(), kLen);
        lists.cross_off<5>(seg.data(), kLen);
        lists.cross_off<6>(seg.data(), kLen);
        lists.cross_off<7>(seg.data(), kLen);
        std::vector<uint8_t> want(kLen, 0xff);
        for (u64 p : primes)
            for (u64 m = std::max(p, 30 * base / p); p * m < 30 * (base + kLen); ++m)
                if (p * m >= 30 * base && m % 2 && m % 3 && m % 5 && m % 7)
                    want[p * m / 30 - base] &= static_cast<uint8_t>(~(1u << bit_of(p * m % 30)));
        ASSERT_EQ(seg, want) << "segment " << segment;
        u64 seen = 0;
        for (unsigned a = 0; a < 8; ++a) {
            const Sieving210 *e = lists.entries(a);
            for (u64 j = 0; j < lists.n[a]; ++j, ++seen) {
                const u64 p = 30 * (e[j].qi >> 6) + kR[a];
                const Sieving fresh = first_multiple_210(p, base + kLen);
                EXPECT_EQ(fresh.a, a) << p;
                EXPECT_EQ(e[j].byte, fresh.byte) << "p=" << p << " segment " << segment;
                EXPECT_EQ(e[j].qi & 63, fresh.i) << "p=" << p << " segment " << segment;
                if (j) {
                    EXPECT_LE(e[j - 1].qi & 63, e[j].qi & 63) << "list " << a << " segment " << segment;
                }
            }
        }
        ASSERT_EQ(seen, primes.size());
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
