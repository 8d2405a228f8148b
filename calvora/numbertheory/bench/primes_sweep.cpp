// calvora/numbertheory/bench/primes_sweep.cpp: Primes against primesieve over a sweep of bounds
//
// For each bound n: Primes(n, out) into an int64_t array and primesieve::generate_primes(n, &v)
// into a vector whose room is reserved up front, in one process, each timed `runs` times after
// one warm-up (which also faults the pages in); printed: the medians and calvora's over
// primesieve's, in wall-clock time and in the thread's processor time.  A bound whose call takes less than 40 ms is called repeatedly in each timed
// run, the two sides by turns.  The two lists are compared element by element.
//
// Lists larger than --ram-gib (both of them together) are written into a window of virtual
// memory whose pages are backed, over and over, by one buffer of --alias-gib GiB (after a first
// window of real memory, where the smallest primes stay): both sides store every prime as they
// would into real memory, but the machine need not hold the list.
// The lists are then compared by their counts and by the last pages, which both sides wrote
// last; --stream-check also compares the full lists as they are produced (one more pass each).
//
// Usage: taskset -c CPU primes_sweep [--runs 5] [--ram-gib 12] [--alias-gib 1] [--stream-check] [n ...]
#include <sys/mman.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <primesieve.hpp>
#include <string>
#include <vector>

#include "calvora/numbertheory.h"
#include "numbertheory/sieve.hpp"

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// The processor time of this thread: on a machine shared with other work it leaves out the
// time the core spent on others (not their share of the caches and the memory bus).
double cpu_now() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Bytes of virtual memory; real memory, or pages that repeat one shared buffer.
struct Region {
    std::uint8_t *data = nullptr;
    size_t bytes = 0;
    bool aliased = false;
    Region(size_t want, size_t alias_bytes) : bytes(want) {
        if (alias_bytes == 0 || want <= alias_bytes) {
            data = static_cast<std::uint8_t *>(mmap(nullptr, want, PROT_READ | PROT_WRITE,
                                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0));
            if (data == MAP_FAILED) std::perror("mmap"), std::exit(1);
            return;
        }
        aliased = true;
        const int fd = memfd_create("primes-alias", 0);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(alias_bytes)) != 0) std::perror("memfd"), std::exit(1);
        bytes = (want + alias_bytes - 1) / alias_bytes * alias_bytes;
        data = static_cast<std::uint8_t *>(mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (data == MAP_FAILED) std::perror("mmap"), std::exit(1);
        // the first window is memory of its own: Primes reads its sieving primes back from there
        for (size_t at = 0; at < bytes; at += alias_bytes)
            if (mmap(data + at, alias_bytes, PROT_READ | PROT_WRITE,
                     (at ? MAP_SHARED : MAP_PRIVATE | MAP_ANONYMOUS) | MAP_FIXED | MAP_POPULATE, at ? fd : -1,
                     0) == MAP_FAILED)
                std::perror("mmap alias"), std::exit(1);
        close(fd);
    }
    ~Region() { munmap(data, bytes); }
};

// Just enough of std::vector for primesieve::generate_primes, over a Region.
struct RegionVector {
    using value_type = std::uint64_t;
    Region *r;
    size_t n = 0;
    size_t size() const { return n; }
    void reserve(size_t want) const {
        if (want * sizeof(value_type) > r->bytes) std::fprintf(stderr, "region too small\n"), std::exit(1);
    }
    value_type *end() { return data() + n; }
    value_type *data() { return reinterpret_cast<value_type *>(r->data); }
    void insert(value_type *, const value_type *a, const value_type *b) {
        std::memcpy(end(), a, static_cast<size_t>(b - a) * sizeof(value_type));
        n += static_cast<size_t>(b - a);
    }
    void push_back(value_type v) { data()[n++] = v; }
    void clear() { n = 0; }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Checks the sieve's primes against a primesieve iterator as they come, keeping the sieving
// primes.  It never stops early, so the sieve takes the segments it takes for Primes.
struct StreamCheckSink {
    static constexpr bool kWholeList = true;
    primesieve::iterator it;
    std::vector<std::uint64_t> low;
    std::uint64_t count_ = 0, bad = 0;
    void put(std::uint64_t p) {
        if (it.next_prime() != p) ++bad;
        if (low.size() < (1u << 20)) low.push_back(p);
        ++count_;
    }
    std::uint64_t prime(std::uint64_t i) const { return low[i]; }
    std::uint64_t count() const { return count_; }
    void put_run(const std::uint64_t *p, std::uint64_t k) {
        for (std::uint64_t i = 0; i < k; ++i) put(p[i]);
    }
    static bool full() { return false; }
};

// Streams calvora's sieve and a primesieve iterator side by side; true if the lists agree.
bool stream_check(std::uint64_t n) {
    StreamCheckSink sink;
    calvora::SievePrimes(n, sink);
    return sink.bad == 0 && sink.it.next_prime() > n;
}

// Per-call wall and processor times of `ours` and `theirs` over `runs` runs of `reps`
// calls each; the calls alternate inside each run, so that both sides meet the same
// load from the rest of the machine.
template <class F, class G>
void TimeAlternately(F &ours, G &theirs, int runs, int reps, std::vector<double> &a, std::vector<double> &b,
                     std::vector<double> &ca, std::vector<double> &cb) {
    for (int r = 0; r < runs; ++r) {
        double ta = 0, tb = 0, ua = 0, ub = 0;
        for (int k = 0; k < reps; ++k) {
            const double t0 = now(), u0 = cpu_now();
            ours();
            const double t1 = now(), u1 = cpu_now();
            theirs();
            ta += t1 - t0;
            tb += now() - t1;
            ua += u1 - u0;
            ub += cpu_now() - u1;
        }
        a.push_back(ta / reps);
        b.push_back(tb / reps);
        ca.push_back(ua / reps);
        cb.push_back(ub / reps);
    }
}

}  // namespace

