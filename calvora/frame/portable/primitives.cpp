// calvora/frame/portable/primitives.cpp: transcendental primitives on the long double math library
//
// For targets without the x87 unit.  Same methods as the x87 bodies: the
// exponential splits its exponent, so that 2^(+-inf) is NaN here too.
#include <cmath>

#include "frame/numenv.hpp"

namespace calvora::env {

namespace {
constexpr ext kLn2 = 0.693147180559945309417232121458176568L;
constexpr ext kLog2e = 1.442695040888963407359924681001892137L;
}  // namespace

ext exp2(ext x) noexcept {
    const ext n = std::rint(x);
    const ext f = x - n;   // NaN for infinite x
    if (is_nan(f)) return f;
    const ext lim = 1e6L;  // far beyond the extended range: the result is 0 or inf anyway
    const int k = static_cast<int>(n < -lim ? -lim : (n > lim ? lim : n));
    return std::ldexp(std::exp2(f), k);
}

ext exp(ext t) noexcept { return exp2(t * kLog2e); }
ext log2(ext x) noexcept { return std::log2(x); }
ext ln(ext x) noexcept { return std::log2(x) * kLn2; }
ext sin(ext x) noexcept { return std::sin(x); }
ext cos(ext x) noexcept { return std::cos(x); }
ext tan(ext x) noexcept { return std::tan(x); }
ext atan2(ext y, ext x) noexcept { return std::atan2(y, x); }
ext sqrt(ext x) noexcept { return std::sqrt(x); }

}  // namespace calvora::env
