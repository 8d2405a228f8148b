// calvora/numbertheory/sieve.hpp: the segmented sieve behind Primes
//
// A sieve of Eratosthenes over the numbers prime to 30, one byte for each 30 numbers (bit k of
// byte b stands for 30b + R[k]), segment by segment:
//   - each segment starts as a copy of the pattern left by the primes 7 ... 163 (presieve);
//   - the sieving primes below a fifth of kChunk, which make five or more full turns in every
//     L1-sized piece (kChunk bytes), cross off their multiples piece by piece, a full turn of
//     the eight classes of multipliers per loop step; the larger ones sweep the whole segment,
//     which sits in the L2 cache.  Both are listed by their class modulo 30, so that each list
//     runs one specialised loop with no jump on the class of each prime; the larger ones step
//     through the multipliers prime to 210 only (the multiples of 7 are presieved: one store
//     in seven fewer), and each of their lists is kept in the order of the multiplier class
//     each prime enters the next segment at.  A segment spans 11.8 million numbers: up to
//     n = 1.39e12 every sieving prime (below 1.18 million, a tenth of the span, 10 being the
//     largest gap between multipliers prime to 210) has multiples in every segment, so none
//     could skip segments, and buckets for the primes that would (the larger ones) are not
//     needed (up to 1e11, the largest sieving prime hits every segment 7 times or more).
//     From n = 8e10 on, where the largest primes would hit a segment fewer than 10 times each
//     and the work for each visit begins to tell, a sink that takes the whole list gets
//     segments twice as long (kBytesLarge); one that may stop early keeps the usual ones;
//   - the primes are read out of the segment 64 bits at a time, the lowest set bit first, four
//     at a time into a buffer in L1, and go to the sink in runs.
//
// SievePrimes(n, sink) calls sink.put_run(p, k) with runs of the primes p <= n in ascending
// order (2, 3, 5 first; n >= 5), and stops early, after a segment, once sink.full() says so.
// The sieving primes are read back through sink.prime(i), the i-th prime put (2 is prime 0;
// sink.count() says how many were put): when a segment is sieved, every prime up to its square
// root has already been put.  Their next multiples are kept in heap lists that grow as the
// segments rise (one entry for each prime up to the square root of the segment's top); if they
// cannot grow, or hold max_kept entries, the further sieving primes find their first multiple
// afresh in each segment, which needs no storage at all.  The segment itself comes from the
// heap (no larger than the bound needs), or is a small one on the stack if the heap has none.
// Working storage is therefore one segment (384 KiB, 768 KiB from 8e10 on) and the lists, 12
// bytes per small sieving prime and 9 per larger one (a ninth buffer to reorder them): 248 KB at
// n = 1e11, and growing only with the square root of the segments actually sieved.  (The
// larger primes are kept only below 2.01e9, met past n = 4e18; beyond that they too are found
// afresh.)
#ifndef CALVORA_NUMBERTHEORY_SIEVE_HPP
#define CALVORA_NUMBERTHEORY_SIEVE_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace calvora {
namespace wheel {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

inline constexpr std::uint8_t kR[9] = {1, 7, 11, 13, 17, 19, 23, 29, 31};
inline constexpr u64 kBytes = 393216;            // segment: 384 KiB, three quarters of a core's L2 cache, the rest
                                                 // left to the sieving lists and the presieve patterns (512 and 256 KiB
                                                 // measured 1-3 % slower from 3e9 on, 128 KiB 10 %)
inline constexpr u64 kBytesLarge = 786432;       // from n = kLargeFrom on, where the largest sieving primes would hit a
inline constexpr u64 kLargeFrom = 80000000000;   // segment of kBytes fewer than 10 times each: over the top of 1e11 the
                                                 // sieve takes 0.96 to 0.97 of the time with it (1 MiB: 0.97), 1.00 at
                                                 // 3e10 and 6e10
inline constexpr u64 kChunk = 32768;             // piece for the small sieving primes: the L1 data cache
inline constexpr u64 kFallbackBytes = 512;       // on the stack if the heap has none
inline constexpr u64 kPresieved[35] = {7,  11, 13, 17, 19,  23,  29,  31,  37,  41,  43,  47,  53,  59, 61, 67, 71, 73,
                                       79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163};
inline constexpr u64 kFirstSieving = 38;         // 167 is prime number 38 (2 is number 0)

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
    u64 value[65];              // bit t of a 64-bit word: the number 30 * (t / 8) + R[t % 8] past the word's start
                                // (and 0 for 64, the count of trailing zeros of an empty word)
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
    for (int b = 0; b < 64; ++b) t.value[b] = 30 * (b / 8) + kR[b % 8];
    return t;
}
inline constexpr Tables kTables = make_tables();

