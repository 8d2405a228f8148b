// calvora/numbertheory/sieve.hpp: the segmented sieve behind Primes
//
// A sieve of Eratosthenes over the numbers prime to 30, one byte for each 30 numbers (bit k of
// byte b stands for 30b + R[k]), segment by segment:
//   - each segment starts as a copy of the pattern left by the primes 7 ... 101 (presieve);
//   - the sieving primes below kChunk, which hit every piece of the segment many times, cross
//     off their multiples one L1-sized piece (kChunk bytes) at a time, a full turn of the eight
//     classes of multipliers per loop step; the larger ones sweep the whole segment, which sits
//     in the L2 cache;
//   - the primes are read out of the segment 64 bits at a time, the lowest set bit first.
//
// SievePrimes(n, sink) calls sink.put(p) for every prime p <= n in ascending order (2, 3, 5
// first; n >= 5), and stops early, after a segment, once sink.full() says so.  The sieving
// primes are read back through sink.prime(i), the i-th prime put (2 is prime 0; sink.count()
// says how many were put): when a segment is sieved, every prime up to its square root has
// already been put.  Their next multiples are kept in a heap list that grows as the segments
// rise (one entry for each prime up to the square root of the segment's top); if it cannot
// grow, or holds max_kept entries, the further sieving primes find their first multiple afresh
// in each segment, which needs no storage at all.  The segment itself comes from the heap (no
// larger than the bound needs), or is a small one on the stack if the heap has none.  Working
// storage is therefore one segment and the list: never more than a few bytes per sieving prime.
#ifndef CALVORA_NUMBERTHEORY_SIEVE_HPP
#define CALVORA_NUMBERTHEORY_SIEVE_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace calvora {
namespace wheel {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

inline constexpr std::uint8_t kR[9] = {1, 7, 11, 13, 17, 19, 23, 29, 31};
inline constexpr u64 kBytes = 262144;            // segment: 256 KiB, half of a core's L2 cache
inline constexpr u64 kChunk = 32768;             // piece for the small sieving primes: the L1 data cache
inline constexpr u64 kFallbackBytes = 512;       // on the stack if the heap has none
inline constexpr u64 kPresieved[23] = {7,  11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47,
                                       53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101};
inline constexpr u64 kFirstSieving = 26;         // 103 is prime number 26 (2 is number 0)

constexpr int bit_of(u64 residue) {  // the bit of a residue prime to 30, else -1
    for (int k = 0; k < 8; ++k)
        if (kR[k] == residue) return k;
    return -1;
}
struct Tables {
    std::uint8_t mask[8][8];    // [p mod 30 class][multiplier class]: ~bit of p * m
    std::uint8_t carry[8][8];   // whole bytes from the residue when m moves to the next class
    std::uint8_t whole[8][8];   // whole bytes in (p mod 30) * R[k]
    std::uint8_t next[30];      // distance from a residue to the next one prime to 30
    std::uint8_t value[64];     // bit t of a 64-bit word: the number 30 * (t / 8) + R[t % 8] past the word's start
};
constexpr Tables make_tables() {
    Tables t{};
    for (int a = 0; a < 8; ++a)
        for (int i = 0; i < 8; ++i) {
            const u64 c = (u64{kR[a]} * kR[i]) % 30;
            t.mask[a][i] = static_cast<std::uint8_t>(~(1u << bit_of(c)));
            t.carry[a][i] = static_cast<std::uint8_t>((c + u64{kR[a]} * (kR[i + 1] - kR[i])) / 30);
            t.whole[a][i] = static_cast<std::uint8_t>(u64{kR[a]} * kR[i] / 30);
        }
    for (u64 r = 0; r < 30; ++r) {
        u64 d = 0;
        while (bit_of((r + d) % 30) < 0) ++d;
        t.next[r] = static_cast<std::uint8_t>(d);
    }
    for (int b = 0; b < 64; ++b) t.value[b] = static_cast<std::uint8_t>(30 * (b / 8) + kR[b % 8]);
    return t;
}
inline constexpr Tables kTables = make_tables();

// Fills seg[0, bytes) (bytes a multiple of 16, seg aligned to 16) with the bytes from byte `base`
// on of the numbers prime to 30 that none of the presieved primes divides.
void presieve(std::uint8_t *seg, u64 base, u64 bytes) noexcept;

// A sieving prime p = 30 q + R[a] and its next multiple p * m: its byte relative to the
// segment and the class i of m.
struct Sieving {
    std::uint32_t q;
    std::uint32_t byte;
    std::uint8_t a, i;
};
// The first multiple p * m at or after byte base with m >= p and m prime to 30.
inline Sieving first_multiple(u64 p, u64 base) noexcept {
    const u128 low = u128{base} * 30;
    u128 m = (low + p - 1) / p;
    if (m < p) m = p;
    m += kTables.next[static_cast<unsigned>(m % 30)];
    return {static_cast<std::uint32_t>(p / 30), static_cast<std::uint32_t>((p * m) / 30 - base),
            static_cast<std::uint8_t>(bit_of(p % 30)), static_cast<std::uint8_t>(bit_of(static_cast<u64>(m % 30)))};
}
// Clears the multiples of s from its cursor up to byte `end` of the segment; leaves the cursor
// at the first multiple at or past end.  A full turn of the eight classes moves p bytes on,
// with the eight flags at fixed offsets from its start.
inline void cross_off(std::uint8_t *seg, u64 end, Sieving &s) noexcept {
    const std::uint8_t *mask = kTables.mask[s.a], *carry = kTables.carry[s.a];
    const u64 q = s.q, p = 30 * q + kR[s.a];
    u64 b = s.byte;
    unsigned i = s.i;
    for (; i != 0 && b < end; i = (i + 1) & 7) {
        seg[b] &= mask[i];
        b += q * (kR[i + 1] - kR[i]) + carry[i];
    }
    if (i == 0 && b + p < end) {
        const std::uint8_t *whole = kTables.whole[s.a];
        const u64 o1 = 6 * q + whole[1], o2 = 10 * q + whole[2], o3 = 12 * q + whole[3], o4 = 16 * q + whole[4],
                  o5 = 18 * q + whole[5], o6 = 22 * q + whole[6], o7 = 28 * q + whole[7];
        const std::uint8_t m0 = mask[0], m1 = mask[1], m2 = mask[2], m3 = mask[3], m4 = mask[4], m5 = mask[5],
                           m6 = mask[6], m7 = mask[7];
        for (; b + o7 < end; b += p) {
            seg[b] &= m0;
            seg[b + o1] &= m1;
            seg[b + o2] &= m2;
            seg[b + o3] &= m3;
            seg[b + o4] &= m4;
            seg[b + o5] &= m5;
            seg[b + o6] &= m6;
            seg[b + o7] &= m7;
        }
    }
    for (; b < end; i = (i + 1) & 7) {
        seg[b] &= mask[i];
        b += q * (kR[i + 1] - kR[i]) + carry[i];
    }
    s.byte = static_cast<std::uint32_t>(b);
    s.i = static_cast<std::uint8_t>(i);
}
}  // namespace wheel

