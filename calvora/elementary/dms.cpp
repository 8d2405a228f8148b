// calvora/elementary/dms.cpp: DMS, DMS2, decimal degrees to and from degrees-minutes-seconds
// Method: each remainder is stored, rounded to WorkingDigits - 1 decimals and
//         scaled to the next unit, then truncated; no field carries into the next.
// Guards: integer fields of a non-finite angle convert to -2147483648.  The gap
//         between `seconds` and `milliseconds` is never touched.
#include "calvora/arith.h"
#include "calvora/elementary.h"
#include "frame/numenv.hpp"

using calvora::ext;
using calvora::store;

namespace {

constexpr double kMinutes = 60;
constexpr double kSeconds = 3600;
constexpr double kMilliseconds = 3600000;

}  // namespace

extern "C" {

int8_t DMS(double x, DmsAngle *r) {
    const int32_t D = calvora::WorkingDigits() - 1;
    const ext v = x;
    r->degrees = calvora::to_int32_trunc(v);
    const double f = store(v - calvora::trunc_ext(v));
    r->minutes = calvora::to_int32_trunc(static_cast<ext>(Round(f, D)) * kMinutes);
    const double g = store((v - r->degrees) - static_cast<ext>(r->minutes) / kMinutes);
    r->seconds = calvora::to_int32_trunc(static_cast<ext>(Round(g, D)) * kSeconds);
    const double h = store(((v - r->degrees) - static_cast<ext>(r->minutes) / kMinutes) -
                           static_cast<ext>(r->seconds) / kSeconds);
    r->milliseconds = store(static_cast<ext>(Round(h, D)) * kMilliseconds);
    return 1;
}

double DMS2(const DmsAngle *r) {
    const double s = store(((static_cast<ext>(r->degrees) + r->minutes / static_cast<ext>(kMinutes)) +
                            r->seconds / static_cast<ext>(kSeconds)) +
                           r->milliseconds / static_cast<ext>(kMilliseconds));
    return Round(s, calvora::WorkingDigits());
}

}  // extern "C"
