// tests/concurrency/concurrency_test.cpp: every reentrant export, on several threads at once
//
// Each export is called on a set of argument lists decoded from fixed pseudo-random
// bytes.  A serial pass records what every call gives (result bits and every buffer's
// bytes); then several threads run all the calls at once, each in its own order, on
// the same read-only inputs and on result records and sorted arrays of their own, and
// every call must give the same bits again.  Rnd and Info keep state by design and are
// left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "call_rig.hpp"

namespace {

uint64_t splitmix(uint64_t &s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

struct Recorded {
    rig::Case c;
    std::string serial;
};

int env_or(const char *name, int fallback) {
    const char *v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

std::vector<Recorded> record_calls(int per_export) {
    static const rig::Library lib(CALVORA_LIB, NORVALE_LIB);
    rig::Limits lim;
    lim.max_count = 24;
    lim.max_primes = 3000;
    lim.max_text = 12;
    std::vector<Recorded> calls;
    uint64_t seed = 20261222;
    for (size_t i = 0; i < exports_table::kExportCount; ++i) {
        const rig::Export &e = exports_table::kExports[i];
        const std::string_view name = e.name;
        if (name == "Rnd" || name == "Info" || !lib.fns[i]) continue;
        for (int k = 0; k < per_export; ++k) {
            std::vector<uint8_t> bytes(160);
            for (auto &b : bytes) b = static_cast<uint8_t>(splitmix(seed));
            rig::Bytes in(bytes.data(), bytes.size());
            rig::Case c = rig::decode(e, lib.fns[i], in, lim);
            const rig::Case run = rig::clone(c);
            const std::string serial = rig::outcome(run, rig::call(run));
            calls.push_back({std::move(c), serial});
        }
    }
    return calls;
}

TEST(Concurrency, ReentrantExportsGiveTheSerialBitsOnEveryThread) {
    std::vector<Recorded> calls;
    auto quiet = std::make_unique<rig::QuietStdout>();
    calls = record_calls(env_or("CALVORA_CONCURRENCY_CASES", 40));
    const int threads = std::max(4u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<int> ready{0};
    std::vector<std::vector<std::string>> mismatches(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            std::vector<size_t> order(calls.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::shuffle(order.begin(), order.end(), std::mt19937_64(static_cast<uint64_t>(t) + 1));
            std::vector<rig::Case> mine;   // writable blocks of this thread's own
            mine.reserve(calls.size());
            for (const Recorded &r : calls) mine.push_back(rig::clone(r.c));
            ++ready;
            while (ready.load() < threads) std::this_thread::yield();
            for (size_t i : order) {
                const rig::Case &c = mine[i];
                if (rig::outcome(c, rig::call(c)) != calls[i].serial)
                    mismatches[t].push_back(std::string(c.e->name) + " (call " + std::to_string(i) + ")");
            }
        });
    }
    for (std::thread &th : pool) th.join();
    quiet.reset();
    std::set<const rig::Export *> covered;
    for (const Recorded &r : calls) covered.insert(r.c.e);
    EXPECT_EQ(covered.size(), exports_table::kExportCount - 2);   // all but Rnd and Info
    for (int t = 0; t < threads; ++t)
        for (const std::string &m : mismatches[t]) ADD_FAILURE() << "thread " << t << ": " << m << " differs";
}

}  // namespace
