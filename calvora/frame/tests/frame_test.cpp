// The numeric environment: epsilon, working digits, conversions, extended primitives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calvora/frame.h"
#include "frame/numenv.hpp"

using namespace calvora;

TEST(Frame, EpsilonIsTwoToMinus52) {
    EXPECT_EQ(Epsilon(), 0x1p-52);
    EXPECT_EQ(Epsilon(), 2.220446049250313e-16);
}

TEST(Frame, WorkingDigitsIsSixteen) { EXPECT_EQ(WorkingDigits(), 16); }

#if defined(__x86_64__) || defined(__i386__)
// Epsilon and WorkingDigits are constants in the standard x87 state and computed
// afresh in any other: in every state they must be what the halving loop and the
// digits formula give there.  Rounding upward is left out (the loop never ends), and
// so is an unmasked precision exception (its first inexact sum traps).
TEST(Frame, EpsilonAndDigitsMatchTheirComputationInEveryState) {
    unsigned short saved;
    asm volatile("fnstcw %0" : "=m"(saved));
    // the standard state (64-bit significand, nearest, all masked); 53- and 24-bit
    // significands; rounding down; rounding toward zero
    const unsigned short states[] = {0x037F, 0x027F, 0x007F, 0x077F, 0x0F7F};
    for (const unsigned short state : states) {
        unsigned short cw = state;
        asm volatile("fldcw %0" : : "m"(cw));
        const double fast = Epsilon();
        const double literal = EpsilonByHalving();
        const std::int32_t digits = WorkingDigits();
        const std::int32_t digits_literal = WorkingDigitsOf(literal);
        asm volatile("fldcw %0" : : "m"(saved));
        EXPECT_EQ(bits(fast), bits(literal)) << std::hex << state;
        EXPECT_EQ(digits, digits_literal) << std::hex << state;
        if (state == 0x037F) EXPECT_EQ(literal, 0x1p-52);
    }
    EXPECT_EQ(WorkingDigitsOf(0x1p-23), 7);
}
#endif

