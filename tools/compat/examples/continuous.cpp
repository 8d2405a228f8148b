// tools/compat/examples/continuous.cpp: the continuous distributions' entries
//
// Reference values: mpmath at 50 digits at the doubles of the calls, rounded to 17
// significant digits, by references.py beside this file: the regularized incomplete
// gamma and beta functions (the beta ones at shapes of 1e5 by quadrature of the
// density), erfinv, erfc, log-gamma, and the quantiles by root finding on those.
#include <cmath>
#include <cstdint>
#include <limits>

#include "../compat.hpp"
#include "calvora/distributions/continuous.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/continuous/tests/literal_forms.hpp"
#include "distributions/continuous/tests/reference_searches.hpp"

namespace compat {

namespace lit = calvora_literal;
namespace dist = calvora::dist;
using calvora::ext;
using calvora::store;

namespace {

// The partial results of the F density that decide its region.
bool FPdfLiteral(double x, double d1, double d2) {
    // 1 / B(d1/2, d2/2) as the exponential of log-gammas, which avoids forming the large gamma
    // values themselves. Each partial result is kept as a double, so an overflow on the way is
    // visible to the predicate.
    const double c = store(calvora::env::exp(static_cast<ext>(GammaLn(store((static_cast<ext>(d1) + d2) / 2))) -
                                             GammaLn(store(d1 / 2.0L)) - GammaLn(store(d2 / 2.0L))));
    // For FPDF(1, 342, 3) the power is 114^171, about 1e352, beyond the double range, so r1 is
    // infinite.
    const double r1 = store(c * static_cast<ext>(std::pow(store(d1 / static_cast<ext>(d2)), store(d1 / 2.0L))));
    const double r2 = store(r1 * static_cast<ext>(std::pow(x, store((static_cast<ext>(d1) - 2) / 2))));
    // At the same arguments this is 115^172.5, about 1e355, infinite as well. A quotient of r2 and
    // den would be NaN although the density is about 0.46.
    const double den = std::pow(store(1 + static_cast<ext>(d1) / d2 * x), store((static_cast<ext>(d1) + d2) / 2));
    return dist::InLiteralRegionFPdf(c, r1, r2, den, d1, d2);
}

// Passes the share d1 x / (d1 x + d2) and its complement, both formed from the sum. For FCDF(1e15,
// 20, 0.135) the complement is 0.135 / 2e16 = 6.75e-18, while the share itself rounds to 1, so
// subtracting it from 1 would lose the tail.
bool FCdfLiteral(double x, double d1, double d2) {
    const ext den = static_cast<ext>(d1) * x + d2;
    return dist::InLiteralRegionFCdf(store(d1 * static_cast<ext>(x) / den), store(d2 / den), d2);
}

// Hands over the first power and the product separately, since either may underflow. For
// BetaPDF(0.5, 2000, 2000) the first is 0.5^1999, about 1e-602, which is 0 as a double, though the
// density is about 50.5.
bool BetaPdfLiteral(double x, double a, double b) {
    const double first = std::pow(x, store(static_cast<ext>(a) - 1));
    const double product =
        store(first * static_cast<ext>(std::pow(store(1 - static_cast<ext>(x)), store(static_cast<ext>(b) - 1))));
    return dist::InLiteralRegionBetaPdf(first, product, Beta(a, b), a, b);
}

}  // namespace

// The entries fill Example by position: id, call, predicate, library result, literal result, note,
// reference. The arguments are typed separately in the call text and in the lambdas, so a changed
// argument has to be changed in all of them and the reference computed anew.
ExampleList ContinuousExamples() {
    ExampleList list;
    // 1e-20 is far below the spacing of doubles near 1, about 1e-16, so a form that passes through
    // 1 - p cannot keep it.
    list.push_back({"NormINV.lower-tail", "NormINV(1e-20, 0, 1)", [] { return dist::InLiteralRegionNormInv(1e-20); },
                    [] { return Num(NormINV(1e-20, 0, 1)); }, [] { return Num(lit::NormInv(1e-20, 0, 1)); }, "",
                    "-9.262340089798407"});
    // The predicate takes the standardized argument divided by the square root of two, about
    // -7.07, not x itself.
    list.push_back({"NormCDF.lower-tail", "NormCDF(-10, 0, 1)",
                    [] { return dist::InLiteralRegionNormCdf(store(-10 / static_cast<ext>(lit::kSqrtTwo))); },
                    [] { return Num(NormCDF(-10, 0, 1)); }, [] { return Num(lit::NormCdf(-10, 0, 1)); }, "",
                    "7.6198530241605255e-24"});
    // In a log-gamma form of this density the two terms are each about 6.06e6 and differ by about
    // 6.56, so some six leading digits cancel.
    list.push_back({"TPDF.large-degrees", "TPDF(1.5, 1000000)", [] { return dist::InLiteralRegionTPdf(1000000); },
                    [] { return Num(TPDF(1.5, 1000000)); }, [] { return Num(lit::TPdf(1.5, 1000000)); }, "",
                    "0.12951758149982351"});
    list.push_back({"TCDF.far-left", "TCDF(-1e8, 3)", [] { return dist::InLiteralRegionTCdf(-1e8); },
                    [] { return Num(TCDF(-1e8, 3)); }, [] { return Num(lit::TCdf(-1e8, 3)); }, "",
                    "1.1026577908435836e-24"});
    list.push_back({"TINV.region", "TINV(1e-20, 5)", [] { return dist::InLiteralRegionT(1e-20, 5); },
                    [] { return Num(TINV(1e-20, 5)); },
                    [] {
                        // The bracket reaches equally far to both sides of 0, since a t quantile
                        // may have either sign.
                        return Num(reference::Bisection(1e-20, -dist::kBracketEnd, dist::kBracketEnd,
                                                        [](double m) { return dist::TSearchCdf(m, 5); })
                                       .expected());
                    },
                    "", "-15683.925454365775"});
    list.push_back({"FPDF.range", "FPDF(1, 342, 3)", [] { return FPdfLiteral(1, 342, 3); },
                    [] { return Num(FPDF(1, 342, 3)); }, [] { return Num(lit::FPdf(1, 342, 3)); }, "",
                    "0.46052359914222196"});
    list.push_back({"FCDF.upper-tail", "FCDF(1e15, 20, 0.135)", [] { return FCdfLiteral(1e15, 20, 0.135); },
                    [] { return Num(FCDF(1e15, 20, 0.135)); }, [] { return Num(lit::FCdf(1e15, 20, 0.135)); }, "",
                    "0.91635568968139458"});
    list.push_back({"FINV.region", "FINV(1e-12, 4, 6)", [] { return dist::InLiteralRegionF(1e-12, 4, 6); },
                    [] { return Num(FINV(1e-12, 4, 6)); },
                    [] {
                        // The bracket starts at 0 because an F variable is not negative.
                        return Num(reference::Bisection(1e-12, 0.0, dist::kBracketEnd,
                                                        [](double m) { return dist::FSearchCdf(m, 4, 6); })
                                       .expected());
                    },
                    "", "6.1237285236278722e-07"});
    // The argument lies one standard deviation, sqrt(1e6) = 1000, above the mean. The normal
    // approximation 0.24197 / 1000 agrees with the reference to three digits.
    list.push_back({"GamPDF.large-shape", "GamPDF(1001000, 1e6, 1)",
                    [] { return dist::InLiteralRegionGamPdf(1001000, 1e6, 1); },
                    [] { return Num(GamPDF(1001000, 1e6, 1)); }, [] { return Num(lit::GamPdf(1001000, 1e6, 1)); }, "",
                    "0.00024180950473148182"});
    // The region depends on the literal result, so the predicate runs the literal model first.
    // With 300 far above the mean of 89, the reference of 1.15e-24 is the upper tail probability.
    list.push_back({"ChiCDF.upper-tail", "ChiCDF(300, 89)",
                    [] { return dist::InLiteralRegionChiCdf(lit::ChiCdf(300, 89)); },
                    [] { return Num(ChiCDF(300, 89)); }, [] { return Num(lit::ChiCdf(300, 89)); }, "",
                    "1.151540994427017e-24"});
    // Near 0 the lower tail is about q^3 / 6, so q is about (6e-20)^(1/3) = 3.91e-7.
    list.push_back({"GamINV.region", "GamINV(1e-20, 3, 1)", [] { return dist::InLiteralRegionGamma(1e-20, 3, 1); },
                    [] { return Num(GamINV(1e-20, 3, 1)); }, [] { return Num(reference::GamInv(1e-20, 3, 1)); }, "",
                    "3.9148680243236322e-07"});
    // Chi-square with 10 degrees of freedom is the gamma distribution with shape 5 and scale 2.
    // ChiINV takes the upper tail, so the literal search gets 1 - 1e-9.
    list.push_back({"ChiINV.region", "ChiINV(1e-9, 10)", [] { return dist::InLiteralRegionChi(1e-9, 10); },
                    [] { return Num(ChiINV(1e-9, 10)); },
                    [] { return Num(reference::GamInv(store(1 - static_cast<ext>(1e-9)), 5, 2)); }, "",
                    "62.945457420558569"});
    list.push_back({"BetaINV.region", "BetaINV(0.99999999, 1e5, 1e5)",
                    [] { return dist::InLiteralRegionBeta(0.99999999, 1e5, 1e5); },
                    [] { return Num(BetaINV(0.99999999, 1e5, 1e5)); },
                    [] { return Num(reference::BetaInv(0.99999999, 1e5, 1e5)); }, "", "0.50627416897287336"});
    list.push_back({"BetaPDF.range", "BetaPDF(0.5, 2000, 2000)", [] { return BetaPdfLiteral(0.5, 2000, 2000); },
                    [] { return Num(BetaPDF(0.5, 2000, 2000)); },
                    [] { return Num(dist::BetaDensity(0.5, 2000, 2000)); }, "", "50.459496623341337"});
    // exp(-1e-20) rounds to 1, so 1 - exp(-x) gives 0 where the true value is about x.
    list.push_back({"ExpCDF.small-argument", "ExpCDF(1e-20, 1)",
                    [] { return dist::InLiteralRegionSmallArgument(1e-20); },
                    [] { return Num(ExpCDF(1e-20, 1)); }, [] { return Num(lit::ExpCdf(1e-20, 1)); }, "",
                    "9.9999999999999995e-21"});
    list.push_back({"FTrans.small-argument", "FTrans(1e-10)", [] { return dist::InLiteralRegionSmallArgument(1e-10); },
                    [] { return Num(FTrans(1e-10)); }, [] { return Num(lit::FTrans(1e-10)); }, "", "1e-10"});
    // The predicate also takes the power, (1e-12)^0.5 = 1e-6; the true value is 1e-6 less half its
    // square.
    list.push_back({"WeiCDF.small-power", "WeiCDF(1e-12, 1, 0.5)",
                    [] { return dist::InLiteralRegionWeibull(0.5, std::pow(1e-12, 0.5)); },
                    [] { return Num(WeiCDF(1e-12, 1, 0.5)); }, [] { return Num(lit::WeiCdf(1e-12, 1, 0.5)); }, "",
                    "9.999995000001667e-07"});
    list.push_back({"WeiINV.small-argument", "WeiINV(1e-20, 1, 2)",
                    [] { return dist::InLiteralRegionWeibullInverse(1e-20, 2); },
                    [] { return Num(WeiINV(1e-20, 1, 2)); }, [] { return Num(lit::WeiInv(1e-20, 1, 2)); }, "", "1e-10"});
    // The variance is a difference of two gamma terms near 1 and comes to about pi^2 / 6 / 1e12,
    // so most digits cancel in a direct subtraction.
    list.push_back({"WeiVAR.large-shape", "WeiVAR(1, 1, 1e6)", [] { return dist::InLiteralRegionWeibullVariance(1e6); },
                    [] { return Num(WeiVAR(1, 1, 1e6)); }, [] { return Num(lit::WeiVar(1, 1e6)); }, "",
                    "1.6449297637827162e-12"});
    // The width 4e154 squared is 1.6e309 and overflows, while a twelfth of it, 1.33e308, still
    // fits a double.
    list.push_back({"variances.square", "UniVAR(0, -2e154, 2e154)",
                    [] { return dist::InLiteralRegionSquare(4e154, std::pow(4e154, 2)); },
                    [] { return Num(UniVAR(0, -2e154, 2e154)); }, [] { return Num(lit::UniVar(-2e154, 2e154)); }, "",
                    "1.3333333333333335e+308"});
    // The predicate: the literal search's own acceptance of its Newton steps (its -1.0 says
    // they ended unaccepted), as BetaINV tests it before the fallback.
    list.push_back({"BetaINV.fallback", "BetaINV(0.5, 0.5, 0.5)",
                    [] { return reference::BetaInv(0.5, 0.5, 0.5) != -1.0; },
                    [] { return Num(BetaINV(0.5, 0.5, 0.5)); }, [] { return Num(reference::BetaInv(0.5, 0.5, 0.5)); },
                    "", "0.5"});
    // At the ends of the argument range the regions are single points, tested in the
    // code as such; each predicate here states that test at the example's arguments.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Returns the whole search result, so that an entry can pick match or literal. The degrees 2
    // and 3 are fixed here and must agree with the FINV entry below. The entries capture by value
    // because their lambdas run after this function has returned; a reference capture would
    // dangle.
    const auto f_search = [](double p) {
        return reference::Bisection(p, 0.0, dist::kBracketEnd, [](double m) { return dist::FSearchCdf(m, 2, 3); });
    };
    // Fixed at 5 degrees of freedom, as in the two TINV entries that use it.
    const auto t_search = [](double p) {
        return reference::Bisection(p, -dist::kBracketEnd, dist::kBracketEnd, [](double m) { return dist::TSearchCdf(m, 5); });
    };
    // A NaN match marks the literal region, so the search must record a number here. With d1 = 2
    // the quantile has a closed form, 1.5 (0.001^(-2/3) - 1) = 148.5.
    list.push_back({"TINV.match", "FINV(0.999, 2, 3)", [=] { return std::isnan(f_search(0.999).match); },
                    [] { return Num(FINV(0.999, 2, 3)); }, [=] { return Num(f_search(0.999).literal); }, "",
                    "148.49999999999991"});
    // The test is on x minus the mean, so inf - 0 stands for that difference.
    list.push_back({"densities.infinite-argument", "NormPDF(inf, 0, 1)", [=] { return std::isfinite(inf - 0); },
                    [=] { return Num(NormPDF(inf, 0, 1)); }, [=] { return Num(lit::NormPdf(inf, 0, 1)); }, "", "0"});
    list.push_back({"cdfs.infinite-argument", "ExpCDF(inf, 1)", [=] { return std::isfinite(1 * inf); },
                    [=] { return Num(ExpCDF(inf, 1)); }, [=] { return Num(lit::ExpCdf(inf, 1)); }, "", "1"});
    // The note is filled although the literal model runs, because the console line is a side
    // effect the returned text cannot show.
    list.push_back({"FCDF.infinity", "FCDF(inf, 2, 3)", [=] { return std::isfinite(inf); },
                    [=] { return Num(FCDF(inf, 2, 3)); }, [=] { return Num(lit::FCdfAnywhere(inf, 2, 3)); },
                    "and writes the console line \"Exit\"", "1"});
    list.push_back({"TCDF.infinity", "TCDF(inf, 3)", [=] { return std::isfinite(inf); },
                    [=] { return Num(TCDF(inf, 3)); }, [=] { return Num(lit::TCdf(inf, 3)); },
                    "and writes the console line \"Exit\"", "1"});
    // exp(12000) is about 1e5211, above the largest 80-bit extended value of about 1.2e4932, so
    // the comparison is false.
    list.push_back({"FTransINV.large", "FTransINV(6000)",
                    [] { return calvora::env::exp(2 * static_cast<ext>(6000)) < std::numeric_limits<ext>::infinity(); },
                    [] { return Num(FTransINV(6000)); }, [] { return Num(lit::FTransInv(6000)); }, "", "1"});
    // Half of the probability is reached near 199.67, so the value at 100 stays far below 0.5 and
    // the predicate is false.
    list.push_back({"GamINV.above-grid", "GamINV(0.5, 200, 1)", [] { return calvora::GammaInc(200, 100) > 0.5; },
                    [] { return Num(GamINV(0.5, 200, 1)); }, [] { return Num(reference::GamInv(0.5, 200, 1)); }, "",
                    "199.66676561246567"});
    // p = 0 and a NaN p have no single true quantile: the library's are conventions.
    list.push_back({"TINV.zero", "TINV(0, 5)", [] { const double p = 0; return p != 0; }, [] { return Num(TINV(0, 5)); },
                    [=] { return Num(t_search(0).literal); }, "", ""});
    // A NaN compares unequal to itself, which makes the predicate false. A build that assumes no
    // NaNs, such as one with -ffast-math, may break this test.
    list.push_back({"quantiles.nan", "TINV(nan, 5)", [=] { return nan == nan; }, [=] { return Num(TINV(nan, 5)); },
                    [=] { return Num(t_search(nan).literal); }, "", ""});
    // With the mode at the minimum the rising side has width 0 and cannot be divided by; the peak
    // height is 2 / (2 - 1) = 2.
    list.push_back({"TriPDF.mode-at-minimum", "TriPDF(1, 1, 2, 1)", [] { const double a = 1, c = 1; return a != c; },
                    [] { return Num(TriPDF(1, 1, 2, 1)); }, [] { return Num(lit::TriPdf(1, 1, 2, 1)); }, "", "2"});
    // The predicate asks whether the unclamped literal value lies in 0 to 1; a NaN would fail it
    // too. The true value is about 2 (4e-20 - 3e-20) = 2e-20.
    list.push_back({"TriCDF.clamp", "TriCDF(4e-20, 3e-20, 1, 3e-20)",
                    [] { const double v = lit::TriCdf(4e-20, 3e-20, 1, 3e-20); return v >= 0 && v <= 1; },
                    [] { return Num(TriCDF(4e-20, 3e-20, 1, 3e-20)); },
                    [] { return Num(lit::TriCdf(4e-20, 3e-20, 1, 3e-20)); }, "", "1.999999999999999e-20"});
    // references from tools/compat/examples/references.py (the forms without the difference)
    list.push_back({"TriCDF.falling-side", "TriCDF(1e-300, 0, 1, 0)",
                    [] { return dist::InLiteralRegionTriCdf(1.0, 1.0, lit::TriCdf(1e-300, 0, 1, 0)); },
                    [] { return Num(TriCDF(1e-300, 0, 1, 0)); }, [] { return Num(lit::TriCdf(1e-300, 0, 1, 0)); }, "",
                    "2.0000000000000001e-300"});
    // (1e-301)^2 underflows to 0, though the quotient 1e-602 / 1e-600 is 0.01.
    list.push_back({"TriCDF.square", "TriCDF(1e-301, 0, 1e-300, 1e-300)",
                    [] { return dist::InLiteralRegionTriCdf(1e-301, std::pow(1e-301, 2), 1.0); },
                    [] { return Num(TriCDF(1e-301, 0, 1e-300, 1e-300)); },
                    [] { return Num(lit::TriCdf(1e-301, 0, 1e-300, 1e-300)); }, "", "0.01"});
    // The predicate tests the literal quantile against the maximum 1 and the mode 0. For small p
    // the quantile is about p / 2, here 5e-21.
    list.push_back({"TriINV.falling-side", "TriINV(1e-20, 0, 1, 0)",
                    [] { return dist::InLiteralRegionTriInv(lit::TriInv(1e-20, 0, 1, 0), 1, 0); },
                    [] { return Num(TriINV(1e-20, 0, 1, 0)); }, [] { return Num(lit::TriInv(1e-20, 0, 1, 0)); }, "",
                    "4.9999999999999997e-21"});
    list.push_back({"BetaINV.tiny-shape", "BetaINV(0.61188677805752656, 6.0401474064839549e-23, 0.0045777065690089267)",
                    [] { return dist::InLiteralRegionBeta(0.61188677805752656, 6.0401474064839549e-23, 0.0045777065690089267); },
                    [] { return Num(BetaINV(0.61188677805752656, 6.0401474064839549e-23, 0.0045777065690089267)); },
                    [] {
                        // The same three numbers as in the call text, the predicate and the
                        // library call above; they have to stay identical to the last digit.
                        const double p = 0.61188677805752656, a = 6.0401474064839549e-23, b = 0.0045777065690089267;
                        const double v = reference::BetaInv(p, a, b);
                        // A quantile lies in 0 to 1, so -1.0 can serve as the mark of an
                        // unaccepted search, and the fallback then supplies the value. The true
                        // quantile is about exp(-8e21), which is 0 as a double.
                        return Num(v == -1.0 ? reference::BetaInvFallback(p, a, b) : v);
                    },
                    "", "0"});
    // Building the list evaluates none of the calls; they run when a caller invokes the lambdas.
    return list;
}

}  // namespace compat
