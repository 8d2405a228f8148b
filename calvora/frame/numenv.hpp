// calvora/frame/numenv.hpp: the numeric environment every calvora file computes in
//
// Values are doubles wherever they are stored, passed or returned; inside one
// expression they are carried in the x87 extended format (64-bit significand,
// 15-bit exponent), which is `long double` with GCC and Clang on x86.  Write an
// expression in `ext` and narrow it with `store()` exactly where the value is
// kept; nowhere else.
//
// Float-to-integer conversions go through the helpers below and never through
// a C++ cast of a value that might be out of range (undefined behaviour):
// out-of-range values and NaN convert to -2147483648, or to the bit pattern of
// 2^63 for the 64-bit forms.  Signed wrap-around is done in unsigned arithmetic.
#ifndef CALVORA_FRAME_NUMENV_HPP
#define CALVORA_FRAME_NUMENV_HPP

#include <bit>
#include <cstdint>
#include <limits>

namespace calvora {

using ext = long double;
static_assert(sizeof(ext) >= 10, "the extended format needs an 80-bit long double");

// Narrow an extended value to double: the one place where a value is "stored".
constexpr double store(ext v) noexcept { return static_cast<double>(v); }

// Bit views.
inline std::uint64_t bits(double x) noexcept { return std::bit_cast<std::uint64_t>(x); }
inline double from_bits(std::uint64_t u) noexcept { return std::bit_cast<double>(u); }
inline bool is_nan(ext x) noexcept { return x != x; }
inline bool is_finite(ext x) noexcept { return x - x == x - x; }   // false for NaN and +-inf

#define CALVORA_LIKELY(x) __builtin_expect(!!(x), 1)
#define CALVORA_UNLIKELY(x) __builtin_expect(!!(x), 0)

// --- float-to-integer conversions ------------------------------------------
inline constexpr std::int32_t kInt32Invalid = INT32_MIN;   // -2147483648
inline constexpr std::int64_t kInt64Invalid = INT64_MIN;   // bit pattern of 2^63

ext round_even(ext x) noexcept;   // to nearest, ties to even (2.5 -> 2, 3.5 -> 4)
ext trunc_ext(ext x) noexcept;    // toward zero
ext floor_ext(ext x) noexcept;    // toward minus infinity

// The integral value v (already rounded) as an int32, or -2147483648 when it
// lies outside the 32-bit range or is NaN.
constexpr std::int32_t int32_from_integral(ext v) noexcept {
    return (v >= -2147483648.0L && v <= 2147483647.0L) ? static_cast<std::int32_t>(v)
                                                        : kInt32Invalid;
}
constexpr std::int64_t int64_from_integral(ext v) noexcept {
    return (v >= -9223372036854775808.0L && v < 9223372036854775808.0L)
               ? static_cast<std::int64_t>(v)
               : kInt64Invalid;
}

inline std::int32_t to_int32_nearest(ext x) noexcept { return int32_from_integral(round_even(x)); }
inline std::int32_t to_int32_trunc(ext x) noexcept { return int32_from_integral(trunc_ext(x)); }
inline std::int32_t to_int32_floor(ext x) noexcept { return int32_from_integral(floor_ext(x)); }
inline std::int64_t to_int64_nearest(ext x) noexcept { return int64_from_integral(round_even(x)); }
inline std::int64_t to_int64_trunc(ext x) noexcept { return int64_from_integral(trunc_ext(x)); }
inline std::int64_t to_int64_floor(ext x) noexcept { return int64_from_integral(floor_ext(x)); }

// --- wrap-around integer arithmetic ------------------------------------------
// Two's-complement results of the 32- and 64-bit operations, without signed overflow.
constexpr std::int32_t wrap_add32(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_sub32(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrap_mul32(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int64_t wrap_add64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t wrap_sub64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
constexpr std::int64_t wrap_mul64(std::int64_t a, std::int64_t b) noexcept {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// --- transcendental primitives, all in the extended format -------------------
// x87 instructions where available (frame/x87/), the long double math library
// elsewhere (frame/portable/), with the same method.
namespace env {
ext exp2(ext x) noexcept;        // 2^x: split into whole part and fraction; 2^(+-inf) is NaN
ext exp(ext t) noexcept;         // e^t = 2^(t * log2 e); e^(+-inf) is NaN
ext log2(ext x) noexcept;        // binary logarithm
ext ln(ext x) noexcept;          // log2(x) * ln 2 (extended ln 2)
ext sin(ext x) noexcept;
ext cos(ext x) noexcept;
ext tan(ext x) noexcept;
ext atan2(ext y, ext x) noexcept;  // angle of the point (x, y), in (-pi, pi]
ext sqrt(ext x) noexcept;
// x = (4n + q) pi/2 + hi + lo with |hi + lo| <= pi/4, hi + lo within 2^-115
// relative, for every finite double; returns q in 0..3.  Below pi/4,
// hi = x, lo = 0 and q = 0.
int reduce_half_pi(ext x, ext *hi, ext *lo) noexcept;
#if defined(__x86_64__) || defined(__i386__)
// Where the unit's own circular instructions stand (frame/x87/primitives.cpp):
// value is the unit's sine or cosine of x, t its tangent.
bool InLiteralRegionCircular(ext x, ext value) noexcept;
bool InLiteralRegionTangent(ext x, ext t) noexcept;
#endif
// The unit's sine, cosine and tangent are kept where its 66-bit pi, which
// shifts the argument by up to kUnitPiError |x|, moves the value by at most
// kLiteralTolerance of itself (x87/primitives.cpp, InLiteralRegionCircular);
// the fast models of elementary/ decide the same test.
inline constexpr ext kUnitPiError = 1.30e-21L;
inline constexpr ext kLiteralTolerance = 0x1p-55L;

#if defined(__x86_64__) || defined(__i386__)
// The unit's 2^x and e^t written out for inlining (x87/primitives.cpp's exp2
// and exp are these): for exports whose time goes to their literal path,
// where each call passes its extended argument through memory and keeps the
// second exponential from starting before the first is done.  The same
// instructions in the same order, so the same bits.
inline ext exp2_inline(ext x) noexcept {
    const ext n = __builtin_rintl(x);   // whole part, to nearest
    const ext f = x - n;                // +-inf - +-inf = NaN: 2^(+-inf) is NaN
    ext r;
    asm("f2xm1" : "=t"(r) : "0"(f));    // f2xm1 takes |f| <= 1; the split leaves |f| <= 1/2
    r = r + 1;
    asm("fscale" : "=t"(r) : "0"(r), "u"(n));   // times 2^n
    return r;
}
inline ext exp_inline(ext t) noexcept {
    ext log2e;
    asm("fldl2e" : "=t"(log2e));   // log2 e, extended
    return exp2_inline(t * log2e);
}
#else
inline ext exp_inline(ext t) noexcept { return exp(t); }
#endif

// e^t with its limits: 0 at t = -inf, +inf at t = +inf (exp is NaN there, its split
// into whole part and fraction meeting inf - inf).
inline ext exp_lim(ext t) noexcept {
    if (t == -std::numeric_limits<ext>::infinity()) return 0.0L;
    if (t == std::numeric_limits<ext>::infinity()) return std::numeric_limits<ext>::infinity();
    return exp(t);
}
}  // namespace env

// --- the working precision ---------------------------------------------------
// Decimal digits results are rounded to: floor(-ln(Epsilon()) / ln 10) + 1,
// 16 with IEEE doubles.  In the x87 state every export runs in (64-bit significand,
// rounding to nearest) it and Epsilon are constants; in any other state they are
// computed afresh, by the two functions below.
std::int32_t WorkingDigits() noexcept;
// Epsilon's halving loop and the digits formula, as computed in the current state.
double EpsilonByHalving() noexcept;
std::int32_t WorkingDigitsOf(double epsilon) noexcept;

}  // namespace calvora

#endif