// Fills seg[0, bytes) (bytes a multiple of 16, seg aligned to 16) with the bytes from byte `base`
// on of the numbers prime to 30 that none of the presieved primes divides.
void presieve(std::uint8_t *seg, u64 base, u64 bytes) noexcept;

// A sieving prime p = 30 q + R[a] and its next multiple p * m: its byte relative to the
// segment and the class i of m (of the 8 modulo 30, or for the larger primes of the 48 modulo
// 210).
struct Sieving {   // 12 bytes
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
// Clears the multiples of s (its p mod 30 of class A) from its cursor up to byte `end` of the
// segment; leaves the cursor at the first multiple at or past end.  A full turn of the eight
// classes of multipliers moves p bytes on, with the eight flags at fixed offsets from its
// start; between whole turns the classes follow one another through the switch, whose masks
// and steps are constants for the class of p.
template <unsigned A>
inline void cross_off_class(std::uint8_t *seg, u64 end, Sieving &s) noexcept {
    constexpr const std::uint8_t *m = kTables.mask[A], *c = kTables.carry[A], *w = kTables.whole[A];
    const u64 q = s.q, p = 30 * q + kR[A];
    u64 b = s.byte;
    unsigned i = s.i;
#define CALVORA_SIEVE_STEP(k, gap)                                                                                \
    case k:                                                                                                      \
        if (b >= end) {                                                                                          \
            i = k;                                                                                               \
            break;                                                                                               \
        }                                                                                                        \
        seg[b] &= m[k];                                                                                          \
        b += gap * q + c[k];                                                                                     \
        [[fallthrough]];
    switch (i) {
        for (;;) {
        case 0: {
            const u64 o1 = 6 * q + w[1], o2 = 10 * q + w[2], o3 = 12 * q + w[3], o4 = 16 * q + w[4],
                      o5 = 18 * q + w[5], o6 = 22 * q + w[6], o7 = 28 * q + w[7];
            for (; b + o7 < end; b += p) {
                std::uint8_t *t = seg + b;
                t[0] &= m[0];
                t[o1] &= m[1];
                t[o2] &= m[2];
                t[o3] &= m[3];
                t[o4] &= m[4];
                t[o5] &= m[5];
                t[o6] &= m[6];
                t[o7] &= m[7];
            }
        }
            if (b >= end) {
                i = 0;
                break;
            }
            seg[b] &= m[0];
            b += 6 * q + c[0];
            [[fallthrough]];
            CALVORA_SIEVE_STEP(1, 4)
            CALVORA_SIEVE_STEP(2, 2)
            CALVORA_SIEVE_STEP(3, 4)
            CALVORA_SIEVE_STEP(4, 2)
            CALVORA_SIEVE_STEP(5, 4)
            CALVORA_SIEVE_STEP(6, 6)
        case 7:
            if (b >= end) {
                i = 7;
                break;
            }
            seg[b] &= m[7];
            b += 2 * q + c[7];
        }
    }
#undef CALVORA_SIEVE_STEP
    s.byte = static_cast<std::uint32_t>(b);
    s.i = static_cast<std::uint8_t>(i);
}
// The larger sieving primes step through the multipliers prime to 210: the multiples of 7
// among those prime to 30 (one in seven) are cleared by the presieve already.  A prime with
// cursor class i (0 ... 47) has multiplier 210 t + R210[i]; from p * m to p * m' (m' the next
// multiplier, gap g = m' - m) the byte moves on by g q + ((r m) mod 30 + r g) / 30, r = p mod 30.
struct Tables210 {
    std::uint8_t residue[49];    // the numbers prime to 210 from 1 to 211
    std::uint8_t gap[48];        // residue[i + 1] - residue[i]
    std::uint8_t mask[8][48];    // [p mod 30 class][multiplier class]: ~bit of p * m
    std::uint8_t carry[8][48];   // whole bytes beyond g q when m moves to the next class
    std::uint8_t next[210];      // distance from a residue to the next one prime to 210
    std::uint8_t index[210];     // class of a residue prime to 210
};
constexpr Tables210 make_tables_210() {
    Tables210 t{};
    int k = 0;
    for (int r = 1; r <= 211; ++r)
        if (r % 2 && r % 3 && r % 5 && r % 7) t.residue[k++] = static_cast<std::uint8_t>(r);
    for (int i = 0; i < 48; ++i) {
        t.gap[i] = static_cast<std::uint8_t>(t.residue[i + 1] - t.residue[i]);
        t.index[t.residue[i]] = static_cast<std::uint8_t>(i);
    }
    for (int a = 0; a < 8; ++a)
        for (int i = 0; i < 48; ++i) {
            const u64 c = (u64{kR[a]} * t.residue[i]) % 30;
            t.mask[a][i] = static_cast<std::uint8_t>(~(1u << bit_of(c)));
            t.carry[a][i] = static_cast<std::uint8_t>((c + u64{kR[a]} * t.gap[i]) / 30);
        }
    for (int r = 0; r < 210; ++r) {
        int d = 0;
        while ((r + d) % 2 == 0 || (r + d) % 3 == 0 || (r + d) % 5 == 0 || (r + d) % 7 == 0) ++d;
        t.next[r] = static_cast<std::uint8_t>(d);
    }
    return t;
}
inline constexpr Tables210 kTables210 = make_tables_210();

// A larger sieving prime in 8 bytes: its class modulo 30 is that of the list that holds it, and
// its quotient q (below 2^26, so p below 2.01e9) shares a word with the multiplier class i.
// The lists of the larger primes are the bulk of the working storage (27,000 entries at
// n = 1e11), and in 8 bytes they leave more of the L2 cache to the segment than in 12 (the top
// segments below 1e11 and 3e10 sieve 4 to 7 % faster than with the 12-byte entries).
struct Sieving210 {   // 8 bytes
    std::uint32_t byte;
    std::uint32_t qi;   // q << 6 | i
};
inline constexpr u64 kMaxPackedQ = (u64{1} << 26) - 1;
inline Sieving210 pack_210(const Sieving &s) noexcept { return {s.byte, s.q << 6 | s.i}; }

// As first_multiple, with m prime to 210 and its class among those 48.
inline Sieving first_multiple_210(u64 p, u64 base) noexcept {
    const u128 low = u128{base} * 30;
    u128 m = (low + p - 1) / p;
    if (m < p) m = p;
    m += kTables210.next[static_cast<unsigned>(m % 210)];
    return {static_cast<std::uint32_t>(p / 30), static_cast<std::uint32_t>((p * m) / 30 - base),
            static_cast<std::uint8_t>(bit_of(p % 30)), kTables210.index[static_cast<unsigned>(m % 210)]};
}
// Clears the multiples of s (p mod 30 of class A, cursor class mod 210) up to byte `end`; leaves
// the cursor at the first multiple at or past end.  One step per multiple, the mask and the
// step of each of the 48 classes constants for the class of p.
template <unsigned A>
inline void cross_off_class_210(std::uint8_t *seg, u64 end, Sieving210 &s) noexcept {
    constexpr const std::uint8_t *m = kTables210.mask[A], *c = kTables210.carry[A], *g = kTables210.gap;
    const u64 q = s.qi >> 6;
    u64 b = s.byte;
    unsigned i = s.qi & 63;
#define CALVORA_SIEVE_STEP(k)        \
    case k:                          \
        if (b >= end) {              \
            i = k;                   \
            goto done;               \
        }                            \
        seg[b] &= m[k];              \
        b += g[k] * q + c[k];        \
        [[fallthrough]];
#define CALVORA_SIEVE_SEVEN(k)                                                                   \
    CALVORA_SIEVE_STEP(k) CALVORA_SIEVE_STEP(k + 1) CALVORA_SIEVE_STEP(k + 2) CALVORA_SIEVE_STEP(k + 3) \
    CALVORA_SIEVE_STEP(k + 4) CALVORA_SIEVE_STEP(k + 5) CALVORA_SIEVE_STEP(k + 6)
#define CALVORA_SIEVE_EIGHT(k) CALVORA_SIEVE_SEVEN(k) CALVORA_SIEVE_STEP(k + 7)
    switch (i) {
        for (;;) {
            CALVORA_SIEVE_EIGHT(0)
            CALVORA_SIEVE_EIGHT(8)
            CALVORA_SIEVE_EIGHT(16)
            CALVORA_SIEVE_EIGHT(24)
            CALVORA_SIEVE_EIGHT(32)
            CALVORA_SIEVE_SEVEN(40)
        case 47:   // the turn ends: on to class 0 of the next one
            if (b >= end) {
                i = 47;
                goto done;
            }
            seg[b] &= m[47];
            b += g[47] * q + c[47];
        }
    }
#undef CALVORA_SIEVE_EIGHT
#undef CALVORA_SIEVE_SEVEN
#undef CALVORA_SIEVE_STEP
done:
    s.byte = static_cast<std::uint32_t>(b);
    s.qi = (s.qi & ~63u) | i;
}
inline void cross_off(std::uint8_t *seg, u64 end, Sieving &s) noexcept {
    switch (s.a) {
        case 0: return cross_off_class<0>(seg, end, s);
        case 1: return cross_off_class<1>(seg, end, s);
        case 2: return cross_off_class<2>(seg, end, s);
        case 3: return cross_off_class<3>(seg, end, s);
        case 4: return cross_off_class<4>(seg, end, s);
        case 5: return cross_off_class<5>(seg, end, s);
        case 6: return cross_off_class<6>(seg, end, s);
        default: return cross_off_class<7>(seg, end, s);
    }
}

// A growing list of sieving primes on the heap; push fails, leaving the list as it was, when
// the heap has no room.
template <class Entry>
struct KeptList {
    Entry *v = nullptr;
    u64 n = 0, cap = 0;
    bool push(const Entry &s) noexcept {
        if (n == cap) {
            const u64 want = cap ? 2 * cap : 64;
            void *np = std::realloc(v, want * sizeof *v);
            if (!np) return false;
            v = static_cast<Entry *>(np);
            cap = want;
        }
        v[n++] = s;
        return true;
    }
    template <unsigned A>
    void cross_off_all(std::uint8_t *seg, u64 end) noexcept {
        for (u64 k = 0; k < n; ++k) cross_off_class<A>(seg, end, v[k]);
    }
    void rebase(u64 by) noexcept {
        for (u64 k = 0; k < n; ++k) v[k].byte -= static_cast<std::uint32_t>(by);
    }
    ~KeptList() { std::free(v); }
};

// The larger sieving primes in eight lists by their class modulo 30, each list ordered by the
// multiplier class of the cursor: all the primes that enter the 48 steps at the same class
// follow one another, so the jump into the steps goes where it went for the prime before (in
// the order of the primes it missed about every time, and at 1e11 four in five of the larger
// primes, those above 65536, hit a segment only 8 to 40 times each).  After a segment the primes of a list are dealt into
// a spare buffer by the class they left at, their cursors moved back by the segment's length
// on the way; the emptied buffer is the spare for the next list.  Nine buffers of one capacity
// for eight lists: at 1e11 26,447 primes, 212 KB in the lists and 26 KB more written to the
// spare, 288 KiB of room (256 KiB for the eight lists alone).  The top segments below 1e11 sieve
// in about 0.95 of the time the lists in the order of the primes take, 0.99 below 3e10.
struct ClassOrderedLists {
    Sieving210 *buf[9] = {};
    unsigned list[8] = {0, 1, 2, 3, 4, 5, 6, 7}, spare = 8;   // the buffer of each list, the free one
    u64 n[8] = {}, cap = 0;
    // Adds s to list a; fails, leaving the lists as they were, when the heap has no room.
    bool push(unsigned a, const Sieving210 &s) noexcept {
        if (n[a] == cap) {
            const u64 want = cap ? 2 * cap : 64;
            for (Sieving210 *&b : buf) {   // a buffer already grown keeps its room if a later one fails
                void *nb = std::realloc(b, want * sizeof *b);
                if (!nb) return false;
                b = static_cast<Sieving210 *>(nb);
            }
            cap = want;
        }
        buf[list[a]][n[a]++] = s;
        return true;
    }
    // Sieves seg[0, end) with list A and leaves it ordered by class, each cursor moved back by end.
    template <unsigned A>
    void cross_off(std::uint8_t *seg, u64 end) noexcept {
        Sieving210 *const v = buf[list[A]], *const w = buf[spare];
        std::uint32_t at[48] = {};
        for (u64 k = 0; k < n[A]; ++k) {
            cross_off_class_210<A>(seg, end, v[k]);
            ++at[v[k].qi & 63];
        }
        for (std::uint32_t i = 0, first = 0; i < 48; ++i) {
            const std::uint32_t count = at[i];
            at[i] = first;
            first += count;
        }
        for (u64 k = 0; k < n[A]; ++k) {
            Sieving210 e = v[k];
            e.byte -= static_cast<std::uint32_t>(end);
            w[at[e.qi & 63]++] = e;
        }
        std::swap(list[A], spare);
    }
    const Sieving210 *entries(unsigned a) const noexcept { return buf[list[a]]; }
    ~ClassOrderedLists() {
        for (Sieving210 *b : buf) std::free(b);
    }
};

// Writes the numbers of the set bits of the words at seg (bit t of word w: v0 + 240 w +
// 30 (t / 8) + R[t % 8]) to out in ascending order and returns how many; it may also store
// up to three values past them.  At most 64 * words values.
u64 read_out(const std::uint8_t *seg, u64 v0, u64 words, u64 *out) noexcept;
}  // namespace wheel

