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
#include <random>
#include <vector>

namespace {

using Fn = double (*)(double);

struct Range {
    const char *name;
    double lo, hi;
    bool log_uniform;   // |x| log-uniform between lo and hi, either sign
};

constexpr double kPi = 3.141592653589793;
const Range kRanges[] = {
    {"[0.5, 2)", 0.5, 2, false},                       // 0
    {"1e-300 .. 1e300", 1e-300, 1e300, true},          // 1 (positive)
    {"[-700, 700]", -700, 700, false},                 // 2
    {"[-4, 4]", -4, 4, false},                         // 3
    {"|x| 1e-6 .. 1e6", 1e-6, 1e6, true},              // 4
    {"[-1, 1]", -1, 1, false},                         // 5
    {"[-pi/4, pi/4]", -kPi / 4, kPi / 4, false},       // 6
    {"[-2 pi, 2 pi]", -2 * kPi, 2 * kPi, false},       // 7
    {"[-1000, 1000]", -1000, 1000, false},             // 8
    {"[-20, 20]", -20, 20, false},                     // 9
    {"[-1/2, 1/2]", -0.5, 0.5, false},                 // 10
};

struct Case {
    const char *ours, *peer;
    int range;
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

std::vector<double> Arguments(const Range &r) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> xs(1 << 16);
    for (double &x : xs) {
        if (!r.log_uniform) {
            x = r.lo + (r.hi - r.lo) * u(rng);
        } else {
            x = std::exp(std::log(r.lo) + (std::log(r.hi) - std::log(r.lo)) * u(rng));
            if (r.lo < 1e-100 ? false : u(rng) < 0.5) x = -x;   // range 1 stays positive
        }
    }
    return xs;
}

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
        const std::vector<double> xs = Arguments(kRanges[c.range]);
        double best_ours = INFINITY, best_peer = INFINITY;
        for (int p = 0; p < passes; ++p) {
            best_ours = std::fmin(best_ours, Pass(ours, xs));
            best_peer = std::fmin(best_peer, Pass(peer, xs));
        }
        std::printf("%-6s %-18s %9.2f %9.2f %8.3f\n", c.ours, kRanges[c.range].name, best_ours, best_peer,
                    best_ours / best_peer);
    }
}
