// ATan, ASin and ACos through the arc model against the unit's expression
// alone, bit for bit (a sample of the fastpath tool's run), on both sides of
// the switches of ASin and ACos near |x| = 1, and the rounding test.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calvora/elementary.h"
#include "elementary/fast_atan.hpp"
#include "support.hpp"

namespace {

using calvora::ext;
using calvora::from_bits;
using calvora::store;
namespace fa = calvora::fastatan;
namespace env = calvora::env;
using eltest::kInf;
using eltest::kNaN;
using eltest::SameDouble;

struct Arc {
    const char *name;
    double (*fast)(double);
    ext (*unit)(double);
    ext (*model)(double);
    bool (*in_range)(double);
    ext err;
};
bool InAtan(double x) { return fa::InAtanRange(x); }
bool InSide(double x) { return fa::InSideRange(x); }
const Arc kArcs[] = {
    {"ATan", ATan, fa::UnitATan, fa::ModelATan, InAtan, fa::kATanModelError},
    {"ASin", ASin, fa::UnitASin, fa::ModelASin, InSide, fa::kSideModelError},
    {"ACos", ACos, fa::UnitACos, fa::ModelACos, InSide, fa::kSideModelError},
};

struct Tally {
    int differences = 0, in_model = 0, decided = 0;
    ext worst = 0;
};

// The export against the unit, and the model's decision (where it takes one)
// against the unit's double.
void Compare(const Arc &e, double x, Tally &t) {
    const ext w = e.unit(x);
    const double want = store(w), got = e.fast(x);
    if (std::memcmp(&want, &got, sizeof want) != 0 && ++t.differences <= 5)
        ADD_FAILURE() << e.name << " differs at " << std::hexfloat << x;
    if (!e.in_range(x)) return;
    ++t.in_model;
    const ext y = e.model(x);
    double r;
    if (calvora::fastlog::DecideStored(y, e.err, &r)) {
        ++t.decided;
        if (std::memcmp(&r, &want, sizeof r) != 0 && ++t.differences <= 5)
            ADD_FAILURE() << e.name << " model differs at " << std::hexfloat << x;
    }
    if (w != 0) t.worst = std::fmax(t.worst, std::fabs((y - w) / w));
}

// ATan: every binade, the table's range [2^-8, 2^8), [-4, 4], any bit pattern;
// ASin, ACos: [-1, 1], every binade below 1, 1 - u 2^-e near |x| = 1, any pattern.
double Argument(bool atan, std::mt19937_64 &rng, int i) {
    const std::uint64_t u = rng();
    const double sign = (u & 1) ? -1 : 1;   // bit 0: the magnitudes below leave it out
    if ((i & 3) == 3) return from_bits(u);
    if (atan) {
        if ((i & 3) == 0) return sign * from_bits((u >> 1) % 0x7ff0000000000000ULL);
        if ((i & 3) == 1) return sign * from_bits(0x3f70000000000000ULL + (u >> 4) % 0x100000000000000ULL);
        return static_cast<double>(u >> 11) * 0x1p-50 - 4;
    }
    if ((i & 3) == 0) return static_cast<double>(u >> 11) * 0x1p-52 - 1;
    if ((i & 3) == 1) return sign * from_bits(0x3c30000000000000ULL + (u >> 4) % 0x3c0000000000000ULL);
    const double f = static_cast<double>((u >> 1) & ((1ULL << 53) - 1)) * 0x1p-53;
    return sign * (1 - std::ldexp(f, -1 - static_cast<int>((u >> 57) % 60)));
}

TEST(FastArc, SameBitsAsTheUnitOnAMillionArgumentsEach) {
    for (const Arc &e : kArcs) {
        std::mt19937_64 rng(23);
        Tally t;
        for (int i = 0; i < 1000000; ++i) Compare(e, Argument(e.fast == ATan, rng, i), t);
        EXPECT_EQ(t.differences, 0) << e.name;
        // The bound keeps a factor of at least 4 above the model's largest
        // error, and the model decides nearly every argument (else the unit runs).
        EXPECT_LE(t.worst, e.err / 4) << e.name;
        EXPECT_GT(t.decided, t.in_model / 100 * 97) << e.name;
    }
}

// ASin and ACos take c = sqrt(1 - x^2) by one formula or the other at
// 1 - |x| = 2^-11 (ACos, x > 0), 2^-23 and 2^-38; the model must follow each
// switch.  The switches are also checked against the double-precision test
// of d = 1 - |x| the regions were first written with.
TEST(FastArc, SameBitsOnBothSidesOfTheSwitchesNearOne) {
    auto literal_sine = [](double x) {
        const double d = 1 - std::fabs(x);
        return d >= 0x1p-23 || d <= 0x1p-38;
    };
    auto literal_cosine = [&](double x) { return x < 0 ? literal_sine(x) : !(x > 1 - 0x1p-11); };
    auto side = [](double x, bool literal) {
        const ext v = x;
        return literal ? env::sqrt(1 - v * v) : env::sqrt((1 - v) * (1 + v));
    };
    for (double d : {0x1p-11, 0x1p-23, 0x1p-38}) {
        for (int k = -300; k <= 300; ++k) {
            for (double s : {1.0, -1.0}) {
                const double x = s * from_bits(calvora::bits(1 - d) + k);
                const ext sine = env::atan2(x, side(x, literal_sine(x)));
                const ext cosine = env::atan2(side(x, literal_cosine(x)), x);
                ASSERT_EQ(fa::UnitASin(x), sine) << std::hexfloat << x;
                ASSERT_EQ(fa::UnitACos(x), cosine) << std::hexfloat << x;
                Tally t;
                Compare(kArcs[1], x, t);
                Compare(kArcs[2], x, t);
                ASSERT_EQ(t.differences, 0);
            }
        }
    }
    for (double x : {1.0, -1.0, 2.0, -2.0, kInf, -kInf, kNaN}) {   // outside the model
        EXPECT_FALSE(fa::InSideRange(x)) << x;
        EXPECT_TRUE(SameDouble(ASin(x), store(env::atan2(x, side(x, literal_sine(x)))))) << x;
        EXPECT_TRUE(SameDouble(ACos(x), store(env::atan2(side(x, literal_cosine(x)), x)))) << x;
    }
}

// The rows' edges, zeros, the smallest and largest doubles, and the ends of
// each model's range.
TEST(FastArc, SameBitsAtTheEdges) {
    Tally t;
    for (std::uint64_t top = 0x3f70; top <= 0x4070; ++top)
        for (int k = -2; k <= 2; ++k) {
            const double x = from_bits((top << 48) + k);
            for (const Arc &e : kArcs) { Compare(e, x, t); Compare(e, -x, t); }
        }
    for (double x : {0.0, -0.0, 4.9406564584124654e-324, 2.2250738585072014e-308, 0.5, 0.49999999999999994,
                     0.9999999999999999, 1.7976931348623157e308, 9.2e18, 1.0, kInf, kNaN})
        for (const Arc &e : kArcs) { Compare(e, x, t); Compare(e, -x, t); }
    EXPECT_EQ(t.differences, 0);
    EXPECT_TRUE(SameDouble(ATan(-0.0), -0.0));
    EXPECT_TRUE(SameDouble(ASin(-0.0), -0.0));
    EXPECT_TRUE(fa::InAtanRange(1.7976931348623157e308));
    EXPECT_FALSE(fa::InAtanRange(kInf));
    EXPECT_FALSE(fa::InAtanRange(kNaN));
    EXPECT_TRUE(fa::InSideRange(-0.9999999999999999));
}

TEST(FastArc, RoundingTestDeclinesAtABoundary) {
    double r;
    // 1 + 2^-53 is the midpoint between 1 and its successor.
    EXPECT_FALSE(calvora::fastlog::DecideStored(1 + 0x1p-53L, fa::kATanModelError, &r));
    EXPECT_FALSE(calvora::fastlog::DecideStored(-(1 + 0x1p-53L + 0x1p-62L), fa::kATanModelError, &r));
    EXPECT_TRUE(calvora::fastlog::DecideStored(1 + 0x1p-54L, fa::kATanModelError, &r));
    EXPECT_EQ(r, 1.0);
    EXPECT_TRUE(calvora::fastlog::DecideStored(-(1 + 0x1p-54L), fa::kATanModelError, &r));
    EXPECT_EQ(r, -1.0);
}

}  // namespace