namespace wheel {
// The first segment sieves itself: 1 is not prime, the presieved primes are, and
// every prime of the segment above them whose square is at most top_value crosses
// off its multiples as soon as it is found.
inline void SieveFirstSegment(std::uint8_t *seg, u64 len, u64 top_value) noexcept {
    seg[0] &= static_cast<std::uint8_t>(~1u);
    for (u64 p : kPresieved) seg[p / 30] |= static_cast<std::uint8_t>(1u << bit_of(p % 30));
    for (u64 b = 5; b < len; ++b) {
        for (int k = 0; k < 8; ++k) {
            const u64 p = 30 * b + kR[k];
            if (p * p > top_value) return;
            if (p > kPresieved[34] && (seg[b] >> k & 1)) {
                Sieving s = first_multiple(p, 0);
                cross_off(seg, len, s);
            }
        }
    }
}

// Nothing past n in the last segment: the candidates above it in the top byte
// (which holds 30 top + R[k] for the k with R[k] <= n - 30 top), and the bytes after it.
inline void ClearPastBound(std::uint8_t *seg, u64 n, u64 top, u64 used, u64 len) noexcept {
    const u64 room = n - 30 * top;
    std::uint8_t keep = 0;
    for (int k = 0; k < 8; ++k)
        if (kR[k] <= room) keep |= static_cast<std::uint8_t>(1u << k);
    seg[used - 1] &= keep;
    std::memset(seg + used, 0, len - used);
}
}  // namespace wheel

