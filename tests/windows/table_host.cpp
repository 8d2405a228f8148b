// tests/windows/table_host.cpp: a host that loads both libraries as a program
// of the platform does (LoadLibrary on Windows, dlopen elsewhere), resolves
// every export by name (and, on Windows, a sample by ordinal), and calls a
// fixed table of cases across all subsystems, printing every result bit for
// bit.  Built natively and with MinGW, run natively and under Wine, its two
// outputs must be the same bytes line for line: that is the test.
//
//   table_host [--thread] [--text-mode] CALVORA_LIB NORVALE_LIB [CALVORA_DEF NORVALE_DEF]
//
// Output: "# " lines describe the run (they differ between systems: ordinals,
// the thread); every other line belongs to a case.  A case is the console text
// the export writes, then one line "case N NAME(ARGS) -> RESULTS".  Doubles
// print as the 16 hex digits of their bits; an output record the export leaves
// alone prints as "untouched".  Two exports depend on the clock (Rnd's seed,
// Info's build time); their cases print what does not: Rnd(0) before any draw,
// whether a draw lies in [0, 1) on the 2^-32 grid, and whether Info's text has
// its format.
//
// --thread runs the table on a thread the host creates, with the numeric state
// a new thread of the system starts with (on Windows: x87 at 53-bit precision).
// --text-mode leaves Windows' stdout in text mode, where every LF goes out as
// CR LF (and the CR LF that Fctr writes as CR CR LF).
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <pthread.h>
#endif

#include "exports_table.hpp"

namespace {

using exports_table::Export;
using exports_table::Kind;
using exports_table::Value;

struct Complex { double re, im; };
struct DmsAngle { int32_t degrees, minutes, seconds, reserved_; double milliseconds; };
struct MachineParams { double f[13]; };
static_assert(sizeof(DmsAngle) == 24 && sizeof(MachineParams) == 104, "the interface's records");

// ---- loading -------------------------------------------------------------

void *Open(const char *path) {
#ifdef _WIN32
    return reinterpret_cast<void *>(LoadLibraryA(path));
#else
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

void *ByName(void *lib, const char *name) {
#ifdef _WIN32
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(lib), name));
#else
    return dlsym(lib, name);
#endif
}

// name -> ordinal from a module-definition file ("    Name @N")
#ifdef _WIN32
std::map<std::string, int> ReadDef(const char *path) {
    std::map<std::string, int> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        char name[128];
        int ord;
        if (std::sscanf(line.c_str(), " %127[A-Za-z0-9_] @%d", name, &ord) == 2) out[name] = ord;
    }
    return out;
}
#endif

// ---- printing ------------------------------------------------------------

std::string Bits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, u);
    return buf;
}
std::string Int(int64_t v) { return std::to_string(v); }

// ---- the table -----------------------------------------------------------

// Values a parameter takes, by its name (and kind); case c of an export gives
// parameter i the value (c + i) mod the size of its pool.
const std::vector<double> &DoublePool(const std::string &name) {
    static const std::map<std::string, std::vector<double>> pools = {
        {"p", {0.3, 0.975, 0.05}},     {"q", {0.3, 0.975, 0.05}},    {"alpha", {0.05, 0.01, 0.3}},
        {"x", {0.75, 2.675, -1.3, 12.5}}, {"y", {3, -0.5, 7.25}},    {"a", {2, 3.5, 0.5}},
        {"b", {3, 6.25, 1.5}},         {"c", {2.5, 4, 1}},            {"mu", {0, 1.5}},
        {"sigma", {1, 2.5}},           {"lambda", {0.5, 3, 12}},      {"k", {1.5, 0.8, 3}},
        {"d1", {5, 12, 1.5}},          {"d2", {12, 7, 30}},           {"base", {10, 2, 0.5}},
        {"r", {0.3, -0.6, 2}},         {"z", {0.4, -1.2, 3}},         {"phi", {0.7, -2.5}},
        {"re", {1.5, -2}},             {"im", {-2, 0.25}},            {"d", {2, 0.5, 7}},
        {"h", {3, 1.25}},              {"n", {3, 2, 0.5}},            {"size", {40, 10, 250, 3}},
    };
    static const std::vector<double> fallback = {0.75, 2.675, -1.3};
    const auto it = pools.find(name);
    return it == pools.end() ? fallback : it->second;
}

