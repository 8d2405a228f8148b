// DMS and DMS2 through the public header.
#include <cstring>

#include "calvora/elementary.h"
#include "support.hpp"

namespace {

using eltest::kInf;
using eltest::kNaN;
using eltest::SameDouble;

// The fields are checked as computed, not tidied: 12.5125 gives 30 minutes, 44 seconds and just
// under 1000 ms, and 1/3 gives 19 minutes and 60 seconds, yet DMS2 returns both angles. For
// -12.5125 the four values all carry the sign.
TEST(Dms, StatedRecordsAndRoundTrips) {
    struct Row { double x; int32_t d, m, s; double ms; double back; };
    const Row rows[] = {
        {12.5, 12, 30, 0, 0.0, 12.5},
        {12.5125, 12, 30, 44, 999.9999999972001, 12.5125},
        {1.0 / 3, 0, 19, 60, -0.0, 0.3333333333333333},
        {-12.5125, -12, -30, -44, -999.9999999972001, -12.5125},
        {0.0001, 0, 0, 0, 360, 0.0001},
    };
    for (const Row &r : rows) {
        DmsAngle a;
        // Four bytes of 0x5A read back as 0x5A5A5A5A, so a write into the gap would show.
        std::memset(&a, 0x5A, sizeof a);
        EXPECT_EQ(DMS(r.x, &a), 1);
        EXPECT_EQ(a.degrees, r.d) << r.x;
        EXPECT_EQ(a.minutes, r.m) << r.x;
        EXPECT_EQ(a.seconds, r.s) << r.x;
        EXPECT_TRUE(SameDouble(a.milliseconds, r.ms)) << r.x;
        EXPECT_EQ(a.reserved_, 0x5A5A5A5A) << "the gap is never written";
        EXPECT_TRUE(SameDouble(DMS2(&a), r.back)) << r.x;
    }
}

TEST(Dms, NonFiniteAnglesFillTheRecordWithTheConversionGuard) {
    for (double x : {kNaN, kInf, -kInf, 1e300, -3e9}) {
        DmsAngle a;
        std::memset(&a, 0x5A, sizeof a);
        EXPECT_EQ(DMS(x, &a), 1);
        EXPECT_EQ(a.degrees, INT32_MIN) << x;
        EXPECT_EQ(a.reserved_, 0x5A5A5A5A);
        // 1e300 and -3e9 are finite but too large for int32_t degrees; their minutes and seconds
        // stay unchecked.
        if (!std::isfinite(x)) {
            EXPECT_EQ(a.minutes, INT32_MIN) << x;
            EXPECT_EQ(a.seconds, INT32_MIN) << x;
        }
    }
    // The integer fields cannot hold a NaN, so milliseconds has to carry it to DMS2.
    DmsAngle a;
    DMS(kNaN, &a);
    EXPECT_TRUE(std::isnan(a.milliseconds));
    EXPECT_TRUE(std::isnan(DMS2(&a)));
}

TEST(Dms, RoundTripIsWithinAFewUlps) {
    for (double sign : {1.0, -1.0}) {
        for (double x : eltest::LogGrid(1, 1e6, 20000, sign)) {
            DmsAngle a;
            DMS(x, &a);
            ASSERT_LE(eltest::UlpsApart(DMS2(&a), x), 4) << x;
            ASSERT_GE(a.minutes * sign, 0);
            ASSERT_LE(a.minutes * sign, 60);
        }
    }
}

TEST(Dms, ReadsTheRecordTheHostFilled) {
    // 10 + 15/60 + 30.5/3600, the 500 ms counting as half a second; the 0 fills the gap.
    const DmsAngle a = {10, 15, 30, 0, 500.0};
    EXPECT_TRUE(SameDouble(DMS2(&a), 10.258472222222222));
}

}  // namespace
