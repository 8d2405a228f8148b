// calvora/numbertheory/bench/numbertheory_bench.cpp: Primes, IsPrime and Fctr against peers
//
// Every case runs twice, as <case>/calvora and <case>/peer, in one process; the table at the end
// gives calvora's time over the peer's.  Peers: primesieve::generate_primes into a vector, and the
// factor command (one process per batch of numbers, started with posix_spawn, its output read
// through a pipe; the start-up of an empty batch is measured too and listed as factor_startup).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <primesieve.hpp>
#include <random>
#include <string>
#include <vector>

#include "calvora/numbertheory.h"
#include "numbertheory/numbertheory.hpp"

extern char **environ;

namespace {

// Equal seeds give equal lists, so separate runs time the same numbers. The primes stay in drawing
// order and repeats are not removed.
std::vector<uint64_t> random_primes(int count, int bits, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<uint64_t> v;
    while (static_cast<int>(v.size()) < count) {
        // For bits = 62 the shift by 2 leaves 62 random bits; the ORs set bit 61, which fixes the
        // size, and bit 0, so that steps of 2 stay on odd numbers.
        uint64_t p = ((rng() >> (64 - bits)) | (1ull << (bits - 1))) | 1;
        while (!calvora::IsPrime64(p)) p += 2;
        v.push_back(p);
    }
    return v;
}

// Built on the first call and handed out by reference, so both sides of a pair work on the same
// list.
const std::vector<uint64_t> &primes62() {
    static const auto v = random_primes(1000, 62, 1);
    return v;
}
const std::vector<uint64_t> &primes52() {
    static const auto v = random_primes(1000, 52, 6);
    return v;
}
const std::vector<uint64_t> &semiprimes62() {
    static const std::vector<uint64_t> v = [] {
        // Two 31-bit primes multiply to a value between 2^60 and 2^62. Neither is below 1024, so
        // trial division in FactorU64 finds nothing and rho has to do the split.
        const auto a = random_primes(100, 31, 2), b = random_primes(100, 31, 3);
        std::vector<uint64_t> s;
        for (size_t i = 0; i < a.size(); ++i) s.push_back(a[i] * b[i]);
        return s;
    }();
    return v;
}
const std::vector<uint64_t> &semiprimes52() {   // below 2^53: Fctr factorises n itself
    static const std::vector<uint64_t> v = [] {
        const auto a = random_primes(200, 26, 4), b = random_primes(200, 26, 5);
        std::vector<uint64_t> s;
        for (size_t i = 0; i < a.size(); ++i) s.push_back(a[i] * b[i]);
        return s;
    }();
    return v;
}

// Runs factor with the numbers as arguments and reads all its output.
void run_factor(const std::vector<uint64_t> &numbers) {
    std::vector<std::string> args{"factor"};
    for (uint64_t v : numbers) args.push_back(std::to_string(v));
    // Without arguments factor would read numbers from standard input; the 1 makes it start, print
    // one line and exit.
    if (numbers.empty()) args.push_back("1");
    std::vector<char *> argv;
    // These pointers lead into the strings of args, so args must not change until the spawn is
    // done.
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fd[2];
    if (pipe(fd) != 0) std::abort();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, fd[0]);
    pid_t pid;
    if (posix_spawnp(&pid, "factor", &fa, nullptr, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&fa);
    // The parent's write end has to go before the loop below: while it is open, read never reports
    // end of file and would block for good.
    close(fd[1]);
    char buf[65536];
    size_t total = 0;
    // Drained before waitpid, because a child facing a full pipe blocks in write and would never
    // exit.
    for (ssize_t r; (r = read(fd[0], buf, sizeof buf)) > 0;) total += static_cast<size_t>(r);
    close(fd[0]);
    int status;
    waitpid(pid, &status, 0);
    benchmark::DoNotOptimize(total);
}

// Fctr writes its lines to stdout: send them to /dev/null while it runs.
struct QuietStdout {
    int saved;
    QuietStdout() {
        // Text already buffered belongs to the real stdout, so it goes out before descriptor 1
        // changes.
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        // Flushed while descriptor 1 is still /dev/null; after the dup2 the rest of the listing
        // would land in the benchmark's output.
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
};

void Primes1e9_calvora(benchmark::State &state) {
    // There are 50847534 primes up to 10^9, so 51000000 slots hold them all.
    std::vector<int64_t> out(51000000);
    for (auto _ : state) benchmark::DoNotOptimize(Primes(1000000000, out.data()));
    state.counters["primes"] = static_cast<double>(Primes(1000000000, out.data()));
}
void Primes1e9_peer(benchmark::State &state) {
    std::vector<uint64_t> out;
    // clear() keeps this capacity, so no iteration pays for growing the vector.
    out.reserve(51000000);
    for (auto _ : state) {
        out.clear();
        primesieve::generate_primes(1000000000, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["primes"] = static_cast<double>(out.size());
}

void IsPrime_2p61m1(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(IsPrime(2305843009213693951ull));
}

// The slowest counts: the block products of the odd factorials of 32-bit arguments.
void nCr_large(benchmark::State &state) {
    // As unsigned values n = 2^32 - 1 and k = 2^31. Adding k and n - k = 2^31 - 1 in binary
    // carries nowhere, so the power of two is 2^0 and BinomialMod32 cannot return 0 early.
    for (auto _ : state) benchmark::DoNotOptimize(nCr(-1, INT32_MIN));            // C(2^32 - 1, 2^31)
}
void nCr2_large(benchmark::State &state) {
    // Here k and n - k = 2^32 - 2 have 31 one bits each and their sum has 31, which gives 31 + 31
    // - 31 = 31 carries: one below the 32 at which BinomialMod32 returns 0 without forming the
    // products.
    for (auto _ : state) benchmark::DoNotOptimize(nCr2(-1, 2147483647));         // C(2^32 + 2^31 - 3, 2^31 - 1)
}

// The set is a template argument, so one body serves each list and can be registered by name. An
// iteration covers the whole list; the reported time is per batch, not per number.
template <const std::vector<uint64_t> &(*Set)()>
void IsPrime_calvora(benchmark::State &state) {
    for (auto _ : state)
        for (uint64_t v : Set()) benchmark::DoNotOptimize(IsPrime(v));
    state.counters["numbers"] = static_cast<double>(Set().size());
}
template <const std::vector<uint64_t> &(*Set)()>
void Fctr_calvora(benchmark::State &state) {
    // Fctr writes two slots per distinct prime. The product of the first 16 primes exceeds 2^64,
    // so there are at most 15 pairs, or 30 slots.
    int64_t out[34];
    // Made outside the timed loop, and undone when the function returns, before the reporter
    // prints.
    QuietStdout quiet;
    for (auto _ : state)
        for (uint64_t v : Set()) benchmark::DoNotOptimize(Fctr(v, out));
    state.counters["numbers"] = static_cast<double>(Set().size());
}
// Above 2^53 Fctr factorises the double nearest n, not n: its internal factoriser is timed on n.
template <const std::vector<uint64_t> &(*Set)()>
void Factorise_calvora(benchmark::State &state) {
    uint64_t prime[16];
    int exponent[16];
    for (auto _ : state)
        for (uint64_t v : Set()) benchmark::DoNotOptimize(calvora::FactorU64(v, prime, exponent));
    state.counters["numbers"] = static_cast<double>(Set().size());
}
template <const std::vector<uint64_t> &(*Set)()>
void factor_peer(benchmark::State &state) {
    for (auto _ : state) run_factor(Set());
    state.counters["numbers"] = static_cast<double>(Set().size());
}
// With an empty list run_factor still starts one process, so this case measures little but the
// start-up.
const std::vector<uint64_t> &none() {
    static const std::vector<uint64_t> v;
    return v;
}

// Collects the real times and, at the end, prints calvora / peer for every pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The key is the bare registered name, without the iterations suffix that Iterations(5)
        // adds to the printed one; otherwise the search for the peer would fail. A later run of
        // the same name replaces the earlier time.
        for (const auto &r : runs) times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %14s %14s %10s\n", "case", "calvora", "peer", "ratio");
        for (const auto &[name, t] : times_) {
            // "Primes(1e9)/calvora" is cut to "Primes(1e9)", and its partner is looked up as
            // "Primes(1e9)/peer". Cases without a partner, such as nCr or one whose peer was
            // filtered out, get no row.
            const auto slash = name.rfind("/calvora");
            if (slash == std::string::npos) continue;
            const std::string base = name.substr(0, slash);
            const auto peer = times_.find(base + "/peer");
            if (peer == times_.end()) continue;
            std::printf("%-28s %14.3f %14.3f %10.3f\n", base.c_str(), t, peer->second, t / peer->second);
        }
        std::printf("(times in the unit of each benchmark line; ratio < 1: calvora faster)\n");
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

// Both halves of a pair need the same text before the last slash and the same unit, since the
// ratio divides the times as they are displayed.
BENCHMARK(Primes1e9_calvora)->Name("Primes(1e9)/calvora")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Primes1e9_peer)->Name("Primes(1e9)/peer")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(IsPrime_2p61m1)->Name("IsPrime(2^61-1)")->Unit(benchmark::kMicrosecond);
BENCHMARK(IsPrime_calvora<primes62>)->Name("IsPrime.1000primes62/calvora")->Unit(benchmark::kMillisecond);
BENCHMARK(factor_peer<primes62>)->Name("IsPrime.1000primes62/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(Fctr_calvora<primes52>)->Name("Fctr.1000primes52/calvora")->Unit(benchmark::kMillisecond);
BENCHMARK(factor_peer<primes52>)->Name("Fctr.1000primes52/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(Factorise_calvora<primes62>)->Name("Factorise.1000primes62/calvora")->Unit(benchmark::kMillisecond);
// The same work as IsPrime.1000primes62/peer, registered again because the table finds a peer by
// name alone.
BENCHMARK(factor_peer<primes62>)->Name("Factorise.1000primes62/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(Factorise_calvora<semiprimes62>)->Name("Factorise.100semiprimes62/calvora")->Unit(benchmark::kMillisecond);
BENCHMARK(factor_peer<semiprimes62>)->Name("Factorise.100semiprimes62/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(Fctr_calvora<semiprimes52>)->Name("Fctr.200semiprimes52/calvora")->Unit(benchmark::kMillisecond);
BENCHMARK(factor_peer<semiprimes52>)->Name("Fctr.200semiprimes52/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(nCr_large)->Name("nCr(2^32-1,2^31)")->Unit(benchmark::kMicrosecond);
BENCHMARK(nCr2_large)->Name("nCr2(2^32-1,2^31-1)")->Unit(benchmark::kMicrosecond);
BENCHMARK(factor_peer<none>)->Name("factor_startup")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The reporter is passed in explicitly so that its Finalize prints the ratio table after the
    // last case.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
