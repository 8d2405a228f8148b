// tests/fpstate/fpstate_test.cpp: the caller's floating-point state changes no result
//
// The loading thread (this test's main thread, which dlopens both libraries) records
// what every call gives: a few named calls whose bits are known to depend on the
// state, and every export on argument lists decoded from fixed pseudo-random bytes.
// Then a thread per state sets its x87 control word and MXCSR the way a host might
// (53-bit precision, as every new Windows thread has; an exception unmasked; another
// rounding mode; flush-to-zero) and makes the same calls.  Each must give the loading
// thread's bits, raise no signal, and leave the thread's control word, MXCSR (flags
// included) and x87 exception flags exactly as they were.  One allowance: an export
// whose code runs on the x87 unit alone (the build's <lib>.x87-only list) checks only
// the x87 control word; in a thread whose x87 word is the libraries' own it runs as in
// an ordinary thread and leaves the x87 flags its call raised, the host's own kept.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <set>
#include <functional>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "call_rig.hpp"

namespace {

struct FpState {
    const char *name;
    unsigned short cw;   // x87 control word
    unsigned mxcsr;
};

// 0x037F / 0x1F80 is the libraries' own state (and the loading thread's here).
const FpState kStates[] = {
    {"53-bit precision", 0x027F, 0x1F80},
    {"24-bit precision", 0x007F, 0x1F80},
    {"divide-by-zero unmasked", 0x037B, 0x1D80},       // what feenableexcept(FE_DIVBYZERO) gives
    {"every exception unmasked", 0x0340, 0x0000},
    {"rounding toward zero", 0x0F7F, 0x7F80},
    {"rounding upward, 53-bit", 0x0A7F, 0x5F80},
    {"flush-to-zero and denormals-are-zero", 0x037F, 0x9FC0},
    {"inexact flag already raised", 0x027F, 0x1FA0},   // the host's flags come back too
};

struct Observed {
    unsigned short cw, sw;
    unsigned mxcsr;
};

inline Observed observe() {
    Observed o;
    asm volatile("fnstcw %0" : "=m"(o.cw));
    asm volatile("fnstsw %0" : "=m"(o.sw));
    asm volatile("stmxcsr %0" : "=m"(o.mxcsr));
    o.sw &= 0x3F;   // the exception flags
    return o;
}

inline void set_state(unsigned short cw, unsigned mxcsr) {
    asm volatile("fnclex\n\tfldcw %0" : : "m"(cw));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

std::atomic<const char *> g_current{"(none)"};

extern "C" void on_sigfpe(int) {
    const char *name = g_current.load();
    const char head[] = "SIGFPE in a call of ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, name, std::strlen(name));
    (void)!write(2, "\n", 1);
    _exit(3);
}

const rig::Library &library() {
    static const rig::Library lib(CALVORA_LIB, NORVALE_LIB);
    return lib;
}

void *fn(const char *name) {
    for (size_t i = 0; i < exports_table::kExportCount; ++i)
        if (std::strcmp(exports_table::kExports[i].name, name) == 0) return library().fns[i];
    return nullptr;
}

// One call: a label, and what it produced as bytes; the export it calls.
struct Call {
    std::string label;
    std::function<std::string()> run;
    std::string name;
};

// The exports entered with the x87 check alone (empty when the build enters every
// export with the full check).
const std::set<std::string> &x87_only() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
#if CALVORA_X87_ONLY_ENTRIES
        for (const char *path : {CALVORA_X87_ONLY_LIST, NORVALE_X87_ONLY_LIST}) {
            std::ifstream in(path);
            EXPECT_TRUE(in.good()) << path;
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line[0] != '#') out.insert(line);
        }
#endif
        return out;
    }();
    return names;
}

template <class T>
std::string bytes_of(const T &v) {
    return std::string(reinterpret_cast<const char *>(&v), sizeof v);
}

// Calls whose results are known to move with the state.
std::vector<Call> named_calls() {
    using D2 = double (*)(double, double);
    using D3 = double (*)(double, double, double);
    using DI = double (*)(double, int32_t);
    auto round = reinterpret_cast<DI>(fn("Round"));
    auto div = reinterpret_cast<D2>(fn("Div"));
    auto betainv = reinterpret_cast<D3>(fn("BetaINV"));
    auto diag = reinterpret_cast<void (*)(MachineParams *)>(fn("Diag"));
    auto eps = reinterpret_cast<double (*)()>(fn("Epsilon"));
    auto tol = reinterpret_cast<double (*)(double, const char *)>(fn("Tolerance"));
    auto tinv = reinterpret_cast<DI>(fn("TINV"));
    return {
        {"Round(2.675, 2)", [=] { return bytes_of(round(2.675, 2)); }, "Round"},
        {"Div(1, 0)", [=] { return bytes_of(div(1, 0)); }, "Div"},
        {"Div(0, 0)", [=] { return bytes_of(div(0, 0)); }, "Div"},
        {"BetaINV(0.3, 2, 5)", [=] { return bytes_of(betainv(0.3, 2, 5)); }, "BetaINV"},
        {"TINV(0.975, 3)", [=] { return bytes_of(tinv(0.975, 3)); }, "TINV"},
        {"Epsilon()", [=] { return bytes_of(eps()); }, "Epsilon"},
        {"Diag", [=] {
             MachineParams p;
             std::memset(&p, 0, sizeof p);
             diag(&p);
             return bytes_of(p);
         }, "Diag"},
        {"Tolerance(40, IT7)", [=] { return bytes_of(tol(40, "IT7")); }, "Tolerance"},
    };
}

