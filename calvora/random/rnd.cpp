// calvora/random/rnd.cpp: Rnd, the clock and the state that lasts between calls
// Method: every call seeds from the clock; x != 0 then draws once, x = 0 repeats
//         the last value.  The state is shared by all threads and not locked.
// Clock:  the monotonic counter and its frequency, t := counter * (1 / frequency)
//         with the reciprocal stored once; the millisecond tick count * 0.001 where
//         the frequency cannot be had at the first seeding.
#include "calvora/random.h"
#include "frame/numenv.hpp"
#include "random/mt19937.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace calvora {
namespace {

enum class ClockKind { kUndecided, kCounter, kTicks };

ClockKind g_clock = ClockKind::kUndecided;
double g_period = 0;   // 1 / frequency, stored as a double at the first seeding
Mt19937 g_generator;
double g_last = 0.0;

constexpr double kTickScale = 0.001;

#ifdef _WIN32

bool CounterFrequency(ext *freq) noexcept {
    LARGE_INTEGER f;
    if (!QueryPerformanceFrequency(&f) || f.QuadPart == 0) return false;
    *freq = static_cast<ext>(f.QuadPart);
    return true;
}

ext CounterValue() noexcept {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<ext>(c.QuadPart);
}

ext TickCount() noexcept { return static_cast<ext>(GetTickCount64()); }

#else

// The monotonic clock as a counter of nanoseconds, frequency 10^9.
bool CounterFrequency(ext *freq) noexcept {
    timespec res;
    if (clock_getres(CLOCK_MONOTONIC, &res) != 0) return false;
    *freq = 1e9L;
    return true;
}

ext CounterValue() noexcept {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ext>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

ext TickCount() noexcept {
    timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return 0;
    return static_cast<ext>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

#endif

}  // namespace

double ClockSeconds() noexcept {
    if (g_clock == ClockKind::kUndecided) {
        ext freq;
        if (CounterFrequency(&freq)) {
            g_period = store(1 / freq);
            g_clock = ClockKind::kCounter;
        } else {
            g_clock = ClockKind::kTicks;
        }
    }
    if (g_clock == ClockKind::kCounter) return store(CounterValue() * g_period);
    return store(TickCount() * kTickScale);
}

}  // namespace calvora

extern "C" double Rnd(float x) {
    using namespace calvora;
    const std::uint32_t seed = SeedFromClock(ClockSeconds());
    if (x == 0) {
        MtSeed(g_generator, seed);   // the state is replaced, the last value kept
        return g_last;
    }
    g_last = MtFirstDraw(g_generator, seed);
    return g_last;
}
