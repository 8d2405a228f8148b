// The elementary exports against glibc's libm, as a caller sees them: each
// export through the shared library's entry point (dlopen), each peer from
// libm, on the same 65536 arguments per range.  The two run by turns, pass
// after pass, and each keeps its fastest pass: on a shared machine the least
// disturbed one, and both sides see the same moments of the machine.
//
//   elementary_ratios [--passes N] [--only NAME]
//
// prints one line per export and range: ours and the peer in ns per call, and
// ours / peer.
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "elementary_arguments.hpp"

namespace {

using Fn = double (*)(double);

struct Case {
    const char *ours, *peer;
    int range;   // the argument set's kind (elementary_arguments.hpp)
};
const Case kCases[] = {
    {"Exp", "exp", 2},     {"Ln", "log", 0},       {"Ln", "log", 1},       {"Log10", "log10", 0},
    {"Log10", "log10", 1}, {"Sin", "sin", 6},      {"Sin", "sin", 7},      {"Sin", "sin", 8},
    {"Cos", "cos", 6},     {"Cos", "cos", 7},      {"Cos", "cos", 8},      {"Tan", "tan", 6},
    {"Tan", "tan", 7},     {"Tan", "tan", 8},      {"ATan", "atan", 3},    {"ATan", "atan", 4},
    {"ATan", "atan", 5},   {"ASin", "asin", 5},    {"ASin", "asin", 10},   {"ACos", "acos", 5},
    {"ACos", "acos", 10},  {"Sinh", "sinh", 2},    {"Sinh", "sinh", 9},    {"Sinh", "sinh", 5},
    {"Cosh", "cosh", 2},   {"Cosh", "cosh", 9},    {"Cosh", "cosh", 5},    {"Tanh", "tanh", 9},
    {"Tanh", "tanh", 5},
};

double Pass(Fn f, const std::vector<double> &xs) {
    const auto t0 = std::chrono::steady_clock::now();
    double s = 0;
    for (double x : xs) s += f(x);
    const auto t1 = std::chrono::steady_clock::now();
    asm volatile("" : : "x"(s));   // the sum is used: the calls stay
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / static_cast<double>(xs.size());
}

}  // namespace

int main(int argc, char **argv) {
    int passes = 200;
    const char *only = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--passes")) passes = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    }
    void *lib = dlopen(CALVORA_LIB, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "cannot load %s: %s\n", CALVORA_LIB, dlerror());
        return 1;
    }
    std::printf("%-6s %-18s %9s %9s %8s\n", "export", "arguments", "ours ns", "libm ns", "ratio");
    for (const Case &c : kCases) {
        if (only && std::strcmp(only, c.ours) != 0) continue;
        const Fn ours = reinterpret_cast<Fn>(dlsym(lib, c.ours));
        const Fn peer = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, c.peer));
        if (!ours || !peer) {
            std::fprintf(stderr, "missing %s or %s\n", c.ours, c.peer);
            return 1;
        }
        const std::vector<double> xs = Arguments(c.range);
        double best_ours = INFINITY, best_peer = INFINITY;
        for (int p = 0; p < passes; ++p) {
            best_ours = std::fmin(best_ours, Pass(ours, xs));
            best_peer = std::fmin(best_peer, Pass(peer, xs));
        }
        std::printf("%-6s %-18s %9.2f %9.2f %8.3f\n", c.ours, kArgumentNames[c.range], best_ours, best_peer,
                    best_ours / best_peer);
    }
}
