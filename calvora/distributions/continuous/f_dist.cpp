// calvora/distributions/continuous/f_dist.cpp: the F distribution and the Fisher transformation
//
// Arguments: F (x, d1, d2), the degrees of freedom as doubles; FTrans(r) a
//   correlation coefficient, FTransINV(z) its transform.
// Method: density from GammaLn; cumulative function BetaInc(d1 x / (d1 x + d2),
//   d1/2, d2/2); the inverse by the bisection shared with TINV over
//   [0, 1.44115188075856e+17], rounded to 16 decimals.
// Guards: 0.0 for x < 0; FINV gives 0.0 unless 0 <= p <= 1; FMEAN 0.0 for
//   d2 <= 2, FVAR for d2 <= 4.  FTrans gives 0.0 outside
//   [Epsilon() - 1, 1 - Epsilon()]; FTransINV has none.
#include <cmath>

#include "calvora/distributions/continuous.h"
#include "calvora/frame.h"
#include "calvora/special.h"
#include "distributions/continuous/continuous.hpp"
#include "distributions/guards.hpp"
#include "special/special.hpp"

namespace dist = calvora::dist;
namespace env = calvora::env;
using calvora::ext;
using calvora::store;

namespace {

// d1 x / (d1 x + d2); 1 at x = +inf.
double FVariate(double x, double d1, double d2) {
    // by design: the limit at x = +inf, where the quotient is inf / inf.
    if (x == dist::kInf && d1 > 0) return 1;
    const ext u = static_cast<ext>(d1) * x;
    return store(u / (u + d2));
}

}  // namespace

namespace calvora::dist {

double FSearchCdf(double m, double d1, double d2) noexcept {
    return BetaInc(FVariate(m, d1, d2), store(d1 / 2.0L), store(d2 / 2.0L));
}

}  // namespace calvora::dist

extern "C" {

double FPDF(double x, double d1, double d2) {
    if (x < 0) return dist::kRejected;
    // by design: the limit 0 at x = +inf (the quotient is inf / inf there).
    if (x == dist::kInf && d1 > 0 && d2 > 0) return 0.0;
    const double c = store(env::exp(static_cast<ext>(GammaLn(store((static_cast<ext>(d1) + d2) / 2))) -
                                    GammaLn(store(d1 / 2.0L)) - GammaLn(store(d2 / 2.0L))));
    const double ratio = store(d1 / static_cast<ext>(d2));
    const double r1 = store(c * static_cast<ext>(std::pow(ratio, store(d1 / 2.0L))));
    const double r2 = store(r1 * static_cast<ext>(std::pow(x, store((static_cast<ext>(d1) - 2) / 2))));
    return store(r2 / static_cast<ext>(std::pow(store(1 + static_cast<ext>(d1) / d2 * x),
                                                store((static_cast<ext>(d1) + d2) / 2))));
}

double FCDF(double x, double d1, double d2) {
    if (x < 0) return dist::kRejected;
    return dist::FSearchCdf(x, d1, d2);
}

double FINV(double p, double d1, double d2) {
    if (dist::probability_rejected(p)) return dist::kRejected;
    // by design: a NaN probability or degree of freedom has no quantile (every step of
    //   the bisection would write "Exit" and it would end on the bracket end).
    if (p != p || d1 != d1 || d2 != d2) return dist::kNaN;
    // The search's BetaInc has the same shapes at every step: its GammaLn values are
    // formed once (FSearchCdf's bits).
    const calvora::BetaIncLogs logs = calvora::PrepareBetaInc(store(d1 / 2.0L), store(d2 / 2.0L));
    return dist::SharedBisection(p, 0.0, dist::kBracketEnd, [d1, d2, &logs](double m) {
        return calvora::BetaIncWith(FVariate(m, d1, d2), logs);
    });
}

double FMEAN(double x, double, double d2) {
    if (x < 0 || d2 <= 2) return dist::kRejected;
    return store(d2 / (static_cast<ext>(d2) - 2));
}

double FVAR(double x, double d1, double d2) {
    if (x < 0 || d2 <= 4) return dist::kRejected;
    const ext num = 2 * static_cast<ext>(d2) * d2 * (static_cast<ext>(d1) + d2 - 2);
    const ext den = d1 * static_cast<ext>(std::pow(store(static_cast<ext>(d2) - 2), 2)) * (static_cast<ext>(d2) - 4);
    return store(num / den);
}

double FTrans(double r) {
    const double e = Epsilon();
    if (r < e - 1.0L || r > 1.0L - e) return dist::kRejected;
    return store(0.5L * dist::ln((static_cast<ext>(r) + 1) / (1 - static_cast<ext>(r))));
}

double FTransINV(double z) {
    // by design: the limits +-1 where e^(2z) is infinite (inf / inf) or z itself is
    //   (the exponential of an infinite argument is NaN).
    if (z == dist::kInf) return 1.0;
    if (z == -dist::kInf) return -1.0;
    const ext e1 = env::exp(2 * static_cast<ext>(z));
    const ext e2 = env::exp(2 * static_cast<ext>(z));
    if (e1 == std::numeric_limits<ext>::infinity()) return 1.0;
    return store((e1 - 1) / (e2 + 1));
}

}  // extern "C"
