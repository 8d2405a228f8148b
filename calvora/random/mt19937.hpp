// calvora/random/mt19937.hpp: the Mersenne Twister behind Rnd, with its own seeding
#ifndef CALVORA_RANDOM_MT19937_HPP
#define CALVORA_RANDOM_MT19937_HPP

#include <cstdint>

namespace calvora {

struct Mt19937 {
    static constexpr int kWords = 624;
    std::uint32_t state[kWords];
    int position;   // 0 to 624; 624 regenerates before the next draw
};

// state[0] := seed, state[i] := state[i - 1] * 1664525 + 1013904223 (mod 2^32); position 624.
void MtSeed(Mt19937 &g, std::uint32_t seed) noexcept;

// The next tempered word, regenerating all 624 words first when they are used up.
std::uint32_t MtNext(Mt19937 &g) noexcept;

// A word scaled into [0, 1): v * 2^-32 (the single-precision 2.3283064e-10), exact.
inline double MtScale(std::uint32_t v) noexcept {
    return static_cast<double>(v) * static_cast<double>(2.3283064e-10f);
}

// Seeding followed by one draw: what Rnd returns for a clock that gives this seed.
inline double MtFirstDraw(Mt19937 &g, std::uint32_t seed) noexcept {
    MtSeed(g, seed);
    return MtScale(MtNext(g));
}

// Seed from the bit pattern of a clock reading t: the XOR of its two 32-bit halves.
std::uint32_t SeedFromClock(double t) noexcept;

// Seconds from a fixed origin, from the high-resolution counter, or from the
// millisecond tick count if the counter's frequency cannot be had at the first call.
double ClockSeconds() noexcept;

}  // namespace calvora

#endif
