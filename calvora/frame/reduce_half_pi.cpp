// calvora/frame/reduce_half_pi.cpp: exact reduction by pi/2 (Payne-Hanek), for
//         every finite double and extended value
// Method: x = M 2^E with M a 53-bit integer (64-bit for extended values).  x 2/pi mod 4 is M times the 192
//         bits of 2/pi that begin where the product's weight drops below 4;
//         the bits before them add multiples of 4, the bits after them less
//         than 2^-139 (2^-128 for a 64-bit M).  The product, exact in 256-bit integers, gives the
//         quadrant (its two bits above the binary point, to nearest) and the
//         fraction f in [-1/2, 1/2]; r = f pi/2 is formed from 128 bits of f,
//         normalised, times 128 bits of pi/2.
// Accuracy: r = hi + lo within 2^-115 relative for every finite double (2^-119
//         the worst of 2e6 arguments against MPFR); the doubles closest to a
//         multiple of pi/2 leave about 2^-61 relative of x, so
//         no cancellation reaches the bits kept.
// Cost:   three 64 x 64 -> 128 bit products, three for pi/2, a few shifts; no
//         branch depends on the size of x.  Sin beyond the unit's range costs
//         about 175 ns against the unit's 35-55 ns (circular_bench).
#include <cstdint>
#include <cstring>

#include "frame/numenv.hpp"

namespace calvora::env {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr u64 kTwoOverPi[] = {
#include "two_over_pi.inc"
};
// pi/2 as a 128-bit integer times 2^-127.
constexpr u64 kHalfPiHi = 0xC90FDAA22168C234ull;
constexpr u64 kHalfPiLo = 0xC4C6628B80DC1CD1ull;

// A 256-bit unsigned integer, w[0] the most significant word.
struct U256 { u64 w[4]; };

U256 Multiply(u64 m, const u64 win[3]) noexcept {
    const u128 p2 = static_cast<u128>(m) * win[2];
    const u128 p1 = static_cast<u128>(m) * win[1];
    const u128 p0 = static_cast<u128>(m) * win[0];
    U256 r;
    r.w[3] = static_cast<u64>(p2);
    const u128 t1 = (p2 >> 64) + static_cast<u64>(p1);
    r.w[2] = static_cast<u64>(t1);
    const u128 t2 = (p1 >> 64) + static_cast<u64>(p0) + (t1 >> 64);
    r.w[1] = static_cast<u64>(t2);
    r.w[0] = static_cast<u64>((p0 >> 64) + (t2 >> 64));
    return r;
}

U256 ShiftLeft(const U256 &a, int s) noexcept {   // 0 <= s < 256
    U256 r{};
    const int words = s / 64, bits = s % 64;
    for (int i = 0; i + words < 4; ++i) {
        u64 v = a.w[i + words] << bits;
        if (bits && i + words + 1 < 4) v |= a.w[i + words + 1] >> (64 - bits);
        r.w[i] = v;
    }
    return r;
}

U256 Negate(const U256 &a) noexcept {   // 2^256 - a
    U256 r;
    u64 carry = 1;
    for (int i = 3; i >= 0; --i) {
        const u128 v = static_cast<u128>(~a.w[i]) + carry;
        r.w[i] = static_cast<u64>(v);
        carry = static_cast<u64>(v >> 64);
    }
    return r;
}

int LeadingZeros(const U256 &a) noexcept {
    for (int i = 0; i < 4; ++i)
        if (a.w[i]) return 64 * i + __builtin_clzll(a.w[i]);
    return 256;
}

// 2^e in the extended format, from its bits (-16382 <= e <= 16383).
ext Pow2(int e) noexcept {
    ext r = 0;
    const u64 mantissa = 1ull << 63;
    const std::uint16_t exponent = static_cast<std::uint16_t>(e + 16383);
    std::memcpy(&r, &mantissa, 8);
    std::memcpy(reinterpret_cast<char *>(&r) + 8, &exponent, 2);
    return r;
}

// s + e = a + b exactly.
void TwoSum(ext a, ext b, ext *s, ext *e) noexcept {
    *s = a + b;
    const ext bb = *s - a;
    *e = (a - (*s - bb)) + (b - bb);
}

// m 2^e (m < 2^53 with e >= -53, or m < 2^64 with e >= 2) reduced: the
// quadrant q and hi + lo in [-pi/4, pi/4] with m 2^e = (4n + q) pi/2 + hi + lo.
int ReduceMantissa(u64 m, int e, ext *hi, ext *lo) noexcept {
    // The window of 2/pi starts at bit j0 (1-based); the product m * window
    // carries the binary point f bits above its lowest bit.
    const int j0 = e >= 2 ? e - 1 : 1;
    const int f = j0 + 191 - e;   // 192 for e >= 2, up to 245 for e = -53
    const int o = j0 - 1, wi = o / 64, sh = o % 64;
    u64 win[3];
    for (int k = 0; k < 3; ++k)
        win[k] = sh ? (kTwoOverPi[wi + k] << sh) | (kTwoOverPi[wi + k + 1] >> (64 - sh)) : kTwoOverPi[wi + k];
    const U256 p = Multiply(m, win);

    // Quadrant: the two bits above the binary point; fraction: the bits below it.
    const U256 above = ShiftLeft(p, 256 - f - 2);   // the two quadrant bits on top
    int q = static_cast<int>(above.w[0] >> 62);
    U256 frac = ShiftLeft(p, 256 - f);
    bool below = false;
    if (frac.w[0] >> 63) {   // fraction >= 1/2: the next quadrant, r negative
        q = (q + 1) & 3;
        frac = Negate(frac);
        below = true;
    }
    const int lz = LeadingZeros(frac);   // frac = 0 cannot happen: pi is irrational
    frac = ShiftLeft(frac, lz);
    // |f| = frac.w[0..1] 2^(-128 - lz); times pi/2 = kHalfPi 2^-127.
    const u64 fh = frac.w[0], fl = frac.w[1];
    const u128 hh = static_cast<u128>(fh) * kHalfPiHi;
    const u128 hl = static_cast<u128>(fh) * kHalfPiLo;
    const u128 lh = static_cast<u128>(fl) * kHalfPiHi;
    const u128 mid = (hl >> 64) + (lh >> 64) + ((static_cast<u128>(static_cast<u64>(hl)) + static_cast<u64>(lh)) >> 64);
    // The product's top 128 bits (the rest is below 2^-126 relative), leading
    // bit at 2^127 or 2^126: |r| = top 2^scale.
    u128 top = hh + mid;
    int scale = -127 - lz;
    if (!(static_cast<u64>(top >> 64) >> 63)) {
        top <<= 1;
        scale -= 1;
    }
    const ext rh = static_cast<ext>(static_cast<u64>(top >> 64)) * Pow2(scale + 64);
    const ext rl = static_cast<ext>(static_cast<u64>(top)) * Pow2(scale);
    *hi = below ? -rh : rh;
    *lo = below ? -rl : rl;
    return q;
}

int ReduceDouble(double x, ext *hi, ext *lo) noexcept {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    const bool negative = u >> 63;
    const int field = static_cast<int>((u >> 52) & 0x7ff);
    const ext a = negative ? -static_cast<ext>(x) : static_cast<ext>(x);
    // note: below pi/4 nothing is taken off (and below 2^-1 the binary point
    // would lie beyond the product's 256 bits).
    if (a <= 0.78539816339744830961L) {
        *hi = x;
        *lo = 0;
        return 0;
    }
    // normal here (a > 0.78): x = m 2^e, e >= -53
    int q = ReduceMantissa((u & 0xFFFFFFFFFFFFFull) | (1ull << 52), field - 1075, hi, lo);
    if (negative) {
        *hi = -*hi;
        *lo = -*lo;
        q = (4 - q) & 3;
    }
    return q;
}

// pi/2 = kHalfPi1 + kHalfPi2 to about 2^-128.
constexpr ext kHalfPi1 = 0xc.90fdaa22168c235p-3L;
constexpr ext kHalfPi2 = -0xe.ce675d1fc8f8cbbp-69L;
constexpr ext kQuarterPi = 0.78539816339744830961L;

}  // namespace

