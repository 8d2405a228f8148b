// norvale/limits.hpp: the two limit deviations of a hole or shaft class, from the exports
//
// For a fit calculator (e.g. "40 H7/g6"): header-only, built on Tolerance, EI
// and ES alone, so it works the same against libnorvale.so and the internals.
// Sizes in mm, deviations in um.
//
// How each pair is formed (IT = Tolerance(size, grade)):
//   hole  (A ... ZC):  lower = EI(size, letter, grade), upper = lower + IT.
//                      EI is the hole's lower deviation for every letter: the
//                      fundamental deviation itself for A ... H, -IT/2 for JS,
//                      and the upper deviation of J ... ZC (with delta) less IT.
//   shaft (a ... zc):  upper = ES(size, letter, grade), lower = upper - IT.
//                      ES is the shaft's upper deviation for every letter: the
//                      fundamental deviation for a ... h, +IT/2 for js, and the
//                      lower deviation of j ... zc plus IT.
// The letter is given to EI in capitals (EI reads small letters as A); ES takes
// either case.  Unknown letters read as A, unknown grades as IT01, as in the exports.
#ifndef NORVALE_LIMITS_HPP
#define NORVALE_LIMITS_HPP

#include <string>

#include "iso286.hpp"
#include "norvale.h"

namespace norvale {

struct LimitDeviations {
    double upper;   // um
    double lower;   // um
};

enum class Feature { Hole, Shaft };

inline LimitDeviations Limits(double size, const char *letter, const char *grade, Feature feature) {
    const double it = Tolerance(size, grade);
    if (feature == Feature::Hole) {
        const double lower = EI(size, AsciiCapitals(letter ? letter : "").c_str(), grade);
        return {lower + it, lower};
    }
    const double upper = ES(size, letter, grade);
    return {upper, upper - it};
}

// A tolerance class read by ReadClass (iso286.hpp), with its side as a Feature.
struct ToleranceClass {
    std::string letter;   // as written, e.g. "JS" or "js"
    std::string grade;    // "IT" and the digits, e.g. "IT7"
    Feature feature;
};

// Splits text into letter and grade; false (and *out untouched) unless text is
// a class of ISO 286, as ReadClass reads it.
inline bool ParseToleranceClass(const char *text, ToleranceClass *out) {
    ClassText c;
    if (!text || !out || ReadClass(text, &c) != ClassFault::kNone) return false;
    *out = {c.letter, c.grade, c.hole ? Feature::Hole : Feature::Shaft};
    return true;
}

}  // namespace norvale

#endif
