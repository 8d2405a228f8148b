// Exp, Sinh, Cosh and Tanh through the exponential's model against the unit's
// expressions alone, bit for bit (a sample of the fastpath tool's run); the
// models' claimed half-widths against the unit's extended values; the bit
// rounding test; and both sides of every switch to the unit.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calvora/elementary.h"
#include "elementary/fast_hyperbolic.hpp"
#include "support.hpp"

namespace {

using calvora::ext;
using calvora::store;
namespace fe = calvora::fastexp;
namespace fh = calvora::fasthyp;
namespace env = calvora::env;

// The exports' expressions on the unit's exponentials (the series below
// 2^-12 and 2^-11 never meet the model and are compared elsewhere).
ext UnitExp(double x) { return env::exp(x); }
ext UnitSinh(double x) { const ext v = x; return (env::exp(v) - env::exp(-v)) / 2; }
ext UnitCosh(double x) { const ext v = x; return (env::exp(v) + env::exp(-v)) / 2; }
ext UnitTanh(double x) {
    const ext v = x, p = env::exp(v), q = env::exp(-v);
    const ext r = (p - q) / (p + q);
    // Both exponentials overflowed the extended range: the sign of x.
    return calvora::is_nan(r) && calvora::is_finite(x) ? (x < 0 ? -1.0L : 1.0L) : r;
}
fh::Modelled ExpWithWidth(double x) {
    const ext y = fe::ExpModel(x);
    return {y, y * fe::kExpModelError};
}
bool InExpModel(double x) { return fe::InModelRange(x); }

struct Case {
    const char *name;
    double (*exported)(double);
    ext (*unit)(double);
    fh::Modelled (*model)(double);
    bool (*in_range)(double);
    double wide;       // random arguments: a quarter each on [-1, 1] and [-wide, wide]
    double from;       // and log-uniform in |x| from here to 2^10
    int min_decided;   // per cent of the modelled arguments the model decides at least
};
const Case kCases[] = {
    {"Exp", Exp, UnitExp, ExpWithWidth, InExpModel, 745, 0x1p-60, 97},
    {"Sinh", Sinh, UnitSinh, fh::SinhModel, fh::InCancellingModelRange, 711, 0x1p-12, 90},
    {"Cosh", Cosh, UnitCosh, fh::CoshModel, InExpModel, 711, 0x1p-60, 97},
    {"Tanh", Tanh, UnitTanh, fh::TanhModel, fh::InCancellingModelRange, 25, 0x1p-11, 85},
};

TEST(FastExp, ExponentialAndHyperbolicSameBitsAsTheUnitOnAMillionArguments) {
    for (const Case &c : kCases) {
        std::mt19937_64 rng(23);
        std::uniform_real_distribution<double> u(0, 1);
        int differences = 0, in_model = 0, decided = 0;
        ext worst = 0;   // |model - unit| / half-width
        for (int i = 0; i < 1000000; ++i) {
            const double f = u(rng);
            const double x = i % 4 == 0   ? 2 * f - 1
                             : i % 4 == 1 ? (2 * f - 1) * c.wide
                             : i % 4 == 2 ? (i & 8 ? -1 : 1) * std::exp2(std::log2(c.from) * (1 - f) + 10 * f)
                                          : calvora::from_bits(rng());
            const ext w = c.unit(x);
            const double want = store(w), got = c.exported(x);
            // Past the models' ranges the exports keep their own branches (series,
            // limits), which the unit's bare expression need not match.
            if (c.in_range(x) && std::memcmp(&want, &got, sizeof want) != 0 && ++differences <= 5)
                ADD_FAILURE() << c.name << " differs at " << std::hexfloat << x;
            if (!c.in_range(x)) continue;
            ++in_model;
            const fh::Modelled m = c.model(x);
            double r;
            if (calvora::fastlog::StoredIfDecided(m.value, m.half_width, &r)) {
                ++decided;
                if (std::memcmp(&r, &want, sizeof r) != 0 && ++differences <= 5)
                    ADD_FAILURE() << c.name << " model differs at " << std::hexfloat << x;
            }
            worst = std::fmax(worst, std::fabs(m.value - w) / m.half_width);
        }
        EXPECT_EQ(differences, 0) << c.name;
        // The half-widths keep a factor of at least 4 above the largest distance.
        EXPECT_LE(worst, 0.25L) << c.name;
        EXPECT_GT(decided, in_model / 100 * c.min_decided) << c.name;
    }
}

// Where the exports switch between model and unit: the last arguments on each
// side give the unit's doubles, and the ranges end where they say.
TEST(FastExp, EdgesOfTheModelledRanges) {
    const double below708 = std::nextafter(708.0, 0.0), below8th = std::nextafter(0.125, 0.0);
    const double below23 = std::nextafter(23.0, 0.0);
    for (double s : {1.0, -1.0}) {
        for (double x : {708.0, below708, 0.125, below8th, 23.0, below23, 710.4758600739439, 22.5, 1.0,
                         11356.5, 1e300, DBL_MAX}) {
            const double v = s * x;
            EXPECT_TRUE(eltest::SameDouble(Exp(v), store(UnitExp(v)))) << v;
            EXPECT_TRUE(eltest::SameDouble(Sinh(v), store(UnitSinh(v)))) << v;
            EXPECT_TRUE(eltest::SameDouble(Cosh(v), store(UnitCosh(v)))) << v;
            EXPECT_TRUE(eltest::SameDouble(Tanh(v), store(UnitTanh(v)))) << v;
        }
        EXPECT_TRUE(fe::InModelRange(s * below708));
        EXPECT_FALSE(fe::InModelRange(s * 708));
        EXPECT_TRUE(fh::InCancellingModelRange(s * 0.125));
        EXPECT_FALSE(fh::InCancellingModelRange(s * below8th));
        EXPECT_FALSE(fh::InCancellingModelRange(s * 708));
        EXPECT_TRUE(fh::OneSided(s * 23));
        EXPECT_FALSE(fh::OneSided(s * below23));
    }
    double r;
    EXPECT_FALSE(fh::TanhSaturated(HUGE_VAL, &r));
    EXPECT_FALSE(fh::TanhSaturated(std::nan(""), &r));
    for (double x : {0.0, -0.0}) {
        EXPECT_TRUE(fe::InModelRange(x)) << x;
        EXPECT_FALSE(fh::InCancellingModelRange(x)) << x;
    }
    for (double x : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(fe::InModelRange(x)) << x;
        EXPECT_FALSE(fh::InCancellingModelRange(x)) << x;
    }
}

// The rounding test on bit patterns: it declines where a midpoint between two
// doubles lies within the half-width, either sign, and takes the double otherwise.
TEST(FastExp, BitRoundingTestDeclinesAtAMidpoint) {
    struct Row { ext y, half_width; bool decided; double stored; };
    const Row rows[] = {
        {1 + 0x1p-53L, 0x1p-60L, false, 0},                 // the midpoint above 1
        {-(1 + 0x1p-53L) - 0x1p-63L, 0x1p-62L, false, 0},   // just past it, within the width
        {1 + 0x1p-53L + 0x1p-61L, 0x1p-62L, true, 1 + 0x1p-52},
        {1 + 0x1p-54L, 0x1p-59L, true, 1.0},
        {-(0x1p-1022L * 3), 0x1p-1080L, true, -0x1p-1022 * 3},
    };
    for (const Row &r : rows) {
        double out;
        EXPECT_EQ(calvora::fastlog::StoredIfDecided(r.y, r.half_width, &out), r.decided) << static_cast<double>(r.y);
        if (r.decided) {
            EXPECT_EQ(out, r.stored) << static_cast<double>(r.y);
        }
    }
}

}  // namespace
