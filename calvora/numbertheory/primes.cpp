// calvora/numbertheory/primes.cpp: Primes and IsPrime
// Method: Primes copies its built-in table up to 352 and sieves above that (sieve.hpp): the
//         numbers prime to 30, one bit each, in segments of 384 KiB presieved by the primes to
//         163, the small sieving primes working through L1-sized pieces; the primes go to the
//         caller's array as they are read out of each segment, with stores that bypass the
//         caches when the list is too long to stay in them.  IsPrime is trial division by the
//         primes to 37, then strong probable-prime tests to the bases 2 ... 37 (deterministic
//         for all 64-bit numbers).
// Guards: n < 2 gives 0 in both (Primes writes nothing).
#include "calvora/numbertheory.h"
#include "numbertheory/numbertheory.hpp"
#include "numbertheory/sieve.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvora {
namespace wheel {
namespace {
// The presieve pattern is the AND of sixteen repeating byte patterns, one for each group of
// primes below (a group of product P repeats every P bytes).  Each pattern is stored with
// kSpan bytes more than one period, so that any kSpan bytes from any phase are one contiguous
// run.  The patterns take 206 KiB; a segment reads each of them over and over.
constexpr u64 kGroups = 16;
constexpr u64 kGroup[kGroups][4] = {{7, 11, 13, 17}, {19, 23, 29, 1}, {31, 37, 1, 1},   {41, 43, 1, 1},
                                    {47, 53, 1, 1},  {59, 61, 1, 1},  {67, 71, 1, 1},   {73, 79, 1, 1},
                                    {83, 89, 1, 1},  {97, 101, 1, 1}, {103, 107, 1, 1}, {109, 113, 1, 1},
                                    {127, 131, 1, 1}, {137, 139, 1, 1}, {149, 151, 1, 1}, {157, 163, 1, 1}};
constexpr u64 kSpan = 2048;
constexpr u64 period(u64 g) { return kGroup[g][0] * kGroup[g][1] * kGroup[g][2] * kGroup[g][3]; }
constexpr u64 stored_bytes() {
    u64 t = 0;
    for (u64 g = 0; g < kGroups; ++g) t += (period(g) + kSpan + 15) / 16 * 16;
    return t;
}
static_assert(kGroup[kGroups - 1][1] == kPresieved[sizeof kPresieved / sizeof *kPresieved - 1], "the last presieved prime");

struct PresieveTables {
    alignas(64) std::uint8_t bytes[stored_bytes()];
    const std::uint8_t *start[kGroups];
    PresieveTables() noexcept {
        std::uint8_t *at = bytes;
        for (u64 g = 0; g < kGroups; ++g) {
            const u64 per = period(g), stored = per + kSpan;
            std::memset(at, 0xff, stored);
            for (u64 j = 0; j < 4 && kGroup[g][j] > 1; ++j) {
                const u64 p = kGroup[g][j];
                std::uint8_t one[163];   // the pattern of p alone, p bytes long
                for (u64 b = 0; b < p; ++b) {
                    one[b] = 0xff;
                    for (int k = 0; k < 8; ++k)
                        if ((30 * b + kR[k]) % p == 0) one[b] = static_cast<std::uint8_t>(one[b] & ~(1u << k));
                }
                for (u64 b = 0, r = 0; b < stored; ++b, r = r + 1 == p ? 0 : r + 1) at[b] &= one[r];
            }
            start[g] = at;
            at += (stored + 15) / 16 * 16;
        }
    }
};
const PresieveTables &presieve_tables() noexcept {
    static const PresieveTables t;
    return t;
}

// d[0, run) = the AND of the eight patterns at s (and of d itself, if Into).
template <bool Into>
inline void and_eight(std::uint8_t *d, const std::uint8_t *const *s, u64 run) noexcept {
    const std::uint8_t *s0 = s[0], *s1 = s[1], *s2 = s[2], *s3 = s[3], *s4 = s[4], *s5 = s[5], *s6 = s[6], *s7 = s[7];
#if defined(__SSE2__)
    for (u64 j = 0; j < run; j += 16) {
        const auto ld = [j](const std::uint8_t *q) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + j)); };
        __m128i v = _mm_and_si128(_mm_and_si128(ld(s0), ld(s1)), _mm_and_si128(ld(s2), ld(s3)));
        v = _mm_and_si128(v, _mm_and_si128(_mm_and_si128(ld(s4), ld(s5)), _mm_and_si128(ld(s6), ld(s7))));
        if (Into) v = _mm_and_si128(v, _mm_load_si128(reinterpret_cast<const __m128i *>(d + j)));
        _mm_store_si128(reinterpret_cast<__m128i *>(d + j), v);
    }
