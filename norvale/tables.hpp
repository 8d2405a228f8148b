// norvale/tables.hpp: the constant tables of the limits-and-fits library
//
// Sizes in millimetres, table cells in micrometres.  Size rows are placed by
// MainSizeRange / IntermediateSizeRange (lookup.hpp); the row one past the last
// range (above 3150 mm) holds zeros.
#ifndef NORVALE_TABLES_HPP
#define NORVALE_TABLES_HPP

#include <cstdint>

#include "iso286.hpp"   // kGrades, kLetters, GradeTexts, LetterTexts

namespace norvale {

inline constexpr int kMainRanges = 21;          // main scheme: up to 3 ... up to 3150 mm
inline constexpr int kIntermediateRanges = 41;  // intermediate scheme: up to 3 ... up to 3150 mm
inline constexpr int kLowerColumns = 11;        // A B C CD D E EF F FG G H
inline constexpr int kUpperColumns = 21;        // J6 J7 J8 K M N P ... ZC j5/j6 j7 k
inline constexpr int kDeltaRanges = 25;         // intermediate ranges up to 500 mm
inline constexpr int kDeltaGrades = 6;          // IT3 ... IT8

extern const int32_t MainBoundaries[kMainRanges];
extern const int32_t IntermediateBoundaries[kIntermediateRanges];

extern const double ToleranceTable[kMainRanges + 1][kGrades];
extern const double LowerDeviationTable[kIntermediateRanges + 1][kLowerColumns];
extern const double UpperDeviationTable[kIntermediateRanges + 1][kUpperColumns];
extern const double DeltaTable[kDeltaRanges][kDeltaGrades];

}  // namespace norvale

#endif
