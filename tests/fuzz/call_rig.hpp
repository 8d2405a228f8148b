// tests/fuzz/call_rig.hpp: calls any export of both libraries from a string of bytes
//
// A call is decoded from bytes: the export by index over the whole export table, then
// each argument (arbitrary bit patterns, special values or small numbers for scalars;
// arrays, records, texts and buffers laid out in heap blocks of exactly the documented
// size, with guard bytes around every writable one).  After the call the rig checks
// what every host may rely on: nothing written outside the blocks, read-only blocks
// unchanged, and the documented range of results and outputs.  The fuzz targets, the
// corpus replay and the concurrency test share it.
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calvora/complex.h"
#include "calvora/elementary.h"
#include "calvora/machine.h"
#include "exports_table.hpp"
#include "quiet_stdout.hpp"

namespace rig {

using exports_table::Export;
using exports_table::Kind;
using exports_table::Value;

// The bytes of one input, read front to back; zeros once they run out.
class Bytes {
public:
    Bytes(const uint8_t *p, size_t n) : p_(p), n_(n) {}
    uint8_t byte() { return n_ ? (--n_, *p_++) : 0; }
    uint64_t bits(int nbytes) {
        uint64_t v = 0;
        for (int i = 0; i < nbytes; ++i) v |= uint64_t{byte()} << (8 * i);
        return v;
    }
    size_t left() const { return n_; }

private:
    const uint8_t *p_;
    size_t n_;
};

inline constexpr size_t kGuard = 16;
inline constexpr unsigned char kGuardByte = 0xA5;
inline constexpr unsigned char kFillByte = 0x5A;   // untouched output space

// One heap block handed to an export.  A writable block sits between guard bytes
// (and ASan's redzones); a read-only one is allocated to its exact size, so that
// any read past it is out of bounds.
struct Block {
    std::vector<unsigned char> mem;   // guard, payload, guard
    size_t size = 0;
    bool writable = false;
    std::vector<unsigned char> before;   // payload as passed

