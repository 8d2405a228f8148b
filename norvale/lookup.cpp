// norvale/lookup.cpp: size placing, grade and letter reading, Tolerance
//
// Method:  a size goes to the first range whose upper boundary is >= the size
//          (compared as doubles, exactly); a grade text is looked up among the
//          13 grade texts, a grade above 11 reduced to IT7 ... IT11 with a
//          power-of-ten factor; the tolerance is the table cell times the factor.
// Guards:  NaN and sizes up to 3 mm (negative ones too) -> first range; above
//          3150 mm -> the zero row; unknown grade -> IT01; unknown letter -> A;
//          null text -> empty text; undefined cell or IT57 and coarser -> 0.
#include <cmath>
#include <cstring>

#include "lookup.hpp"
#include "norvale.h"
#include "tables.hpp"

namespace norvale {
namespace {

using ext = long double;   // x87 extended: full internal precision within an expression

const char *Text(const char *t) noexcept { return t ? t : ""; }

template <int N>
int Place(double size, const int32_t (&bounds)[N]) noexcept {
    for (int i = 0; i < N; ++i)
        if (!(size > static_cast<double>(bounds[i]))) return i;   // NaN matches the first
    return N;
}

// The number after the first two characters of a grade text: leading blanks,
// an optional sign, decimal digits.  Only what the grade rules need is kept:
// whether it exceeds 11, its value mod 5 and floor((n - 7) / 5), the latter
// saturated so that no text, however long, overflows anything.
struct GradeNumber {
    bool coarse = false;    // n > 11
    int reduced = 0;        // ((n - 7) mod 5) + 7, when coarse
    int64_t decades = 0;    // floor((n - 7) / 5), when coarse
};

GradeNumber ReadGradeNumber(const char *grade) noexcept {
    GradeNumber g;
    const char *p = Text(grade);
    if (!p[0] || !p[1] || !p[2]) return g;   // fewer than three characters: n = 0
    p += 2;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    constexpr int64_t kCap = int64_t{1} << 40;   // far above every n that has a factor
    int64_t n = 0;
    int mod5 = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const int d = *p - '0';
        if (n < kCap) n = n * 10 + d;
        mod5 = (mod5 * 10 + d) % 5;
    }
    if (negative || n <= 11) return g;
    g.coarse = true;
    g.reduced = (mod5 + 3) % 5 + 7;   // (n - 7) mod 5 = (n mod 5 + 3) mod 5
    g.decades = (n - 7) / 5;
    return g;
}

}  // namespace

int MainSizeRange(double size) noexcept { return Place(size, MainBoundaries); }
int IntermediateSizeRange(double size) noexcept { return Place(size, IntermediateBoundaries); }

int GradeIndex(const char *grade) noexcept {
    const GradeNumber n = ReadGradeNumber(grade);
    if (n.coarse) return n.reduced + 1;   // "IT7" is at position 8, ... "IT11" at 12
    const char *t = Text(grade);
    for (int i = 0; i < kGrades; ++i)
        if (std::strcmp(t, GradeTexts[i]) == 0) return i;
    return kIT01;
}

int32_t GradeFactor(const char *grade) noexcept {
    const GradeNumber n = ReadGradeNumber(grade);
    if (!n.coarse) return 1;
    // note: 10^10 and beyond lie outside 32 bits and convert to -2147483648.
    if (n.decades >= 10) return INT32_MIN;
    const double f = std::pow(10.0, static_cast<double>(n.decades));
    return static_cast<int32_t>(std::nearbyint(f));   // exact: at most 10^9
}

int DeviationGrade(const char *grade) noexcept {
    // by design: the J ... ZC rules see a grade above IT11 as coarse, not as the
    // IT7 ... IT11 it reduces to (no delta, no J7/j7 column for IT12).
    // compat DeviationJZC.coarse: EI, ES | letters J ... ZC with grades IT12 and coarser | the grade position of the reduced grade would treat IT12 as IT7 (delta added, column J7) and IT14 as IT9
    return ReadGradeNumber(grade).coarse ? kCoarseGrade : GradeIndex(grade);
}

int LetterIndex(const char *letter) noexcept {
    const char *t = Text(letter);
    for (int i = 0; i < kLetters; ++i)
        if (std::strcmp(t, LetterTexts[i]) == 0) return i;
    return kLetterA;
}

int CapitalLetterIndex(const char *letter) noexcept {
    // Same as LetterIndex of a capitalised copy (the letter texts are capitals),
    // compared on the fly, so no copy of a text of any length is needed.
    const char *t = Text(letter);
    for (int i = 0; i < kLetters; ++i) {
        const char *w = LetterTexts[i];
        size_t k = 0;
        for (; t[k] && w[k]; ++k) {
            const char c = (t[k] >= 'a' && t[k] <= 'z') ? static_cast<char>(t[k] - 'a' + 'A') : t[k];
            if (c != w[k]) break;
        }
        if (!t[k] && !w[k]) return i;
    }
    return kLetterA;
}

double StandardTolerance(double size, const char *grade) noexcept {
    const int r = MainSizeRange(size);
    const int g = GradeIndex(grade);
    const int32_t f = GradeFactor(grade);
    const double v = ToleranceTable[r][g];
    if (v < 0) return 0;   // no value in the standard
    // by design: a factor that does not fit 32 bits (IT57 on) gives no value
    // either, rather than a negative tolerance.
    // compat Tolerance.IT57: Tolerance, EI, ES | grades IT57 and coarser | the factor 10^10 and beyond converts to -2147483648 in 32 bits: a negative tolerance
    if (f <= 0) return 0;
    return static_cast<double>(static_cast<ext>(v) * f);
}

double HalfTolerance(double size, const char *grade) noexcept {
    // by design: + 0.0 turns the -0 of 0 / -2 into 0.
    return StandardTolerance(size, grade) / -2.0 + 0.0;
}

}  // namespace norvale

extern "C" double Tolerance(double size, const char *grade) {
    return norvale::StandardTolerance(size, grade);
}
