// calvora/frame/x87/primitives.cpp: transcendental primitives on the x87 unit
//
// Each wrapper is one or two FPU instructions on extended operands.
//
// Sine, cosine and tangent: the unit reduces its argument by a 66-bit pi,
// which is 1.2874e-21 x too small a step for every multiple of pi it takes
// off (measured against MPFR for 2^0 <= |x| < 2^63), and it takes no argument
// of 2^63 or more.  Its result is kept wherever that reduction error is a
// small part of the double result (InLiteralRegionCircular); elsewhere the
// argument is reduced exactly (reduce_half_pi) and the unit evaluates the
// reduced argument, where it takes nothing off.  Non-finite arguments give NaN
// without reaching the unit.
#include "frame/numenv.hpp"

namespace calvora::env {
namespace {

constexpr ext kTwo63 = 9223372036854775808.0L;

ext load_ln2() noexcept { ext c; asm("fldln2" : "=t"(c)); return c; }     // ln 2, extended

// The unit's instructions; each takes |x| < 2^63.
ext unit_sin(ext x) noexcept { ext r; asm("fsin" : "=t"(r) : "0"(x)); return r; }
ext unit_cos(ext x) noexcept { ext r; asm("fcos" : "=t"(r) : "0"(x)); return r; }
// fptan replaces st(0) by tan and pushes 1.0, which is popped at once.
ext unit_tan(ext x) noexcept { ext r; asm("fptan\n\tfstp %%st(0)" : "=t"(r) : "0"(x)); return r; }

// The unit's reduction shifts its argument by up to kUnitPiError |x| (the
// 66-bit pi's error over pi, 1.2874e-21, with a margin).  Its result is kept
// where that shift moves the value by at most 2^-55 of itself: a quarter of the
// smallest relative ulp of a double, so the stored result stays within 1 ulp
// of the correctly rounded one.  The bound uses the unit's own value (a
// relative bound that holds for the unit's value holds for the true one, to
// within the bound squared).  It keeps the unit's bits for every |x| below
// pi/4, for |x| |cot x| up to about 2e4 (sine), and fails for |x| above
// 2^-55 / 1.30e-21 = 21356 (the unit's value is at most 1 there, the
// tangent's t / (1 + t^2) at most 1/2) and near the zeros of each function.
// was: the unit's result for |x| < 2^63, fprem1 by an extended 2 pi above.
// (kUnitPiError and kLiteralTolerance: numenv.hpp.)

ext Abs(ext v) noexcept { return v < 0 ? -v : v; }

// Beyond kUnitLimit neither test can hold: the unit's instruction is skipped.
constexpr ext kUnitLimit = kLiteralTolerance / kUnitPiError;

}  // namespace

// value is the unit's sine or cosine of x (whose slope is at most 1).
// compat Sin.reduction: Sin, Cos, GetCmplxPol, CPow, CNRt, CNRts, CSin, CCos, CSinh, CCosh, CTan, CCot, CTanh, CCoth | abs(x) * 1.30e-21 > 2^-55 * abs(sin x) (or abs(cos x)), x the argument or the complex part whose sine or cosine is taken: every abs(x) > 21356, and near the zeros beyond abs(x) = pi/4 | the unit reduces by a 66-bit pi, 1.2874e-21 x too small a step per multiple, and takes no |x| >= 2^63
bool InLiteralRegionCircular(ext x, ext value) noexcept {
    return Abs(x) < kTwo63 && Abs(x) * kUnitPiError <= kLiteralTolerance * Abs(value);
}
// The tangent moves by (1 + t^2) times the shift of its argument.
// compat Tan.reduction: Tan, Cot | abs(x) * 1.30e-21 * (1 + tan^2 x) > 2^-55 * abs(tan x): every abs(x) > 21356, and near the zeros and poles from abs(x) > pi/4 on | the unit reduces by a 66-bit pi, which shifts the tangent by (1 + tan^2 x) times 1.2874e-21 x
bool InLiteralRegionTangent(ext x, ext t) noexcept {
    return Abs(x) < kTwo63 && Abs(x) * kUnitPiError * (1 + t * t) <= kLiteralTolerance * Abs(t);
}

namespace {

// sin and cos of hi + lo (|hi| <= pi/4 and lo below 2^-62 of hi, or below
// 2^-120 for extended arguments that are no double) by the unit on hi, where
// it reduces nothing, and the first-order term of lo.
ext sin_reduced(ext hi, ext lo) noexcept { return unit_sin(hi) + lo * (1 - hi * hi / 2); }
ext cos_reduced(ext hi, ext lo) noexcept { return unit_cos(hi) - lo * hi; }

ext sin_exact(ext x) noexcept {
    ext hi, lo;
    switch (reduce_half_pi(x, &hi, &lo)) {
        case 0: return sin_reduced(hi, lo);
        case 1: return cos_reduced(hi, lo);
        case 2: return -sin_reduced(hi, lo);
        default: return -cos_reduced(hi, lo);
    }
}

ext cos_exact(ext x) noexcept {
    ext hi, lo;
    switch (reduce_half_pi(x, &hi, &lo)) {
        case 0: return cos_reduced(hi, lo);
        case 1: return -sin_reduced(hi, lo);
        case 2: return -cos_reduced(hi, lo);
        default: return sin_reduced(hi, lo);
    }
}

ext tan_exact(ext x) noexcept {
    ext hi, lo;
    const int q = reduce_half_pi(x, &hi, &lo);
    const ext t0 = unit_tan(hi);
    const ext t = t0 + lo * (1 + t0 * t0);
    return (q & 1) ? -1 / t : t;
}

}  // namespace

// f2xm1 on the fraction, plus 1, times 2^n by fscale (numenv.hpp: written out there).
ext exp2(ext x) noexcept { return exp2_inline(x); }

ext exp(ext t) noexcept { return exp_inline(t); }

// fyl2x: st(1) * log2(st(0)), popping once.
ext log2(ext x) noexcept {
    ext r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(1.0L) : "st(1)");
    return r;
}

ext ln(ext x) noexcept {
    ext r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(load_ln2()) : "st(1)");
    return r;
}

ext sin(ext x) noexcept {
    if (!is_finite(x)) return x - x;
    if (Abs(x) <= kUnitLimit) {
        const ext s = unit_sin(x);
        if (InLiteralRegionCircular(x, s)) return s;
    }
    return sin_exact(x);
}

ext cos(ext x) noexcept {
    if (!is_finite(x)) return x - x;
    if (Abs(x) <= kUnitLimit) {
        const ext c = unit_cos(x);
        if (InLiteralRegionCircular(x, c)) return c;
    }
    return cos_exact(x);
}

ext tan(ext x) noexcept {
    if (!is_finite(x)) return x - x;
    if (Abs(x) <= kUnitLimit) {
        const ext t = unit_tan(x);
        if (InLiteralRegionTangent(x, t)) return t;
    }
    return tan_exact(x);
}

// fpatan: arctan(st(1) / st(0)) in the quadrant of the point (st(0), st(1)), popping once.
ext atan2(ext y, ext x) noexcept {
    ext r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

ext sqrt(ext x) noexcept {
    ext r;
    asm("fsqrt" : "=t"(r) : "0"(x));
    return r;
}

}  // namespace calvora::env
