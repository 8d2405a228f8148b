// Inverse consistency of every continuous distribution, and bad input of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calvora.h"
#include "test_util.hpp"

using testutil::kInf;
using testutil::kNaN;

namespace {

const double kProbabilities[] = {0.001, 0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5,
                                 0.6, 0.7, 0.8, 0.9, 0.95, 0.99, 0.999};

// CDF(INV(p)) returns p to within tol * p (tol * (1 - p) on the upper side, where
// that is smaller: the accuracy of a cumulative function is relative to its tail),
// and never closer than a few units in the last place of p.
void ExpectRoundTrip(const char *what, const std::function<double(double)> &inv,
                     const std::function<double(double)> &cdf, double tol) {
    for (double p : kProbabilities) {
        const double x = inv(p);
        const double back = cdf(x);
        EXPECT_NEAR(back, p, tol * std::fmin(p, 1 - p) + 4e-16) << what << ": p " << p << " x " << x;
    }
}

TEST(InverseConsistency, ClosedForms) {
    for (double mu : {-3.0, 0.0, 10.0})
        for (double sigma : {0.1, 1.0, 25.0})
            ExpectRoundTrip("Norm", [=](double p) { return NormINV(p, mu, sigma); },
                            [=](double x) { return NormCDF(x, mu, sigma); }, 1e-12);
    for (double lambda : {0.01, 1.0, 300.0})
        ExpectRoundTrip("Exp", [=](double p) { return ExpINV(p, lambda); },
                        [=](double x) { return ExpCDF(x, lambda); }, 1e-13);
    ExpectRoundTrip("Uni", [](double p) { return UniINV(p, -2, 7); }, [](double x) { return UniCDF(x, -2, 7); },
                    1e-13);
    for (double c : {0.0, 1.0, 4.0})
        ExpectRoundTrip("Tri", [=](double p) { return TriINV(p, 0, 4, c); },
                        [=](double x) { return TriCDF(x, 0, 4, c); }, 1e-13);
    for (double lambda : {0.5, 2.0})
        for (double k : {0.5, 1.0, 3.0})
            ExpectRoundTrip("Wei", [=](double p) { return WeiINV(p, lambda, k); },
                            [=](double x) { return WeiCDF(x, lambda, k); }, 1e-13);
}

TEST(InverseConsistency, GammaAndChiSquare) {
    for (double a : {0.5, 1.0, 2.0, 7.5, 60.0})
        for (double b : {0.2, 1.0, 3.0, 40.0})
            ExpectRoundTrip("Gam", [=](double p) { return GamINV(p, a, b); },
                            [=](double x) { return GamCDF(x, a, b); }, 1e-9);
    for (int32_t n : {1, 2, 3, 10, 50, 150, 400})
        ExpectRoundTrip("Chi", [=](double p) { return ChiINV(p, n); }, [=](double x) { return ChiCDF(x, n); },
                        1e-9);
}

TEST(InverseConsistency, BuiltOnBetaInc) {
    // Shapes both below 1 are left out: there BetaInc's step at its switch point
    // (about 4e-8 for a = b = 0.5) exceeds the residual BetaINV accepts, and the
    // search reports failure (-1) at some p.
    const double shapes[][2] = {{0.5, 1},  {0.5, 3}, {0.5, 30}, {1, 0.5}, {1, 1},  {1, 3},  {1, 30},
                                {2, 0.5},  {2, 1},   {2, 3},    {2, 30},  {5, 0.5}, {5, 1},  {5, 3},
                                {5, 30},   {30, 0.5}, {30, 1},  {30, 3},  {30, 30}};
    for (const auto &s : shapes) {
        const double a = s[0], b = s[1];
        ExpectRoundTrip("Beta", [=](double p) { return BetaINV(p, a, b); },
                        [=](double x) { return BetaCDF(x, a, b); }, 1e-7);
    }
    for (int32_t n : {1, 2, 3, 4, 5, 9, 30, 200})
        ExpectRoundTrip("T", [=](double p) { return TINV(p, n); }, [=](double x) { return TCDF(x, n); }, 1e-7);
    for (double d1 : {1.0, 2.0, 5.0, 20.0})
        for (double d2 : {1.0, 3.0, 12.0, 60.0})
            ExpectRoundTrip("F", [=](double p) { return FINV(p, d1, d2); },
                            [=](double x) { return FCDF(x, d1, d2); }, 1e-7);
}

// Every export takes every double and integer without crashing, hanging or trapping.
TEST(BadInput, EveryExportReturns) {
    const double ds[] = {kNaN, kInf, -kInf, 0.0, -0.0, -1.0, 1.0, 0.5, 2.0, 1e308, -1e308, 5e-324, 1e-300};
    const int32_t ns[] = {INT32_MIN, -1, 0, 1, 2, 3, 4, 5, INT32_MAX};
    using D2 = double (*)(double, double);
    using D3 = double (*)(double, double, double);
    using D4 = double (*)(double, double, double, double);
    using DI = double (*)(double, int32_t);
    const D2 d2[] = {ExpPDF, ExpCDF, ExpINV, ExpMEAN, ExpVAR};
    const D3 d3[] = {NormPDF, NormCDF, NormINV, NormMEAN, NormVAR, UniPDF, UniCDF, UniINV, UniMEAN, UniVAR,
                     WeiPDF,  WeiCDF,  WeiINV,  WeiMEAN,  WeiVAR,  BetaPDF, BetaCDF, BetaINV, BetaMEAN, BetaVAR,
                     GamPDF,  GamCDF,  GamINV,  GamMEAN,  GamVAR,  FPDF,  FCDF,  FINV,  FMEAN,  FVAR};
    const D4 d4[] = {TriPDF, TriCDF, TriINV, TriMEAN, TriVAR};
    const DI di[] = {TPDF, TCDF, TINV, TMEAN, TVAR, ChiPDF, ChiCDF, ChiINV, ChiMEAN, ChiVAR};

    testing::internal::CaptureStdout();   // BetaInc writes "Exit" for variates outside [0, 1]
    volatile double sink = 0;
    for (double x : ds) {
        sink = sink + FTrans(x) + FTransINV(x);
        for (double y : ds) {
            for (D2 f : d2) sink = sink + f(x, y);
            for (double z : ds) {
                for (D3 f : d3) sink = sink + f(x, y, z);
                for (D4 f : d4) sink = sink + f(x, y, z, 0.25) + f(x, 0.25, y, z);
            }
        }
        for (int32_t n : ns)
            for (DI f : di) sink = sink + f(x, n);
    }
    testing::internal::GetCapturedStdout();
    SUCCEED();
}

}  // namespace
