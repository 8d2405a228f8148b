// calvora/elementary/fast_trig.hpp: sine, cosine and tangent without the unit's fsin
//
// Sin, Cos, Tan and Cot store the unit's extended value: fsin, fcos or fptan
// of x where the unit's 66-bit pi keeps the value within 2^-55 of itself
// (frame/x87/primitives.cpp, InLiteralRegionCircular), else the unit on the
// exactly reduced argument.  The models give that extended value by a
// reduction with the same 66-bit pi, exact in two extended values, a table of
// sines and cosines and short Taylor series in the extended format's plain
// arithmetic (below pi/4, where the unit reduces nothing, fitted polynomials
// on x itself, written out here so that the exports inline them); they decide which of the two the export takes with the unit's
// own test, on the modelled value.  Then a rounding test in the manner of
// fastlog::DecideStored says which double the unit's value rounds to,
// wherever every value within the model's bound rounds to the same one.
#ifndef CALVORA_ELEMENTARY_FAST_TRIG_HPP
#define CALVORA_ELEMENTARY_FAST_TRIG_HPP

#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

namespace calvora::fasttrig {

// Relative distance the models may lie from the unit's extended value.  The
// unit lies within 1.04 (fsin, fcos) and 1.12 (fptan) 2^-64 of the exact
// value of its reduced argument (measured against MPFR); the models add their
// own roundings (the table's entries, the quotient of the tangent, Cot's
// 1 / t).  The fastpath tool measured at most 4.00 2^-64 (sine, cosine), 5.75
// (tangent) and 5.21 (cotangent) over 10^9 arguments each and the edges, and
// below pi/4 (the polynomials and the quotient of this header; `fastpath trig
// --range quarter`, 10^9 more) 2.00, 1.99, 5.13 and 5.93; 2^-59 leaves a
// factor of 8 (sine, cosine), 5.6 (tangent) and 5.7 (cotangent).
inline constexpr double kSinCosModelError = 0x1p-59;
inline constexpr double kTanModelError = 0x1p-59;
inline constexpr double kCotModelError = kTanModelError + 0x1p-63;

// The largest |x| the models take: beyond 2^-55 / kUnitPiError (21350.4) the
// unit's value is never kept, and the exports reduce exactly as before.
inline constexpr double kModelLimit = 21350;

// The unit's extended sin x, cos x, tan x and 1 / tan x, within the bounds
// above; false where the model cannot tell which of the export's two paths
// runs (its value within 2^-40 of the region test's threshold), where the
// exactly reduced value is below 2^-24 (for the tangent also above 2^24), for
// |x| > kModelLimit, and for NaN and infinities; Cot(+-0) too.
bool SinModel(double x, ext *y) noexcept;
bool CosModel(double x, ext *y) noexcept;
bool TanModel(double x, ext *y) noexcept;
bool CotModel(double x, ext *y) noexcept;

// The exports' own expressions on the unit (the frame's primitives): what they
// store wherever the model declines, and what the models are proven against.
inline ext UnitSin(double x) noexcept { return env::sin(x); }
inline ext UnitCos(double x) noexcept { return env::cos(x); }
inline ext UnitTan(double x) noexcept { return env::tan(x); }
inline ext UnitCot(double x) noexcept { return 1 / env::tan(x); }

// The models beyond pi/4 with the rounding test (fast_trig.cpp): the double
// the unit's value rounds to, or false.
bool DecideSinBeyond(double x, double *out) noexcept;
bool DecideCosBeyond(double x, double *out) noexcept;
bool DecideTanBeyond(double x, double *out) noexcept;
bool DecideCotBeyond(double x, double *out) noexcept;

namespace detail {

inline constexpr std::uint64_t kAbsMask = 0x7fffffffffffffffULL;
inline constexpr std::uint64_t kQuarterPiBits = 0x3fe921fb54442d18ULL;   // the double below pi/4

// Below pi/4, where the unit reduces nothing, sin and cos of x itself:
// sin x = x + x z Ps(z), cos x = 1 + z Pc(z), z = x^2, with Ps and Pc of
// degree 6 and 7 fitted to the relative error on |x| <= pi/4 + 2^-40
// (weighted least squares on 400 Chebyshev nodes at 300 bits; largest
// relative error of the rounded coefficients on 3001 points 2^-67.1 and
// 2^-68.7, against MPFR-grade values); the first coefficients extended.
inline constexpr ext kWS0 = -0xaaaaaaaaaaaaaa97p-66L, kWS1 = 0x2222222222221565p-68L, kWS2 = -0xd00d00d00c51180bp-76L;
inline constexpr ext kWC1 = 0xaaaaaaaaaaaaaa7bp-68L, kWC2 = -0xb60b60b60b604d55p-73L;
enum : int { kWS3, kWS4, kWS5, kWS6, kWC0, kWC3, kWC4, kWC5, kWC6, kWC7 };
inline constexpr double kWide[] = {
    0x1.71de3a532b93bp-19, -0x1.ae645287ec95bp-26, 0x1.612089276dd99p-33, -0x1.aaa0e34a14036p-41,
    -0.5, 0x1.a01a01a018457p-16, -0x1.27e4fb757e85ap-22, 0x1.1eed8c2e5bbd7p-29, -0x1.9392c6c1c787bp-37,
    0x1.aa98ddecd8354p-45};
// The doubles read as doubles, hidden from the optimiser (which would widen
// them into extended constants, whose loads cost more).
inline const double *Wide() noexcept {
    const double *c = kWide;
    asm volatile("" : "+r"(c));
    return c;
}
// The tails: sin x = h + SinTail(h), cos x = 1 + CosTail(h).  Each
// polynomial in pairs (Estrin's scheme: z^2 and z^4 beside the pairs), which
// halves the chain of dependent operations of the nested form.
inline ext SinTail(ext h) noexcept {
    const double *c = Wide();
    const ext z = h * h, z2 = z * z, z4 = z2 * z2;
    const ext low = (kWS0 + kWS1 * z) + z2 * (kWS2 + z * c[kWS3]);
    const ext high = (c[kWS4] + z * c[kWS5]) + z2 * c[kWS6];
    return (h * z) * (low + z4 * high);
}
inline ext CosTail(ext h) noexcept {
    const double *c = Wide();
    const ext z = h * h, z2 = z * z, z4 = z2 * z2;
    const ext low = (c[kWC0] + kWC1 * z) + z2 * (kWC2 + z * c[kWC3]);
    const ext high = (c[kWC4] + z * c[kWC5]) + z2 * (c[kWC6] + z * c[kWC7]);
    return z * (low + z4 * high);
}
inline ext SinOfX(ext h) noexcept { return h + SinTail(h); }
inline ext CosOfX(ext h) noexcept { return 1 + CosTail(h); }

// tan x = x N(z) / D(z) below pi/4, with N of degree 3 and D of degree 4
// (N(0) = D(0) = 1) fitted to the relative error on |x| <= pi/4 + 2^-40
// (tools/fastpath/tan_fit.py: Loeb's linearised least squares with Lawson's
// weights on 300 Chebyshev nodes at 50 digits, then n3 and d4 rounded to
// doubles and the rest fitted again and rounded to the extended format;
// largest relative error on 4001 points 2^-65.6).  The two polynomials are
// as long as each other, so the quotient waits for neither: one division
// after about as many steps as the sine's polynomial alone.  (The table path
// took 41-44 ns here and the unit's fptan 36-37; Tan and Cot with this
// quotient take 18-20 ns, min of 200 passes, core 11.)
inline constexpr ext kTN1 = -0x88958e5a4614ae90p-66L, kTN2 = 0xe073164d2a055291p-72L;
inline constexpr ext kTD1 = -0xeef571d7cdb5022cp-65L, kTD2 = 0xd23c7daeff6cfe35p-69L,
                     kTD3 = -0xa379d033f597e238p-75L;
enum : int { kTN3, kTD4 };
inline constexpr double kTangentWide[] = {-0x1.2ba72c6abfcbfp-16, 0x1.0b70bcd372699p-21};
struct Quotient {
    ext num, den;   // tan x = num / den
};
inline Quotient TangentParts(ext h) noexcept {
    const double *c = kTangentWide;
    asm volatile("" : "+r"(c));
    const ext z = h * h, z2 = z * z, z4 = z2 * z2;
    const ext n = (1 + kTN1 * z) + z2 * (kTN2 + z * c[kTN3]);
    const ext d = ((1 + kTD1 * z) + z2 * (kTD2 + z * kTD3)) + z4 * c[kTD4];
    return {h * n, d};
}
inline ext TanOfX(ext h) noexcept {
    const Quotient q = TangentParts(h);
    return q.num / q.den;
}
inline ext CotOfX(ext h) noexcept {
    const Quotient q = TangentParts(h);
    return q.den / q.num;
}

// Below pi/4 the arguments x themselves bound the values, so the rounding
// test's half-width is formed from x beside the polynomials instead of after
// them: |sin x| <= |x|, |cos x| <= 1, |tan x| <= (4 / pi) |x| (tan x / x grows
// up to 4 / pi = 1.27324 there) and |cot x| <= 1 / |x|.
inline constexpr ext kTanPerX = kTanModelError * 1.2733;
// The sine's and cosine's ends are head + (tail -+ w): each lies within
// 2^-64 (|tail| + w + 2 |y|) of y -+ w, y = head + tail as the models round it
// (SinModel, CosModel), so the ends hold every value within w less
// 2.2 2^-64 |y| of y: 29.8 2^-64 |y| or more (w >= 2^-59 |y|), 14.9 times the
// largest distance measured below pi/4 (2.00 2^-64, kSinCosModelError).
inline bool DecideSum(ext head, ext tail, ext w, double *out) noexcept {
    const double a = store(head + (tail - w));
    const double b = store(head + (tail + w));
    *out = a;
    return bits(a) == bits(b);
}

// x in the extended format for the models alone: the exports' unit path
// converts x afresh instead of keeping the model's copy on the x87 stack
// through the polynomials (where it cost a spill of an extended register).
inline ext Own(double x) noexcept {
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(x));
#endif
    return x;
}

// |x|, formed only once value is: the tangent's half-width then takes no
// register of the x87 stack while the two polynomials fill it.
inline ext AbsAfter(double x, ext value) noexcept {
#if defined(__x86_64__) || defined(__i386__)
    asm("" : "+x"(x) : "t"(value));
#else
    (void)value;
#endif
    return __builtin_fabsl(x);
}

inline bool Below(double x) noexcept {
    return fastlog::kUnitModelled && (bits(x) & kAbsMask) <= kQuarterPiBits;
}

}  // namespace detail

