// calvora/random/mt19937.cpp: MT19937 regeneration and tempering, linear-congruential seeding
// Method: the published regeneration (twist 0x9908B0DF) and tempering (masks
//         0x9D2C5680, 0xEFC60000) over 624 words, updated in place.
#include "random/mt19937.hpp"

#include <bit>

namespace calvora {

void MtSeed(Mt19937 &g, std::uint32_t seed) noexcept {
    g.state[0] = seed;
    for (int i = 1; i < Mt19937::kWords; ++i) g.state[i] = g.state[i - 1] * 1664525u + 1013904223u;
    g.position = Mt19937::kWords;
}

namespace {

constexpr std::uint32_t Twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) noexcept {
    const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
    return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
}

void Regenerate(Mt19937 &g) noexcept {
    std::uint32_t *s = g.state;
    for (int i = 0; i < Mt19937::kWords - 1; ++i) s[i] = Twist(s[i], s[i + 1], s[(i + 397) % Mt19937::kWords]);
    s[623] = Twist(s[623], s[0], s[396]);
    g.position = 0;
}

}  // namespace

std::uint32_t MtNext(Mt19937 &g) noexcept {
    if (g.position >= Mt19937::kWords) Regenerate(g);
    std::uint32_t v = g.state[g.position++];
    v ^= v >> 11;
    v ^= (v << 7) & 0x9D2C5680u;
    v ^= (v << 15) & 0xEFC60000u;
    v ^= v >> 18;
    return v;
}

std::uint32_t SeedFromClock(double t) noexcept {
    const std::uint64_t b = std::bit_cast<std::uint64_t>(t);
    return static_cast<std::uint32_t>(b) ^ static_cast<std::uint32_t>(b >> 32);
}

}  // namespace calvora
