// calvora/frame/frame.cpp: Epsilon, WorkingDigits and the load-time set-up
#include "calvora/frame.h"
#include "frame/fpu_control.hpp"
#include "frame/numenv.hpp"

namespace calvora {

// Halve e until 1 + e/2, stored as a double, is no longer above 1.
// note: the sum is compared after storing; the extended sum would go on to 2^-63.
double EpsilonByHalving() noexcept {
    double e = 1.0;
    double s;
    do {
        e = store(static_cast<ext>(e) * 0.5L);
        s = store(1.0L + static_cast<ext>(e) * 0.5L);
    } while (s > 1.0);
    return e;
}

std::int32_t WorkingDigitsOf(double epsilon) noexcept {
    const ext e = epsilon;
    const ext l = env::ln(e) / static_cast<ext>(2.302585092994046);   // ln 10 as the double literal
    return int32_from_integral(floor_ext(-l) + 1);
}

namespace {
// Whether the x87 unit is in the state every export runs in: 64-bit significand,
// rounding to nearest, the precision exception masked.  Both values above depend on
// nothing else (their arithmetic is x87 arithmetic, stores included, from constants),
// so in that state they are the constants below, computed by the two functions above
// (frame_test compares them).  In any other state they are computed afresh.
constexpr double kEpsilonStandard = 0x1p-52;
constexpr std::int32_t kDigitsStandard = 16;
inline bool StandardState() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    unsigned short cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return (cw & 0x0F20u) == 0x0320u;
#else
    return false;
#endif
}
}  // namespace

std::int32_t WorkingDigits() noexcept {
    if (StandardState()) return kDigitsStandard;
    return WorkingDigitsOf(EpsilonByHalving());
}

namespace {
// Runs once when the library is loaded, on the loading thread.
[[gnu::constructor]] void on_load() { fpu::SetExtendedPrecision(); }
}  // namespace

}  // namespace calvora

extern "C" double Epsilon(void) {
    if (calvora::StandardState()) return calvora::kEpsilonStandard;
    return calvora::EpsilonByHalving();
}