// |x| <= the double below pi/4 (not NaN), on a modelled unit.
inline bool BelowQuarterPi(double x) noexcept { return detail::Below(x); }

// For BelowQuarterPi(x): the double the unit's value rounds to, where the
// model and its bound tell; false where they cannot (the export then runs the
// unit).  Written out here, in the exports themselves: a call and the
// double's return through memory cost about 2.4 ns of Sin's 19 ns.
inline bool DecideSinBelow(double x, double *out) noexcept {
    if ((bits(x) & detail::kAbsMask) == 0) {   // sin(+-0) = +-0
        *out = x;
        return true;
    }
    const ext h = detail::Own(x);
    return detail::DecideSum(h, detail::SinTail(h), __builtin_fabsl(h) * kSinCosModelError, out);
}
inline bool DecideCosBelow(double x, double *out) noexcept {
    return detail::DecideSum(1, detail::CosTail(detail::Own(x)), kSinCosModelError, out);
}
inline bool DecideTanBelow(double x, double *out) noexcept {
    if ((bits(x) & detail::kAbsMask) == 0) {   // tan(+-0) = +-0
        *out = x;
        return true;
    }
    const ext t = detail::TanOfX(detail::Own(x));
    return fastlog::StoredIfDecided(t, detail::AbsAfter(x, t) * detail::kTanPerX, out);
}
// Cot(+-0) is +-inf from the unit (1 / +-0): the bound 1 / |x| is infinite
// there, and the test declines.
inline bool DecideCotBelow(double x, double *out) noexcept {
    const ext c = detail::CotOfX(detail::Own(x));
    return fastlog::StoredIfDecided(c, kCotModelError / detail::AbsAfter(x, c), out);
}

// The exports beyond pi/4 (and for NaN, infinities): the model's double where
// it decides, else the unit's (fast_trig.cpp).  The exports jump to them.
double SinBeyond(double x) noexcept;
double CosBeyond(double x) noexcept;
double TanBeyond(double x) noexcept;
double CotBeyond(double x) noexcept;

// Every argument: the model's double or false, as the exports decide.
inline bool DecideSin(double x, double *out) noexcept {
    return BelowQuarterPi(x) ? DecideSinBelow(x, out) : DecideSinBeyond(x, out);
}
inline bool DecideCos(double x, double *out) noexcept {
    return BelowQuarterPi(x) ? DecideCosBelow(x, out) : DecideCosBeyond(x, out);
}
inline bool DecideTan(double x, double *out) noexcept {
    return BelowQuarterPi(x) ? DecideTanBelow(x, out) : DecideTanBeyond(x, out);
}
inline bool DecideCot(double x, double *out) noexcept {
    return BelowQuarterPi(x) ? DecideCotBelow(x, out) : DecideCotBeyond(x, out);
}

}  // namespace calvora::fasttrig

#endif
