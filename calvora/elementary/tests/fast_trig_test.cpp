// Sin, Cos, Tan and Cot through their models against the unit's expression
// alone, bit for bit (a sample of the fastpath tool's run), on both sides of
// the unit's region test.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calvora/elementary.h"
#include "elementary/fast_log.hpp"
#include "elementary/fast_trig.hpp"
#include "elementary/tests/trig_families.hpp"
#include "support.hpp"

namespace {

using calvora::ext;
using calvora::store;
namespace ft = calvora::fasttrig;
namespace env = calvora::env;

using Case = trigfamilies::TrigFamily;
const auto &kCases = trigfamilies::kTrigFamilies;

// |x| < pi/4 in every binade, [-2 pi, 2 pi], the model's whole range, next
// to multiples of pi/2 (where the export reduces exactly), any bit pattern.
double Argument(std::mt19937_64 &rng, int i) {
    const std::uint64_t u = rng();
    const double f = static_cast<double>(u >> 11) * 0x1p-53;
    switch (i % 5) {
        case 0: return calvora::from_bits(((u & 1) << 63) | ((u >> 1) % 0x3fe921fb54442d18ULL));
        case 1: return (2 * f - 1) * 6.283185307179586;
        case 2: return (2 * f - 1) * ft::kModelLimit;
        case 3: {
            const long k = static_cast<long>(rng() % 27199) - 13599;
            return static_cast<double>(k * 1.5707963267948966192313216916L + std::ldexp(f - 0.5, -(int)(u % 50)));
        }
        default: return calvora::from_bits(u);
    }
}

TEST(FastTrig, SameBitsAsTheUnitOnAMillionArguments) {
    for (const Case &c : kCases) {
        std::mt19937_64 rng(23);
        int differences = 0, in_model = 0, decided = 0;
        ext worst = 0;
        for (int i = 0; i < 1000000; ++i) {
            const double x = Argument(rng, i);
            const ext w = c.unit(x);
            const double want = store(w), got = c.fast(x);
            if (std::memcmp(&want, &got, sizeof want) != 0 && ++differences <= 5)
                ADD_FAILURE() << c.name << " differs at " << std::hexfloat << x;
            ext y;
            if (!c.model(x, &y)) continue;
            ++in_model;
            double r;
            if (calvora::fastlog::DecideStored(y, c.err, &r)) {
                ++decided;
                if (std::memcmp(&r, &want, sizeof r) != 0 && ++differences <= 5)
                    ADD_FAILURE() << c.name << " model differs at " << std::hexfloat << x;
            }
            if (w != 0 && std::isfinite(w)) worst = std::fmax(worst, std::fabs((y - w) / w));
        }
        EXPECT_EQ(differences, 0) << c.name;
        // A factor of at least 4 between the bound and the largest error seen;
        // the model takes nearly every argument of its range.
        EXPECT_LE(worst, c.err / 4) << c.name;
        EXPECT_GT(decided, in_model / 100 * 95) << c.name;
        EXPECT_GT(in_model, 700000) << c.name;
    }
}

// Arguments on either side of the region test within the model's range: the
// doubles next to k pi, where sin x is about 1e-16 and the export reduces
// exactly, and a step away, where the unit's value is kept; the
// quadrant boundaries; the model's limit.  Each one the model must take and
// get right, or leave to the unit.
TEST(FastTrig, BothRegionsAndTheEdges) {
    const double near_k_pi = static_cast<double>(6700 * 3.14159265358979323846264L);
    const double xs[] = {3.141592653589793, 314.1592653589793, near_k_pi, std::nextafter(near_k_pi, 0.0),
                         3.1415926, 314.159, 0.7853981633974483, 0.7853981633974484, 2.356194490192345,
                         1.5707963267948966, 1e-300, -4.9406564584124654e-324, -0.0, 0.0,
                         ft::kModelLimit, std::nextafter(ft::kModelLimit, 1e9), 1e22, HUGE_VAL, std::nan("")};
    for (const Case &c : kCases)
        for (double x : xs) {
            const double want = store(c.unit(x)), got = c.fast(x);
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << c.name << " at " << std::hexfloat << x;
        }
    // The sine 1e-6 past 100 pi (about 1e-6) takes the exact reduction, and the
    // model follows it; at the double nearest 100 pi it leaves it to the unit.
    ext y;
    const double past = 314.1592653589793 + 1e-6;
    EXPECT_TRUE(ft::SinModel(past, &y));
    EXPECT_LT(std::fabs(y - env::sin(past)), 1e-24L);
    // the true sine, not the unit's value 1.29e-21 x cos x = 4e-19 away
    EXPECT_LT(std::fabs(y - std::sin(past)), 1e-21L);
    EXPECT_FALSE(ft::SinModel(314.1592653589793, &y));
    // Past the limit, at infinities and NaN, and for Cot(0) the unit decides.
    for (double x : {std::nextafter(ft::kModelLimit, 1e9), 1e22, HUGE_VAL, -HUGE_VAL, std::nan("")})
        EXPECT_FALSE(ft::SinModel(x, &y) || ft::CosModel(x, &y) || ft::TanModel(x, &y)) << x;
    EXPECT_FALSE(ft::CotModel(0.0, &y));
    EXPECT_TRUE(std::signbit(Sin(-0.0)) && std::signbit(Tan(-0.0)));
}

}  // namespace
