// The cumulative sums: bit for bit the literal running sums, also where the
// shortcuts skip runs of terms and stop early.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "calvora/distributions/discrete.h"
#include "reference.hpp"

namespace {

using calvora::discrete::AdvanceSum;
using calvora::discrete::PrefixSums;
using calvora::discrete::SumCursor;

// Indices worth checking in 0..n: both ends, the neighbourhood of the mode, and the
// points some standard deviations out where terms start and stop to matter.
std::vector<std::int32_t> Probes(std::int32_t n, double mean, double sd) {
    std::vector<std::int32_t> out;
    auto add = [&](double v) {
        if (v >= 0 && v <= n) out.push_back(static_cast<std::int32_t>(v));
    };
    for (int i = 0; i < 5; ++i) { add(i); add(n - i); }
    for (double z = -45; z <= 45; z += 0.5) add(std::floor(mean + z * sd));
    for (int d = -3; d <= 3; ++d) add(std::floor(mean) + d);
    return out;
}

// n <= 33: every coefficient fits 32 bits; the export is the literal sum.
TEST(DiscreteSums, BinomialMatchesLiteralWhereCoefficientsFit) {
    const double ps[] = {0, 1e-300, 1e-9, 0.01, 0.1, 0.3, 0.5, 0.7, 0.97, 1 - 1e-12, 1};
    for (std::int32_t n = 0; n <= 33; ++n)
        for (double p : ps) {
            const std::vector<double> s = ref::BinoSums(n, n, p, true);
            for (std::int32_t k = 0; k <= n; ++k) {
                ASSERT_EQ(BinoCDF(k, n, p), ref::Rounded(s[k])) << k << " " << n << " " << p;
                const double q = calvora::store(1 - static_cast<calvora::ext>(p));
                const double pdf = calvora::store(
                    static_cast<calvora::ext>(calvora::store(static_cast<calvora::ext>(ref::Coef32(n, k)) * std::pow(p, k))) *
                    std::pow(q, n - k));
                ASSERT_EQ(BinoPDF(k, n, p), pdf) << k << " " << n << " " << p;
            }
        }
}

TEST(DiscreteSums, HypergeometricMatchesLiteralWithoutWrap) {
    for (std::int32_t N = 0; N <= 60; N += 3)
        for (std::int32_t M = 0; M <= N; M += 2)
            for (std::int32_t n = 0; n <= N; n += 3) {
                const std::vector<double> s = ref::HygeSums(n, n, M, N, true);
                for (std::int32_t k = 0; k <= n; ++k)
                    ASSERT_EQ(HygeCDF(k, n, M, N), ref::Rounded(s[k])) << k << " " << n << " " << M << " " << N;
            }
}

// Beyond N = 66 the literal region holds the shapes whose C(N, n) stays below 2^63
// while N < 1000: every term still an exact quotient.
TEST(DiscreteSums, HypergeometricLiteralUpToTheSwitch) {
    const std::int32_t shapes[][3] = {{3, 500, 999}, {996, 500, 999}, {6, 40, 700}, {7, 900, 998}, {2, 1, 999}};
    for (const auto &sh : shapes) {
        const std::int32_t n = sh[0], M = sh[1], N = sh[2];
        const std::vector<double> s = ref::HygeSums(n, n, M, N, true);
        for (std::int32_t k = 0; k <= n; ++k)
            ASSERT_EQ(HygeCDF(k, n, M, N), ref::Rounded(s[k])) << k << " " << n << " " << M << " " << N;
    }
}

// The sums form GammaLn(n + 1) (hypergeometric: of M + 1 and N - M + 1) once; the
// terms must equal those that form it at every term, also where n + 1 wraps.
TEST(DiscreteSums, TermsWithTheirFirstGammaLnFormedOnce) {
    const std::int32_t top = 2147483647;
    // the library's terms up to n = 33, the reference's wide ones beyond
    const auto same_terms = [](const auto &terms, auto term_of) {
        const std::int32_t n = terms.n;
        for (std::int32_t i : {0, 1, 2, 16, 17, n / 2, n - 17, n - 1, n}) {
            if (i < 0 || i > n) continue;
            const calvora::ext want = term_of(i, n, terms.p, terms.q);
            const calvora::ext got = terms.term(i);
            ASSERT_TRUE(got == want || (got != got && want != want)) << i << " " << n << " " << terms.p;
        }
    };
    for (std::int32_t n : {0, 1, 33, 34, 1000, top - 1, top})
        for (double p : {0.0, 1e-9, 0.3, 0.5, 1.0}) {
            if (n <= 33)
                same_terms(calvora::discrete::BinomialTerms(n, p),
                           [](std::int32_t i, std::int32_t n, double p, double q) {
                               return calvora::discrete::BinomialTerm(i, n, p, q);
                           });
            else
                same_terms(ref::WideBinomialTerms(n, p), [](std::int32_t i, std::int32_t n, double p, double q) {
                    return ref::WideBinomialTerm(i, n, p, q);
                });
        }
    const std::int32_t shapes[][3] = {{5, 4, 10}, {30, 60, 120}, {3, top, top}, {3, 0, top}, {top, 5, top},
                                      {4, -3, 10}, {10, 20, 15}, {2, top - 1, top}};
    for (const auto &sh : shapes) {
        const calvora::discrete::HypergeometricTerms terms(sh[0], sh[1], sh[2]);
        for (std::int32_t k : {0, 1, 2, 3, sh[0] / 2, sh[0] - 1, sh[0]}) {
            const calvora::ext want = calvora::discrete::HypergeometricTerm(k, sh[0], sh[1], sh[2], terms.total);
            const calvora::ext got = terms.term(k);
            ASSERT_TRUE(got == want || (got != got && want != want)) << k << " " << sh[0] << " " << sh[1] << " " << sh[2];
        }
    }
}

// Up to lambda = 709 the export is the literal sum.
TEST(DiscreteSums, PoissonMatchesLiteralSums) {
    const double lambdas[] = {1e-300, 1e-5, 0.5, 1, 3, 17.5, 100, 699.9, 708.9, 709};
    for (double lambda : lambdas) {
        const std::int32_t top = static_cast<std::int32_t>(lambda * 1.5 + 60 * std::sqrt(lambda) + 200);
        const std::vector<double> plain = ref::PoisSums(top, lambda, false);
        const std::vector<double> scaled = ref::PoisSums(top, lambda, true);
        for (std::int32_t k : Probes(top, lambda, std::sqrt(lambda) + 1)) {
            const double expected = std::isinf(plain[k]) ? ref::Rounded(scaled[k]) : ref::PoisLiteral(plain[k], lambda);
            ASSERT_EQ(PoisCDF(k, lambda), expected) << k << " " << lambda;
        }
    }
}

// Sums resumed from checkpoints in any order equal fresh ones.
TEST(DiscreteSums, ResumedSumsEqualFreshOnes) {
    std::mt19937 rng(7);
    const ref::WideBinomialTerms terms(500000, 0.3);
    PrefixSums<ref::WideBinomialTerms> sums(terms);
    std::uniform_int_distribution<std::int32_t> pick(140000, 160000);
    for (int j = 0; j < 40; ++j) {
        const std::int32_t k = pick(rng);
        SumCursor fresh;
        AdvanceSum(terms, fresh, k);
        ASSERT_EQ(sums.at(k), fresh.s) << k;
    }
}

// Near 2^31 the stored sums drift past 1 (the GammaLn values are good to about 1e-5
// there); the cumulative results stop at 1.  Each case shows the raw sum above 1.
TEST(DiscreteSums, CumulativeResultsNeverExceedOne) {
    const std::int32_t top = 2147483647;
    {
        const ref::WideBinomialTerms terms(top, 0.3);
        SumCursor c;
        AdvanceSum(terms, c, top);
        EXPECT_GT(c.s, 1.0);
        EXPECT_EQ(BinoCDF(top, top, 0.3), 1.0);
    }
    {
        const calvora::discrete::PoissonTerms terms(2e9, true);
        SumCursor c;
        AdvanceSum(terms, c, top);
        EXPECT_GT(c.s, 1.0);
        EXPECT_EQ(PoisCDF(top, 2e9), 1.0);
    }
    {
        const calvora::discrete::HypergeometricTerms terms(1000000000, 1000000000, 2000000000);
        SumCursor c;
        AdvanceSum(terms, c, 1000000000);
        EXPECT_GT(c.s, 1.0);
        EXPECT_EQ(HygeCDF(1000000000, 1000000000, 1000000000, 2000000000), 1.0);
    }
}

}  // namespace
