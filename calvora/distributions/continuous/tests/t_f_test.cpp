// Student t and F distributions and the Fisher transformation, through the public header.
#include <gtest/gtest.h>

#include "calvora.h"
#include "test_util.hpp"

namespace {

using namespace testutil;

TEST(StudentT, Values) {
    const Row rows[] = {
        {"TPDF(0,1)", TPDF(0, 1), 0.318309886183777, 1e-14},
        {"TPDF(1,3)", TPDF(1, 3), 0.206748335783, 1e-11},
        {"TCDF(0,5) stops at BetaInc's tolerance", TCDF(0, 5), 0.50000000281, 1e-11},
        {"TCDF(2,3)", TCDF(2, 3), 0.93033701569, 1e-10},
        {"TCDF(+inf,3)", TCDF(kInf, 3), 1, 0},
        {"TCDF(-inf,3)", TCDF(-kInf, 3), 0, 0},
        {"TPDF(+inf,3)", TPDF(kInf, 3), 0, 0},
        {"TMEAN(5,3)", TMEAN(5, 3), 0, 0},
        {"TVAR(5,3)", TVAR(5, 3), 3, 0},
        {"TVAR(5,2)", TVAR(5, 2), 0, 0},
    };
    CHECK_ROWS(rows);
}

TEST(StudentT, InverseClosedForms) {
    const Row rows[] = {
        {"TINV(0.975,1)", TINV(0.975, 1), 12.7062047361747, 1e-13},
        {"TINV(0.1,2)", TINV(0.1, 2), -1.885618083164127, 1e-15},
        {"TINV(0.9,4)", TINV(0.9, 4), 1.533206274058944, 1e-15},
        {"TINV(0.5,4)", TINV(0.5, 4), 0, 0},
        {"TINV(0,2)", TINV(0, 2), -kInf, 0},
        {"TINV(1,2)", TINV(1, 2), kInf, 0},
        {"TINV(0.7,0)", TINV(0.7, 0), 0, 0},
        {"TINV(0.7,-5)", TINV(0.7, -5), 0, 0},
        {"TINV(1.5,2) has no guard", TINV(1.5, 2), kNaN, 0},
    };
    CHECK_ROWS(rows);
}

TEST(StudentT, InverseByBisection) {
    const Row rows[] = {
        {"TINV(0.975,3)", TINV(0.975, 3), 3.18244630529, 1e-11},
        {"TINV(0.025,3) is negative", TINV(0.025, 3), -3.18244630529, 1e-11},
        {"TINV(0.95,10)", TINV(0.95, 10), 1.812461123, 1e-7},
        // No guard on p: the bisection runs against a probability it never meets and
        // ends on an end of its bracket.
        {"TINV(1.5,3)", TINV(1.5, 3), 1.44115188075856e+17, 0},
        {"TINV(-0.5,3)", TINV(-0.5, 3), -1.44115188075856e+17, 0},
        {"TINV(NaN,3)", TINV(kNaN, 3), kNaN, 0},
        // The ends of [0, 1] give the ends of the bracket.
        {"TINV(0,3)", TINV(0, 3), -1.44115188075856e+17, 0},
        {"TINV(1,3)", TINV(1, 3), 1.44115188075856e+17, 0},
        {"FINV(1,4,6)", FINV(1, 4, 6), 1.44115188075856e+17, 0},
    };
    CHECK_ROWS(rows);
}

TEST(TAndF, DegreesThatAreNotPositiveEndQuickly) {
    // Each step of these searches used to run BetaInc's continued fraction for up to
    // 2^24 steps (FINV(2e-307, 0, -1e13) took 48 s); the fraction now stops after 100
    // steps for such shapes and the results are the same.
    const Row rows[] = {
        {"FINV(2e-307,0,-2147483649)", FINV(2e-307, 0, -2147483649.0), 0, 0},
        {"FINV(2e-307,0,-1e13)", FINV(2e-307, 0, -1e13), 0, 0},
        {"FINV(0.5,1e13,-1e13)", FINV(0.5, 1e13, -1e13), 1.44115188075856e+17, 0},
        {"FINV(0.5,NaN,1e13)", FINV(0.5, kNaN, 1e13), kNaN, 0},
        {"TINV(0.3,-2147483647)", TINV(0.3, -2147483647), 0, 0},
        {"BetaINV(0.3,-1e13,1e13)", BetaINV(0.3, -1e13, 1e13), -1, 0},
        {"BetaCDF(0.3,-1e13,1e13)", BetaCDF(0.3, -1e13, 1e13), kNaN, 0},
        {"BetaCDF(0,0,-1e13)", BetaCDF(0, 0, -1e13), 1, 0},
        // Probability 1 keeps the upper end of the bracket, also at huge degrees.
        {"TINV(1,7)", TINV(1, 7), 1.44115188075856e+17, 0},
        {"TINV(1,2^31-1)", TINV(1, 2147483647), 1.44115188075856e+17, 0},
        {"FINV(1,1e9,1e9)", FINV(1, 1e9, 1e9), 1.44115188075856e+17, 0},
        {"FINV(1,0.5,3)", FINV(1, 0.5, 3), 1.44115188075856e+17, 0},
    };
    CHECK_ROWS(rows);
}

TEST(FDistribution, Values) {
    const Row rows[] = {
        {"FPDF(1,4,6)", FPDF(1, 4, 6), 0.41472, 1e-13},
        {"FCDF(2,4,6)", FCDF(2, 4, 6), 0.78633902541, 1e-10},
        {"FINV(0.95,4,6)", FINV(0.95, 4, 6), 4.533676950275, 1e-12},
        {"FINV(0.5,2,2)", FINV(0.5, 2, 2), 1, 0},
        {"FMEAN(1,4,6)", FMEAN(1, 4, 6), 1.5, 0},
        {"FVAR(1,4,6)", FVAR(1, 4, 6), 4.5, 0},
        {"FVAR(1,4,4)", FVAR(1, 4, 4), 0, 0},
        {"FMEAN(1,4,2)", FMEAN(1, 4, 2), 0, 0},
        {"FMEAN(-1,4,6)", FMEAN(-1, 4, 6), 0, 0},
        {"FPDF(-1,4,6)", FPDF(-1, 4, 6), 0, 0},
        {"FCDF(-1,4,6)", FCDF(-1, 4, 6), 0, 0},
        {"FCDF(+inf,4,6)", FCDF(kInf, 4, 6), 1, 0},
        {"FINV(1.5,4,6)", FINV(1.5, 4, 6), 0, 0},
        {"FINV(-0.1,4,6)", FINV(-0.1, 4, 6), 0, 0},
        {"FINV(NaN,4,6)", FINV(kNaN, 4, 6), kNaN, 0},
        {"FINV(0.5,NaN,6)", FINV(0.5, kNaN, 6), kNaN, 0},
        {"FPDF(+inf,4,6)", FPDF(kInf, 4, 6), 0, 0},
    };
    CHECK_ROWS(rows);
}

TEST(Fisher, TransformationAndInverse) {
    const double eps = 2.220446049250313e-16;
    const Row rows[] = {
        {"FTrans(0.5)", FTrans(0.5), 0.5493061443340548, 1e-15},
        {"FTrans(1)", FTrans(1), 0, 0},
        {"FTrans(-1)", FTrans(-1), 0, 0},
        {"FTrans(1 - 2^-52)", FTrans(1 - eps), 18.3684002848, 1e-10},
        {"FTrans(2)", FTrans(2), 0, 0},
        {"FTransINV(0)", FTransINV(0), 0, 0},
        {"FTransINV(-800)", FTransINV(-800), -1, 0},
        {"FTransINV(0.5493061443340548)", FTransINV(0.5493061443340548), 0.5, 1e-15},
        // Beyond about 5678 the exponential is infinite; the value is its limit.
        {"FTransINV(5000)", FTransINV(5000), 1, 0},
        {"FTransINV(6000)", FTransINV(6000), 1, 0},
        {"FTransINV(1e300)", FTransINV(1e300), 1, 0},
        {"FTransINV(+inf)", FTransINV(kInf), 1, 0},
        {"FTransINV(-6000)", FTransINV(-6000), -1, 0},
        {"FTransINV(-inf)", FTransINV(-kInf), -1, 0},
        {"FTransINV(NaN)", FTransINV(kNaN), kNaN, 0},
    };
    CHECK_ROWS(rows);
}

}  // namespace
