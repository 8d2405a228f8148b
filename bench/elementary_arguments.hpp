// bench/elementary_arguments.hpp: the argument sets of the elementary benches
// (elementary_vs_libm, elementary_ratios), 65536 each from a fixed seed.
#ifndef CALVORA_BENCH_ELEMENTARY_ARGUMENTS_HPP
#define CALVORA_BENCH_ELEMENTARY_ARGUMENTS_HPP

#include <cmath>
#include <random>
#include <vector>

namespace {

// Arguments 0: [0.5, 2), 1: 1e-300 .. 1e300 (log-uniform), for the logarithms;
// 2: [-700, 700] for the exponential; for the arc functions 3: [-4, 4],
// 4: |x| log-uniform from 1e-6 to 1e6 with either sign, 5: [-1, 1]; for the
// circular functions 6: [-pi/4, pi/4], 7: [-2 pi, 2 pi], 8: [-1000, 1000];
// 9: [-20, 20] for the hyperbolic functions (and 2, 5); 10: [-1/2, 1/2] for
// the arcsine and arccosine (and 5), where the math library's take no square root.
inline std::vector<double> Arguments(int kind) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> xs(1 << 16);
    for (double &x : xs) {
        switch (kind) {
            case 0: x = 0.5 + 1.5 * u(rng); break;
            case 1: x = std::exp((u(rng) * 2 - 1) * 690); break;
            case 2: x = (u(rng) * 2 - 1) * 700; break;
            case 3: x = (u(rng) * 2 - 1) * 4; break;
            case 4: x = (u(rng) < 0.5 ? -1 : 1) * std::exp((u(rng) * 2 - 1) * 13.815510557964274); break;
            case 5: x = u(rng) * 2 - 1; break;
            case 6: x = (u(rng) * 2 - 1) * 0.7853981633974483; break;
            case 7: x = (u(rng) * 2 - 1) * 6.283185307179586; break;
            case 8: x = (u(rng) * 2 - 1) * 1000; break;
            case 10: x = u(rng) - 0.5; break;
            default: x = (u(rng) * 2 - 1) * 20; break;
        }
    }
    return xs;
}

// Each set's name, by kind.
inline const char *const kArgumentNames[] = {"[0.5, 2)",      "1e-300 .. 1e300", "[-700, 700]",   "[-4, 4]",
                                             "|x| 1e-6 .. 1e6", "[-1, 1]",        "[-pi/4, pi/4]", "[-2 pi, 2 pi]",
                                             "[-1000, 1000]", "[-20, 20]",       "[-1/2, 1/2]"};

}  // namespace

#endif
