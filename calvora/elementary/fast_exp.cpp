// calvora/elementary/fast_exp.cpp: the extended-format model of the unit's e^x
//
// Method: t = x * log2e exactly as the unit's path rounds it; n = rint(t),
// f = t - n (|f| <= 1/2), j = rint(64 f), g = f - j/64 (both exact, |g| <= 1/128);
//   2^t = 2^n 2^(j/64) e^u,   u = g ln 2,
// e^u = 1 + u + u^2/2 in the extended format plus u^3 (1/6 + u/24 + ... + u^4/5040)
// in doubles (below 2^-24 of the result; the dropped u^8/8! below 2^-75).
// 2^(j/64) comes from the unit at first use of the table.
#include "elementary/fast_exp.hpp"

#include <cstring>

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

// 2^n in the extended format, |n| < 16000.
ext Pow2(int n) noexcept {
    unsigned char b[sizeof(ext)] = {};
    const std::uint64_t m = 1ULL << 63;
    const std::uint16_t e = static_cast<std::uint16_t>(16383 + n);
    std::memcpy(b, &m, 8);
    std::memcpy(b + 8, &e, 2);
    ext v;
    std::memcpy(&v, b, sizeof v);
    return v;
}

}  // namespace

ext ExpModel(double x) noexcept {
    const ext t = x * kLog2e;
    const ext n = __builtin_rintl(t);
    const ext f = t - n;
    const ext jj = __builtin_rintl(f * 64);
    const ext g = f - jj / 64;
    const ext u = g * kLn2;
    const double ud = store(u);
    const double u2d = ud * ud;
    const double tail = u2d * ud * ((kB3 + kB4 * ud) + u2d * (kB5 + kB6 * ud + u2d * kB7));
    const ext T = kTable.pow2[static_cast<int>(jj) + 32];
    const ext e = u + (u * u / 2 + tail);
    return (T + T * e) * Pow2(static_cast<int>(n));
}

}  // namespace calvora::fastexp