// The sieve with a segment of Bytes bytes at `seg` (aligned to 16; Bytes a multiple of 64).
template <std::uint64_t Bytes, class Sink>
void SieveWheel(std::uint64_t n, Sink &sink, std::uint64_t max_kept, std::uint8_t *seg) noexcept {
    using namespace wheel;
    static_assert(Bytes % 64 == 0, "whole words, whole presieve blocks");
    constexpr u64 kPiece = Bytes < kChunk ? Bytes : kChunk;
    sink.put(2);
    sink.put(3);
    sink.put(5);
    const u64 last = n / 30;   // byte of the largest candidate <= n
    Sieving *kept = nullptr;
    u64 n_kept = 0, cap = 0, n_small = 0;   // kept[0, n_small): primes below kChunk
    u64 used_end = kFirstSieving;
    bool keeping = true;

    for (u64 base = 0; base <= last; base += Bytes) {
        const u64 top = last - base < Bytes ? last : base + Bytes - 1;
        const u64 top_value = top == last ? n : 30 * top + 29;
        const u64 used = top - base + 1;              // bytes holding candidates
        const u64 len = (used + 63) / 64 * 64;        // ... rounded up to whole words and blocks
        presieve(seg, base, len);
        if (base == 0) {
            seg[0] &= static_cast<std::uint8_t>(~1u);   // 1 is not prime; the presieved primes are
            for (u64 p : kPresieved) seg[p / 30] |= static_cast<std::uint8_t>(1u << bit_of(p % 30));
            for (u64 b = 3; b < len; ++b) {
                for (int k = 0; k < 8; ++k) {
                    const u64 p = 30 * b + kR[k];
                    if (p * p > top_value) goto first_done;
                    if (p > kPresieved[22] && (seg[b] >> k & 1)) {
                        Sieving s = first_multiple(p, 0);
                        cross_off(seg, len, s);
                    }
                }
            }
        first_done:;
        } else {
            while (used_end < sink.count()) {
                const u64 q = sink.prime(used_end);
                if (q > 0xffffffffu || q * q > top_value) break;
                ++used_end;
                if (keeping && n_kept == cap) {
                    const u64 want = cap ? 2 * cap : 256;
                    void *np = want <= max_kept ? std::realloc(kept, want * sizeof *kept) : nullptr;
                    if (np) {
                        kept = static_cast<Sieving *>(np);
                        cap = want;
                    } else {
                        keeping = false;
                    }
                }
                if (keeping && n_kept < max_kept) {
                    kept[n_kept++] = first_multiple(q, base);
                    if (q < kChunk) n_small = n_kept;
                } else {
                    keeping = false;
                }
            }
            for (u64 at = 0; at < len; at += kPiece) {
                const u64 end = len - at < kPiece ? len : at + kPiece;
                for (u64 s = 0; s < n_small; ++s) cross_off(seg, end, kept[s]);
            }
            for (u64 s = n_small; s < n_kept; ++s) cross_off(seg, len, kept[s]);
            for (u64 s = 0; s < n_kept; ++s) kept[s].byte -= static_cast<std::uint32_t>(len);
            for (u64 s = kFirstSieving + n_kept; s < used_end; ++s) {
                const u64 p = sink.prime(s);
                Sieving c = first_multiple(p, base);
                cross_off(seg, len, c);
            }
        }
        // nothing past n: the candidates above it in the top byte, and the bytes after it
        if (top == last) {
            const u64 room = n - 30 * top;   // the top byte holds 30 top + R[k] <= n
            std::uint8_t keep = 0;
            for (int k = 0; k < 8; ++k)
                if (kR[k] <= room) keep |= static_cast<std::uint8_t>(1u << k);
            seg[used - 1] &= keep;
            std::memset(seg + used, 0, len - used);
        }
        for (u64 w = 0; w < len / 8; ++w) {
            u64 bits;
            std::memcpy(&bits, seg + 8 * w, 8);
            const u64 v0 = 30 * (base + 8 * w);
            while (bits) {
                sink.put(v0 + kTables.value[__builtin_ctzll(bits)]);
                bits &= bits - 1;
            }
        }
        if (sink.full()) break;
    }
    std::free(kept);
}

template <class Sink>
void SievePrimes(std::uint64_t n, Sink &sink, std::uint64_t max_kept = ~std::uint64_t{0}) noexcept {
    const std::uint64_t need = (n / 30 + 64) / 64 * 64;   // no more segment than the bound needs
    if (need < wheel::kBytes) {
        if (void *heap = std::aligned_alloc(64, need)) {
            // the sieve never goes past the bound's bytes: a segment of kBytes is safe to announce
            SieveWheel<wheel::kBytes>(n, sink, max_kept, static_cast<std::uint8_t *>(heap));
            std::free(heap);
            return;
        }
    } else if (void *heap = std::aligned_alloc(64, wheel::kBytes)) {
        SieveWheel<wheel::kBytes>(n, sink, max_kept, static_cast<std::uint8_t *>(heap));
        std::free(heap);
        return;
    }
    alignas(64) std::uint8_t seg[wheel::kFallbackBytes];
    SieveWheel<wheel::kFallbackBytes>(n, sink, max_kept, seg);
}

}  // namespace calvora

#endif
