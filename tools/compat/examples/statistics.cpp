// tools/compat/examples/statistics.cpp: the array statistics' entries.
//
// References: the exact product 1e200 * 1e200 * 1e-200 of the doubles, rounded
// once; mpmath at 300 bits for s sqrt(2) erfinv(1 - alpha) / sqrt(n).
#include <boost/math/special_functions/erf.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "../compat.hpp"
#include "calvora/statistics.h"
#include "special/boost_policy.hpp"
#include "special/special.hpp"
#include "statistics/accurate.hpp"
#include "statistics/tests/literal.hpp"

namespace compat {

namespace {

using calvora::ext;
using calvora::store;

const std::vector<double> kProduct = {1e200, 1e200, 1e-200};
const std::vector<double> kSample = {1, 2, 3, 4};

// The half-width as written: z from the inverse error function of the stored 1 - alpha.
double ConfidenceLiteral(const std::vector<double> &v, double alpha) {
    const double t = store((1 - static_cast<ext>(alpha) / 2) * 2 - 1);
    const double z = store(static_cast<ext>(calvora::ErfInvCore(t)) * 1.414213562373095);
    const double s = ArrStd(v.data(), v.size());
    return store(static_cast<ext>(s) * z / calvora::env::sqrt(static_cast<ext>(v.size())));
}

// The half-width from erfc^-1 of alpha itself, as the mend takes it.
ext ConfidenceAccurate(const std::vector<double> &v, double alpha) {
    const ext za = 1.41421356237309504880L * boost::math::erfc_inv(static_cast<ext>(alpha), calvora::BoostPolicy());
    return static_cast<ext>(ArrStd(v.data(), v.size())) * za / calvora::env::sqrt(static_cast<ext>(v.size()));
}

}  // namespace

ExampleList StatisticsExamples() {
    return {
        {"Statistics.running-sums", "ArrProd({1e200, 1e200, 1e-200}, 3)",
         [] {
             return calvora::stats::InLiteralRegionStatistic(stats_test::literal::Prod(kProduct), 1e200L);
         },
         [] { return Num(ArrProd(kProduct.data(), 3)); },
         [] { return Num(stats_test::literal::Prod(kProduct)); }, "",
         "1e+200"},
        {"_ArrayConfidence.alpha", "_ArrayConfidence({1, 2, 3, 4}, 1e-6, 4)",
         [] {
             return calvora::stats::InLiteralRegionStatistic(ConfidenceLiteral(kSample, 1e-6),
                                                             ConfidenceAccurate(kSample, 1e-6));
         },
         [] { return Num(_ArrayConfidence(kSample.data(), 1e-6, 4)); },
         [] { return Num(ConfidenceLiteral(kSample, 1e-6)); }, "",
         "3.157539058674679"},
        {"ArrMax.empty", "ArrMax(values, 0)",
         [] { const std::uint64_t n = 0; return n != 0; },   // the guard's test
         [] { return Num(ArrMax(kSample.data(), 0)); }, nullptr,
         "reads the element at index 0 of an empty array: outside the caller's memory",
         ""},   // an empty sample has no maximum
    };
}

}  // namespace compat
