// calvora/elementary/fast_exp.cpp: the extended-format model of the unit's e^x
//
// Method: t = x * log2e exactly as the unit's path rounds it; n = rint(t),
// f = t - n (|f| <= 1/2), j = 64 f to the nearest whole number (of 64 f as a
// double), g = f - j/64 (both exact, |g| <= 1/128 + 2^-60);
//   2^t = 2^n 2^(j/64) e^u,   u = g ln 2,
// e^u = 1 + u + u^2/2 in the extended format plus u^3 (1/6 + u/24 + ... + u^4/5040)
// in doubles (below 2^-24 of the result; the dropped u^8/8! below 2^-75).
// 2^(j/64) comes from the unit at first use of the table.
#include "elementary/fast_exp.hpp"

namespace calvora::fastexp {
namespace {

constexpr ext kLog2e = 0x1.71547652b82fe178p0L;   // the unit's fldl2e, to nearest
constexpr ext kLn2 = 0x1.62e42fefa39ef358p-1L;
constexpr double kB3 = 1.0 / 6, kB4 = 1.0 / 24, kB5 = 1.0 / 120, kB6 = 1.0 / 720, kB7 = 1.0 / 5040;

struct Table {
    ext pow2[65];   // 2^((j - 32)/64)
    Table() noexcept {
        for (int j = 0; j <= 64; ++j) pow2[j] = env::exp2(static_cast<ext>(j - 32) / 64);
    }
};

const Table kTable;

// Adding and taking off 1.5 2^63 (extended) or 1.5 2^52 (double) rounds to a
// whole number, to nearest with ties to even as rint does, for |v| < 2^62 or 2^51.
constexpr ext kRoundExt = 0x1.8p63L;
constexpr double kRoundDouble = 0x1.8p52;

}  // namespace

ext ExpModel(double x) noexcept {
    const ext t = x * kLog2e;
    const ext n = (t + kRoundExt) - kRoundExt;   // rint(t), as the unit's path takes it
    const ext f = t - n;
    const double shifted = store(f * 64) + kRoundDouble;
    const int j = static_cast<int>(bits(shifted) - bits(kRoundDouble)) + 32;   // rint(64 f) + 32, in 0..64
    const ext g = f - static_cast<ext>(shifted - kRoundDouble) / 64;
    const ext u = g * kLn2;
    const double ud = store(u);
    const double u2d = ud * ud;
    const double tail = u2d * ud * ((kB3 + kB4 * ud) + u2d * (kB5 + kB6 * ud + u2d * kB7));
    const ext T = kTable.pow2[j];
    const ext e = u + (u * u / 2 + tail);
    // 2^n as a double: |n| <= 1022 below |x| = 708.
    const double scale = from_bits(static_cast<std::uint64_t>(static_cast<std::int64_t>(store(n)) + 1023) << 52);
    return (T + T * e) * scale;
}

}  // namespace calvora::fastexp
