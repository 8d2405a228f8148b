// bench/discrete_sweep.cpp: the discrete distributions beside Boost.Math over sizes
// n, lambda, N = 1e2 ... 1e9 (run with --discrete-sweep)
//
// At each size one call of ours and the same quantity from Boost.Math (default
// policies) are timed alternately in the same run, each for at least 20 ms of
// repeated calls (at least one call), and the table prints ours / Boost per point.
// The points: the mass and cumulative functions at the mean, where the cumulative
// ones cost most, and the inverses at q = 0.6.  Binomial p = 0.3; Poisson mean
// lambda; hypergeometric n = N / 2, M = N / 3; negative binomial r = size, p = 0.3
// (Boost's success probability 0.7).
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/poisson.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "calvora.h"

namespace {

namespace bm = boost::math;

volatile double g_sink;

// Time per call in nanoseconds: repeated calls for at least `budget`.
double PerCall(const std::function<double()> &f, double budget_ns) {
    using clock = std::chrono::steady_clock;
    long calls = 0;
    double sum = 0;
    const auto t0 = clock::now();
    double elapsed = 0;
    do {
        sum += f();
        ++calls;
        elapsed = std::chrono::duration<double, std::nano>(clock::now() - t0).count();
    } while (elapsed < budget_ns);
    g_sink = sum;
    return elapsed / calls;
}

std::string Time(double ns) {
    char buf[32];
    if (ns < 1e3) std::snprintf(buf, sizeof buf, "%.3g ns", ns);
    else if (ns < 1e6) std::snprintf(buf, sizeof buf, "%.3g us", ns / 1e3);
    else if (ns < 1e9) std::snprintf(buf, sizeof buf, "%.3g ms", ns / 1e6);
    else std::snprintf(buf, sizeof buf, "%.3g s", ns / 1e9);
    return buf;
}

struct Point {
    std::string function;
    double size;
    std::function<double()> ours, boost;
};

std::vector<Point> Points() {
    std::vector<Point> pts;
    for (int e = 2; e <= 9; ++e) {
        const double s = std::pow(10.0, e);
        const auto n = static_cast<std::int32_t>(s);
        const double p = 0.3;
        const auto kb = static_cast<std::int32_t>(std::floor(n * p));
        const bm::binomial bino(n, p);
        pts.push_back({"BinoPDF", s, [=] { return BinoPDF(kb, n, p); }, [=] { return bm::pdf(bino, kb); }});
        pts.push_back({"BinoCDF", s, [=] { return BinoCDF(kb, n, p); }, [=] { return bm::cdf(bino, kb); }});
        pts.push_back({"BinoINV", s, [=] { return static_cast<double>(BinoINV(0.6, n, p)); },
                       [=] { return bm::quantile(bino, 0.6); }});
        const double lambda = s;
        const auto kp = static_cast<std::int32_t>(lambda);
        const bm::poisson pois(lambda);
        pts.push_back({"PoisPDF", s, [=] { return PoisPDF(kp, lambda); }, [=] { return bm::pdf(pois, kp); }});
        pts.push_back({"PoisCDF", s, [=] { return PoisCDF(kp, lambda); }, [=] { return bm::cdf(pois, kp); }});
        pts.push_back({"PoisINV", s, [=] { return static_cast<double>(PoisINV(0.6, lambda)); },
                       [=] { return bm::quantile(pois, 0.6); }});
        const std::int32_t N = n, hn = N / 2, M = N / 3;
        const auto kh = static_cast<std::int32_t>(std::floor(static_cast<double>(hn) * M / N));
        const bm::hypergeometric hyge(static_cast<unsigned>(M), static_cast<unsigned>(hn), static_cast<unsigned>(N));
        pts.push_back({"HygePDF", s, [=] { return HygePDF(kh, hn, M, N); },
                       [=] { return bm::pdf(hyge, static_cast<unsigned>(kh)); }});
        pts.push_back({"HygeCDF", s, [=] { return HygeCDF(kh, hn, M, N); },
                       [=] { return bm::cdf(hyge, static_cast<unsigned>(kh)); }});
        pts.push_back({"HygeINV", s, [=] { return static_cast<double>(HygeINV(0.6, hn, M, N)); },
                       [=] { return static_cast<double>(bm::quantile(hyge, 0.6)); }});
        const std::int32_t r = n;
        const auto kn = static_cast<std::int32_t>(std::floor(p * r / (1 - p)));
        const bm::negative_binomial nbino(r, 1 - p);
        pts.push_back({"_NBinoCDF", s, [=] { return _NBinoCDF(kn, r, p); }, [=] { return bm::cdf(nbino, kn); }});
        pts.push_back({"_NBinoINV", s, [=] { return static_cast<double>(_NBinoINV(0.6, r, p)); },
                       [=] { return bm::quantile(nbino, 0.6); }});
    }
    return pts;
}

}  // namespace

// The sweep: one line per function and size, ours beside Boost.Math.
int DiscreteSweep(const char *only) {
    std::printf("| function | size | ours | Boost.Math | ours / Boost |\n|---|---:|---:|---:|---:|\n");
    for (const Point &pt : Points()) {
        if (only && pt.function.find(only) == std::string::npos) continue;
        // Two rounds, alternating, keeping the faster of each (the machine is shared).
        double ours = 1e300, boost = 1e300;
        for (int round = 0; round < 2; ++round) {
            ours = std::min(ours, PerCall(pt.ours, 2e7));
            boost = std::min(boost, PerCall(pt.boost, 2e7));
        }
        std::printf("| %s | 1e%.0f | %s | %s | %.3g |\n", pt.function.c_str(), std::log10(pt.size),
                    Time(ours).c_str(), Time(boost).c_str(), ours / boost);
        std::fflush(stdout);
    }
    return 0;
}
