// tools/compat/examples/discrete.cpp: the discrete distributions' entries.
//
// References: exact rational arithmetic (Python's fractions and math.comb) for the
// mass functions, mpmath at 300 bits for the Poisson sums and quantiles
// (gammainc(k + 1, lambda, inf, regularized=True) for P(X <= k); the smallest k
// whose summed mass reaches q), each rounded to the nearest double.
#include <cmath>
#include <limits>
#include <string>

#include "../compat.hpp"
#include "quiet.hpp"
#include "calvora/distributions/discrete.h"
#include "distributions/discrete/discrete.hpp"
#include "distributions/guards.hpp"
#include "distributions/discrete/tests/reference.hpp"

namespace compat {

namespace {

namespace d = calvora::discrete;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Int(long long v) { return std::to_string(v); }

// The literal integer search on the literal cumulative function of the Poisson
// distribution, its doubling end included (the library's running sums, which
// give the literal bits, so the 2^30 terms of a settled sum are not all added).
std::int32_t LiteralPoisINV(double q, double lambda) {
    const d::PoissonTerms terms(lambda, false);
    d::PrefixSums<d::PoissonTerms> sums(terms);
    const calvora::ext scale = calvora::env::exp(-static_cast<calvora::ext>(lambda));
    const auto g = [&](std::int32_t k) {
        if (k < 0) return 0.0;
        return d::AtMostOne(Round(calvora::store(scale * sums.at(k)), calvora::WorkingDigits()));
    };
    const std::int32_t hi = d::DoublingEnd(q, g, [&](std::int32_t) { return sums.settled(); });
    return ref::Search(q, 0, hi, g);
}

}  // namespace

ExampleList DiscreteExamples() {
    return {
        {"BinoCDF.coefficients", "BinoPDF(17, 34, 0.5)",
         [] { return d::InLiteralRegionBinomial(34); },
         [] { return Num(BinoPDF(17, 34, 0.5)); },
         [] { return Num(ref::LiteralBinoPDF(17, 34, 0.5)); }, "",
         "0.13583375955931842"},  // C(34, 17) / 2^34
        {"PoisCDF.overflow", "PoisCDF(1000, 1000)",
         [] { return d::InLiteralRegionPoisson(1000); },
         [] { return Num(PoisCDF(1000, 1000)); },
         [] { return Num(ref::LiteralPoisCDFUnbounded(1000, 1000)); }, "",
         "0.508409367168506"},
        {"PoisPDF.zero-mean", "PoisPDF(0, 0)",
         [] { const double lambda = 0; return lambda != 0; },  // the guard before the regions
         [] { return Num(PoisPDF(0, 0)); },
         [] { return Num(ref::LiteralPoisPDF(0, 0)); }, "",
         "1"},
        {"PoisINV.settled", "PoisINV(0.999999999999999, 3)",
         [] {
             // the literal doubling ends above q only where the sum has not settled below it
             return PoisCDF(1 << 30, 3) > 0.999999999999999;
         },
         [] { return Int(PoisINV(0.999999999999999, 3)); },
         [] { return Int(LiteralPoisINV(0.999999999999999, 3)); }, "",
         "25"},
        {"DiscreteINV.tiny-q", "PoisINV(1e-300, 709)",
         [] { return d::LiteralSearchPlaces(1e-300); },
         [] { return Int(PoisINV(1e-300, 709)); },
         [] { return Int(LiteralPoisINV(1e-300, 709)); }, "",
         "4"},
        {"DiscreteINV.lower-end", "BinoINV(0, 10, 0.3)",
         [] {
             const std::int32_t literal = ref::Search(0, 0, 10, [](std::int32_t k) { return BinoCDF(k, 10, 0.3); });
             return !(literal > 0 && BinoCDF(0, 10, 0.3) >= 0);
         },
         [] { return Int(BinoINV(0, 10, 0.3)); },
         [] { return Int(ref::Search(0, 0, 10, [](std::int32_t k) { return BinoCDF(k, 10, 0.3); })); }, "",
         "0"},  // the smallest k with P(X <= k) >= 0
        {"_NBino.large", "_NBinoPDF(600, 500, 0.5)",
         [] { return d::InLiteralRegionNBino(600, 500); },
         [] { return Num(_NBinoPDF(600, 500, 0.5)); },
         [] { return Num(ref::LiteralNBinoPDF(600, 500, 0.5)); }, "",
         "0.00011580554258330444"},  // C(1099, 600) / 2^1100
        {"_NBinoPDF.coefficient", "_NBinoPDF(17, 18, 0.5)",
         [] { return d::Coefficient32(35, 18, 18) != calvora::kInt32Invalid; },
         [] { return Num(_NBinoPDF(17, 18, 0.5)); },
         [] { return Num(ref::LiteralNBinoPDF(17, 18, 0.5)); }, "",
         "0.06791687977965921"},  // C(34, 17) / 2^35
        {"_NBinoCDF.cancellation", "_NBinoCDF(0, 34, 0.9)",
         [] { return d::LiteralCdfKeepsItsDigits(ref::LiteralNBinoCDF(0, 34, 0.9)); },
         [] { return Num(_NBinoCDF(0, 34, 0.9)); },
         [] { return Num(ref::LiteralNBinoCDF(0, 34, 0.9)); }, "",
         "9.999999999999924e-35"},  // (1 - 0.9)^34 with the double 0.9
        {"_NBinoCDF.nan", "_NBinoCDF(2, 3, nan)",
         [] { return !std::isnan(kNaN); },   // the guard's test
         [] { return Num(_NBinoCDF(2, 3, kNaN)); },
         [] { return Quiet([] { return Num(ref::LiteralNBinoCDF(2, 3, kNaN)); }); }, "",
         ""},   // a NaN probability gives no value
        {"Hyge.large", "HygePDF(50, 100, 100, 200)",
         [] { return d::InLiteralRegionHyge(100, 100, 200); },
         [] { return Num(HygePDF(50, 100, 100, 200)); },
         [] { return Num(ref::LiteralHygePDF(50, 100, 100, 200)); }, "",
         "0.11241557570404212"},  // C(100, 50)^2 / C(200, 100)
        {"HygeINV.support", "HygeINV(1, 5, 3, 10)",
         [] {
             const std::int32_t k = ref::Search(1, 0, 5, [](std::int32_t m) { return HygeCDF(m, 5, 3, 10); });
             return k >= 0 && k <= 3;
         },
         [] { return Int(HygeINV(1, 5, 3, 10)); },
         [] { return Int(ref::Search(1, 0, 5, [](std::int32_t m) { return HygeCDF(m, 5, 3, 10); })); }, "",
         "3"},  // the sample holds at most the 3 successes of the population
        {"Geo.power", "GeoCDF(1, 1e-20)",
         [] { return d::InLiteralRegionGeo(1, 1e-20); },
         [] { return Num(GeoCDF(1, 1e-20)); },
         [] { return Num(ref::LiteralGeoCDF(1, 1e-20)); }, "",
         "1e-20"},  // 1 - (1 - p) = p
        {"GeoINV.logarithms", "GeoINV(1e-20, 1e-20)",
         [] { return d::InLiteralRegionGeoInv(1e-20, 1e-20); },
         [] { return Int(GeoINV(1e-20, 1e-20)); },
         [] { return Int(ref::LiteralGeoINV(1e-20, 1e-20)); }, "",
         "1"},  // ln(1 - q) / ln(1 - p) = 1
        {"DiscreteINV.nan", "BinoINV(nan, 10, 0.3)",
         [] { return calvora::dist::in_unit(kNaN); },   // the guard's test
         [] { return Int(BinoINV(kNaN, 10, 0.3)); },
         [] { return Int(ref::Search(kNaN, 0, 10, [](std::int32_t k) { return BinoCDF(k, 10, 0.3); })); }, "",
         ""},   // a NaN probability has no quantile
        {"DUni.nan", "DUniPDF(nan, 6)",
         [] { const double f = std::floor(kNaN); return f >= 0 && f < 6; },   // the guard's test
         [] { return Num(DUniPDF(kNaN, 6)); },
         [] {
             const double f = std::floor(kNaN);
             return Num(f >= 6 || f < 0 ? 0.0 : calvora::store(1 / static_cast<calvora::ext>(6)));
         }, "",
         ""},   // a NaN is no variate
    };
}

}  // namespace compat
