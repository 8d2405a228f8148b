// calvora/numbertheory/numbertheory.hpp: internals shared by the prime, factor and count files
//
// Montgomery arithmetic modulo an odd 64-bit n, the deterministic Miller-Rabin
// test, the factoriser behind Fctr and the segmented bit sieve behind Primes.
#ifndef CALVORA_NUMBERTHEORY_NUMBERTHEORY_HPP
#define CALVORA_NUMBERTHEORY_NUMBERTHEORY_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace calvora {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Residues modulo an odd n in Montgomery form (a * 2^64 mod n); any odd n < 2^64.
struct Montgomery {
    u64 n, inv, r2, one;
    explicit Montgomery(u64 odd_n) noexcept : n(odd_n) {
        u64 x = n;  // n * n = 1 mod 8: three correct bits, each step doubles them
        for (int i = 0; i < 5; ++i) x *= 2 - n * x;
        inv = x;
        one = (0 - n) % n;
        r2 = static_cast<u64>(static_cast<u128>(one) * one % n);
    }
    // t / 2^64 mod n for t < n * 2^64; the low words of t and m * n agree, so only the high words are subtracted.
    u64 reduce(u128 t) const noexcept {
        const u64 m = static_cast<u64>(t) * inv;
        const u64 th = static_cast<u64>(t >> 64);
        const u64 mh = static_cast<u64>((static_cast<u128>(m) * n) >> 64);
        return th >= mh ? th - mh : th - mh + n;
    }
    u64 mul(u64 a, u64 b) const noexcept { return reduce(static_cast<u128>(a) * b); }
    u64 to(u64 a) const noexcept { return mul(a % n, r2); }
    u64 add(u64 a, u64 b) const noexcept { return a >= n - b ? a - (n - b) : a + b; }
};

// Exact primality of any 64-bit n: trial division by the primes to 37, then strong
// probable-prime tests to the twelve prime bases 2 ... 37, which no composite below 3.3e24 passes.
bool IsPrime64(u64 n) noexcept;

// The distinct prime factors of x >= 2 with their exponents, ascending; returns the number of pairs (at most 15).
int FactorU64(u64 x, u64 prime[], int exponent[]) noexcept;

// Segmented sieve of Eratosthenes over the numbers prime to 30, one byte for
// each 30 numbers (bit k of byte b stands for 30b + R[k]).
//
// Calls sink.put(p) for every prime p <= n in ascending order (2, 3, 5 first;
// n >= 5).  The sieving primes are read back through sink.prime(i), the i-th
// prime put (2 is prime 0; sink.count() says how many were put): when a
// segment is sieved, every prime up to its square root has already been put.
// Their next multiples are kept in a heap list that grows as the segments rise
// (about sqrt(n) / ln n entries at the end); if it cannot grow, or holds
// max_kept entries, the further sieving primes find their first multiple
// afresh in each segment, which needs no storage at all.  The segment itself
// comes from the heap, or is a small one on the stack if the heap has none.
namespace wheel {
inline constexpr std::uint8_t kR[9] = {1, 7, 11, 13, 17, 19, 23, 29, 31};
inline constexpr u64 kBytes = 32768;             // 32 KiB per segment, from the heap
inline constexpr u64 kFallbackBytes = 512;       // on the stack if the heap has none
inline constexpr int kWordPrimes = 12;           // 17 ... 61, each a pattern of p words
inline constexpr u64 kWordPrime[kWordPrimes] = {17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61};
inline constexpr u64 kSmall = 7 * 11 * 13;       // words in the joint pattern of 7, 11 and 13
inline constexpr u64 kFirstSieving = 18;         // 67 is prime number 18 (2 is number 0)
inline constexpr u64 kPresieved[15] = {7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61};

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
    u64 small[kSmall];
    u64 word[491];
    u64 start[kWordPrimes];
};
constexpr u64 pattern_word(u64 w, u64 p) {
    u64 v = 0;
    for (u64 t = 0; t < 64; ++t)
        if ((30 * (8 * w + t / 8) + kR[t % 8]) % p) v |= u64{1} << t;
    return v;
}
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
    for (u64 w = 0; w < kSmall; ++w) t.small[w] = pattern_word(w, 7) & pattern_word(w, 11) & pattern_word(w, 13);
    u64 at = 0;
    for (int k = 0; k < kWordPrimes; ++k) {
        t.start[k] = at;
        for (u64 w = 0; w < kWordPrime[k]; ++w) t.word[at + w] = pattern_word(w, kWordPrime[k]);
        at += kWordPrime[k];
    }
    return t;
}
extern const Tables kTables;

