// norvale/lookup.hpp: the internal operations behind Tolerance, EI and ES
//
// Sizes in millimetres, results in micrometres.  Texts are NUL-terminated; a
// null pointer reads as the empty text.  Positions are 0-based.
#ifndef NORVALE_LOOKUP_HPP
#define NORVALE_LOOKUP_HPP

#include <cstdint>

namespace norvale {

// Grade positions of GradeIndex.
inline constexpr int kIT01 = 0, kIT0 = 1, kIT1 = 2, kIT2 = 3, kIT3 = 4, kIT4 = 5, kIT5 = 6, kIT6 = 7,
                     kIT7 = 8, kIT8 = 9, kIT9 = 10, kIT10 = 11, kIT11 = 12;
// Position handed to DeviationJZC for every grade coarser than IT11.
inline constexpr int kCoarseGrade = 13;

// Letter positions of LetterIndex.
inline constexpr int kLetterA = 0, kLetterH = 10, kLetterJS = 11, kLetterJ = 12, kLetterK = 13,
                     kLetterM = 14, kLetterN = 15, kLetterP = 16, kLetterZC = 27;

// Position of the main range holding size, 0 ... 21 (21: above 3150 mm).
int MainSizeRange(double size) noexcept;
// Position of the intermediate range holding size, 0 ... 41 (41: above 3150 mm).
int IntermediateSizeRange(double size) noexcept;

// Grade position 0 (IT01) ... 12 (IT11); a grade above 11 gives the position of
// the grade it reduces to (IT12 -> IT7 ... IT16 -> IT11, IT17 -> IT7, ...).
int GradeIndex(const char *grade) noexcept;
// Power-of-ten factor of the grade: 1 up to IT11, 10 for IT12 ... IT16, ...,
// 10^9 for IT52 ... IT56, and -2147483648 (10^10 and beyond do not fit) from IT57 on.
int32_t GradeFactor(const char *grade) noexcept;
// The grade position the J ... ZC rules see: GradeIndex, or kCoarseGrade for a
// grade coarser than IT11.
int DeviationGrade(const char *grade) noexcept;

// Letter position 0 (A) ... 27 (ZC), compared exactly; unknown texts give 0 (A).
int LetterIndex(const char *letter) noexcept;
// LetterIndex of the text with its small ASCII letters made capitals.
int CapitalLetterIndex(const char *letter) noexcept;

// Standard tolerance, um (the Tolerance export).
double StandardTolerance(double size, const char *grade) noexcept;
// Minus half the standard tolerance, um (0, not -0, where there is none).
double HalfTolerance(double size, const char *grade) noexcept;
// Fundamental deviation EI of hole A ... H (letter 0 ... 10) at intermediate position s.
double DeviationAH(int s, int letter) noexcept;
// Delta of grade position g at intermediate position s: IT3 ... IT8 up to 500 mm, else 0.
double Delta(int s, int g) noexcept;

enum class Side { Hole, Shaft };
// Letters J ... ZC (12 ... 27) at intermediate position s and grade position g
// (0 ... 12 or kCoarseGrade): the upper deviation ES of the hole, or minus the
// lower deviation ei of the shaft.
double DeviationJZC(int s, int letter, int g, Side side) noexcept;

}  // namespace norvale

#endif
