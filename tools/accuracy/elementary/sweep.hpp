// tools/accuracy/elementary/sweep.hpp: what the elementary, geometry-statistics
// and complex sweeps share: the library by name, ulp and relative distances,
// worst points per export and region, and the CSV of worst points per bin.
#ifndef CALVORA_TOOLS_ACCURACY_SWEEP_HPP
#define CALVORA_TOOLS_ACCURACY_SWEEP_HPP

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace sweep {

inline void *g_lib = nullptr;

inline void Open(const char *path) {
    g_lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!g_lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(1);
    }
}

template <class F>
F Sym(const char *name) {
    void *p = dlsym(g_lib, name);
    if (!p) {
        std::fprintf(stderr, "missing export %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<F>(p);
}

// Doubles in order as integers, so that a difference counts the doubles between.
inline int64_t Ordered(double x) {
    int64_t i;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? INT64_MIN - i : i;
}

// Distance in doubles between got and want; -1 where infinities or NaNs disagree.
inline double UlpDistance(double got, double want) {
    if (std::isnan(want) || std::isnan(got)) return (std::isnan(want) && std::isnan(got)) ? 0 : -1;
    if (std::isinf(want) || std::isinf(got)) return got == want ? 0 : -1;
    if (got == want) return 0;
    const int64_t d = Ordered(got) - Ordered(want);
    return static_cast<double>(d < 0 ? -d : d);
}

// Relative distance |got - want| / |want| (absolute where want is 0); -1 as above.
inline double RelDistance(double got, double want) {
    if (std::isnan(want) || std::isnan(got)) return (std::isnan(want) && std::isnan(got)) ? 0 : -1;
    if (std::isinf(want) || std::isinf(got)) return got == want ? 0 : -1;
    if (got == want) return 0;
    const long double d = std::fabs(static_cast<long double>(got) - want);
    return static_cast<double>(want == 0 ? d : d / std::fabs(static_cast<long double>(want)));
}

struct Worst {
    double error = 0, at = 0;
    long nonfinite = 0, count = 0;
};

// Per export and region: the worst error and where; per bin of the swept
// quantity (log-scaled where asked), the worst point, for the CSV.
class Table {
public:
    // bins per decade of the swept quantity in the CSV (log-scaled bins)
    explicit Table(double per_decade = 0.5) : per_decade_(per_decade) {}
    void Note(const std::string &exp, const std::string &region, const char *param, double x, double error,
              const char *unit, bool log_bins = true) {
        Worst &w = worst_[{exp, region}];
        if (order_.empty() || std::find(order_.begin(), order_.end(), std::make_pair(exp, region)) == order_.end())
            order_.push_back({exp, region});
        ++w.count;
        units_[{exp, region}] = unit;
        if (error < 0) {
            ++w.nonfinite;
            error = 1e300;   // shown as an off point
        } else if (error > w.error || w.count == 1) {
            if (error > w.error) {
                w.error = error;
                w.at = x;
            }
        }
        const int bin = BinOf(x, log_bins);
        auto key = std::make_tuple(exp, region, bin);
        auto it = bins_.find(key);
        if (it == bins_.end() || error > it->second.error) bins_[key] = {param, x, error, unit};
    }
    void Print(const std::map<std::string, std::string> &domains) const {
        std::printf("%-18s %-8s %-40s %9s %12s  %-24s %s\n", "export", "region", "domain", "args", "max error",
                    "at", "inf/NaN/0 off");
        for (const auto &[exp, region] : order_) {
            const Worst &w = worst_.at({exp, region});
            auto d = domains.find(exp);
            std::printf("%-18s %-8s %-40s %9ld %9.3g %-3s %-24.17g %ld\n", exp.c_str(), region.c_str(),
                        d == domains.end() ? "" : d->second.c_str(), w.count, w.error,
                        units_.at({exp, region}).c_str(), w.at, w.nonfinite);
        }
    }
    void WriteCsv(const char *path) const {
        if (!path) return;
        FILE *f = std::fopen(path, "w");
        if (!f) {
            std::perror(path);
            return;
        }
        std::fprintf(f, "export,region,param,x,error,unit\n");
        for (const auto &[key, p] : bins_)
            std::fprintf(f, "%s,%s,%s,%.17g,%.6g,%s\n", std::get<0>(key).c_str(), std::get<1>(key).c_str(),
                         p.param.c_str(), p.x, p.error, p.unit.c_str());
        std::fclose(f);
    }

private:
    struct Point { std::string param; double x, error; std::string unit; };
    int BinOf(double x, bool log_bins) const {
        if (!log_bins) return static_cast<int>(std::floor(x * 16));
        if (x == 0 || !std::isfinite(x)) return 0;
        const int b = static_cast<int>(std::floor(std::log10(std::fabs(x)) * per_decade_));
        return x < 0 ? -100000 - b : b;
    }
    double per_decade_;
    std::map<std::pair<std::string, std::string>, Worst> worst_;
    std::map<std::pair<std::string, std::string>, std::string> units_;
    std::vector<std::pair<std::string, std::string>> order_;
    std::map<std::tuple<std::string, std::string, int>, Point> bins_;
};

// The value of --csv FILE among the arguments (nullptr if absent); removes it.
inline const char *TakeCsv(int &argc, char **argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--csv") == 0) {
            const char *p = argv[i + 1];
            for (int j = i; j + 2 < argc + 1; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            return p;
        }
    }
    return nullptr;
}

}  // namespace sweep

#endif