struct Cursor {   // the next multiple p * m of a sieving prime: its byte, relative to the segment, and m's class
    u64 byte;
    int cls;
};
// The first multiple p * m at or after byte base with m >= p and m prime to 30.
inline Cursor first_multiple(u64 p, u64 base) noexcept {
    const u64 low = 30 * base;
    u64 m = (low + p - 1) / p;
    if (m < p) m = p;
    m += kTables.next[m % 30];
    return {(p * m) / 30 - base, bit_of(m % 30)};
}
// Clears the multiples of p from cursor c up to the end of a segment of `bytes` bytes; returns the cursor after it.
// A full turn of the eight classes moves p bytes on, with the eight flags at fixed offsets from its start.
inline Cursor cross_off(std::uint8_t *seg, u64 bytes, u64 p, Cursor c) noexcept {
    const int a = bit_of(p % 30);
    const std::uint8_t *mask = kTables.mask[a], *carry = kTables.carry[a];
    const u64 q = p / 30;
    u64 b = c.byte;
    int i = c.cls;
    for (; i != 0 && b < bytes; i = (i + 1) & 7) {
        seg[b] &= mask[i];
        b += q * (kR[i + 1] - kR[i]) + carry[i];
    }
    if (i == 0 && b + p < bytes) {
        const std::uint8_t *whole = kTables.whole[a];
        const u64 o1 = 6 * q + whole[1], o2 = 10 * q + whole[2], o3 = 12 * q + whole[3], o4 = 16 * q + whole[4],
                  o5 = 18 * q + whole[5], o6 = 22 * q + whole[6], o7 = 28 * q + whole[7];
        const std::uint8_t m0 = mask[0], m1 = mask[1], m2 = mask[2], m3 = mask[3], m4 = mask[4], m5 = mask[5],
                           m6 = mask[6], m7 = mask[7];
        for (; b + o7 < bytes; b += p) {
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
    for (; b < bytes; i = (i + 1) & 7) {
        seg[b] &= mask[i];
        b += q * (kR[i + 1] - kR[i]) + carry[i];
    }
    return {b - bytes, i};
}
}  // namespace wheel

template <u64 Bytes, class Sink>
void SieveWheel(u64 n, Sink &sink, u64 max_kept, u64 *words) noexcept {
    using namespace wheel;
    constexpr u64 kSegWords = Bytes / 8;
    std::uint8_t *seg = reinterpret_cast<std::uint8_t *>(words);
    sink.put(2);
    sink.put(3);
    sink.put(5);
    const u64 last = n / 30;   // byte of the largest candidate <= n
    std::uint32_t *kept_p = nullptr, *kept_off = nullptr;
    std::uint8_t *kept_cls = nullptr;
    u64 kept = 0, cap = 0;
    u64 used_end = kFirstSieving;
    bool keeping = true;

    for (u64 base = 0; base <= last; base += Bytes) {
        const u64 top = last - base < Bytes ? last : base + Bytes - 1;
        const u64 top_value = top == last ? n : 30 * top + 29;
        for (u64 w = 0, k = (base / 8) % kSmall; w < kSegWords;) {
            const u64 run = kSegWords - w < kSmall - k ? kSegWords - w : kSmall - k;
            std::memcpy(words + w, kTables.small + k, run * sizeof(u64));
            w += run;
            k = 0;
        }
        {
            u64 at[kWordPrimes];
            for (int q = 0; q < kWordPrimes; ++q) at[q] = (base / 8) % kWordPrime[q];
            for (u64 w = 0; w < kSegWords; ++w) {
                u64 v = words[w];
                for (int q = 0; q < kWordPrimes; ++q) {
                    v &= kTables.word[kTables.start[q] + at[q]];
                    if (++at[q] == kWordPrime[q]) at[q] = 0;
                }
                words[w] = v;
            }
        }
        if (base == 0) {
            seg[0] &= static_cast<std::uint8_t>(~1u);   // 1 is not prime; the presieved primes are
            for (u64 p : kPresieved)
                seg[p / 30] |= static_cast<std::uint8_t>(1u << bit_of(p % 30));
            for (u64 b = 2; b < Bytes; ++b) {
                for (int k = 0; k < 8; ++k) {
                    const u64 p = 30 * b + kR[k];
                    if (p * p > top_value) goto first_done;
                    if (seg[b] >> k & 1) cross_off(seg, Bytes, p, first_multiple(p, 0));
                }
            }
        first_done:;
        } else {
            while (used_end < sink.count()) {
                const u64 q = sink.prime(used_end);
                if (q > 0xffffffffu || q * q > top_value) break;
                ++used_end;
                if (keeping && kept == cap) {
                    const u64 want = cap ? 2 * cap : 64;
                    void *np = want <= max_kept ? std::realloc(kept_p, want * sizeof *kept_p) : nullptr;
                    if (np) kept_p = static_cast<std::uint32_t *>(np);
                    void *no = np ? std::realloc(kept_off, want * sizeof *kept_off) : nullptr;
                    if (no) kept_off = static_cast<std::uint32_t *>(no);
                    void *nc = no ? std::realloc(kept_cls, want) : nullptr;
                    if (nc) {
                        kept_cls = static_cast<std::uint8_t *>(nc);
                        cap = want;
                    } else {
                        keeping = false;
                    }
                }
                if (keeping && kept < max_kept) {
                    const Cursor c = first_multiple(q, base);
                    kept_p[kept] = static_cast<std::uint32_t>(q);
                    kept_off[kept] = static_cast<std::uint32_t>(c.byte);
                    kept_cls[kept] = static_cast<std::uint8_t>(c.cls);
                    ++kept;
                } else {
                    keeping = false;
                }
            }
            for (u64 s = 0; s < kept; ++s) {
                const Cursor c = cross_off(seg, Bytes, kept_p[s], {kept_off[s], kept_cls[s]});
                kept_off[s] = static_cast<std::uint32_t>(c.byte);
                kept_cls[s] = static_cast<std::uint8_t>(c.cls);
            }
            for (u64 s = kFirstSieving + kept; s < used_end; ++s) {
                const u64 p = sink.prime(s);
                cross_off(seg, Bytes, p, first_multiple(p, base));
            }
        }
        const u64 words_used = (top - base) / 8 + 1;
        for (u64 w = 0; w < words_used; ++w) {
            u64 bitsw = words[w];
            while (bitsw) {
                const int t = __builtin_ctzll(bitsw);
                const u64 v = 30 * (base + 8 * w + static_cast<u64>(t / 8)) + kR[t % 8];
                if (v > n) break;
                sink.put(v);
                bitsw &= bitsw - 1;
            }
        }
    }
    std::free(kept_p);
    std::free(kept_off);
    std::free(kept_cls);
}

template <class Sink>
void SievePrimes(u64 n, Sink &sink, u64 max_kept = ~u64{0}) noexcept {
    if (void *heap = std::malloc(wheel::kBytes)) {
        SieveWheel<wheel::kBytes>(n, sink, max_kept, static_cast<u64 *>(heap));
        std::free(heap);
    } else {
        u64 seg[wheel::kFallbackBytes / 8];
        SieveWheel<wheel::kFallbackBytes>(n, sink, max_kept, seg);
    }
}

}  // namespace calvora

#endif
