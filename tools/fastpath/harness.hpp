// tools/fastpath/harness.hpp: what every export family's comparison shares --
// the options, the random streams, the counts and the threads.
#ifndef CALVORA_TOOLS_FASTPATH_HARNESS_HPP
#define CALVORA_TOOLS_FASTPATH_HARNESS_HPP

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "elementary/fast_log.hpp"
#include "frame/numenv.hpp"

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

// The statistics of a family whose model gives the unit's extended value within a
// relative bound: the largest relative distance of the model from the unit, and
// how many unit values lay within the family's width of a rounding boundary.
struct RelativeStats : Counts {
    std::uint64_t near_boundary = 0;
    long double max_error = 0;
    void Merge(const RelativeStats &o) {
        MergeCounts(o);
        near_boundary += o.near_boundary;
        if (o.max_error > max_error) max_error = o.max_error;
    }
};

// The table row of such a family: its name, the random and edge arguments compared, the
// differences, the model's share and largest distance (in units of 2^-64), the unit
// values near a boundary and the seconds taken; the arguments that differed.  1 where
// anything differed, else 0.
inline int ReportRelative(const char *name, std::uint64_t random, std::uint64_t edges, const RelativeStats &total,
                          double secs) {
    std::printf("%-6s %14llu %11llu %9llu %11llu %8.4f%% %11llu %13.3f %8llu   (%.0f s)\n", name,
                static_cast<unsigned long long>(random), static_cast<unsigned long long>(edges),
                static_cast<unsigned long long>(total.differences), static_cast<unsigned long long>(total.in_model),
                total.DecidedPercent(), static_cast<unsigned long long>(total.model_differences),
                static_cast<double>(total.max_error * 0x1p64L), static_cast<unsigned long long>(total.near_boundary),
                secs);
    for (double x : total.first) std::printf("  differs at %a\n", x);
    return total.differences || total.model_differences ? 1 : 0;
}

// One argument of such a family (fast, unit, in_range, model, err): the export
// against the unit's stored value bit for bit, and where the model covers x, the
// double the rounding test decides against it too.
template <class Family>
void CheckRelative(const Family &e, double x, RelativeStats &s, calvora::ext near_width) {
    using calvora::ext;
    ++s.compared;
    const ext w = e.unit(x);
    const double want = calvora::store(w), got = e.fast(x);
    if (std::memcmp(&want, &got, sizeof want) != 0) {
        ++s.differences;
        s.Note(x);
    }
    if (!e.in_range(x)) return;
    ++s.in_model;
    const ext y = e.model(x);
    double r;
    if (calvora::fastlog::DecideStored(y, e.err, &r)) {
        ++s.decided;
        if (std::memcmp(&r, &want, sizeof r) != 0) {
            ++s.model_differences;
            s.Note(x);
        }
    }
    if (w != 0) {
        const ext err = std::fabs((y - w) / w);
        if (err > s.max_error) s.max_error = err;
    }
    double m;
    if (!calvora::fastlog::DecideStored(w, near_width, &m)) ++s.near_boundary;
}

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
