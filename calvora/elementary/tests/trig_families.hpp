// calvora/elementary/tests/trig_families.hpp: the circular exports beside their unit expressions and models
//
// Each export with the x87 expression its bits come from, the model that decides most of
// its arguments and that model's error bound: the table the suite's sample and the
// fastpath proof tool both run through.
#ifndef CALVORA_ELEMENTARY_TESTS_TRIG_FAMILIES_HPP
#define CALVORA_ELEMENTARY_TESTS_TRIG_FAMILIES_HPP

#include "calvora/elementary.h"
#include "elementary/fast_trig.hpp"
#include "frame/numenv.hpp"

namespace trigfamilies {

struct TrigFamily {
    const char *name;
    double (*fast)(double);                   // the export
    calvora::ext (*unit)(double);             // the unit's extended value it rounds
    bool (*model)(double, calvora::ext *);    // the model of that value
    bool (*decide)(double, double *);         // the export's model and rounding test
    calvora::ext err;                         // the model's relative error bound
    bool tangent;                             // Tan or Cot (the unit's fptan)
};

inline const TrigFamily kTrigFamilies[] = {
    {"Sin", Sin, calvora::fasttrig::UnitSin, calvora::fasttrig::SinModel, calvora::fasttrig::DecideSin,
     calvora::fasttrig::kSinCosModelError, false},
    {"Cos", Cos, calvora::fasttrig::UnitCos, calvora::fasttrig::CosModel, calvora::fasttrig::DecideCos,
     calvora::fasttrig::kSinCosModelError, false},
    {"Tan", Tan, calvora::fasttrig::UnitTan, calvora::fasttrig::TanModel, calvora::fasttrig::DecideTan,
     calvora::fasttrig::kTanModelError, true},
    {"Cot", Cot, calvora::fasttrig::UnitCot, calvora::fasttrig::CotModel, calvora::fasttrig::DecideCot,
     calvora::fasttrig::kCotModelError, true},
};

}  // namespace trigfamilies

#endif