#else
    for (u64 j = 0; j < run; j += 8) {
        const auto ld = [j](const std::uint8_t *q) {
            u64 v;
            std::memcpy(&v, q + j, 8);
            return v;
        };
        u64 v = ld(s0) & ld(s1) & ld(s2) & ld(s3) & ld(s4) & ld(s5) & ld(s6) & ld(s7);
        if (Into) v &= ld(d);
        std::memcpy(d + j, &v, 8);
    }
#endif
}
}  // namespace

void presieve(std::uint8_t *seg, u64 base, u64 bytes) noexcept {
    const PresieveTables &t = presieve_tables();
    u64 phase[kGroups];
    for (u64 g = 0; g < kGroups; ++g) phase[g] = base % period(g);
    for (u64 at = 0; at < bytes; at += kSpan) {   // two passes over each span, while it is in L1
        const u64 run = bytes - at < kSpan ? bytes - at : kSpan;
        const std::uint8_t *s[kGroups];
        for (u64 g = 0; g < kGroups; ++g) s[g] = t.start[g] + phase[g];
        and_eight<false>(seg + at, s, run);
        and_eight<true>(seg + at, s + 8, run);
        for (u64 g = 0; g < kGroups; ++g) phase[g] = (phase[g] + run) % period(g);
    }
}

namespace {
// Each word's primes go out four at a time, their count known in advance: up to three stores
// past a word's last prime are overwritten by the next word's.  A word with no bits left reads
// as bit 64 where ctz is the instruction that counts 64 trailing zeros in it (no extra step
// per prime: 0.97 of the sieve's time at the top of 1e11, 0.96 at 1e9), as bit 63 otherwise;
// either value is harmless past the count.
template <class Popcount, class Ctz>
inline u64 read_out_words(const std::uint8_t *seg, u64 v0, u64 words, u64 *out, Popcount popcount, Ctz ctz) noexcept {
    u64 k = 0;
    for (u64 w = 0; w < words; ++w, v0 += 240) {
        u64 bits;
        std::memcpy(&bits, seg + 8 * w, 8);
        u64 j = k;
        k += popcount(bits);
        while (j < k) {
            out[j] = v0 + kTables.value[ctz(bits)];
            bits &= bits - 1;
            out[j + 1] = v0 + kTables.value[ctz(bits)];
            bits &= bits - 1;
            out[j + 2] = v0 + kTables.value[ctz(bits)];
            bits &= bits - 1;
            out[j + 3] = v0 + kTables.value[ctz(bits)];
            bits &= bits - 1;
            j += 4;
        }
    }
    return k;
}
inline u64 ctz_or_63(u64 x) noexcept { return static_cast<u64>(__builtin_ctzll(x | u64{1} << 63)); }
// Population count without the instruction (not in the base x86-64 set).
inline u64 popcount_swar(u64 x) noexcept {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return (x * 0x0101010101010101u) >> 56;
}
#if defined(__x86_64__) && defined(__GNUC__)
// With the bit-counting instructions of the processors since about 2013 (popcnt, tzcnt, blsr).
__attribute__((target("popcnt,bmi"))) u64 read_out_bmi(const std::uint8_t *seg, u64 v0, u64 words,
                                                         u64 *out) noexcept {
    return read_out_words(seg, v0, words, out, [](u64 x) { return static_cast<u64>(__builtin_popcountll(x)); },
                          [](u64 x) {   // tzcnt: 64 for an empty word
                              u64 t;
                              __asm__("tzcnt %1, %0" : "=r"(t) : "r"(x) : "cc");
                              return t;
                          });
}
// (set while the library loads: the processor's feature bits are read first, as they may not be yet)
const bool kHasBmi = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
}();
#endif
}  // namespace

u64 read_out(const std::uint8_t *seg, u64 v0, u64 words, u64 *out) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasBmi) return read_out_bmi(seg, v0, words, out);
#endif
    return read_out_words(seg, v0, words, out, popcount_swar, ctz_or_63);
}
}  // namespace wheel