const std::vector<int64_t> &IntPool(const Export &e, const std::string &name) {
    static const std::map<std::string, std::vector<int64_t>> pools = {
        {"n", {5, 12, 3}}, {"k", {2, 3, 0, 7}}, {"j", {1, -1}}, {"a", {12, 18, -35}}, {"b", {18, 8, 21}},
        {"M", {4, 7}},     {"N", {20, 30}},     {"r", {3, 5}},
    };
    static const std::vector<int64_t> radix = {48879, -1, 255};
    static const std::vector<int64_t> fallback = {2, 5, -3};
    if (name == "n" && (!std::strcmp(e.name, "Bin") || !std::strcmp(e.name, "Oct") || !std::strcmp(e.name, "Hex")))
        return radix;
    const auto it = pools.find(name);
    return it == pools.end() ? fallback : it->second;
}

const std::vector<uint64_t> &UIntPool(const Export &e) {
    static const std::vector<uint64_t> primes = {30, 100, 1000};
    static const std::vector<uint64_t> fctr = {360, 99400891, 1099511627776};
    static const std::vector<uint64_t> isprime = {97, 18446744073709551557u, 1000000008};
    static const std::vector<uint64_t> small = {10, 30, 7};
    if (!std::strcmp(e.name, "Primes")) return primes;
    if (!std::strcmp(e.name, "Fctr")) return fctr;
    if (!std::strcmp(e.name, "IsPrime")) return isprime;
    return small;
}

const std::vector<std::string> &TextPool(const Export &e, const std::string &name) {
    static const std::vector<std::string> dec = {"&HFF", "&B1011", "&o777"};
    static const std::vector<std::string> grade = {"IT7", "IT6", "IT12", "IT01"};
    static const std::vector<std::string> letter = {"K", "g", "JS", "H", "zc"};
    if (!std::strcmp(e.name, "Dec")) return dec;
    return name == "grade" ? grade : letter;
}

const std::vector<Complex> kComplexes = {{1.5, -2}, {0.3, 0.4}, {-3, 0.25}, {0, 0}};
const std::vector<DmsAngle> kAngles = {{12, 30, 45, 0, 0.5}, {-3, -15, 0, 0, 250}, {181, 59, 59, 0, 999.5}};
const std::vector<std::vector<double>> kSamples = {
    {2, 4, 4, 4, 5, 5, 7, 9}, {3.5, -1.25, 8, 0.5, 2, 2}, {1e-3, 250, 17.5}};
// paired: x values then y values
const std::vector<std::vector<double>> kPairs = {
    {1, 2, 3, 4, 5, 2.1, 3.9, 6.2, 7.8, 10.1}, {0.5, 1.5, 4, -2, 3, 9, 1, 0.25}, {1, 2, 3, 3, 5, 7}};

bool HasSample(const Export &e) {
    for (int i = 0; i < e.nparams; ++i)
        if ((e.params[i] == Kind::ConstDoublePtr || e.params[i] == Kind::DoublePtr) &&
            !std::strcmp(e.param_names[i], "values"))
            return true;
    return false;
}

// One call: the arguments, storage for what the export writes, and the text
// of the case line.
struct Case {
    const Export *e = nullptr;
    void *fn = nullptr;
    std::string args;   // as written in the case line
    Value a[exports_table::kMaxParams]{};
    std::vector<double> sample;
    std::vector<std::string> texts = std::vector<std::string>(exports_table::kMaxParams);
    double dio[exports_table::kMaxParams]{};
    int32_t iio[exports_table::kMaxParams]{};
    Complex cx[exports_table::kMaxParams]{};
    DmsAngle dms[exports_table::kMaxParams]{};
    MachineParams machine{};
    int64_t array[4096]{};
    int32_t rat[2]{};
    char buf[80]{};
};

void Arg(Case &k, const std::string &text) { k.args += (k.args.empty() ? "" : ", ") + text; }

