// calvora/frame/frame.cpp: Epsilon, WorkingDigits and the load-time set-up
#include "calvora/frame.h"
#include "frame/fpu_control.hpp"
#include "frame/numenv.hpp"

// Halve e until 1 + e/2, stored as a double, is no longer above 1.
// note: the sum is compared after storing; the extended sum would go on to 2^-63.
extern "C" double Epsilon(void) {
    using namespace calvora;
    double e = 1.0;
    double s;
    do {
        e = store(static_cast<ext>(e) * 0.5L);
        s = store(1.0L + static_cast<ext>(e) * 0.5L);
    } while (s > 1.0);
    return e;
}

namespace calvora {

std::int32_t WorkingDigits() noexcept {
    const ext e = Epsilon();
    const ext l = env::ln(e) / static_cast<ext>(2.302585092994046);   // ln 10 as the double literal
    return int32_from_integral(floor_ext(-l) + 1);
}

namespace {
// Runs once when the library is loaded, on the loading thread.
[[gnu::constructor]] void on_load() { fpu::SetExtendedPrecision(); }
}  // namespace

}  // namespace calvora
