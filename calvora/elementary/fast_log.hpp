// calvora/elementary/fast_log.hpp: the natural logarithm without the unit's fyl2x
//
// The logarithm exports store the unit's extended result (fyl2x times an
// extended ln 2, then for Log10 divided by the double ln 10).  LnModel gives
// that extended value by table and polynomial in the extended format's plain
// arithmetic, within kLnModelError of it (relative, measured with a margin);
// StoredIfDecided says which double the unit's value rounds to whenever every
// value within that bound rounds to the same double, and declines otherwise.
// The model is inline: the exports' call and its return through memory cost
// more than a tenth of the whole.
#ifndef CALVORA_ELEMENTARY_FAST_LOG_HPP
#define CALVORA_ELEMENTARY_FAST_LOG_HPP

#include "frame/numenv.hpp"

namespace calvora::fastlog {

// Relative distance the model may lie from the unit's extended ln x.  The
// fastpath tool measured at most 2.00 * 2^-64 over 10^9 arguments, nearly all
// of it the unit's own error (the model's is below 2^-68); 2^-60 leaves a
// factor 8 above that.
inline constexpr ext kLnModelError = 0x1p-60L;
// Log10 stores the unit's ln x divided by the double nearest ln 10 (one
// rounding); its model multiplies by that double's reciprocal, rounded to the
// extended format (kLog10Scale: two roundings and the reciprocal's own).  Four
// half extended ulps in all.  Measured: at most 4.00 * 2^-64 over 10^9
// arguments, against this bound's 20 * 2^-64.
inline constexpr ext kLog10ModelError = kLnModelError + 0x1p-62L;
inline constexpr double kLn10 = 2.302585092994046;
inline constexpr ext kLog10Scale = 1 / static_cast<ext>(kLn10);

// The models reproduce the x87 unit's values; elsewhere (frame/portable) the
// exports keep their primitives alone.
#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool kUnitModelled = true;
#else
inline constexpr bool kUnitModelled = false;
#endif

// True for the arguments the model covers: positive normal finite doubles.
inline bool InModelRange(double x) noexcept {
    return kUnitModelled && bits(x) - 0x0010000000000000ULL < 0x7ff0000000000000ULL - 0x0010000000000000ULL;
}

namespace detail {

// x = 2^k z with z in [0.6885, 1.3770), split at z's bit pattern into 256
// subintervals; row i holds c_i, 1/(centre of subinterval i) rounded to a
// multiple of 2^-10 (11 bits, so z c_i is exact in the extended format; c = 1
// in the subinterval around 1, where ln x is small), and -ln c_i as hi + lo.
struct LnRow {
    double c, hi, lo;
};
extern const LnRow kLnTable[256];

inline constexpr int kTableBits = 8;
inline constexpr int kShift = 52 - kTableBits;
inline constexpr int kCentre = 159;   // the subinterval whose centre is 1
// Bit pattern of z's lower end: 1 sits in the middle of subinterval kCentre.
inline constexpr std::uint64_t kOff =
    0x3ff0000000000000ULL - (static_cast<std::uint64_t>(kCentre) << kShift) - (1ULL << (kShift - 1));

// ln 2 = kLn2Hi + kLn2Lo; kLn2Hi has 53 bits, so k kLn2Hi is exact for |k| < 2^11.
inline constexpr double kLn2Hi = 0x1.62e42fefa39efp-1;
inline constexpr double kLn2Lo = 0x1.abc9e3b39803fp-56;

// Taylor coefficients of log1p from r^3 on.
inline constexpr double kA3 = 1.0 / 3, kA4 = -0.25, kA5 = 0.2, kA6 = -1.0 / 6, kA7 = 1.0 / 7, kA8 = -0.125;

}  // namespace detail

// ln x for InModelRange(x), in the extended format, and beside it a scale of
// at least |ln x| (1 - 2^-8) formed before the value: |hi| + |r| of
//   ln x = hi + r + lo,   hi = k ln 2 - ln c_i,   r = z c_i - 1 (exact),  |r| < 2^-8.5,
//   lo = (the low parts of k ln 2 and -ln c_i) - r^2/2 + r^3 (1/3 - r/4 + ... - r^5/8),
// where |lo| <= 2^-8 (|hi| + |r|) (k ln 2 and -ln c_i never cancel much: for
// k != 0, |k ln 2| >= 0.69 and |ln c_i| <= 0.38).  All in the extended format;
// the dropped r^9/9 is below 2^-71 of the result, and the model lies within
// 2^-68 of ln x (the table's pairs come from 200-bit arithmetic).
struct LnModelled {
    ext value;
    ext scale;
};
inline LnModelled LnModelWithScale(double x) noexcept {
    using namespace detail;
    const std::uint64_t u = bits(x);
    const std::uint64_t t = u - kOff;
    const LnRow &row = kLnTable[(t >> kShift) & ((1 << kTableBits) - 1)];
    const std::int64_t k = static_cast<std::int64_t>(t) >> 52;
    const double z = from_bits(u - (t & (0xfffULL << 52)));
    const ext r = static_cast<ext>(z) * row.c - 1;
    const ext kk = static_cast<ext>(k);
    const ext hi = kk * kLn2Hi + row.hi;
    const ext scale = __builtin_fabsl(hi) + __builtin_fabsl(r);
    const ext r2 = r * r;
    // r^3 (1/3 - r/4 + r^2/5 - r^3/6 + r^4/7 - r^5/8), pairwise.
    const ext q = (kA3 + kA4 * r) + r2 * (kA5 + kA6 * r) + r2 * r2 * (kA7 + kA8 * r);
    const ext lo = (kk * kLn2Lo + row.lo) + (r2 * r * q - r2 / 2);
    return {hi + (r + lo), scale};
}

inline ext LnModel(double x) noexcept { return LnModelWithScale(x).value; }

// Half-widths for the rounding test from LnModelled's scale: the model's
// error bound, widened by 2^-7 for the scale's 2^-8 shortfall; Log10's divided
// by ln 10 (rounded up: 2.3025 < ln 10).
inline constexpr ext kLnWidth = kLnModelError * (1 + 0x1p-7L);
inline constexpr ext kLog10Width = kLog10ModelError * (1 + 0x1p-7L) / 2.3025L;

// The rounding test of every model of the unit (the logarithms, the exponential
// and the hyperbolic functions, the arc and circular functions): the double that
// every value within half_width of y rounds to (y - half_width and y + half_width
// store alike); false where a rounding boundary lies between.  The two ends are
// rounded to the extended format first, by up to half an extended ulp of y, and
// may land on a midpoint between doubles: the answer is sure for values within
// half_width less 2^-63 |y|, which every width the models use leaves (they are
// at least 2^-60 |y|).  The doubles are compared as bit patterns (the same test
// as ==: for finite y both ends carry y's sign, and y = +0 gives +0 twice; y = -0
// gives -0 and +0 and is left to the unit), so no SSE comparison is needed and the
// exports take only the x87 check at the entry.
inline bool StoredIfDecided(ext y, ext half_width, double *out) noexcept {
    const double a = store(y - half_width);
    const double b = store(y + half_width);
    *out = a;
    return bits(a) == bits(b);
}

// The same test for an error bound err relative to y.
inline bool DecideStored(ext y, ext err, double *out) noexcept {
    return StoredIfDecided(y, __builtin_fabsl(y) * err, out);
}

}  // namespace calvora::fastlog

#endif
