// tools/fastpath/harness.hpp: what every export family's comparison shares --
// the options, the random streams, the counts and the threads.
#ifndef CALVORA_TOOLS_FASTPATH_HARNESS_HPP
#define CALVORA_TOOLS_FASTPATH_HARNESS_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace fastpath {

// --n N --threads T --seed S [--only EXPORT]
struct Options {
    std::uint64_t n = 1000000000ULL, seed = 1;
    unsigned threads = 6;
    const char *only = nullptr;   // one export's name, or all
};

inline Options ParseOptions(int argc, char **argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--n")) o.n = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--threads")) o.threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) o.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (!std::strcmp(argv[i], "--only")) o.only = argv[i + 1];
    }
    return o;
}

inline bool Selected(const Options &o, const char *name) { return !o.only || !std::strcmp(o.only, name); }

inline std::uint64_t SplitMix(std::uint64_t &s) {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The counts of every comparison: arguments, differences of the export from the
// unit's path, arguments the model covers, decides, and decides wrongly; the first
// few arguments that differ.  Each family's statistics add their own distances.
struct Counts {
    std::uint64_t compared = 0, differences = 0, in_model = 0, decided = 0, model_differences = 0;
    std::vector<double> first;
    void Note(double x) {
        if (first.size() < 8) first.push_back(x);
    }
    void MergeCounts(const Counts &o) {
        compared += o.compared; differences += o.differences; in_model += o.in_model;
        decided += o.decided; model_differences += o.model_differences;
        for (double x : o.first) Note(x);
    }
    double DecidedPercent() const { return 100.0 * static_cast<double>(decided) / static_cast<double>(in_model); }
};

// check(gen(stream, i), stats) for i below n, split over the threads; worker w
// draws from its own stream (seed, w and the family's salt), so a run repeats.
template <class Stats, class Gen, class Check>
Stats RunRandom(const Options &o, std::uint64_t salt, Gen gen, Check check) {
    Stats total;
    std::mutex mu;
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < o.threads; ++w) {
        pool.emplace_back([&, w] {
            Stats s;
            std::uint64_t st = o.seed * 0x100000001b3ULL + w * 0x9e3779b97f4a7c15ULL + salt;
            for (std::uint64_t i = o.n * w / o.threads, hi = o.n * (w + 1) / o.threads; i < hi; ++i)
                check(gen(st, i), s);
            std::lock_guard<std::mutex> g(mu);
            total.Merge(s);
        });
    }
    for (auto &t : pool) t.join();
    return total;
}

}  // namespace fastpath

#endif