int main(int argc, char **argv) {
    int runs = 5;
    double ram_gib = 12, alias_gib = 1;
    bool check_stream = false;
    std::vector<std::uint64_t> bounds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--ram-gib" && i + 1 < argc) ram_gib = std::atof(argv[++i]);
        else if (a == "--alias-gib" && i + 1 < argc) alias_gib = std::atof(argv[++i]);
        else if (a == "--stream-check") check_stream = true;
        else bounds.push_back(static_cast<std::uint64_t>(std::strtod(argv[i], nullptr)));
    }
    if (bounds.empty())
        bounds = {100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull};
    std::printf("%14s %12s %13s %13s %8s %13s %13s %8s  %s\n", "n", "primes", "calvora [s]", "primesieve", "ratio",
                "cpu calvora", "cpu primes.", "ratio", "lists");
    for (std::uint64_t n : bounds) {
        const double ln = std::log(static_cast<double>(n));
        const size_t room = static_cast<size_t>(1.26 * static_cast<double>(n) / ln) + 64;
        const size_t bytes = room * 8;
        const size_t alias = 2.0 * static_cast<double>(bytes) > ram_gib * 1073741824.0
                                 ? static_cast<size_t>(alias_gib * 1073741824.0)
                                 : 0;
        Region ours(bytes, alias), theirs(bytes, alias);
        auto *out = reinterpret_cast<std::int64_t *>(ours.data);
        RegionVector v{&theirs};
        std::int64_t count = 0;
        const auto run_ours = [&] { count = Primes(n, out); };
        const auto run_theirs = [&] {
            v.clear();
            primesieve::generate_primes(n, &v);
        };
        // warm-up, and how many calls make a timed run of 20 ms
        double t0 = now();
        run_ours();
        run_theirs();
        const double once = now() - t0;
        const int reps = once > 0.04 ? 1 : static_cast<int>(std::min(100000.0, 0.04 / std::max(once, 1e-7)));
        std::vector<double> a, b, ca, cb;
        TimeAlternately(run_ours, run_theirs, runs, reps, a, b, ca, cb);
        bool same = static_cast<size_t>(count) == v.size();
        std::string how = "identical";
        if (same && !ours.aliased) {
            same = std::memcmp(out, v.data(), v.size() * 8) == 0;
        } else if (same) {
            const size_t tail = std::min(v.size(), static_cast<size_t>(alias_gib * 1073741824.0 / 8) / 2);
            same = std::memcmp(out + v.size() - tail, v.data() + v.size() - tail, tail * 8) == 0;
            how = "same count and last " + std::to_string(tail) + " primes";
            if (same && check_stream) {
                same = stream_check(n);
                how += ", full lists streamed: identical";
            }
        }
        std::printf("%14llu %12lld %13.6f %13.6f %8.3f %13.6f %13.6f %8.3f  %s%s\n", static_cast<unsigned long long>(n),
                    static_cast<long long>(count), median(a), median(b), median(a) / median(b), median(ca), median(cb),
                    median(ca) / median(cb),
                    same ? how.c_str() : "DIFFERENT", ours.aliased ? " (aliased output pages)" : "");
        std::fflush(stdout);
    }
}
