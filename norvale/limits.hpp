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

#include "norvale.h"

namespace norvale {

struct LimitDeviations {
    double upper;   // um
    double lower;   // um
};

enum class Feature { Hole, Shaft };

inline std::string AsciiCapitals(const char *text) {
    std::string s = text ? text : "";
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

inline LimitDeviations Limits(double size, const char *letter, const char *grade, Feature feature) {
    const double it = Tolerance(size, grade);
    if (feature == Feature::Hole) {
        const double lower = EI(size, AsciiCapitals(letter).c_str(), grade);
        return {lower + it, lower};
    }
    const double upper = ES(size, letter, grade);
    return {upper, upper - it};
}

// A tolerance class such as "H7", "js6", "ZC10" or "h11": its letters (one or
// two), then the grade number (or "01").  The case of the first letter says hole
// (capital) or shaft (small).
struct ToleranceClass {
    std::string letter;   // as written, e.g. "JS" or "js"
    std::string grade;    // "IT" and the digits, e.g. "IT7"
    Feature feature;
};

// Splits text into letter and grade; false (and *out untouched) unless text is
// one or two ASCII letters of the same case followed by one or more digits.
inline bool ParseToleranceClass(const char *text, ToleranceClass *out) {
    if (!text || !out) return false;
    auto small = [](char c) { return c >= 'a' && c <= 'z'; };
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const bool hole = capital(text[0]);
    if (!hole && !small(text[0])) return false;
    size_t n = 1;
    if (hole ? capital(text[1]) : small(text[1])) n = 2;
    size_t k = n;
    while (digit(text[k])) ++k;
    if (k == n || text[k] != '\0') return false;
    *out = {std::string(text, n), "IT" + std::string(text + n, k - n), hole ? Feature::Hole : Feature::Shaft};
    return true;
}

}  // namespace norvale

#endif
