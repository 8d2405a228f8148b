// calvora/frame/x87/primitives.cpp: transcendental primitives on the x87 unit
//
// Each wrapper is one or two FPU instructions on extended operands.  The
// operands reach the instructions in range: sin, cos and tan reduce arguments
// of magnitude 2^63 and more by 2*pi (fprem1) first, and non-finite arguments
// of the circular functions give NaN without reaching the unit.
#include "frame/numenv.hpp"

namespace calvora::env {
namespace {

constexpr ext kTwo63 = 9223372036854775808.0L;

ext load_ln2() noexcept { ext c; asm("fldln2" : "=t"(c)); return c; }     // ln 2, extended
ext load_log2e() noexcept { ext c; asm("fldl2e" : "=t"(c)); return c; }   // log2 e, extended
ext load_pi() noexcept { ext c; asm("fldpi" : "=t"(c)); return c; }       // pi, extended

// fprem1 by 2*pi until the partial remainder is complete (C2 clear).
ext reduce_2pi(ext x) noexcept {
    const ext two_pi = 2 * load_pi();
    unsigned short sw;
    do {
        asm("fprem1\n\tfnstsw %%ax" : "=t"(x), "=a"(sw) : "0"(x), "u"(two_pi));
    } while (sw & 0x0400);
    return x;
}

// The argument the circular instructions accept: |x| < 2^63.
ext circular_arg(ext x) noexcept {
    return (x < kTwo63 && x > -kTwo63) ? x : reduce_2pi(x);
}

}  // namespace

// f2xm1 takes |f| <= 1; the split leaves |f| <= 1/2.  fscale multiplies by 2^n.
ext exp2(ext x) noexcept {
    const ext n = __builtin_rintl(x);   // whole part, to nearest
    const ext f = x - n;                // +-inf - +-inf = NaN: 2^(+-inf) is NaN
    ext r;
    asm("f2xm1" : "=t"(r) : "0"(f));
    r = r + 1;
    asm("fscale" : "=t"(r) : "0"(r), "u"(n));
    return r;
}

ext exp(ext t) noexcept { return exp2(t * load_log2e()); }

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
    ext r;
    asm("fsin" : "=t"(r) : "0"(circular_arg(x)));
    return r;
}

ext cos(ext x) noexcept {
    if (!is_finite(x)) return x - x;
    ext r;
    asm("fcos" : "=t"(r) : "0"(circular_arg(x)));
    return r;
}

// fptan replaces st(0) by tan and pushes 1.0, which is popped at once.
ext tan(ext x) noexcept {
    if (!is_finite(x)) return x - x;
    ext r;
    asm("fptan\n\tfstp %%st(0)" : "=t"(r) : "0"(circular_arg(x)));
    return r;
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