// The argument for the reader: the shortest text that reads back to it (the
// C runtimes' printf differ, to_chars does not).
std::string Num(double v) {
    char buf[40];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Builds case c of export e with the pools above.
void Build(Case &k, int c) {
    const Export &e = *k.e;
    const bool sample = HasSample(e);
    const bool paired = sample && e.paired;
    if (sample) {
        k.sample = paired ? kPairs[c % kPairs.size()] : kSamples[c % kSamples.size()];
    }
    std::memset(k.cx, 0xA5, sizeof k.cx);
    std::memset(k.dms, 0xA5, sizeof k.dms);
    std::memset(&k.machine, 0xA5, sizeof k.machine);
    std::memset(k.buf, 0x5A, sizeof k.buf);
    for (int i = 0; i < e.nparams; ++i) {
        const std::string pname = e.param_names[i];
        const size_t s = static_cast<size_t>(c + i);
        switch (e.params[i]) {
        case Kind::Double: {
            const std::vector<double> &pool = DoublePool(pname);
            k.a[i].d = pool[s % pool.size()];
            Arg(k, Num(k.a[i].d));
            break;
        }
        case Kind::Float: k.a[i].f = 0; Arg(k, "0"); break;   // Rnd: see RunCase
        case Kind::Int32: {
            const std::vector<int64_t> &pool = IntPool(e, pname);
            k.a[i].i = pool[s % pool.size()];
            Arg(k, Int(k.a[i].i));
            break;
        }
        case Kind::UInt32: {
            const std::vector<int64_t> n = {10, 30, 7}, kk = {3, 7, 0, 12};
            k.a[i].u = static_cast<uint64_t>((pname == "n" ? n : kk)[s % (pname == "n" ? n : kk).size()]);
            Arg(k, std::to_string(k.a[i].u));
            break;
        }
        case Kind::Int64: k.a[i].i = 10; Arg(k, "10"); break;
        case Kind::UInt64:
            if (sample && pname == "n") {
                k.a[i].u = paired ? k.sample.size() / 2 : k.sample.size();
                Arg(k, "n=" + std::to_string(k.a[i].u));
            } else {
                const std::vector<uint64_t> &pool = UIntPool(e);
                k.a[i].u = pool[s % pool.size()];
                Arg(k, std::to_string(k.a[i].u));
            }
            break;
        case Kind::DoublePtr: case Kind::ConstDoublePtr:
            if (pname == "values") {
                k.a[i].p = k.sample.data();
                std::string list;
                for (double v : k.sample) list += (list.empty() ? "" : " ") + Num(v);
                Arg(k, "{" + list + "}");
            } else {   // Swap's a and b, _LdExp's m
                const std::vector<double> pool = {0.75, 3, -6.5};
                k.dio[i] = pool[s % pool.size()];
                k.a[i].p = &k.dio[i];
                Arg(k, "&" + Num(k.dio[i]));
            }
            break;
        case Kind::Int32Ptr:
            if (!std::strcmp(e.name, "Rat")) {
                k.a[i].p = k.rat;
                Arg(k, "out");
            } else {
                const std::vector<int32_t> pool = {3, -2, 40};
                k.iio[i] = !std::strcmp(e.name, "_FrExp") ? 0 : pool[s % pool.size()];
                k.a[i].p = &k.iio[i];
                Arg(k, "&" + Int(k.iio[i]));
            }
            break;
        case Kind::Int64Ptr: k.a[i].p = k.array; Arg(k, "out"); break;
        case Kind::CharPtr: k.a[i].p = k.buf; Arg(k, "buf"); break;
        case Kind::ConstCharPtr: {
            const std::vector<std::string> &pool = TextPool(e, pname);
            k.texts[i] = pool[s % pool.size()];
            k.a[i].p = k.texts[i].data();
            Arg(k, "\"" + k.texts[i] + "\"");
            break;
        }
        case Kind::ConstComplexPtr:
            k.cx[i] = kComplexes[s % kComplexes.size()];
            k.a[i].p = &k.cx[i];
            Arg(k, Num(k.cx[i].re) + "," + Num(k.cx[i].im));
            break;
        case Kind::ComplexPtr: k.a[i].p = &k.cx[i]; Arg(k, "result"); break;
        case Kind::ConstDmsAnglePtr:
            k.dms[i] = kAngles[s % kAngles.size()];
            k.a[i].p = &k.dms[i];
            Arg(k, Int(k.dms[i].degrees) + "," + Int(k.dms[i].minutes) + "," + Int(k.dms[i].seconds) + "," +
                       Num(k.dms[i].milliseconds));
            break;
        case Kind::DmsAnglePtr: k.a[i].p = &k.dms[i]; Arg(k, "r"); break;
        case Kind::MachineParamsPtr: k.a[i].p = &k.machine; Arg(k, "p"); break;
        case Kind::Void: case Kind::Int8: break;
        }
    }
}

// Calls the case and returns its results as text.
std::string Results(Case &k) {
    const Export &e = *k.e;
    std::string out;
    auto put = [&](const std::string &name, const std::string &v) { out += " " + name + "=" + v; };
    const bool clock = !std::strcmp(e.name, "Rnd") || !std::strcmp(e.name, "Info");
    std::fflush(stdout);
    const Value r = exports_table::Call(e, k.fn, k.a);
    std::fflush(stdout);
    if (clock && !std::strcmp(e.name, "Rnd")) {
        // only Rnd(0) before the first draw is fixed: 0.0; a seeded draw is checked for its grid
        if (k.a[0].f == 0) {
            put("r", Bits(r.d));
        } else {
            const double scaled = r.d * 4294967296.0;
            put("in_0_1_on_2^-32_grid", r.d >= 0 && r.d < 1 && scaled == std::floor(scaled) ? "yes" : "no");
        }
        return out;
    }
    switch (e.ret) {
    case Kind::Double: put("r", Bits(r.d)); break;
    case Kind::Float: put("r", Bits(r.f)); break;
    case Kind::Int8: case Kind::Int32: case Kind::Int64: put("r", Int(r.i)); break;
    case Kind::UInt32: case Kind::UInt64: put("r", std::to_string(r.u)); break;
    case Kind::DoublePtr: put("r", r.p == k.sample.data() ? "values" : "other"); break;
    case Kind::ConstCharPtr: case Kind::CharPtr: {
        const char *t = static_cast<const char *>(r.p);
        if (!t) { put("r", "null"); break; }
        if (clock) {   // the build time, in this form: 9 stands for any digit
            const char *form = "norvale.dll wurde erstellt am 99-99-9999 um 99:99:99.";
            bool ok = std::strlen(t) == std::strlen(form);
            for (size_t j = 0; ok && form[j]; ++j)
                ok = form[j] == '9' ? t[j] >= '0' && t[j] <= '9' : t[j] == form[j];
            put("r_has_its_form", ok ? "yes" : "no");
        } else {
            put("r", "\"" + std::string(t) + "\"");
        }
        break;
    }
    default: break;
    }
    for (int i = 0; i < e.nparams; ++i) {
        const std::string pname = e.param_names[i];
        switch (e.params[i]) {
        case Kind::DoublePtr:
            if (pname == "values") {
                std::string list;
                for (double v : k.sample) list += (list.empty() ? "" : " ") + Bits(v);
                put(pname, "{" + list + "}");
            } else {
                put(pname, Bits(k.dio[i]));
            }
            break;
        case Kind::Int32Ptr:
            if (!std::strcmp(e.name, "Rat")) put(pname, Int(k.rat[0]) + "/" + Int(k.rat[1]));
            else put(pname, Int(k.iio[i]));
            break;
        case Kind::Int64Ptr: {
            int64_t n = !std::strcmp(e.name, "Fctr") ? 2 * r.i : r.i;
            if (n < 0) n = 0;
            if (n > 4096) n = 4096;
            std::string list;
            for (int64_t j = 0; j < n; ++j) list += (j ? " " : "") + Int(k.array[j]);
            put(pname, "{" + list + "}");
            break;
        }
        case Kind::CharPtr: {
            if (!k.a[i].p) { put(pname, "null"); break; }
            const void *nul = std::memchr(k.buf, 0, sizeof k.buf);
            put(pname, nul ? "\"" + std::string(k.buf) + "\"" : "unterminated");
            break;
        }
        case Kind::ComplexPtr: {
            Complex untouched;
            std::memset(&untouched, 0xA5, sizeof untouched);
            if (!std::memcmp(&k.cx[i], &untouched, sizeof untouched)) put(pname, "untouched");
            else put(pname, Bits(k.cx[i].re) + "," + Bits(k.cx[i].im));
            break;
        }
        case Kind::DmsAnglePtr: {
            const DmsAngle &d = k.dms[i];
            uint32_t gap;
            std::memcpy(&gap, &d.reserved_, sizeof gap);
            put(pname, Int(d.degrees) + "," + Int(d.minutes) + "," + Int(d.seconds) + "," + Bits(d.milliseconds) +
                           (gap == 0xA5A5A5A5u ? " gap_kept" : " gap_written"));
            break;
        }
        case Kind::MachineParamsPtr: {
            std::string list;
            for (double v : k.machine.f) list += (list.empty() ? "" : " ") + Bits(v);
            put(pname, "{" + list + "}");
            break;
        }
        default: break;
        }
    }
    return out;
}

struct Run {
    std::vector<const Export *> exports;
    std::vector<void *> fns;
    int cases = 0;
};

void RunOne(Run &run, const Export &e, void *fn, Case &k) {
    k.e = &e;
    k.fn = fn;
    const std::string results = Results(k);
    ++run.cases;
    const std::string line = "case " + std::to_string(run.cases) + " " + e.name + "(" + k.args + ") ->" + results + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Cases written out where the pools would not reach: the values the README
// and the issues quote, edges, guards and the console text.
struct Special {
    const char *name;
    std::vector<double> d;   // the numeric arguments in order (integers as doubles)
};

void RunSpecials(Run &run) {
    const std::vector<Special> specials = {
        {"Round", {2.675, 2}}, {"Round", {-0.5, 0}}, {"Round", {1.005, 2}}, {"Round", {1e300, 5}},
        {"Div", {1, 0}}, {"Div", {0, 0}}, {"Sqrt", {-1}}, {"Ln", {0}}, {"Exp", {709.5}}, {"Exp", {-745.2}},
        {"Pow", {2, 0.5}}, {"Pow", {-8, 1.0 / 3}}, {"Log10", {10}}, {"Sin", {1e22}}, {"Tan", {1.5707963267948966}},
        {"Cot", {-0.0}}, {"ACot", {-1}}, {"Sinh", {710}}, {"Tanh", {20}}, {"ATanh", {1}}, {"_Exp2", {3}},
        {"GammaLn", {0.5}}, {"Gamma", {171.5}}, {"Gamma", {0.001}}, {"Fac", {20}}, {"Fac", {170}},
        {"Erf", {0.5}}, {"Erfc", {5}}, {"ErfINV", {0.999}}, {"Beta", {0.5, 0.5}},
        {"BetaInc", {0.3, 2, 5}}, {"BetaInc", {2, 1, 1}}, {"BetaCDF", {1.5, 2, 3}},
        {"BetaINV", {0.3, 2, 5}}, {"TINV", {0.975, 3}}, {"TINV", {0.999, 50}}, {"TCDF", {-2.5, 7}},
        {"NormINV", {1e-10, 0, 1}}, {"NormCDF", {-8, 0, 1}}, {"GamINV", {0.5, 2, 3}}, {"ChiINV", {1e-17, 3}},
        {"FINV", {0.95, 5, 12}}, {"BinoCDF", {3, 10, 0.4}}, {"PoisINV", {0.5, 1000}}, {"HygeCDF", {2, 5, 7, 20}},
        {"GeoINV", {0.5, 0.1}}, {"IsPrime", {0}}, {"Fib", {92}}, {"Fib", {-91}}, {"nCr", {40, 20}},
        {"nPr", {20, 10}}, {"LCM", {65536, 65537}}, {"Mod", {-7, 3}}, {"Quot", {7.5, 2}},
        {"Ceil", {-2.5}}, {"Floor", {3e9}}, {"Frac", {-2.75}}, {"Sgn", {-0.0}},
        {"Hex", {-1}}, {"Bin", {5}}, {"Oct", {8}}, {"Fctr", {360}}, {"Fctr", {18446744073709551557.0}},
        {"Primes", {2}}, {"CFrac", {0.75}}, {"CFrac", {3.14159265358979}}, {"Rat", {3.14159265358979, 3}},
        {"_FrExp", {8}}, {"DMS", {12.5125}}, {"DMS", {-12.5}}, {"FTrans", {0.99}}, {"_TriaA", {1, 1, 3}},
        {"E", {}}, {"Pi", {}}, {"Eps", {}}, {"Epsilon", {}},
    };
    for (const Special &s : specials) {
        size_t idx = 0;
        while (idx < run.exports.size() && std::strcmp(run.exports[idx]->name, s.name)) ++idx;
        if (idx == run.exports.size()) continue;
        const Export &e = *run.exports[idx];
        Case k;
        k.e = &e;
        Build(k, 0);   // storage and defaults; the numbers given override the numeric parameters
        k.args.clear();
        size_t next = 0;
        for (int i = 0; i < e.nparams; ++i) {
            const bool numeric = e.params[i] == Kind::Double || e.params[i] == Kind::Int32 ||
                                 e.params[i] == Kind::UInt32 || e.params[i] == Kind::UInt64;
            if (!numeric || next >= s.d.size()) {
                Arg(k, e.params[i] == Kind::Int64Ptr ? "out" : e.params[i] == Kind::CharPtr ? "buf"
                       : e.params[i] == Kind::Int32Ptr ? (std::strcmp(e.name, "Rat") ? "&0" : "out")
                       : e.params[i] == Kind::DmsAnglePtr ? "r" : "?");
                continue;
            }
            const double v = s.d[next++];
            switch (e.params[i]) {
            case Kind::Double: k.a[i].d = v; Arg(k, Num(v)); break;
            case Kind::Int32: k.a[i].i = static_cast<int64_t>(v); Arg(k, Int(k.a[i].i)); break;
            case Kind::UInt32: case Kind::UInt64:
                k.a[i].u = v >= 18446744073709551615.0 ? 18446744073709551557u : static_cast<uint64_t>(v);
                Arg(k, std::to_string(k.a[i].u));
                break;
            default: break;
            }
        }
        RunOne(run, e, run.fns[idx], k);
    }
}

void RunTable(Run &run) {
    // Rnd first: its 0 before any draw is the one fixed value it has
    for (size_t i = 0; i < run.exports.size(); ++i) {
        if (std::strcmp(run.exports[i]->name, "Rnd")) continue;
        Case k;
        k.e = run.exports[i];
        Build(k, 0);
        RunOne(run, *run.exports[i], run.fns[i], k);   // Rnd(0)
        Case draw;
        draw.e = run.exports[i];
        Build(draw, 0);
        draw.a[0].f = 1;
        draw.args = "1";
        RunOne(run, *run.exports[i], run.fns[i], draw);
    }
    for (size_t i = 0; i < run.exports.size(); ++i) {
        const Export &e = *run.exports[i];
        if (!std::strcmp(e.name, "Rnd")) continue;
        // three cases an export, one where nothing goes in (constants, Diag)
        bool takes_input = false;
        for (int p = 0; p < e.nparams; ++p)
            takes_input |= e.params[p] != Kind::MachineParamsPtr && e.params[p] != Kind::ComplexPtr &&
                           e.params[p] != Kind::DmsAnglePtr && e.params[p] != Kind::CharPtr &&
                           e.params[p] != Kind::Int64Ptr;
        const int n = takes_input ? 3 : 1;
        for (int c = 0; c < n; ++c) {
            Case k;
            k.e = &e;
            Build(k, c);
            RunOne(run, e, run.fns[i], k);
        }
    }
    RunSpecials(run);
    // the null text: every text parameter at once
    for (size_t i = 0; i < run.exports.size(); ++i) {
        const Export &e = *run.exports[i];
        bool text = false;
        for (int p = 0; p < e.nparams; ++p) text |= e.params[p] == Kind::CharPtr || e.params[p] == Kind::ConstCharPtr;
        if (!text) continue;
        Case k;
        k.e = &e;
        Build(k, 0);
        k.args.clear();
        for (int p = 0; p < e.nparams; ++p) {
            const bool is_text = e.params[p] == Kind::CharPtr || e.params[p] == Kind::ConstCharPtr;
            if (is_text) k.a[p].p = nullptr;
            Arg(k, is_text ? "null" : e.params[p] == Kind::Double ? Num(k.a[p].d) : Int(k.a[p].i));
        }
        RunOne(run, e, run.fns[i], k);
    }
}

uint16_t X87ControlWord() {
    uint16_t cw = 0;
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("fnstcw %0" : "=m"(cw));
#endif
    return cw;
}

void RunOnThisThread(Run &run, const char *which) {
    std::printf("# x87 control word of the %s: %04x\n", which, X87ControlWord());
    std::fflush(stdout);
    RunTable(run);
}

#ifdef _WIN32
DWORD WINAPI ThreadMain(void *p) {
    RunOnThisThread(*static_cast<Run *>(p), "new thread");
    return 0;
}
#else
void *ThreadMain(void *p) {
    RunOnThisThread(*static_cast<Run *>(p), "new thread");
    return nullptr;
}
#endif

}  // namespace

int main(int argc, char **argv) {
    bool thread = false, text_mode = false;
    std::vector<const char *> paths;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--thread")) thread = true;
        else if (!std::strcmp(argv[i], "--text-mode")) text_mode = true;
        else paths.push_back(argv[i]);
    }
#ifdef _WIN32
    // the bytes as the library writes them, unless --text-mode keeps the C
    // runtime's translation of LF into CR LF (the host's and the library's
    // stdout are one stream of the one msvcrt.dll)
    if (!text_mode) _setmode(_fileno(stdout), _O_BINARY);
#else
    (void)text_mode;
#endif
    if (paths.size() != 2 && paths.size() != 4) {
        std::fprintf(stderr, "usage: table_host [--thread] [--text-mode] CALVORA_LIB NORVALE_LIB [CALVORA_DEF NORVALE_DEF]\n");
        return 2;
    }
    Run run;
    const char *libs[2] = {"calvora", "norvale"};
    for (int l = 0; l < 2; ++l) {
        void *lib = Open(paths[static_cast<size_t>(l)]);
        if (!lib) {
            std::fprintf(stderr, "table_host: cannot load %s\n", paths[static_cast<size_t>(l)]);
            return 1;
        }
        int resolved = 0, listed = 0;
        std::vector<std::pair<const Export *, void *>> mine;
        for (const Export &e : exports_table::kExports) {
            if (std::strcmp(e.lib, libs[l])) continue;
            ++listed;
            void *fn = ByName(lib, e.name);
            if (!fn) {
                std::fprintf(stderr, "table_host: %s has no export %s\n", paths[static_cast<size_t>(l)], e.name);
                continue;
            }
            ++resolved;
            run.exports.push_back(&e);
            run.fns.push_back(fn);
            mine.emplace_back(&e, fn);
        }
        std::printf("# %s: %d of %d exports resolved by name\n", libs[l], resolved, listed);
        if (resolved != listed) return 1;
        if (paths.size() == 4) {
#ifdef _WIN32
            // every 16th export of the definition file, and the last, by ordinal: the same address
            const std::map<std::string, int> def = ReadDef(paths[2 + static_cast<size_t>(l)]);
            int sampled = 0, same = 0;
            for (size_t j = 0; j < mine.size(); ++j) {
                if (j % 16 != 0 && j + 1 != mine.size()) continue;
                const auto it = def.find(mine[j].first->name);
                if (it == def.end()) continue;
                ++sampled;
                void *by_ordinal = reinterpret_cast<void *>(GetProcAddress(
                    static_cast<HMODULE>(lib), reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(it->second))));
                if (by_ordinal == mine[j].second) ++same;
                else std::printf("# %s: ordinal %d is not %s\n", libs[l], it->second, mine[j].first->name);
            }
            std::printf("# %s: %d of %d exports sampled by ordinal have the address of their name\n", libs[l], same,
                        sampled);
            if (same != sampled || sampled == 0) return 1;
#else
            std::printf("# %s: no ordinals on this system\n", libs[l]);
#endif
        }
    }
    if (!thread) {
        RunOnThisThread(run, "main thread");
    } else {
#ifdef _WIN32
        HANDLE h = CreateThread(nullptr, 0, ThreadMain, &run, 0, nullptr);
        if (!h) return 1;
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
#else
        pthread_t t;
        if (pthread_create(&t, nullptr, ThreadMain, &run) != 0) return 1;
        pthread_join(t, nullptr);
#endif
    }
    std::printf("# %d cases\n", run.cases);
    return 0;
}