    static std::shared_ptr<Block> make(size_t size, bool writable) {
        auto b = std::make_shared<Block>();
        b->size = size;
        b->writable = writable;
        const size_t g = writable ? kGuard : 0;
        // an empty array still gets a valid address (one byte, too short for any element)
        b->mem.assign(std::max<size_t>(size + 2 * g, 1), writable ? kGuardByte : 0);
        if (writable) std::memset(b->mem.data() + g, kFillByte, size);
        return b;
    }
    unsigned char *data() { return mem.data() + (writable ? kGuard : 0); }
    const unsigned char *data() const { return mem.data() + (writable ? kGuard : 0); }
    void seal() { before.assign(data(), data() + size); }
    bool guards_intact() const {
        if (!writable) return true;
        for (size_t i = 0; i < kGuard; ++i)
            if (mem[i] != kGuardByte || mem[kGuard + size + i] != kGuardByte) return false;
        return true;
    }
    bool unchanged() const { return size == 0 || std::memcmp(data(), before.data(), size) == 0; }
};

// Scalars: a mode byte picks raw bits, a special value or a small number.
inline double special_double(uint8_t i) {
    static const double t[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 3.0, 10.0, 100.0, 1e6,
                               INFINITY, -INFINITY, NAN, -NAN, 1.7976931348623157e308,
                               -1.7976931348623157e308, 4.9406564584124654e-324, 2.2250738585072014e-308,
                               1e-300, 1e31, 2147483648.0, -2147483649.0, 9007199254740992.0,
                               9223372036854775808.0, 1.8446744073709552e19, 0.975, 0.025, 0.05,
                               1e-10, 0.9999999999999999, 1.0000000000000002, 2.220446049250313e-16,
                               1.44115188075856e+17, 4.5e5, 709.78, 1000.0, -1000.0, 1e-5, 0.1, 30.0};
    return t[i % (sizeof t / sizeof t[0])];
}

inline double take_double(Bytes &in) {
    const uint8_t mode = in.byte();
    switch (mode & 3) {
    case 0: {
        const uint64_t u = in.bits(8);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    case 1: return special_double(in.byte());
    case 2: return static_cast<int8_t>(in.byte());
    default: return static_cast<double>(in.bits(2)) / 65535.0 * (mode & 4 ? 1.0 : 100.0);
    }
}

inline int64_t take_int(Bytes &in, int width) {
    const uint8_t mode = in.byte();
    switch (mode & 3) {
    case 0: {
        const uint64_t u = in.bits(width);
        if (width == 4) return static_cast<int32_t>(static_cast<uint32_t>(u));
        return static_cast<int64_t>(u);
    }
    case 1: {
        static const int64_t t[] = {0, 1, -1, 2, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1,
                                    1 << 30, 65536, 46341, 92, 93, -92, 170, 171, 1000000};
        return t[in.byte() % (sizeof t / sizeof t[0])];
    }
    case 2: return static_cast<int8_t>(in.byte());
    default: return static_cast<int16_t>(in.bits(2));
    }
}

inline bool is(const Export &e, std::string_view name) { return name == e.name; }

// Limits that keep one call cheap; the bounded-work tests cover the large arguments.
struct Limits {
    uint64_t max_count = 64;         // array elements
    uint64_t max_primes = 1u << 17;  // Primes n
    size_t max_text = 300;           // text bytes
    bool cap_shapes = true;          // shapes and degrees of the costly distributions below 10^6,
                                     // counts and means of the discrete ones below 10^5
};

struct Case {
    const Export *e = nullptr;
    void *fn = nullptr;
    Value args[exports_table::kMaxParams]{};
    std::shared_ptr<Block> blocks[exports_table::kMaxParams];
};

// An argument kind the rig has no way to make: the call cannot be made, and
// skipping it would hide the export from every rig, so the program stops.
[[noreturn]] inline void cannot_decode(const Export &e, int i) {
    std::fprintf(stderr, "call rig: cannot decode argument %d (%s) of %s: kind %d has no decoder\n", i,
                 e.param_names[i], e.name, static_cast<int>(e.params[i]));
    std::abort();
}

// Decodes one call of export e from the bytes.
inline Case decode(const Export &e, void *fn, Bytes &in, const Limits &lim) {
    Case c;
    c.e = &e;
    c.fn = fn;
    bool decoded[exports_table::kMaxParams] = {};
    // Scalars first: the array sizes depend on them.
    for (int i = 0; i < e.nparams; ++i) {
        Value &v = c.args[i];
        decoded[i] = true;
        switch (e.params[i]) {
        case Kind::Double: v.d = take_double(in); break;
        case Kind::Float: v.f = static_cast<float>(take_double(in)); break;
        case Kind::Int8: v.i = static_cast<int8_t>(in.byte()); break;
        case Kind::Int32: v.i = take_int(in, 4); break;
        case Kind::UInt32: v.u = static_cast<uint32_t>(take_int(in, 4)); break;
        case Kind::Int64: v.i = take_int(in, 8); break;
        case Kind::UInt64:
            v.u = static_cast<uint64_t>(take_int(in, 8));
            if (std::string_view(e.param_names[i]) == "n" && e.params[0] != Kind::UInt64)
                v.u %= lim.max_count + 1;   // the count of an array
            if (is(e, "Primes")) v.u %= lim.max_primes + 1;
            break;
        default: decoded[i] = false; break;   // a pointer: below
        }
    }
    // The searching inverses and the BetaInc-based functions cost more as their shapes
    // or degrees grow (up to seconds near 2^31); the fuzzer keeps them below 10^6.
    static const char *const shaped[] = {"FINV", "TINV", "BetaINV", "GamINV", "ChiINV",
                                         "FCDF", "TCDF", "BetaCDF", "BetaInc"};
    if (lim.cap_shapes)
        for (const char *s : shaped)
            if (is(e, s))
                for (int i = 1; i < e.nparams; ++i) {
                    Value &v = c.args[i];
                    if (e.params[i] == Kind::Double && std::isfinite(v.d) && std::fabs(v.d) > 1e6) v.d = std::fmod(v.d, 1e6);
                    if (e.params[i] == Kind::Int32) v.i %= 1000000;
                }
    // The discrete sums and searches cost a term per unit of count or mean: a second
    // and more near 2^31 (BinoINV(0.19, 754984960, 0.39) takes 2 s).  The fuzzer keeps
    // counts and Poisson means below 10^5.
    static const char *const counted[] = {"Bino", "_NBino", "Hyge", "Pois"};
    if (lim.cap_shapes)
        for (const char *s : counted)
            if (std::string_view(e.name).substr(0, std::strlen(s)) == s)
                for (int i = 0; i < e.nparams; ++i) {
                    Value &v = c.args[i];
                    if (e.params[i] == Kind::Int32) v.i %= 100000;
                    if (e.params[i] == Kind::Double && std::string_view(e.param_names[i]) == "lambda" &&
                        std::isfinite(v.d) && std::fabs(v.d) > 1e5)
                        v.d = std::fmod(v.d, 1e5);
                }
    auto doubles = [&](size_t n, bool writable) {
        auto b = Block::make(n * sizeof(double), writable);
        for (size_t k = 0; k < n; ++k) {
            const double d = take_double(in);
            std::memcpy(b->data() + k * sizeof(double), &d, sizeof d);
        }
        return b;
    };
    for (int i = 0; i < e.nparams; ++i) {
        std::shared_ptr<Block> b;
        const size_t room = static_cast<size_t>(exports_table::RoomOf(e, i, c.args));
        switch (e.params[i]) {
        // every array and buffer is exactly as long as the room its declaration names
        case Kind::ConstDoublePtr: b = doubles(room, false); break;
        case Kind::DoublePtr: b = doubles(room, true); break;
        case Kind::Int32Ptr:
            b = Block::make(room * sizeof(int32_t), true);
            if (e.dirs[i] == exports_table::Dir::InOut) {
                const int32_t k = static_cast<int32_t>(take_int(in, 4));
                std::memcpy(b->data(), &k, sizeof k);
            }
            break;
        case Kind::Int64Ptr: b = Block::make(room * sizeof(int64_t), true); break;
        case Kind::CharPtr: b = Block::make(room, true); break;
        case Kind::ConstCharPtr: {
            const size_t len = std::min<size_t>((in.byte() | size_t{in.byte()} << 8) % (lim.max_text + 1), in.left());
            b = Block::make(len + 1, false);
            for (size_t k = 0; k < len; ++k) b->data()[k] = in.byte();
            b->data()[len] = 0;
            break;
        }
        case Kind::ConstComplexPtr: b = doubles(2, false); break;
        case Kind::ComplexPtr: b = Block::make(sizeof(Complex), true); break;
        case Kind::ConstDmsAnglePtr: {
            b = Block::make(sizeof(DmsAngle), false);
            DmsAngle a{};
            a.degrees = static_cast<int32_t>(take_int(in, 4));
            a.minutes = static_cast<int32_t>(take_int(in, 4));
            a.seconds = static_cast<int32_t>(take_int(in, 4));
            a.milliseconds = take_double(in);
            std::memcpy(b->data(), &a, sizeof a);
            break;
        }
        case Kind::DmsAnglePtr: b = Block::make(sizeof(DmsAngle), true); break;
        case Kind::MachineParamsPtr: b = Block::make(sizeof(MachineParams), true); break;
        default: break;
        }
        if (b) {
            b->seal();
            c.args[i].p = b->data();
            c.blocks[i] = std::move(b);
        } else if (!decoded[i]) {
            cannot_decode(e, i);
        }
    }
    // Swap: the same pointer twice is a documented use.
    if (is(e, "Swap") && (in.byte() & 7) == 0) {
        c.args[1] = c.args[0];
        c.blocks[1] = c.blocks[0];
    }
    return c;
}

// The same call on fresh copies of the writable blocks; read-only blocks stay shared.
inline Case clone(const Case &c) {
    Case d = c;
    for (int i = 0; i < c.e->nparams; ++i) {
        if (!c.blocks[i] || !c.blocks[i]->writable) continue;
        bool done = false;
        for (int j = 0; j < i; ++j)
            if (c.blocks[j] == c.blocks[i]) {
                d.blocks[i] = d.blocks[j];
                done = true;
            }
        if (!done) d.blocks[i] = std::make_shared<Block>(*c.blocks[i]);
        d.args[i].p = d.blocks[i]->data();
    }
    return d;
}

inline Value call(const Case &c) { return exports_table::Call(*c.e, c.fn, c.args); }

// What a call produced: its result's bits and every block's bytes.
inline std::string outcome(const Case &c, Value r) {
    if (c.e->ret == Kind::DoublePtr || c.e->ret == Kind::ConstCharPtr)   // ArrSort gives back its array
        r.u = (c.blocks[0] && r.p == c.blocks[0]->data()) ? 1 : 2;
    if (c.e->ret == Kind::Float) {
        const float f = r.f;
        r.u = 0;
        std::memcpy(&r.u, &f, sizeof f);
    }
    std::string s(reinterpret_cast<const char *>(&r.u), sizeof r.u);
    for (int i = 0; i < c.e->nparams; ++i)
        if (c.blocks[i]) s.append(reinterpret_cast<const char *>(c.blocks[i]->data()), c.blocks[i]->size);
    return s;
}

// Checks what the host may rely on after the call; returns a description of the first
// broken promise, or an empty text.
inline std::string check(const Case &c, Value r) {
    const Export &e = *c.e;
    for (int i = 0; i < e.nparams; ++i) {
        const Block *b = c.blocks[i].get();
        if (!b) continue;
        if (!b->guards_intact()) return std::string("wrote outside argument ") + e.param_names[i];
        if (!b->writable && !b->unchanged()) return std::string("changed read-only argument ") + e.param_names[i];
    }
    const int64_t ri = r.i;
    auto untouched_from = [&](int arg, size_t from) {
        const Block &b = *c.blocks[arg];
        for (size_t k = from; k < b.size; ++k)
            if (b.data()[k] != kFillByte) return false;
        return true;
    };
    auto digits = [&](int lo, int hi, const char *set) -> std::string {
        const char *buf = static_cast<const char *>(c.args[1].p);
        if (ri < lo || ri > hi) return "digit count out of range";
        if (std::strlen(buf) != static_cast<size_t>(ri)) return "digit count differs from the text";
        for (int k = 0; k < ri; ++k)
            if (!std::strchr(set, buf[k])) return "not a digit of the base";
        return {};
    };
    const std::string_view n = e.name;
    if (n == "Bin") return digits(1, 32, "01");
    if (n == "Oct") return digits(1, 11, "01234567");
    if (n == "Hex") return digits(1, 8, "0123456789ABCDEF");
    if (n == "IsPrime" || n == "Even") return (ri == 0 || ri == 1) ? "" : "not 0 or 1";
    if (n == "Odd") return (ri >= -1 && ri <= 1) ? "" : "not -1, 0 or 1";
    if (n == "Rnd") return (r.d >= 0.0 && r.d < 1.0) ? "" : "outside [0, 1)";
    if (n == "Primes") {
        const uint64_t x = c.args[0].u;
        if (ri < 0 || static_cast<uint64_t>(ri) > exports_table::PrimeCountBound(x)) return "more primes than the room";
        const int64_t *p = static_cast<const int64_t *>(c.args[1].p);
        for (int64_t k = 0; k < ri; ++k)
            if (p[k] < 2 || static_cast<uint64_t>(p[k]) > x || (k && p[k] <= p[k - 1])) return "not ascending primes <= n";
        return {};
    }
    if (n == "Fctr") {
        if (ri < 1 || ri > 15) return "pair count out of range";
        if (!untouched_from(1, static_cast<size_t>(ri) * 2 * sizeof(int64_t))) return "wrote past its pairs";
        return {};
    }
    if (n == "CFrac") {
        if (ri < 0 || ri > 17) return "quotient count out of range";
        if (!untouched_from(1, static_cast<size_t>(ri) * sizeof(int64_t))) return "wrote past its quotients";
        return {};
    }
    if (n == "Rat") return (ri >= 0 && ri <= 15) ? "" : "quotient count out of range";   // a0 and up to 14 more
    auto zero = [](const void *p) {
        Complex z;
        std::memcpy(&z, p, sizeof z);
        return z.re == 0.0 && z.im == 0.0;
    };
    if (n == "CDiv" && zero(c.args[1].p) && !untouched_from(2, 0)) return "wrote the result of a division by 0";
    if (n == "ArrSort" && r.p != c.args[0].p) return "did not return its array";
    // The discrete mass and cumulative functions are never negative.  (Sums of many
    // terms may pass 1 by rounding and the continuous ones give their formula's IEEE
    // value outside the domain, so no upper bound is asked here.)
    static const char *const probs[] = {"BinoPDF", "BinoCDF", "_NBinoPDF", "_NBinoCDF", "HygePDF", "HygeCDF",
                                        "PoisPDF", "PoisCDF", "GeoPDF", "GeoCDF", "DUniPDF", "DUniCDF"};
    for (const char *p : probs)
        if (n == p && r.d < 0.0) return "negative probability";
    return {};
}

// The exports, resolved in the loaded libraries (null where a name is missing).
struct Library {
    std::vector<void *> fns;
    Library(const char *calvora, const char *norvale) {
        void *hc = dlopen(calvora, RTLD_NOW | RTLD_LOCAL);
        void *hn = dlopen(norvale, RTLD_NOW | RTLD_LOCAL);
        if (!hc || !hn) {
            std::fprintf(stderr, "cannot load the libraries: %s\n", dlerror());
            std::abort();
        }
        for (const Export &e : exports_table::kExports)
            fns.push_back(dlsym(std::string_view(e.lib) == "calvora" ? hc : hn, e.name));
    }
};

// Fctr and the incomplete beta function write to the console: send it nowhere.
inline void silence_stdout() {
    std::fflush(stdout);
    if (!std::freopen("/dev/null", "w", stdout)) std::perror("freopen");
}

}  // namespace rig
