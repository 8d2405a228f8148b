// calvora/elementary/fast_log.cpp: the extended-format model of the unit's ln x
//
// Method: x = 2^k z with z in [0.6885, 1.3770), split at the bit pattern into
// 256 subintervals; c_i is 1/(centre of subinterval i) rounded to a multiple
// of 2^-10 (11 bits, so z c_i is exact in the extended format), and c = 1 in
// the subinterval around 1, where ln x is small.  Then
//   ln x = k ln 2 - ln c_i + log1p(r),   r = z c_i - 1 (exact),  |r| < 2^-8.5,
// log1p(r) = r - r^2/2 + r^3 (1/3 - r/4 + ... - r^5/8), all in the extended
// format (the dropped r^9/9 is below 2^-71 of the result).  -ln c_i comes from
// the unit at first use of the table.
#include "elementary/fast_log.hpp"

namespace calvora::fastlog {
namespace {

constexpr int kTableBits = 8;
constexpr int kTableSize = 1 << kTableBits;
constexpr int kShift = 52 - kTableBits;
constexpr std::uint64_t kOne = 0x3ff0000000000000ULL;
constexpr int kCentre = 159;   // the subinterval whose centre is 1
// Bit pattern of z's lower end: 1 sits in the middle of subinterval kCentre.
constexpr std::uint64_t kOff =
    kOne - (static_cast<std::uint64_t>(kCentre) << kShift) - (1ULL << (kShift - 1));

// ln 2 = kLn2Hi + kLn2Lo; kLn2Hi has 53 bits, so k kLn2Hi is exact for |k| < 2^11.
constexpr double kLn2Hi = 0x1.62e42fefa39efp-1;
constexpr ext kLn2Lo = 0x1.abc9e3b39803f2f6p-56L;

// Taylor coefficients of log1p from r^3 on.
constexpr double kA3 = 1.0 / 3, kA4 = -0.25, kA5 = 0.2, kA6 = -1.0 / 6, kA7 = 1.0 / 7, kA8 = -0.125;

struct Table {
    double c[kTableSize];
    ext neg_ln_c[kTableSize];
    Table() noexcept {
        for (int i = 0; i < kTableSize; ++i) {
            const double centre = from_bits(kOff + (static_cast<std::uint64_t>(i) << kShift) +
                                            (1ULL << (kShift - 1)));
            c[i] = __builtin_nearbyint(1024.0 / centre) / 1024.0;
            neg_ln_c[i] = i == kCentre ? 0.0L : -env::ln(c[i]);
        }
        c[kCentre] = 1.0;
    }
};

const Table kTable;

}  // namespace

ext LnModel(double x) noexcept {
    const std::uint64_t u = bits(x);
    const std::uint64_t t = u - kOff;
    const int i = static_cast<int>((t >> kShift) & (kTableSize - 1));
    const std::int64_t k = static_cast<std::int64_t>(t) >> 52;
    const double z = from_bits(u - (t & (0xfffULL << 52)));
    const ext r = static_cast<ext>(z) * kTable.c[i] - 1;
    const ext r2 = r * r;
    // r^3 (1/3 - r/4 + r^2/5 - r^3/6 + r^4/7 - r^5/8), pairwise.
    const ext q = (kA3 + kA4 * r) + r2 * (kA5 + kA6 * r) + r2 * r2 * (kA7 + kA8 * r);
    const ext tail = r2 * r * q;
    const ext kk = static_cast<ext>(k);
    const ext hi = kk * kLn2Hi + kTable.neg_ln_c[i];
    const ext lo = kk * kLn2Lo + (tail - r2 / 2);
    return hi + (r + lo);
}

}  // namespace calvora::fastlog