TEST(Frame, ConversionsToInt32) {
    struct Row { ext x; std::int32_t nearest, trunc, floor; };
    const ext nan = std::numeric_limits<ext>::quiet_NaN();
    const ext inf = std::numeric_limits<ext>::infinity();
    const Row rows[] = {
        {0.5L, 0, 0, 0},      {1.5L, 2, 1, 1},     {2.5L, 2, 2, 2},     {3.5L, 4, 3, 3},
        {-2.5L, -2, -2, -3},  {-0.5L, 0, 0, -1},   {-2.7L, -3, -2, -3},
        {2147483647.0L, 2147483647, 2147483647, 2147483647},
        {2147483647.4L, 2147483647, 2147483647, 2147483647},
        {2147483647.6L, INT32_MIN, 2147483647, 2147483647},
        {-2147483648.0L, INT32_MIN, INT32_MIN, INT32_MIN},
        {-2147483648.5L, INT32_MIN, INT32_MIN, INT32_MIN},
        {-2147483649.0L, INT32_MIN, INT32_MIN, INT32_MIN},
        {3e9L, INT32_MIN, INT32_MIN, INT32_MIN},
        {nan, INT32_MIN, INT32_MIN, INT32_MIN},
        {inf, INT32_MIN, INT32_MIN, INT32_MIN},
        {-inf, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(to_int32_nearest(r.x), r.nearest) << (double)r.x;
        EXPECT_EQ(to_int32_trunc(r.x), r.trunc) << (double)r.x;
        EXPECT_EQ(to_int32_floor(r.x), r.floor) << (double)r.x;
    }
}

TEST(Frame, ConversionsToInt64) {
    EXPECT_EQ(to_int64_nearest(9223372036854775807.0L), INT64_MAX);
    EXPECT_EQ(to_int64_nearest(9223372036854775808.0L), INT64_MIN);   // 2^63
    EXPECT_EQ(to_int64_trunc(-9223372036854775808.0L), INT64_MIN);
    EXPECT_EQ(to_int64_trunc(9223372036854775806.0L), 9223372036854775806LL);
    EXPECT_EQ(to_int64_floor(-1.5L), -2);
    EXPECT_EQ(to_int64_nearest(std::numeric_limits<ext>::quiet_NaN()), INT64_MIN);
    EXPECT_EQ(to_int64_nearest(1e19L), INT64_MIN);
}

TEST(Frame, WrapAround) {
    EXPECT_EQ(wrap_add32(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(wrap_mul32(65536, 65536), 0);
    EXPECT_EQ(wrap_mul32(-2, INT32_MIN), 0);
    EXPECT_EQ(wrap_sub64(INT64_MIN, 1), INT64_MAX);
}

TEST(Frame, ExtendedIntermediatesDoNotOverflow) {
    // e^1000 is far beyond the double range but inside the extended one.
    const ext big = env::exp(1000);
    EXPECT_TRUE(std::isfinite(big));
    EXPECT_EQ(store(big / env::exp(1000)), 1.0);
    EXPECT_EQ(store((env::exp(1000) - env::exp(-1000)) / (env::exp(1000) + env::exp(-1000))), 1.0);
    EXPECT_TRUE(std::isinf(store(big)));
}

TEST(Frame, ExponentialOfInfinityIsNaN) {
    const ext inf = std::numeric_limits<ext>::infinity();
    EXPECT_TRUE(std::isnan(env::exp(inf)));
    EXPECT_TRUE(std::isnan(env::exp(-inf)));
    EXPECT_TRUE(std::isnan(env::exp2(inf)));
    EXPECT_TRUE(std::isnan(env::exp(std::numeric_limits<ext>::quiet_NaN())));
}

TEST(Frame, PrimitivesAgreeWithTheLongDoubleLibrary) {
    // The primitives run in extended precision: a few extended ulps of the library.
    const ext xs[] = {-700.5L, -1.0L, -1e-10L, 0.25L, 1.0L, 2.5L, 10.0L, 88.0L, 700.0L};
    for (ext x : xs) {
        EXPECT_NEAR((double)(env::exp(x) / std::exp(x)), 1.0, 1e-17) << (double)x;
        EXPECT_NEAR((double)env::sin(x), (double)std::sin(x), 1e-15);
        EXPECT_NEAR((double)env::cos(x), (double)std::cos(x), 1e-15);
        EXPECT_NEAR((double)env::atan2(x, 3.0L), (double)std::atan2(x, 3.0L), 1e-18);
    }
    EXPECT_EQ(store(env::exp(0)), 1.0);
    EXPECT_EQ(store(env::ln(1)), 0.0);
    EXPECT_EQ(store(env::ln(8) / env::ln(2)), 3.0);
    EXPECT_EQ(store(env::log2(0.25L)), -2.0);
    EXPECT_EQ(store(env::sqrt(2.25L)), 1.5);
    EXPECT_EQ(store(env::tan(0)), 0.0);
    EXPECT_EQ(store(env::atan2(0.0L, -1.0L)), 3.141592653589793);
    EXPECT_EQ(store(env::ln(0)), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(env::ln(-1)));
    EXPECT_TRUE(std::isnan(env::sqrt(-1)));
}

// Beyond the instructions' own range, and for extended arguments that are no
// double (the split into two doubles), the reduction is exact: the math
// library's extended functions, which reduce exactly too, agree to a few bits.
TEST(Frame, CircularFunctionsOfHugeExtendedAndNonFiniteArguments) {
    const ext args[] = {1e30L, -0x1p63L, 1e300L, 3.14159265358979323851L, 1.57079632679489661926L * 3,
                        1e18L + 0.5L, -7.1974419192475034e18L, 1e4000L};
    for (ext x : args) {
        const ext rel = 0x1p-58L;
        EXPECT_NEAR((double)env::sin(x), (double)std::sin(x), rel * std::fabs(std::sin(x))) << (double)x;
        EXPECT_NEAR((double)env::cos(x), (double)std::cos(x), rel * std::fabs(std::cos(x))) << (double)x;
        EXPECT_NEAR((double)env::tan(x), (double)std::tan(x), rel * std::fabs(std::tan(x))) << (double)x;
    }
    EXPECT_TRUE(std::isnan(env::sin(std::numeric_limits<ext>::infinity())));
    EXPECT_TRUE(std::isnan(env::tan(-std::numeric_limits<ext>::infinity())));
}
