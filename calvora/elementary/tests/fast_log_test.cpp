// Exp, Ln and Log10 through the table models against the unit's expression
// alone, bit for bit (a sample of the fastpath tool's run), and the rounding test.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calvora/elementary.h"
#include "elementary/fast_exp.hpp"
#include "elementary/fast_log.hpp"
#include "support.hpp"

namespace {

using calvora::ext;
using calvora::store;
namespace fl = calvora::fastlog;
namespace fe = calvora::fastexp;
namespace env = calvora::env;

// Every binade, the neighbourhood of 1 (where the result is small) and any bit pattern.
double Argument(std::mt19937_64 &rng, int i) {
    const std::uint64_t u = rng();
    switch (i & 3) {
        case 0: return calvora::from_bits(0x0010000000000000ULL + u % (0x7ff0000000000000ULL - 0x0010000000000000ULL));
        case 1: return calvora::from_bits(0x3fe0000000000000ULL + (u >> 11) % (1ULL << 53));
        case 2: {
            const int e = 1 + static_cast<int>((u >> 58) % 60);
            const double f = static_cast<double>(u & ((1ULL << 53) - 1)) * 0x1p-53;
            return (u >> 57) & 1 ? 1 + std::ldexp(f, -e) : 1 - std::ldexp(f, -e);
        }
        default: return calvora::from_bits(u);
    }
}

TEST(FastLog, SameBitsAsTheUnitOnAMillionArguments) {
    std::mt19937_64 rng(23);
    int differences = 0, in_model = 0, decided = 0;
    ext worst = 0;
    for (int i = 0; i < 1000000; ++i) {
        const double x = Argument(rng, i);
        const ext ln = env::ln(x);
        const double want_ln = store(ln), want_log10 = store(ln / 2.302585092994046);
        const double got_ln = Ln(x), got_log10 = Log10(x);
        if (std::memcmp(&want_ln, &got_ln, sizeof(double)) != 0 ||
            std::memcmp(&want_log10, &got_log10, sizeof(double)) != 0) {
            if (++differences <= 5) ADD_FAILURE() << "differs at " << std::hexfloat << x;
        }
        if (!fl::InModelRange(x)) continue;
        ++in_model;
        const ext y = fl::LnModel(x);
        double r;
        decided += fl::DecideStored(y, fl::kLnModelError, &r);
        if (ln != 0) worst = std::fmax(worst, std::fabs((y - ln) / ln));
    }
    EXPECT_EQ(differences, 0);
    // The bound keeps a factor of at least 4 above the model's largest error,
    // and the model decides nearly every argument (else the unit runs).
    EXPECT_LE(worst, fl::kLnModelError / 4);
    EXPECT_GT(decided, in_model / 100 * 97);
}

TEST(FastExp, SameBitsAsTheUnitOnAMillionArguments) {
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(0, 1);
    int differences = 0, in_model = 0, decided = 0;
    ext worst = 0;
    for (int i = 0; i < 1000000; ++i) {
        // [-1, 1], the whole range with finite non-zero results, tiny |x|, any pattern.
        const double f = u(rng);
        const double x = i % 4 == 0   ? 2 * f - 1
                         : i % 4 == 1 ? -745.2 + f * 1455
                         : i % 4 == 2 ? (i & 8 ? -1 : 1) * std::exp2(-60 + 70 * f)
                                      : calvora::from_bits(rng());
        const ext e = env::exp(x);
        const double want = store(e), got = Exp(x);
        if (std::memcmp(&want, &got, sizeof(double)) != 0 && ++differences <= 5)
            ADD_FAILURE() << "differs at " << std::hexfloat << x;
        if (!fe::InModelRange(x)) continue;
        ++in_model;
        const ext y = fe::ExpModel(x);
        double r;
        // The relative rounding test's decisions must be the unit's doubles too
        // (Exp itself asks the bit test of fast_exp.hpp).
        if (fl::DecideStored(y, fe::kExpModelError, &r)) {
            ++decided;
            if (std::memcmp(&r, &want, sizeof r) != 0 && ++differences <= 5)
                ADD_FAILURE() << "model differs at " << std::hexfloat << x;
        }
        worst = std::fmax(worst, std::fabs((y - e) / e));
    }
    EXPECT_EQ(differences, 0);
    EXPECT_LE(worst, fe::kExpModelError / 4);
    EXPECT_GT(decided, in_model / 100 * 97);
    // The model's edges: the last covered arguments and the first ones past them.
    for (double x : {708.0, std::nextafter(708.0, 0.0), -708.0, std::nextafter(-708.0, 0.0), 0.0, -0.0})
        EXPECT_EQ(Exp(x), store(env::exp(x))) << x;
    EXPECT_TRUE(fe::InModelRange(std::nextafter(708.0, 0.0)));
    EXPECT_FALSE(fe::InModelRange(708.0));
}

TEST(FastLog, RoundingTestDeclinesAtABoundary) {
    double r;
    // 1 + 2^-53 is the midpoint between 1 and its successor.
    EXPECT_FALSE(fl::DecideStored(1 + 0x1p-53L, fl::kLnModelError, &r));
    EXPECT_FALSE(fl::DecideStored(-(1 + 0x1p-53L + 0x1p-62L), fl::kLnModelError, &r));
    EXPECT_TRUE(fl::DecideStored(1 + 0x1p-54L, fl::kLnModelError, &r));
    EXPECT_EQ(r, 1.0);
    // Outside the model: zero, negatives, denormals, infinity, NaN go to the unit.
    for (double x : {0.0, -0.0, -1.0, 4.9406564584124654e-324, 2.2250738585072009e-308,
                     HUGE_VAL, std::nan("")})
        EXPECT_FALSE(fl::InModelRange(x)) << x;
    EXPECT_TRUE(fl::InModelRange(2.2250738585072014e-308));
    EXPECT_TRUE(fl::InModelRange(1.7976931348623157e308));
}

}  // namespace