// Every export but the two that keep state (Rnd, Info), on decoded argument lists.
std::vector<Call> swept_calls(int per_export) {
    const rig::Library &lib = library();
    rig::Limits lim;
    lim.max_count = 24;
    lim.max_primes = 3000;
    lim.max_text = 12;
    std::vector<Call> calls;
    uint64_t s = 20261224;
    auto next = [&s] {
        uint64_t z = (s += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    };
    for (size_t i = 0; i < exports_table::kExportCount; ++i) {
        const rig::Export &e = exports_table::kExports[i];
        const std::string_view name = e.name;
        if (name == "Rnd" || name == "Info" || !lib.fns[i]) continue;
        for (int k = 0; k < per_export; ++k) {
            std::vector<uint8_t> bytes(160);
            for (auto &b : bytes) b = static_cast<uint8_t>(next());
            rig::Bytes in(bytes.data(), bytes.size());
            // decoded here, on the loading thread: decoding computes
            const auto c = std::make_shared<const rig::Case>(rig::decode(e, lib.fns[i], in, lim));
            calls.push_back({std::string(e.name) + " #" + std::to_string(k), [c] {
                                 const rig::Case run = rig::clone(*c);
                                 return rig::outcome(run, rig::call(run));
                             }, std::string(name)});
        }
    }
    return calls;
}

struct Mismatch {
    std::string label, what;
};

// Runs the calls on a new thread in the given state; reports every difference from
// the reference and every change of the thread's state.
std::vector<Mismatch> run_in_state(const FpState &st, const std::vector<Call> &calls,
                                   const std::vector<std::string> &reference) {
    std::vector<std::string> got(calls.size());
    std::vector<Observed> after(calls.size());
    Observed set{};
    std::thread t([&] {
        set_state(st.cw, st.mxcsr);
        set = observe();
        for (size_t i = 0; i < calls.size(); ++i) {
            g_current.store(calls[i].label.c_str());
            got[i] = calls[i].run();
            after[i] = observe();
            // a call that changed the state must not hide the next one's faults
            set_state(st.cw, st.mxcsr);
        }
        set_state(0x037F, 0x1F80);
    });
    t.join();
    std::vector<Mismatch> out;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (got[i] != reference[i]) out.push_back({calls[i].label, "other bits than the loading thread's"});
        char buf[160];
        // an x87-only export in a thread whose x87 word is ours: the flags it raised stay
        const bool ordinary_x87 = (set.cw & 0x0F3F) == 0x033F && x87_only().count(calls[i].name);
        const bool flags_ok = ordinary_x87 ? (after[i].sw & set.sw) == set.sw : after[i].sw == set.sw;
        if (after[i].cw != set.cw || after[i].mxcsr != set.mxcsr || !flags_ok) {
            std::snprintf(buf, sizeof buf, "state 0x%04X/0x%04X/flags 0x%02X came back as 0x%04X/0x%04X/0x%02X",
                          set.cw, set.mxcsr, set.sw, after[i].cw, after[i].mxcsr, after[i].sw);
            out.push_back({calls[i].label, buf});
        }
    }
    return out;
}

class FpState_ : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::signal(SIGFPE, on_sigfpe);
        library();
    }
};

void expect_same_everywhere(const std::vector<Call> &calls) {
    auto quiet = std::make_unique<rig::QuietStdout>();   // Fctr and BetaInc write to the console
    std::vector<std::string> reference;
    for (const Call &c : calls) reference.push_back(c.run());
    std::vector<std::vector<Mismatch>> found;
    for (const FpState &st : kStates) found.push_back(run_in_state(st, calls, reference));
    quiet.reset();
    for (size_t s = 0; s < found.size(); ++s) {
        const FpState &st = kStates[s];
        const std::vector<Mismatch> &bad = found[s];
        std::string text;
        for (size_t k = 0; k < bad.size() && k < 12; ++k) text += "\n  " + bad[k].label + ": " + bad[k].what;
        EXPECT_TRUE(bad.empty()) << st.name << ": " << bad.size() << " findings over " << calls.size() << " calls" << text;
    }
}

TEST_F(FpState_, KnownSensitiveCallsGiveTheLoadingThreadsBits) {
    const std::vector<Call> calls = named_calls();
    expect_same_everywhere(calls);
    // and those bits are the right ones
    double r;
    std::string b = calls[0].run();
    std::memcpy(&r, b.data(), sizeof r);
    EXPECT_EQ(r, 2.67);
    b = calls[1].run();
    std::memcpy(&r, b.data(), sizeof r);
    EXPECT_EQ(r, INFINITY);
}

TEST_F(FpState_, EveryExportGivesTheLoadingThreadsBits) { expect_same_everywhere(swept_calls(40)); }

}  // namespace

// The elementary exports' fast paths are written in x87 and integer code so that
// they take the cheap entry check; an SSE instruction that slips into one (the
// compiler is free to form a double's difference in SSE) takes its export off
// the list and costs it the full guard on every call.  Where the build analyses
// its objects and is not instrumented, each of them must still be on it.
TEST(X87OnlyEntries, ModelledElementaryExportsKeepTheX87Check) {
#if CALVORA_X87_ONLY_ENTRIES && !CALVORA_SANITIZED
    for (const char *name : {"Exp", "Ln", "Log10", "Sin", "Cos", "Tan", "Cot", "ATan", "ASin", "ACos", "Sinh",
                             "Cosh", "Tanh"})
        EXPECT_EQ(x87_only().count(name), 1u) << name;
#else
    GTEST_SKIP() << "the exports all take the full check in this build, or it is instrumented";
#endif
}