namespace {
// The first 70 primes; 353 is the 71st.
constexpr std::int64_t kSmallPrimes[70] = {
    2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,
    67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151,
    157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251,
    257, 263, 269, 271, 277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349};

// The caller's array as the sieve's sink.  Streaming stores write whole cache lines without
// reading them first and keep the list from pushing the segment out of the caches; they pay
// once the list is larger than the caches, and below that the plain stores leave it where
// the caller will read it.
struct OutSink {
    static constexpr bool kWholeList = true;   // never full: the sieve may take its larger segment
    std::int64_t *out;
    u64 n = 0;
    void put_run(const u64 *p, u64 k) noexcept {   // the primes are below 2^63: the same bits as int64_t
        std::memcpy(out + n, p, k * sizeof *p);
        n += k;
    }
    u64 prime(u64 i) const noexcept { return static_cast<u64>(out[i]); }
    u64 count() const noexcept { return n; }
    static bool full() noexcept { return false; }
};
#if defined(__SSE2__) && defined(__x86_64__)
// Streams whole 64-byte lines only: the primes up to the first line boundary of the array go
// with plain stores, and the last primes of each run wait in `line` until they fill one.
struct StreamSink : OutSink {   // out aligned to 8 bytes
    alignas(16) u64 line[8];
    u64 head = 0, written = 0, pending = 0;
    explicit StreamSink(std::int64_t *o) noexcept : OutSink{o} {
        head = ((64 - (reinterpret_cast<std::uintptr_t>(o) & 63)) & 63) / 8;
    }
    void stream_line(const u64 *p) noexcept {
        __m128i *d = reinterpret_cast<__m128i *>(out + written);
        const __m128i *s = reinterpret_cast<const __m128i *>(p);
        _mm_stream_si128(d, _mm_loadu_si128(s));
        _mm_stream_si128(d + 1, _mm_loadu_si128(s + 1));
        _mm_stream_si128(d + 2, _mm_loadu_si128(s + 2));
        _mm_stream_si128(d + 3, _mm_loadu_si128(s + 3));
        written += 8;
    }
    void put_run(const u64 *p, u64 k) noexcept {
        n += k;
        while (written < head && k) {
            out[written++] = static_cast<std::int64_t>(*p++);
            --k;
        }
        if (pending) {
            while (pending < 8 && k) {
                line[pending++] = *p++;
                --k;
            }
            if (pending < 8) return;
            stream_line(line);
            pending = 0;
        }
        for (; k >= 8; k -= 8, p += 8) stream_line(p);
        for (; pending < k; ++pending) line[pending] = p[pending];
    }
    u64 prime(u64 i) const noexcept { return i < written ? static_cast<u64>(out[i]) : line[i - written]; }
    void finish() noexcept {
        for (u64 i = 0; i < pending; ++i) out[written + i] = static_cast<std::int64_t>(line[i]);
        written += pending;
        pending = 0;
        _mm_sfence();
    }
};
constexpr u64 kStreamFrom = 4000000;   // bound from which the list (about 2 MiB) streams
#endif

// Strong probable prime to base a (n odd, n > a).
bool strong_probable_prime(const Montgomery &m, u64 d, int s, u64 a) noexcept {
    const u64 one = m.one, minus_one = m.n - m.one;
    u64 x = one, b = m.to(a);
    for (u64 e = d; e; e >>= 1) {   // x = a^d
        if (e & 1) x = m.mul(x, b);
        b = m.mul(b, b);
    }
    if (x == one || x == minus_one) return true;
    for (int r = 1; r < s; ++r) {
        x = m.mul(x, x);
        if (x == minus_one) return true;
        if (x == one) return false;
    }
    return false;
}
}  // namespace

bool IsPrime64(u64 n) noexcept {
    static constexpr u64 kBases[12] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2) return false;
    for (u64 p : kBases) {
        if (n % p == 0) return n == p;
    }
    if (n < 41 * 41) return true;   // no factor up to 37, and 41 would be the least one left
    u64 d = n - 1;
    int s = 0;
    while (!(d & 1)) {
        d >>= 1;
        ++s;
    }
    const Montgomery m(n);
    for (u64 a : kBases) {
        if (!strong_probable_prime(m, d, s, a)) return false;
    }
    return true;
}

}  // namespace calvora

extern "C" {

int64_t Primes(uint64_t n, int64_t *out) {
    if (n < 2) return 0;
    if (n <= 352) {
        int64_t i = 0;
        while (i < 70 && calvora::kSmallPrimes[i] <= static_cast<int64_t>(n)) {
            out[i] = calvora::kSmallPrimes[i];
            ++i;
        }
        return i;
    }
    // by design: the sieve keeps one bit per number prime to 30 in 384 KiB segments and works for every
    // 64-bit bound; the listed primes are those of the table, odd-number and 6k +- 1 sieves.
#if defined(__SSE2__) && defined(__x86_64__)
    if (n >= calvora::kStreamFrom && reinterpret_cast<std::uintptr_t>(out) % 8 == 0) {
        calvora::StreamSink sink(out);
        calvora::SievePrimes(n, sink);
        sink.finish();
        return static_cast<int64_t>(sink.n);
    }
#endif
    calvora::OutSink sink{out};
    calvora::SievePrimes(n, sink);
    return static_cast<int64_t>(sink.n);
}

int8_t IsPrime(uint64_t n) {
    // note: below 2^62 the same answers as trial division with the quotient test; above, where the
    // extended quotient can no longer show a fraction of 1/d, still exact.
    return calvora::IsPrime64(n) ? 1 : 0;
}

}  // extern "C"
