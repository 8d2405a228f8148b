// tests/golden/golden_bits.cpp: every deterministic export's result bits, folded per export
//
// Each export is called on a fixed set of argument lists from a generator seeded by the
// export's name: doubles spread over many binades with both signs, probabilities in
// (0, 1) crowding towards 0 and 1, integers of a shared scale (so that a count and its
// bound are of one size), arrays, records and texts of the kinds the export reads, and
// special values.  The result's bits and the bytes of every written record, array and
// text are folded into one 64-bit hash per export (NaNs as one pattern: their sign and
// payload are the compiler's choice).  A change to any one result changes the hash, so a
// refactor that is meant to keep every bit shows each export whose bits moved.
//
//   golden_bits GOLDEN           compare with the golden file; name every export that differs
//   golden_bits --update GOLDEN  write the golden file anew
//   golden_bits --trace NAME     print each call of one export and its bits (to compare builds)
//
// Rnd (a generator's state) and Info (the build stamp) are left out.  The console is
// silenced while the libraries are called (Fctr and BetaInc write to it).
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exports_table.hpp"
#include "quiet_stdout.hpp"

namespace {

using exports_table::Dir;
using exports_table::Export;
using exports_table::Kind;
using exports_table::Value;

// Calls per export.  The costly ones get fewer, so that the whole run stays within
// seconds; every count is fixed, so the hash never depends on the machine's speed.
constexpr int kDefaultCalls = 50000;
struct Budget {
    const char *name;
    int calls;
};
const Budget kBudgets[] = {
    {"Diag", 1}, {"E", 1}, {"EConst", 1}, {"Eps", 1}, {"Epsilon", 1}, {"Pi", 1}, {"PiConst", 1},
    // about 2 ms, 0.5 ms, 0.35 ms, ... per call on a loaded machine
    {"PoisINV", 2000}, {"GamINV", 5000}, {"ChiINV", 8000}, {"Primes", 10000}, {"BinoINV", 10000},
    {"FINV", 20000}, {"BetaINV", 20000}, {"BinoCDF", 30000}, {"TINV", 30000},
};

int CallsFor(std::string_view name) {
    if (const char *v = std::getenv("CALVORA_GOLDEN_CALLS")) return std::atoi(v);   // timing runs only
    for (const Budget &b : kBudgets)
        if (name == b.name) return b.calls;
    return kDefaultCalls;
}

bool Excluded(std::string_view name) { return name == "Rnd" || name == "Info"; }

// --- the generator --------------------------------------------------------------
// Every draw is a statement or an operand of ?: , && or an initializer list of its own:
// the operands of one arithmetic expression are evaluated in an order the compiler
// chooses, which would give another build other inputs.
class Gen {
public:
    explicit Gen(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }   // [0, 1)
    int64_t range(int64_t lo, int64_t hi) {                                   // [lo, hi]
        return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t s_;
};

const double kSpecials[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 3.0, 10.0, 100.0, 1e6,
                            INFINITY, -INFINITY, NAN, 1.7976931348623157e308, -1.7976931348623157e308,
                            4.9406564584124654e-324, 2.2250738585072014e-308, 1e-300, 1e31, -1e31,
                            2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0, 9007199254740992.0,
                            9223372036854775808.0, 1.8446744073709552e19, 0.975, 0.025, 1e-10,
                            0.9999999999999999, 1.0000000000000002, 2.220446049250313e-16, 709.78,
                            -745.2, 90.0, 180.0, 360.0, 45.0, 1e15, 1e16, 1e300, 3.141592653589793};

double Special(Gen &g) { return kSpecials[g.next() % (sizeof kSpecials / sizeof kSpecials[0])]; }

// A double over many binades, either sign, with integers, halves and special values.
double General(Gen &g) {
    const double u = g.unit();
    if (u < 0.06) return Special(g);
    if (u < 0.16) {
        const double k = static_cast<double>(g.range(-40, 200));
        return g.chance(0.3) ? k / 2 : k;
    }
    if (u < 0.28) {
        const double v = g.unit();
        return g.chance(0.5) ? v : 10 * v;
    }
    const double sign = g.chance(0.7) ? 1.0 : -1.0;
    const double m = 1.0 + g.unit();
    if (u < 0.90) return sign * std::ldexp(m, static_cast<int>(g.range(-30, 40)));
    return sign * std::ldexp(m, static_cast<int>(g.range(-1074, 1023)));
}

// A probability: uniform in (0, 1), crowding towards 0 and towards 1, sometimes outside.
double Probability(Gen &g) {
    const double u = g.unit();
    if (u < 0.40) return g.unit();
    if (u < 0.80) {
        const double m = 1.0 + g.unit();
        if (u < 0.60) return std::ldexp(m, -static_cast<int>(g.range(1, 70)));
        return 1.0 - std::ldexp(m, -static_cast<int>(g.range(1, 53))) / 2;
    }
    if (u < 0.90) return static_cast<double>(g.range(0, 20)) / 20.0;
    return General(g);
}

// A size in millimetres: within the tables, on their boundaries and beyond.
double Size(Gen &g) {
    const double u = g.unit();
    if (u < 0.70) return g.unit() * 3300.0;
    if (u < 0.85) return static_cast<double>(g.range(0, 3200));
    return General(g);
}

// One call's arguments share a scale for their integers, so that k, n, M and N come
// out of one size and meet each other's bounds about half of the time.  For the
// distributions (`moderate`) the scale stays below 2^22: their cost grows with their
// counts, and the counts near 2^31 are the bounded-work tests' part.
struct IntScale {
    double s;
    bool moderate;
    IntScale(Gen &g, bool moderate_) : moderate(moderate_) {
        const double u = g.unit();
        const int top = moderate ? 22 : 30;
        s = u < 0.6 ? std::ldexp(1.0, static_cast<int>(g.range(0, 10)))
                    : u < 0.97 ? std::ldexp(1.0, static_cast<int>(g.range(0, 16)))
                               : std::ldexp(1.0, static_cast<int>(g.range(0, top)));
    }
};

int64_t Integer(Gen &g, const IntScale &sc) {
    static const int64_t wide[] = {0, 1, -1, 2, 3, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1,
                                   1 << 30, 46341, 65536, 170, 171, 92, 93, 12, 13};
    static const int64_t narrow[] = {0, 1, -1, 2, 3, INT32_MIN, 170, 171, 12, 13};
    const double u = g.unit();
    if (u < 0.08)
        return sc.moderate ? narrow[g.next() % (sizeof narrow / sizeof narrow[0])]
                           : wide[g.next() % (sizeof wide / sizeof wide[0])];
    if (u < 0.14) return g.range(-20, -1);
    if (u < 0.30) return g.range(0, 30);
    return std::min<int64_t>(INT32_MAX, static_cast<int64_t>(std::floor(sc.s * g.unit() * 1.5)));
}

// A shape, scale or rate of a distribution: mostly positive, up to 2^24, where the
// searches and sums stay cheap (beyond is the bounded-work tests' part).
double Shape(Gen &g) {
    const double u = g.unit();
    if (u < 0.08) return Special(g);
    if (u < 0.20) {
        const double k = static_cast<double>(g.range(1, 60));
        return g.chance(0.3) ? k / 2 : k;
    }
    const double sign = g.chance(0.92) ? 1.0 : -1.0;
    const double m = 1.0 + g.unit();
    if (u < 0.90) return sign * std::ldexp(m, static_cast<int>(g.range(-8, 16)));
    return sign * std::ldexp(m, static_cast<int>(g.range(16, 23)));
}

// The distributions, and the special functions they are built on, whose cost grows
// with their parameters.
bool Moderate(std::string_view name) {
    for (const char *tail : {"CDF", "PDF", "INV", "MEAN", "VAR"})
        if (name.size() > 3 && name.substr(name.size() - std::strlen(tail)) == tail) return true;
    return name.substr(0, 6) == "_NBino" || name == "Beta" || name == "BetaInc";
}

// An unsigned 64-bit argument that is not a count: every size up to 2^64.
uint64_t Wide(Gen &g) {
    const int bits = static_cast<int>(g.range(1, 64));
    const uint64_t v = g.next();
    return bits == 64 ? v : v & ((uint64_t{1} << bits) - 1);
}

// Elements of an array: a cluster about a centre, small integers (repeats for the
// mode), or values of every size.
void FillArray(Gen &g, double *v, size_t n) {
    const double u = g.unit();
    const double centre = General(g), spread = std::fabs(General(g));
    for (size_t k = 0; k < n; ++k) {
        if (u < 0.5) v[k] = centre + spread * (g.unit() - 0.5);
        else if (u < 0.75) v[k] = static_cast<double>(g.range(0, 6));
        else v[k] = General(g);
    }
}

std::string Text(Gen &g, std::string_view param) {
    static const char *const letters[] = {"A", "B", "C", "CD", "D", "E", "EF", "F", "FG", "G", "H",
                                          "JS", "J", "K", "M", "N", "P", "R", "S", "T", "U", "V",
                                          "X", "Y", "Z", "ZA", "ZB", "ZC"};
    std::string s;
    if (param == "letter") {
        if (g.chance(0.9)) {
            s = letters[g.next() % (sizeof letters / sizeof letters[0])];
            if (g.chance(0.4))
                for (char &c : s) c = static_cast<char>(c - 'A' + 'a');
            return s;
        }
    } else if (param == "grade") {
        if (g.chance(0.9)) {
            const int64_t k = g.range(-1, g.chance(0.8) ? 18 : 70);
            s = k < 0 ? "IT01" : "IT" + std::to_string(k);
            if (g.chance(0.05)) s = "IT " + s.substr(2);
            return s;
        }
    } else if (g.chance(0.85)) {   // a radix literal
        static const char *const prefixes[] = {"&B", "&O", "&H", "&b", "&o", "&h", "&", ""};
        s = prefixes[g.next() % 8];
        const int64_t len = g.range(0, 40);
        for (int64_t k = 0; k < len; ++k) {
            const int digits = g.chance(0.8) ? 16 : 22;   // now and then a letter beyond the base
            s += "0123456789ABCDEFabcdef"[g.next() % digits];
        }
        return s;
    }
    const int64_t len = g.range(0, 12);
    for (int64_t k = 0; k < len; ++k) s += static_cast<char>(g.range(1, 127));
    return s;
}

// --- the fold --------------------------------------------------------------------
struct Fold {
    uint64_t h = 0xCBF29CE484222325u;
    void bytes(const void *p, size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 0x100000001B3u;
    }
    void u64(uint64_t v) { bytes(&v, sizeof v); }
    void d(double x) {
        uint64_t u;
        std::memcpy(&u, &x, sizeof u);
        if (std::isnan(x)) u = 0x7FF8000000000000u;
        u64(u);
    }
};

// One pointer argument: its elements, the kind of them, and whether the call writes it.
struct Block {
    std::vector<unsigned char> mem;
    Kind kind;
    bool written;
};

size_t ElementSize(Kind k) {
    switch (k) {
    case Kind::DoublePtr: case Kind::ConstDoublePtr: case Kind::Int64Ptr: return 8;
    case Kind::Int32Ptr: return 4;
    case Kind::CharPtr: return 1;
    case Kind::ComplexPtr: case Kind::ConstComplexPtr: return 16;
    case Kind::DmsAnglePtr: case Kind::ConstDmsAnglePtr: return 24;
    case Kind::MachineParamsPtr: return 13 * 8;
    default: return 0;
    }
}

// Folds what a call wrote into a block, field by field (doubles with their NaNs as one;
// the gap of a DmsAngle is not the library's).
void FoldBlock(Fold &f, const Block &b) {
    const unsigned char *p = b.mem.data();
    const size_t n = b.mem.size();
    switch (b.kind) {
    case Kind::DoublePtr: case Kind::ComplexPtr: case Kind::MachineParamsPtr:
        for (size_t k = 0; k + 8 <= n; k += 8) {
            double x;
            std::memcpy(&x, p + k, 8);
            f.d(x);
        }
        break;
    case Kind::DmsAnglePtr: {
        f.bytes(p, 12);
        double ms;
        std::memcpy(&ms, p + 16, 8);
        f.d(ms);
        break;
    }
    default: f.bytes(p, n); break;
    }
}

struct Library {
    std::vector<void *> fns;
    Library() {
        void *hc = dlopen(CALVORA_LIB, RTLD_NOW | RTLD_LOCAL);
        void *hn = dlopen(NORVALE_LIB, RTLD_NOW | RTLD_LOCAL);
        if (!hc || !hn) {
            std::fprintf(stderr, "cannot load the libraries: %s\n", dlerror());
            std::exit(2);
        }
        for (const Export &e : exports_table::kExports)
            fns.push_back(dlsym(std::string_view(e.lib) == "calvora" ? hc : hn, e.name));
    }
};

uint64_t SeedOf(std::string_view name) {
    Fold f;
    f.bytes(name.data(), name.size());
    return f.h;
}

// Draws the arguments of one call of e; `blocks` and `texts` hold what the pointers
// point to.
void Draw(const Export &e, Gen &g, Value *a, std::vector<Block> &blocks, std::vector<std::string> &texts) {
    const std::string_view name = e.name;
    const bool moderate = Moderate(name);
    const IntScale sc(g, moderate);
    bool counts[exports_table::kMaxParams] = {};
    for (int i = 0; i < e.nparams; ++i)
        if (e.rooms[i].rule == exports_table::RoomRule::Count) counts[e.rooms[i].arg] = true;
    for (int i = 0; i < e.nparams; ++i) {
        const std::string_view p = e.param_names[i];
        Value &v = a[i];
        switch (e.params[i]) {
        case Kind::Double:
            if (p == "p" || p == "q" || p == "alpha" || (name == "ErfINV" && p == "y")) v.d = Probability(g);
            else if (p == "size") v.d = Size(g);
            else if (moderate && i > 0) v.d = Shape(g);
            else v.d = General(g);
            break;
        case Kind::Float: v.f = static_cast<float>(General(g)); break;
        case Kind::Int8: case Kind::Int32: case Kind::Int64: v.i = Integer(g, sc); break;
        case Kind::UInt32: v.u = static_cast<uint32_t>(Integer(g, sc)); break;
        case Kind::UInt64:
            if (counts[i]) v.u = g.chance(0.8) ? g.range(0, 16) : g.range(17, 64);   // an array's count
            else if (name == "Primes") v.u = g.chance(0.9) ? Wide(g) % 2000 : Wide(g) % 200000;
            else v.u = Wide(g);
            break;
        default: break;
        }
    }
    blocks.assign(e.nparams, Block{});
    texts.assign(e.nparams, std::string{});
    for (int i = 0; i < e.nparams; ++i) {
        const Kind k = e.params[i];
        if (k == Kind::ConstCharPtr) {
            texts[i] = Text(g, e.param_names[i]);
            a[i].p = texts[i].data();
            continue;
        }
        const size_t es = ElementSize(k);
        if (!es) continue;
        const size_t room = static_cast<size_t>(exports_table::RoomOf(e, i, a));
        Block &b = blocks[i];
        b.kind = k;
        b.written = e.dirs[i] == Dir::Out || e.dirs[i] == Dir::InOut;
        b.mem.assign(std::max<size_t>(room * es, 1), 0x5A);
        unsigned char *m = b.mem.data();
        if (e.dirs[i] == Dir::In || e.dirs[i] == Dir::InOut) {
            switch (k) {
            case Kind::DoublePtr: case Kind::ConstDoublePtr:
                FillArray(g, reinterpret_cast<double *>(m), room);
                break;
            case Kind::ConstComplexPtr: {
                const double z[2] = {General(g), g.chance(0.1) ? 0.0 : General(g)};
                std::memcpy(m, z, sizeof z);
                break;
            }
            case Kind::ConstDmsAnglePtr: {
                const int32_t f[4] = {static_cast<int32_t>(Integer(g, sc)),
                                      static_cast<int32_t>(g.chance(0.8) ? g.range(0, 59) : Integer(g, sc)),
                                      static_cast<int32_t>(g.chance(0.8) ? g.range(0, 59) : Integer(g, sc)), 0};
                const double ms = g.chance(0.7) ? g.unit() * 1000.0 : General(g);
                std::memcpy(m, f, sizeof f);
                std::memcpy(m + 16, &ms, sizeof ms);
                break;
            }
            case Kind::Int32Ptr:
                for (size_t j = 0; j < room; ++j) {
                    const int32_t x = static_cast<int32_t>(g.chance(0.7) ? g.range(-1100, 1100) : Integer(g, sc));
                    std::memcpy(m + 4 * j, &x, 4);
                }
                break;
            default: break;
            }
        }
        a[i].p = m;
    }
    // Swap: the same record twice is a documented use.
    if (name == "Swap" && g.chance(0.1)) a[1].p = a[0].p;
}

// Calls e `calls` times; folds each call's result and written blocks.  With `trace`,
// prints every call (arguments and the call's own fold) to stderr.
uint64_t Run(const Export &e, void *fn, int calls, bool trace) {
    Gen g(SeedOf(e.name));
    Fold total;
    Value a[exports_table::kMaxParams];
    std::vector<Block> blocks;
    std::vector<std::string> texts;
    for (int c = 0; c < calls; ++c) {
        std::memset(a, 0, sizeof a);
        Draw(e, g, a, blocks, texts);
        std::string args;
        if (trace)
            for (int i = 0; i < e.nparams; ++i) {
                char buf[64];
                if (e.params[i] == Kind::Double) std::snprintf(buf, sizeof buf, " %a", a[i].d);
                else if (e.params[i] == Kind::ConstCharPtr) std::snprintf(buf, sizeof buf, " \"%.40s\"", texts[i].c_str());
                else if (ElementSize(e.params[i])) std::snprintf(buf, sizeof buf, " [%zu bytes]", blocks[i].mem.size());
                else std::snprintf(buf, sizeof buf, " %" PRId64, a[i].i);
                args += buf;
            }
        const auto t0 = std::chrono::steady_clock::now();
        const Value r = exports_table::Call(e, fn, a);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        Fold one;
        switch (e.ret) {
        case Kind::Void: break;
        case Kind::Double: one.d(r.d); break;
        case Kind::Float: one.d(r.f); break;
        case Kind::DoublePtr: one.u64(r.p == a[0].p ? 1 : 2); break;   // ArrSort hands back its array
        default: one.u64(r.u); break;
        }
        for (const Block &b : blocks)
            if (b.written) FoldBlock(one, b);
        total.u64(one.h);
        if (trace) std::fprintf(stderr, "%d%s -> %016" PRIx64 " (%.0f us)\n", c, args.c_str(), one.h, us);
    }
    return total.h;
}

struct Line {
    int calls;
    uint64_t hash;
};

std::map<std::string, Line> ReadGolden(const char *path) {
    std::map<std::string, Line> m;
    std::ifstream in(path);
    std::string s;
    while (std::getline(in, s)) {
        if (s.empty() || s[0] == '#') continue;
        std::istringstream ls(s);
        std::string name, hex;
        int calls = 0;
        if (ls >> name >> calls >> hex) m[name] = {calls, std::stoull(hex, nullptr, 16)};
    }
    return m;
}

int Usage() {
    std::fprintf(stderr, "usage: golden_bits GOLDEN | golden_bits --update GOLDEN | golden_bits --trace NAME\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    const bool update = mode == "--update", tracing = mode == "--trace";
    if ((update || tracing) && argc != 3) return Usage();
    const char *arg = (update || tracing) ? argv[2] : argv[1];
    static const Library lib;

    if (tracing) {
        for (size_t i = 0; i < exports_table::kExportCount; ++i)
            if (std::string_view(exports_table::kExports[i].name) == arg && lib.fns[i]) {
                const Export &e = exports_table::kExports[i];
                rig::QuietStdout quiet;
                Run(e, lib.fns[i], CallsFor(e.name), true);
                return 0;
            }
        std::fprintf(stderr, "no export %s\n", arg);
        return 2;
    }

    // The exports are independent and reentrant: a few threads share them out.
    std::vector<uint64_t> hashes(exports_table::kExportCount);
    std::vector<double> seconds(exports_table::kExportCount);
    {
        rig::QuietStdout quiet;
        std::atomic<size_t> next{0};
        const unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < exports_table::kExportCount;) {
                    const Export &e = exports_table::kExports[i];
                    if (Excluded(e.name) || !lib.fns[i]) continue;
                    const auto t0 = std::chrono::steady_clock::now();
                    hashes[i] = Run(e, lib.fns[i], CallsFor(e.name), false);
                    seconds[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                }
            });
        for (std::thread &th : pool) th.join();
    }