// The sieve with a segment of Bytes bytes at `seg` (aligned to 16; Bytes a multiple of 64).
template <std::uint64_t Bytes, class Sink>
void SieveWheel(std::uint64_t n, Sink &sink, std::uint64_t max_kept, std::uint8_t *seg) noexcept {
    using namespace wheel;
    static_assert(Bytes % 64 == 0, "whole words, whole presieve blocks");
    constexpr u64 kPiece = Bytes < kChunk ? Bytes : kChunk;
    constexpr u64 kSmallPrime = kPiece / 5;   // primes below it make five whole turns or more in a piece
    constexpr u64 kBlockWords = 8;   // read-out block: at most 512 primes
    static_assert(Bytes % (8 * kBlockWords) == 0, "whole read-out blocks");
    {
        const std::uint64_t first[3] = {2, 3, 5};
        sink.put_run(first, 3);
    }
    const u64 last = n / 30;   // byte of the largest candidate <= n
    KeptList<Sieving> small[8];      // below kSmallPrime, by the class of p
    ClassOrderedLists medium;        // the others up to 30 kMaxPackedQ + 29
    u64 n_kept = 0;
    u64 used_end = kFirstSieving;
    bool keeping = true;
    std::uint64_t buf[kBlockWords * 64 + 4];   // read_out may store three values past its count

    for (u64 base = 0; base <= last; base += Bytes) {
        const u64 top = last - base < Bytes ? last : base + Bytes - 1;
        const u64 top_value = top == last ? n : 30 * top + 29;
        const u64 used = top - base + 1;              // bytes holding candidates
        const u64 len = (used + 63) / 64 * 64;        // ... rounded up to whole words and blocks
        presieve(seg, base, len);
        if (base == 0) {
            SieveFirstSegment(seg, len, top_value);
        } else {
            while (used_end < sink.count()) {
                const u64 q = sink.prime(used_end);
                if (q > 0xffffffffu || q * q > top_value) break;
                ++used_end;
                if (keeping && n_kept < max_kept) {
                    if (q < kSmallPrime) {
                        const Sieving s = first_multiple(q, base);
                        keeping = small[s.a].push(s);
                    } else if (q / 30 <= kMaxPackedQ) {
                        const Sieving s = first_multiple_210(q, base);
                        keeping = medium.push(s.a, pack_210(s));
                    } else {
                        keeping = false;   // too large to pack (bounds past 4e18): found afresh
                    }
                    n_kept += keeping;
                } else {
                    keeping = false;
                }
            }
            for (u64 at = 0; at < len; at += kPiece) {
                const u64 end = len - at < kPiece ? len : at + kPiece;
                small[0].cross_off_all<0>(seg, end);
                small[1].cross_off_all<1>(seg, end);
                small[2].cross_off_all<2>(seg, end);
                small[3].cross_off_all<3>(seg, end);
                small[4].cross_off_all<4>(seg, end);
                small[5].cross_off_all<5>(seg, end);
                small[6].cross_off_all<6>(seg, end);
                small[7].cross_off_all<7>(seg, end);
            }
            medium.cross_off<0>(seg, len);
            medium.cross_off<1>(seg, len);
            medium.cross_off<2>(seg, len);
            medium.cross_off<3>(seg, len);
            medium.cross_off<4>(seg, len);
            medium.cross_off<5>(seg, len);
            medium.cross_off<6>(seg, len);
            medium.cross_off<7>(seg, len);
            for (auto &l : small) l.rebase(len);
            for (u64 s = kFirstSieving + n_kept; s < used_end; ++s) {
                const u64 p = sink.prime(s);
                Sieving c = first_multiple(p, base);
                cross_off(seg, len, c);
            }
        }
        if (top == last) ClearPastBound(seg, n, top, used, len);
        for (u64 w = 0; w < len / 8; w += kBlockWords) {
            const u64 k = read_out(seg + 8 * w, 30 * (base + w * 8), kBlockWords, buf);
            if (k) sink.put_run(buf, k);
        }
        if (sink.full()) break;
    }
}