// note: an extended argument that is no double is taken whole from 2^65 up
// (2^-128 absolute in quarter turns); below, it is split into two doubles,
// x = xh + xl exactly, each reduced, and their sum brought back below pi/4
// once (about 2^-120 absolute).
int reduce_half_pi(ext x, ext *hi, ext *lo) noexcept {
    const double xh = static_cast<double>(x);
    const ext xl = x - xh;   // exact; NaN beyond the double range
    if (xl == 0) return ReduceDouble(xh, hi, lo);
    if (x >= 0x1p65L || x <= -0x1p65L) {   // its 64-bit significand, whole
        std::uint64_t m;
        std::uint16_t field;
        std::memcpy(&m, &x, 8);
        std::memcpy(&field, reinterpret_cast<const char *>(&x) + 8, 2);
        int q = ReduceMantissa(m, (field & 0x7fff) - 16383 - 63, hi, lo);
        if (field & 0x8000) {
            *hi = -*hi;
            *lo = -*lo;
            q = (4 - q) & 3;
        }
        return q;
    }
    int q = ReduceDouble(xh, hi, lo);
    ext h2, l2;
    q += ReduceDouble(static_cast<double>(xl), &h2, &l2);
    ext s, e;
    TwoSum(*hi, h2, &s, &e);
    ext rest = *lo + l2 + e;
    if (s > kQuarterPi) {
        q += 1;
        s -= kHalfPi1;   // exact: s lies in (pi/4, pi/2]
        rest -= kHalfPi2;
    } else if (s < -kQuarterPi) {
        q += 3;
        s += kHalfPi1;
        rest += kHalfPi2;
    }
    TwoSum(s, rest, hi, lo);
    return q & 3;
}

}  // namespace calvora::env
