// calvora/numbertheory/tests/factor_test.cpp: Fctr, its console lines and the literal trial division
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calvora/numbertheory.h"
#include "numbertheory/numbertheory.hpp"
#include "reference.hpp"

namespace {

// Judges factoring by the pair count returned, the array filled and the text printed, which
// run_fctr collects into one record. The record is compared with fixed lines or, through
// expect_literal, with a trial-division model. Inputs past 2^53 need care, because the double
// nearest n is what gets factored. The last test leaves the printing function aside and checks
// FactorU64 by primality, order and product, on factors that are slow to reach by trial division.
struct FctrRun {
    int64_t pairs;
    std::vector<int64_t> out;
    std::string text;
};

FctrRun run_fctr(uint64_t n) {
    FctrRun r;
    // Room for 17 pairs at two slots each; -7 marks slots that must stay unwritten.
    std::vector<int64_t> out(34, -7);
    // Googletest allows one stdout capture at a time, so this must be closed by GetCapturedStdout
    // before the next run.
    testing::internal::CaptureStdout();
    r.pairs = Fctr(n, out.data());
    r.text = testing::internal::GetCapturedStdout();
    for (size_t i = static_cast<size_t>(2 * r.pairs); i < out.size(); ++i) EXPECT_EQ(out[i], -7);
    out.resize(static_cast<size_t>(2 * r.pairs));
    r.out = out;
    return r;
}

TEST(Fctr, ConsoleLines) {
    // Each pair prints the prime, then its exponent: 360 = 2^3 * 3^2 * 5. Both 0 and 1 give a
    // single pair of zeros.
    const struct {
        uint64_t n;
        int64_t pairs;
        const char *text;
    } cases[] = {
        {360, 3, "n = 360\r\n 2\r\n 3\r\n 3\r\n 2\r\n 5\r\n 1\r\n"},
        {97, 1, "n = 97\r\n 97\r\n 1\r\n"},
        {1024, 1, "n = 1024\r\n 2\r\n 10\r\n"},
        {1, 1, "n = 1\r\n 0\r\n 0\r\n"},
        {0, 1, "n = 0\r\n 0\r\n 0\r\n"},
        // the double nearest 2^53 + 1 is 2^53; the header still shows n
        {9007199254740993ull, 1, "n = 9007199254740993\r\n 2\r\n 53\r\n"},
        // 2^64 - 1 rounds up to 2^64
        {18446744073709551615ull, 1, "n = 18446744073709551615\r\n 2\r\n 64\r\n"},
        // prime factors past 2^31 - 1
        {4294967311ull, 1, "n = 4294967311\r\n 4294967311\r\n 1\r\n"},
        {2147483659ull * 3 * 3, 2, "n = 19327352931\r\n 3\r\n 2\r\n 2147483659\r\n 1\r\n"},
    };
    for (const auto &c : cases) {
        const FctrRun r = run_fctr(c.n);
        EXPECT_EQ(r.pairs, c.pairs) << c.n;
        EXPECT_EQ(r.text, c.text) << c.n;
    }
}

void expect_literal(uint64_t n) {
    const FctrRun r = run_fctr(n);
    const ref::Factored f = ref::fctr(n);
    // A failed ASSERT leaves only this helper, so the caller's loop goes on to its next number.
    ASSERT_EQ(r.out, f.out) << n;
    ASSERT_EQ(r.text, f.text) << n;
}

TEST(Fctr, SameAsLiteralTrialDivision) {
    for (uint64_t n = 0; n < 20000; ++n) expect_literal(n);
    std::mt19937_64 rng(3);
    // X = (odd product of primes below 10^5) * 2^s, exactly a double; n = X + r rounds to X
    for (int i = 0; i < 300; ++i) {
        uint64_t m = 1;
        for (;;) {
            // Starting at 3 or above keeps 2 out, so m stays odd and the shift below alone sets
            // the power of two.
            uint64_t p = 3 + rng() % 100000;
            while (!calvora::IsPrime64(p)) ++p;
            // m is below 2^53 and p can take 17 bits, so the product may need up to 70 bits.
            if (m * static_cast<unsigned __int128>(p) >= (1ull << 53)) break;
            m *= p;
        }
        const int room = __builtin_clzll(m);
        const uint64_t x = m << (rng() % (room + 1));
        const int exponent = 63 - __builtin_clzll(x);
        // Doubles with top bit e lie 2^(e - 52) apart. For e = 60 the gap is 256 and half of it
        // 128, so adding 0 ... 127 still rounds down to x.
        const uint64_t half_ulp = exponent > 53 ? 1ull << (exponent - 53) : 0;
        expect_literal(x);
        if (half_ulp) expect_literal(x + rng() % half_ulp);
    }
    // squares and powers of primes, and semiprimes of two mid-sized primes
    for (uint64_t n : {99991ull * 99991ull, 65521ull * 65521ull * 65521ull, 3ull * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3 * 3,
                       1000003ull * 999983ull})
        expect_literal(n);
}

// Factors beyond the reach of a 32-bit divisor: the product of the pairs gives back the double nearest n.
TEST(Fctr, LargeFactorsAreComplete) {
    std::mt19937_64 rng(5);
    auto random_prime = [&](int bits) {
        // Setting the top and bottom bits gives an odd start of exactly this many bits; the shifts
        // need bits in 1 ... 64.
        uint64_t p = (rng() >> (64 - bits)) | (1ull << (bits - 1)) | 1;
        while (!calvora::IsPrime64(p)) p += 2;
        return p;
    };
    std::vector<uint64_t> inputs = {18446744073709551557ull, 4294967291ull * 4294967291ull,
                                    4294967291ull * 4294967279ull, 4611686018427387847ull * 3};
    for (int i = 0; i < 200; ++i) {
        const int bits = 20 + static_cast<int>(rng() % 12);   // 20 ... 31 bits
        // The two bit lengths add up to 64, so the product cannot overflow.
        inputs.push_back(random_prime(bits) * random_prime(64 - bits));
        inputs.push_back(random_prime(32) * random_prime(31));
        inputs.push_back(rng());
    }
    for (uint64_t n : inputs) {
        const double x = static_cast<double>(n);
        // Inputs from 2^64 - 1024 up round to 2^64, which uint64_t cannot hold, so converting back
        // would be undefined.
        if (x >= 18446744073709551616.0) continue;
        const uint64_t want = static_cast<uint64_t>(x);
        // Sixteen slots suffice: the product of the first 16 primes, about 3.26e19, already
        // exceeds 2^64.
        uint64_t prime[16];
        int exponent[16];
        const int pairs = calvora::FactorU64(want, prime, exponent);
        // 128 bits let a surplus factor show up instead of wrapping modulo 2^64.
        unsigned __int128 product = 1;
        for (int k = 0; k < pairs; ++k) {
            EXPECT_TRUE(calvora::IsPrime64(prime[k])) << n;
            if (k) {
                // Strict order also rules out a prime listed twice in place of a higher exponent.
                EXPECT_LT(prime[k - 1], prime[k]) << n;
            }
            for (int e = 0; e < exponent[k]; ++e) product *= prime[k];
        }
        EXPECT_TRUE(product == want) << n;
    }
}

}  // namespace