template <class Sink>
void SievePrimes(std::uint64_t n, Sink &sink, std::uint64_t max_kept = ~std::uint64_t{0}) noexcept {
    // No more segment than the bound needs (the sieve never goes past the bound's bytes, so a
    // shorter block may stand for a segment of kBytes), aligned to a cache line by hand.  A sink
    // that takes the whole list (one that says so by kWholeList) gets the larger segment from
    // kLargeFrom on; one that may stop early keeps the usual one, so that it stops as soon.
    bool large = false;
    if constexpr (requires { Sink::kWholeList; }) large = n >= wheel::kLargeFrom;
    std::uint64_t need = (n / 30 + 64) / 64 * 64;
    const std::uint64_t cap = large ? wheel::kBytesLarge : wheel::kBytes;
    if (need > cap) need = cap;
    if (void *heap = std::malloc(need + 63)) {
        const auto at = (reinterpret_cast<std::uintptr_t>(heap) + 63) & ~std::uintptr_t{63};
        if (large)
            SieveWheel<wheel::kBytesLarge>(n, sink, max_kept, reinterpret_cast<std::uint8_t *>(at));
        else
            SieveWheel<wheel::kBytes>(n, sink, max_kept, reinterpret_cast<std::uint8_t *>(at));
        std::free(heap);
        return;
    }
    alignas(64) std::uint8_t seg[wheel::kFallbackBytes];
    SieveWheel<wheel::kFallbackBytes>(n, sink, max_kept, seg);
}

}  // namespace calvora

#endif
