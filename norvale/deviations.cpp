// norvale/deviations.cpp: fundamental deviations, EI and ES
//
// Method:  A ... H from their table by intermediate range; JS as half the
//          standard tolerance; J ... ZC by the rules of DeviationJZC on the
//          J ... ZC table with delta for holes.  EI is the lower deviation of
//          the hole, ES the upper deviation of the shaft; the other limit is
//          EI + Tolerance and ES - Tolerance.
// Guards:  unknown letter -> A; above 3150 mm -> 0; grade or size without a
//          value -> fundamental deviation 0.  Zero results are +0.
#include "lookup.hpp"
#include "norvale.h"
#include "tables.hpp"

namespace norvale {
namespace {

// Columns of UpperDeviationTable that are not a letter position minus 10.
constexpr int kColJ6 = 0, kColJ5J6 = 18, kColJ7 = 19, kColK = 20;

constexpr int kUpTo3mm = 0;         // intermediate positions
constexpr int kUpTo50mm = 8;
constexpr int kUpTo500mm = 24;
constexpr int kOver250 = 19, kUpTo315 = 20;

bool Between(int g, int lo, int hi) noexcept { return g >= lo && g <= hi; }

double Column(int s, int col) noexcept { return UpperDeviationTable[s][col]; }

}  // namespace

double DeviationAH(int s, int letter) noexcept {
    if (s < 0 || s > kIntermediateRanges || letter < kLetterA || letter > kLetterH) return 0;
    const double v = LowerDeviationTable[s][letter];
    switch (letter) {
    case 0: case 1: case 2:   // A, B, C
        return s <= kUpTo500mm ? v : 0;
    case 3: case 6: case 8:   // CD, EF, FG
        return s <= kUpTo50mm ? v : 0;
    default:                  // D, E, F, G, H
        return v;
    }
}

double Delta(int s, int g) noexcept {
    if (s < 0 || s > kUpTo500mm || !Between(g, kIT3, kIT8)) return 0;
    return DeltaTable[s][g - kIT3];
}

double DeviationJZC(int s, int letter, int g, Side side) noexcept {
    if (s < 0 || s > kIntermediateRanges || letter < kLetterJ || letter > kLetterZC) return 0;
    const bool hole = side == Side::Hole;
    switch (letter) {
    case kLetterJ:
        if (hole) return Between(g, kIT6, kIT8) && s <= kUpTo500mm ? Column(s, kColJ6 + g - kIT6) : 0;
        if (g == kIT5 || g == kIT6) return Column(s, kColJ5J6);
        if (g == kIT7) return Column(s, kColJ7);
        if (g == kIT8 && s == kUpTo3mm) return 6;
        return 0;
    case kLetterK:
        if (hole) return Between(g, kIT3, kIT8) ? Column(s, letter - 10) + Delta(s, g) : 0;
        return Between(g, kIT4, kIT7) ? -Column(s, kColK) : 0;
    case kLetterM:
        if (hole && g == kIT6 && Between(s, kOver250, kUpTo315)) return -9;
        if (!Between(g, kIT3, kIT8)) return 0;
        if (hole && s <= kUpTo500mm) return Column(s, letter - 10) + Delta(s, g);
        return Column(s, letter - 10);
    case kLetterN:
        if (!hole) return Column(s, letter - 10);
        if (Between(g, kIT3, kIT8)) return Column(s, letter - 10) + (s <= kUpTo500mm ? Delta(s, g) : 0);
        // by design: grades coarser than IT11 follow IT9 ... IT11.
        if (g >= kIT9) return s == kUpTo3mm ? -4 : 0;
        return 0;   // IT01 ... IT2
    default:        // P ... ZC
        if (hole && g <= kIT7 && s <= kUpTo500mm) return Column(s, letter - 10) + Delta(s, g);
        return Column(s, letter - 10);
    }
}

}  // namespace norvale

using norvale::Side;

extern "C" double EI(double size, const char *letter, const char *grade) {
    const int L = norvale::LetterIndex(letter);
    if (L == norvale::kLetterJS) return norvale::HalfTolerance(size, grade);
    const int s = norvale::IntermediateSizeRange(size);
    if (L <= norvale::kLetterH) return norvale::DeviationAH(s, L);
    const double up = norvale::DeviationJZC(s, L, norvale::DeviationGrade(grade), Side::Hole);
    return up - norvale::StandardTolerance(size, grade);
}

extern "C" double ES(double size, const char *letter, const char *grade) {
    const int L = norvale::CapitalLetterIndex(letter);
    // by design: + 0.0 turns the -0 of a negated 0 (h, or no deviation) into 0.
    if (L == norvale::kLetterJS) return -norvale::HalfTolerance(size, grade) + 0.0;
    const int s = norvale::IntermediateSizeRange(size);
    if (L <= norvale::kLetterH) return -norvale::DeviationAH(s, L) + 0.0;
    const double low = norvale::DeviationJZC(s, L, norvale::DeviationGrade(grade), Side::Shaft);
    return -low + norvale::StandardTolerance(size, grade);
}
