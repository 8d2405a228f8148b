// calvora/elementary/fast_trig.hpp: sine, cosine and tangent without the unit's fsin
//
// Sin, Cos, Tan and Cot store the unit's extended value: fsin, fcos or fptan
// of x where the unit's 66-bit pi keeps the value within 2^-55 of itself
// (frame/x87/primitives.cpp, InLiteralRegionCircular), else the unit on the
// exactly reduced argument.  The models give that extended value by a
// reduction with the same 66-bit pi, exact in two extended values, a table of
// sines and cosines and short Taylor series in the extended format's plain
// arithmetic; they decide which of the two the export takes with the unit's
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
// (tangent) and 5.21 (cotangent) over 10^9 arguments each and the edges;
// 2^-59 leaves a factor of 8 (sine, cosine) and 5.6 (tangent, cotangent).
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

// The double the unit's value rounds to, where the model and its bound tell;
// false where they cannot (the export then runs the unit).  Tan and Cot take
// the model only above pi/4: below it the unit's fptan is the faster.
// The exports' own expressions on the unit (the frame's primitives): what they
// store wherever the model declines, and what the models are proven against.
inline ext UnitSin(double x) noexcept { return env::sin(x); }
inline ext UnitCos(double x) noexcept { return env::cos(x); }
inline ext UnitTan(double x) noexcept { return env::tan(x); }
inline ext UnitCot(double x) noexcept { return 1 / env::tan(x); }

bool DecideSin(double x, double *out) noexcept;
bool DecideCos(double x, double *out) noexcept;
bool DecideTan(double x, double *out) noexcept;
bool DecideCot(double x, double *out) noexcept;

}  // namespace calvora::fasttrig

#endif