    // CALVORA_GOLDEN_TIMES=1 shows where the time goes, for setting the budgets above.
    if (std::getenv("CALVORA_GOLDEN_TIMES"))
        for (size_t i = 0; i < exports_table::kExportCount; ++i)
            if (seconds[i] > 0.2) std::fprintf(stderr, "%-16s %8.3f s\n", exports_table::kExports[i].name, seconds[i]);

    if (update) {
        std::ofstream out(arg);
        out << "# Golden bits: for every deterministic export of both libraries, the count of\n"
               "# calls and a 64-bit hash of their results' bits (tests/golden/golden_bits.cpp).\n"
               "# A change that is meant to move bits regenerates this file:\n"
               "#   cmake --build build --target golden_update\n"
               "# and the diff then names the exports whose bits moved.\n";
        for (size_t i = 0; i < exports_table::kExportCount; ++i) {
            const Export &e = exports_table::kExports[i];
            if (Excluded(e.name) || !lib.fns[i]) continue;
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s %d %016" PRIx64 "\n", e.name, CallsFor(e.name), hashes[i]);
            out << buf;
        }
        std::printf("wrote %s\n", arg);
        return out ? 0 : 1;
    }

    const std::map<std::string, Line> golden = ReadGolden(arg);
    int differ = 0, checked = 0;
    for (size_t i = 0; i < exports_table::kExportCount; ++i) {
        const Export &e = exports_table::kExports[i];
        if (Excluded(e.name)) continue;
        const auto it = golden.find(e.name);
        if (!lib.fns[i]) {
            std::printf("MISSING %s: not exported by the library\n", e.name);
            ++differ;
        } else if (it == golden.end()) {
            std::printf("NEW     %s: no line in the golden file\n", e.name);
            ++differ;
        } else if (it->second.calls != CallsFor(e.name) || it->second.hash != hashes[i]) {
            std::printf("CHANGED %s: %d calls, hash %016" PRIx64 " (golden: %d calls, %016" PRIx64 ")\n", e.name,
                        CallsFor(e.name), hashes[i], it->second.calls, it->second.hash);
            ++differ;
        }
        ++checked;
    }
    for (const auto &[name, line] : golden) {
        bool known = false;
        for (const Export &e : exports_table::kExports) known = known || (name == e.name && !Excluded(e.name));
        if (!known) {
            std::printf("GONE    %s: in the golden file, not in the headers\n", name.c_str());
            ++differ;
        }
    }
    if (differ) {
        std::printf("%d of %d exports differ from %s.\n"
                    "If the change is meant to move these bits, regenerate the file:\n"
                    "  cmake --build build --target golden_update\n",
                    differ, checked, arg);
        return 1;
    }
    std::printf("%d exports give their golden bits.\n", checked);
    return 0;
}
