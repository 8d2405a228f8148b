// tests/fuzz/rig_test.cpp: the checks of the call rig catch the faults they are for
//
// Stand-ins with the signature of an export misbehave in one way each; the rig,
// given the export's table entry and the stand-in, must name the broken promise.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "call_rig.hpp"

namespace {

int32_t bin_writes_34(int32_t, char *buf) {
    std::memset(buf, '1', 33);
    buf[33] = 0;
    return 33;
}
int32_t bin_short_text(int32_t, char *buf) {
    std::strcpy(buf, "10");
    return 3;
}
void cdiv_writes_anyway(const Complex *, const Complex *, Complex *r) { r->re = r->im = 0; }
double sum_scribbles(const double *v, uint64_t n) {
    if (n) const_cast<double *>(v)[0] = 42;
    return 0;
}
int64_t primes_overrun(uint64_t n, int64_t *out) {
    const uint64_t room = exports_table::PrimeCountBound(n);
    for (uint64_t k = 0; k <= room; ++k) out[k] = 2;
    return 0;
}
int64_t fctr_past_pairs(uint64_t, int64_t *out) {
    out[0] = 2, out[1] = 1, out[2] = 0;
    return 1;
}
int8_t isprime_minus_one(uint64_t) { return -1; }

const rig::Export &entry(std::string_view name) {
    for (const rig::Export &e : exports_table::kExports)
        if (name == e.name) return e;
    ADD_FAILURE() << name << " is not in the table";
    return exports_table::kExports[0];
}

struct Fault {
    const char *export_name;
    void *stand_in;
    std::vector<uint8_t> bytes;   // the arguments, as the fuzzer would give them
    const char *expected;
};

TEST(CallRig, NamesEachBrokenPromise) {
    const Fault faults[] = {
        {"Bin", reinterpret_cast<void *>(bin_writes_34), {2, 5}, "wrote outside argument buf"},
        {"Bin", reinterpret_cast<void *>(bin_short_text), {2, 5}, "digit count differs from the text"},
        // a = 3 + 0i, b = 0 + 0i (mode 2: small numbers)
        {"CDiv", reinterpret_cast<void *>(cdiv_writes_anyway), {2, 3, 2, 0, 2, 0, 2, 0}, "wrote the result of a division by 0"},
        {"ArrSum", reinterpret_cast<void *>(sum_scribbles), {2, 3, 2, 1, 2, 1, 2, 1}, "changed read-only argument values"},
        {"Primes", reinterpret_cast<void *>(primes_overrun), {2, 100}, "wrote outside argument out"},
        {"Fctr", reinterpret_cast<void *>(fctr_past_pairs), {2, 2}, "wrote past its pairs"},
        {"IsPrime", reinterpret_cast<void *>(isprime_minus_one), {2, 7}, "not 0 or 1"},
    };
    for (const Fault &f : faults) {
        rig::Bytes in(f.bytes.data(), f.bytes.size());
        const rig::Case c = rig::decode(entry(f.export_name), f.stand_in, in, rig::Limits{});
        EXPECT_EQ(rig::check(c, rig::call(c)), f.expected) << f.export_name;
    }
}

// Every argument kind of the interface decodes, and into the arguments the bytes say:
// the unsigned 32-bit counts of nCr, nCr2 and nPr among them.
TEST(CallRig, DecodesEveryExportsArguments) {
    const std::vector<uint8_t> bytes(200, 7);
    for (const rig::Export &e : exports_table::kExports) {
        rig::Bytes in(bytes.data(), bytes.size());
        rig::decode(e, nullptr, in, rig::Limits{});   // stops the program on a kind it cannot make
    }
    for (const char *name : {"nCr", "nCr2", "nPr"}) {
        // mode 0 (raw bits) n = 3000000000, mode 1 (table) k = 65536
        const std::vector<uint8_t> b = {0, 0x00, 0x5E, 0xD0, 0xB2, 1, 9};
        rig::Bytes in(b.data(), b.size());
        const rig::Case c = rig::decode(entry(name), nullptr, in, rig::Limits{});
        EXPECT_EQ(c.args[0].u, 3000000000u) << name;
        EXPECT_EQ(c.args[1].u, 65536u) << name;
    }
}

TEST(CallRigDeathTest, StopsOnAnArgumentKindItCannotDecode) {
    rig::Export e = entry("Abs");
    e.params[0] = rig::Kind::Void;   // no argument is of this kind
    const std::vector<uint8_t> b(16, 0);
    rig::Bytes in(b.data(), b.size());
    EXPECT_DEATH(rig::decode(e, nullptr, in, rig::Limits{}), "cannot decode argument 0 \\(x\\) of Abs");
}

}  // namespace
