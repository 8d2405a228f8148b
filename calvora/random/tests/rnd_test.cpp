// Rnd: the generator against the published MT19937, the seeding, and the state kept between calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include "calvora/random.h"
#include "random/mt19937.hpp"

namespace {

using calvora::Mt19937;

TEST(Mt19937, FirstDrawOfTheStatedSeeds) {
    Mt19937 g;
    calvora::MtSeed(g, 0);
    EXPECT_EQ(calvora::MtNext(g), 1417766733u);
    calvora::MtSeed(g, 1);
    EXPECT_EQ(calvora::MtNext(g), 2036278952u);
    EXPECT_EQ(calvora::MtFirstDraw(g, 0), 0.3300995409954339);
    EXPECT_EQ(calvora::MtFirstDraw(g, 1), 0.4741081390529871);
}

// With the same 624 words the regeneration and tempering must give the published
// sequence: std::mt19937 seeded by our words, compared over three full regenerations.
TEST(Mt19937, RegenerationAndTemperingArePublishedOnes) {
    for (std::uint32_t seed : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        Mt19937 g;
        calvora::MtSeed(g, seed);
        std::mt19937 ref;
        // Load the reference through its stream form: the 624 words then the position.
        std::stringstream io;
        for (std::uint32_t w : g.state) io << w << ' ';
        io << 624;
        io >> ref;
        ASSERT_FALSE(io.fail());
        for (int i = 0; i < 3 * 624; ++i) ASSERT_EQ(calvora::MtNext(g), ref()) << "seed " << seed << " draw " << i;
    }
}

TEST(Mt19937, ScaleIsExactAndBelowOne) {
    EXPECT_EQ(calvora::MtScale(0), 0.0);
    EXPECT_EQ(calvora::MtScale(1), std::ldexp(1.0, -32));
    EXPECT_EQ(calvora::MtScale(0xFFFFFFFFu), 1.0 - std::ldexp(1.0, -32));
    EXPECT_EQ(calvora::MtScale(0xFFFFFF01u), std::ldexp(static_cast<double>(0xFFFFFF01u), -32));
}

TEST(Mt19937, SeedIsTheXorOfTheClockHalves) {
    EXPECT_EQ(calvora::SeedFromClock(0.0), 0u);
    EXPECT_EQ(calvora::SeedFromClock(1.0), 0x3FF00000u);          // 0x3FF00000'00000000
    EXPECT_EQ(calvora::SeedFromClock(1.5), 0x3FF80000u);
    EXPECT_EQ(calvora::SeedFromClock(0.1), 0x3FB99999u ^ 0x9999999Au);
}

TEST(Rnd, ClockIsMonotonicSecondsWithFineResolution) {
    const double a = calvora::ClockSeconds();
    double b = a;
    for (int i = 0; i < 1000000 && b == a; ++i) b = calvora::ClockSeconds();
    EXPECT_GT(a, 0.0);
    EXPECT_GT(b, a);
    EXPECT_LT(b - a, 1e-3) << "the counter should tick well below a millisecond";
}

// One test, in order: the last value is process state, 0.0 before the first draw.
TEST(Rnd, ZeroRepeatsTheLastValueOthersDraw) {
    EXPECT_EQ(Rnd(0.0f), 0.0);
    EXPECT_EQ(Rnd(-0.0f), 0.0);
    const float draws[] = {1.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f,
                           std::numeric_limits<float>::infinity()};
    for (float x : draws) {
        const double v = Rnd(x);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
        EXPECT_EQ(std::ldexp(v, 32), std::floor(std::ldexp(v, 32))) << "a multiple of 2^-32";
        EXPECT_EQ(Rnd(0.0f), v);
        EXPECT_EQ(Rnd(-0.0f), v);
    }
}

#ifndef _WIN32
TEST(Rnd, ResultIsTheFirstDrawAfterSeedingFromTheClock) {
    // The clock counts nanoseconds: one of the counter values read during the call
    // must give, through t = counter * 1e-9 and the seed of t, exactly what Rnd returned.
    const double period = static_cast<double>(1 / 1e9L);
    const double t0 = calvora::ClockSeconds();
    const double v = Rnd(1.0f);
    const double t1 = calvora::ClockSeconds();
    Mt19937 g;
    bool found = false;
    const long long c0 = std::llround(t0 * 1e9) - 4, c1 = std::llround(t1 * 1e9) + 4;
    ASSERT_LT(c1 - c0, 100000000) << "the call took too long to search";
    for (long long c = c0; c <= c1 && !found; ++c) {
        const double t = static_cast<double>(static_cast<long double>(c) * period);
        found = calvora::MtFirstDraw(g, calvora::SeedFromClock(t)) == v;
    }
    EXPECT_TRUE(found);
}
#endif

}  // namespace
