// tests/fuzz/room_test.cpp: the rooms the headers declare hold what the exports write
//
// Every host sizes its output buffers by the room that the declaration's marker names
// (through the generated table).  Here each export that writes through a pointer is
// called on blocks of exactly that room, between guard bytes, over many decoded inputs;
// the inputs that make each one write the most must fill its room to the last element
// (a room is no larger than needed); and PrimeCountBound stays above the count of primes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string_view>
#include <vector>

#include "call_rig.hpp"

namespace {

using exports_table::Dir;

const rig::Library &Libraries() {
    static const rig::Library lib(CALVORA_LIB, NORVALE_LIB);
    return lib;
}

size_t IndexOf(std::string_view name) {
    for (size_t k = 0; k < exports_table::kExportCount; ++k)
        if (name == exports_table::kExports[k].name) return k;
    ADD_FAILURE() << name << " is not in the table";
    return 0;
}

// The exports that write through a pointer other than one record.
bool WritesAnArray(const rig::Export &e) {
    for (int i = 0; i < e.nparams; ++i)
        if (e.dirs[i] == Dir::Out || e.dirs[i] == Dir::InOut)
            if (e.params[i] != exports_table::Kind::ComplexPtr && e.params[i] != exports_table::Kind::DmsAnglePtr &&
                e.params[i] != exports_table::Kind::MachineParamsPtr)
                return true;
    return false;
}

TEST(Rooms, NoExportWritesPastTheRoomItsDeclarationNames) {
    std::mt19937_64 gen(20261224);
    rig::Limits lim;
    lim.max_primes = 1u << 14;   // Primes: bounds up to 16384, where the room is closest to the count
    int exports = 0;
    for (size_t k = 0; k < exports_table::kExportCount; ++k) {
        const rig::Export &e = exports_table::kExports[k];
        if (!WritesAnArray(e)) continue;
        ++exports;
        for (int run = 0; run < 3000; ++run) {
            std::vector<uint8_t> bytes(48);
            for (uint8_t &b : bytes) b = static_cast<uint8_t>(gen());
            rig::Bytes in(bytes.data(), bytes.size());
            const rig::Case c = rig::decode(e, Libraries().fns[k], in, lim);
            {
                rig::QuietStdout quiet;
                rig::call(c);
            }
            for (int i = 0; i < e.nparams; ++i) {
                if (!c.blocks[i]) continue;
                ASSERT_TRUE(c.blocks[i]->guards_intact()) << e.name << " wrote past " << e.param_names[i];
            }
        }
    }
    EXPECT_GE(exports, 14);   // the radix, number-theory, sorting and in-out exports
}

// The inputs that make each export write the most: the room must hold them exactly.
struct Fullest {
    const char *name;
    int param;                                   // the written parameter
    size_t element;                              // its element size
    uint64_t n;                                  // the argument a rule depends on
    std::function<void(void *fn, void *out)> call;
};

template <typename F>
F *As(void *fn) { return reinterpret_cast<F *>(fn); }

TEST(Rooms, TheFullestOutputFillsTheRoomToTheLastElement) {
    // Fctr factors the double nearest n, whose odd part is below 2^53: at most 2 and the
    // 13 odd primes 3 ... 43, whose product with 2 is this number (47 more passes 2^53)
    const uint64_t primorial14 = 13082761331670030ull;
    const Fullest cases[] = {
        {"Bin", 1, 1, 0, [](void *f, void *o) { As<int32_t(int32_t, char *)>(f)(-1, static_cast<char *>(o)); }},
        {"Oct", 1, 1, 0, [](void *f, void *o) { As<int32_t(int32_t, char *)>(f)(-1, static_cast<char *>(o)); }},
        {"Hex", 1, 1, 0, [](void *f, void *o) { As<int32_t(int32_t, char *)>(f)(-1, static_cast<char *>(o)); }},
        // the 17 quotients WorkingDigits + 1 allows (pi to 15 digits has no short expansion)
        {"CFrac", 1, 8, 0, [](void *f, void *o) { As<int32_t(double, int64_t *)>(f)(3.14159265358979, static_cast<int64_t *>(o)); }},
        {"Rat", 2, 4, 0, [](void *f, void *o) { As<int32_t(double, int32_t, int32_t *)>(f)(3.14159265358979, 3, static_cast<int32_t *>(o)); }},
        {"Fctr", 1, 8, primorial14, [](void *f, void *o) { As<int64_t(uint64_t, int64_t *)>(f)(13082761331670030ull, static_cast<int64_t *>(o)); }},
    };
    for (const Fullest &c : cases) {
        const size_t k = IndexOf(c.name);
        const rig::Export &e = exports_table::kExports[k];
        exports_table::Value a[exports_table::kMaxParams]{};
        a[0].u = c.n;
        const size_t room = static_cast<size_t>(exports_table::RoomOf(e, c.param, a));
        auto block = rig::Block::make(room * c.element, true);
        {
            rig::QuietStdout quiet;
            c.call(Libraries().fns[k], block->data());
        }
        EXPECT_TRUE(block->guards_intact()) << c.name;
        size_t last = 0;   // the extent of the bytes that changed
        for (size_t b = 0; b < block->size; ++b)
            if (block->data()[b] != rig::kFillByte) last = b + 1;
        EXPECT_EQ((last + c.element - 1) / c.element, room) << c.name << " does not fill its room";
    }
}

// A sieve of the numbers up to n: pi(m) for every m <= n.
std::vector<uint32_t> PrimeCounts(uint32_t n) {
    std::vector<bool> composite(n + 1);
    std::vector<uint32_t> pi(n + 1);
    uint32_t count = 0;
    for (uint32_t m = 2; m <= n; ++m) {
        if (!composite[m]) {
            ++count;
            for (uint64_t q = uint64_t{m} * m; q <= n; q += m) composite[q] = true;
        }
        pi[m] = count;
    }
    return pi;
}

TEST(Rooms, PrimeCountBoundStaysAboveTheCountOfPrimes) {
    const std::vector<uint32_t> pi = PrimeCounts(1u << 22);
    for (uint32_t n = 0; n < pi.size(); ++n) ASSERT_GE(exports_table::PrimeCountBound(n), pi[n]) << n;
    // pi(10^k), where the double evaluation is furthest from small whole numbers
    const uint64_t pi_of_power_of_ten[] = {4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534, 455052511,
                                           4118054813ull, 37607912018ull, 346065536839ull, 3204941750802ull,
                                           29844570422669ull, 279238341033925ull, 2623557157654233ull,
                                           24739954287740860ull, 234057667276344607ull};
    uint64_t n = 1;
    for (uint64_t count : pi_of_power_of_ten) {
        n *= 10;
        EXPECT_GT(exports_table::PrimeCountBound(n), count) << n;
        EXPECT_LT(exports_table::PrimeCountBound(n), count + count / 3 + 2) << n << ": a room far too large";
    }
    // and the export itself, up to 10^7, writes no more than that
    std::vector<int64_t> out(exports_table::PrimeCountBound(10000000));
    auto primes = As<int64_t(uint64_t, int64_t *)>(Libraries().fns[IndexOf("Primes")]);
    EXPECT_EQ(primes(10000000, out.data()), 664579);
}

}  // namespace
