// The tables held against the ISO 286-1 formulas they come from, and against
// the shape every such table has.  A mistyped, shifted or swapped cell breaks
// one of these; the published limit deviations (published_test.cpp) check the
// cells once more through the exports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lookup.hpp"
#include "tables.hpp"

namespace {

using namespace norvale;

constexpr int kZeroMain = kMainRanges, kZeroIntermediate = kIntermediateRanges;
constexpr int kUpTo10mm = 2, kUpTo50mm = 8, kUpTo500mm = 24;   // intermediate positions
constexpr int kMainUpTo500mm = 12;

double Lower(int i, const int32_t *bounds) { return i ? bounds[i - 1] : 1.0; }   // first range from 1 mm
// Geometric mean of the range: the D of the ISO formulas.
double MainD(int r) { return std::sqrt(Lower(r, MainBoundaries) * MainBoundaries[r]); }
double IntermediateD(int s) { return std::sqrt(Lower(s, IntermediateBoundaries) * IntermediateBoundaries[s]); }
int MainOf(int s) { return MainSizeRange(IntermediateBoundaries[s]); }
double IT(int s, int g) { return ToleranceTable[MainOf(s)][g]; }   // by intermediate position

// The cell is within 1 um of the formula or within the given fraction of it.
::testing::AssertionResult Near(double cell, double formula, double fraction) {
    const double d = std::fabs(cell - formula);
    if (d <= 1.0 || d <= fraction * formula) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cell << " vs formula " << formula << " (off by "
                                         << 100 * d / formula << "%)";
}

// Standard tolerance unit i = 0.45 D^(1/3) + 0.001 D up to 500 mm, I = 0.004 D + 2.1
// above; IT5 ... IT11 = 7, 10, 16, 25, 40, 64, 100 units, and above 500 mm
// IT1 ... IT4 = 2, 2.7, 3.7, 5 units.  The standard rounds these to preferred
// values, by at most 10% over 3 mm; the first range is set apart in the standard.
TEST(ToleranceTable, FollowsTheToleranceUnit) {
    const double units[kGrades] = {0, 0, 2, 2.7, 3.7, 5, 7, 10, 16, 25, 40, 64, 100};
    for (int r = 1; r < kMainRanges; ++r) {
        const double D = MainD(r);
        const bool large = r > kMainUpTo500mm;
        const double i = large ? 0.004 * D + 2.1 : 0.45 * std::cbrt(D) + 0.001 * D;
        for (int g = large ? kIT1 : kIT5; g <= kIT11; ++g)
            EXPECT_TRUE(Near(ToleranceTable[r][g], units[g] * i, 0.10)) << "range " << r << " grade " << g;
    }
}

TEST(ToleranceTable, Shape) {
    for (int r = 0; r < kMainRanges; ++r)
        for (int g = 0; g < kGrades; ++g) {
            const double v = ToleranceTable[r][g];
            const bool undefined = r > kMainUpTo500mm && g <= 1;   // IT01, IT0 above 500 mm
            EXPECT_EQ(v < 0, undefined) << r << " " << g;
            if (undefined) continue;
            EXPECT_GT(v, 0);
            if (g > 0 && ToleranceTable[r][g - 1] >= 0) {
                EXPECT_GT(v, ToleranceTable[r][g - 1]) << r << " " << g;
            }
            if (r > 0) { EXPECT_GE(v, ToleranceTable[r - 1][g]) << r << " " << g; }
        }
    for (int g = 0; g < kGrades; ++g) EXPECT_EQ(ToleranceTable[kZeroMain][g], 0);
}

// Delta of grade n is the step IT(n) - IT(n-1) of the size's main range.
TEST(DeltaTable, IsTheStepBetweenNeighbouringGrades) {
    for (int s = 0; s <= kUpTo500mm; ++s)
        for (int g = kIT3; g <= kIT8; ++g) {
            const double want = s == 0 ? 0 : IT(s, g) - IT(s, g - 1);
            EXPECT_EQ(DeltaTable[s][g - kIT3], want) << "range " << s << " grade " << g;
            EXPECT_EQ(Delta(s, g), want);
        }
}

// Shaft fundamental deviations a ... g (|es|, the hole's EI has the same size):
//   a = 265 + 1.3 D (D <= 120), 3.5 D above      b = 140 + 0.85 D (D <= 160), 1.8 D above
//   c = 52 D^0.2 (D <= 40), 95 + 0.8 D above     d = 16 D^0.44     e = 11 D^0.41
//   f = 5.5 D^0.41    g = 2.5 D^0.34             cd, ef, fg: geometric means of their neighbours
// a, b, c by intermediate range, d ... g by main range.  Allowances: the
// largest departure of the standard's rounded values over 10 mm.
TEST(LowerDeviationTable, FollowsTheFormulas) {
    for (int s = kUpTo10mm + 1; s < kIntermediateRanges; ++s) {
        const double *row = LowerDeviationTable[s];
        const double Di = IntermediateD(s), Dm = MainD(MainOf(s));
        const std::string at = "range " + std::to_string(s);
        if (s <= kUpTo500mm) {
            EXPECT_TRUE(Near(row[0], Di <= 120 ? 265 + 1.3 * Di : 3.5 * Di, 0.04)) << at << " A";
            EXPECT_TRUE(Near(row[1], Di <= 160 ? 140 + 0.85 * Di : 1.8 * Di, 0.05)) << at << " B";
            EXPECT_TRUE(Near(row[2], Di <= 40 ? 52 * std::pow(Di, 0.2) : 95 + 0.8 * Di, 0.16)) << at << " C";
        }
        EXPECT_TRUE(Near(row[4], 16 * std::pow(Dm, 0.44), 0.03)) << at << " D";
        EXPECT_TRUE(Near(row[5], 11 * std::pow(Dm, 0.41), 0.05)) << at << " E";
        EXPECT_TRUE(Near(row[7], 5.5 * std::pow(Dm, 0.41), 0.04)) << at << " F";
        EXPECT_TRUE(Near(row[9], 2.5 * std::pow(Dm, 0.34), 0.05)) << at << " G";
        if (s <= kUpTo50mm) {
            EXPECT_TRUE(Near(row[3], std::sqrt(row[2] * row[4]), 0.03)) << at << " CD";
            EXPECT_TRUE(Near(row[6], std::sqrt(row[5] * row[7]), 0.03)) << at << " EF";
            EXPECT_TRUE(Near(row[8], std::sqrt(row[7] * row[9]), 0.03)) << at << " FG";
        }
    }
}

TEST(LowerDeviationTable, Shape) {
    for (int s = 0; s < kIntermediateRanges; ++s) {
        for (int L = 0; L <= kLetterH; ++L) {
            const bool abc = L <= 2, between = L == 3 || L == 6 || L == 8;
            const bool undefined = (abc && s > kUpTo500mm) || (between && s > kUpTo50mm);
            const double v = LowerDeviationTable[s][L];
            EXPECT_EQ(v < 0, undefined) << s << " " << L;
            if (undefined) continue;
            // Deviations shrink from A to H along a row and grow with the size.
            for (int k = L + 1; k <= kLetterH; ++k)
                if (LowerDeviationTable[s][k] >= 0) {
                    EXPECT_GT(v, LowerDeviationTable[s][k]) << s << " " << L;
                    break;
                }
            if (s > 0) { EXPECT_GE(v, LowerDeviationTable[s - 1][L]) << s << " " << L; }
        }
        EXPECT_EQ(LowerDeviationTable[s][kLetterH], 0);
    }
    for (int L = 0; L <= kLetterH; ++L) EXPECT_EQ(LowerDeviationTable[kZeroIntermediate][L], 0);
}

// Shaft lower deviations ei (the table holds -ei for m, n, p ... zc):
//   k = 0.6 D^(1/3)   m = IT7 - IT6 (exactly)   n = 5 D^0.34   p = IT7 + 0 ... 5
//   r: geometric mean of p and s   s = IT8 + 1 ... 4 (D <= 50), IT7 + 0.4 D above
//   t, u, v, x, y, z = IT7 + 0.63, 1, 1.25, 1.6, 2, 2.5 D   za = IT8 + 3.15 D
//   zb = IT9 + 4 D   zc = IT10 + 5 D
// Above 500 mm: m = 0.024 D + 12.6, n = 0.04 D + 21, p = 0.072 D + 37.8,
//   s, t, u = IT7 + 0.4, 0.63, 1 D.
// k, m, n, p by main range D, the rest by intermediate range D.
TEST(UpperDeviationTable, FollowsTheFormulas) {
    const double perD[] = {0.63, 1, 1.25, 1.6, 2, 2.5};   // T U V X Y Z
    const double tPerD[] = {0.09, 0.11, 0.04, 0.09, 0.02, 0.06};
    for (int s = kUpTo10mm + 1; s < kIntermediateRanges; ++s) {
        const double *row = UpperDeviationTable[s];
        const double Di = IntermediateD(s), Dm = MainD(MainOf(s));
        const std::string at = "range " + std::to_string(s);
        const double P = -row[6], R = -row[7], S = -row[8];
        if (s <= kUpTo500mm) {
            EXPECT_TRUE(Near(row[20], 0.6 * std::cbrt(Dm), 0)) << at << " k";
            EXPECT_EQ(-row[4], IT(s, kIT7) - IT(s, kIT6)) << at << " m";
            EXPECT_TRUE(Near(-row[5], 5 * std::pow(Dm, 0.34), 0.07)) << at << " n";
            EXPECT_GE(P - IT(s, kIT7), 0) << at << " p";
            EXPECT_LE(P - IT(s, kIT7), 5) << at << " p";
            if (s <= kUpTo50mm) {
                EXPECT_GE(S - IT(s, kIT8), 1) << at << " s";
                EXPECT_LE(S - IT(s, kIT8), 4) << at << " s";
            } else {
                EXPECT_TRUE(Near(S, IT(s, kIT7) + 0.4 * Di, 0.06)) << at << " s";
            }
            EXPECT_TRUE(Near(R, std::sqrt(P * S), 0.02)) << at << " r";
            for (int k = 0; k < 6; ++k) {
                if (row[9 + k] == 0) continue;   // T, V, Y start above 24, 14, 18 mm
                EXPECT_TRUE(Near(-row[9 + k], IT(s, kIT7) + perD[k] * Di, tPerD[k])) << at << " col " << 9 + k;
            }
            EXPECT_TRUE(Near(-row[15], IT(s, kIT8) + 3.15 * Di, 0.02)) << at << " za";
            EXPECT_TRUE(Near(-row[16], IT(s, kIT9) + 4 * Di, 0.03)) << at << " zb";
            EXPECT_TRUE(Near(-row[17], IT(s, kIT10) + 5 * Di, 0.02)) << at << " zc";
        } else {
            EXPECT_TRUE(Near(-row[4], 0.024 * Di + 12.6, 0.10)) << at << " m";
            EXPECT_TRUE(Near(-row[5], 0.04 * Di + 21, 0.07)) << at << " n";
            EXPECT_TRUE(Near(P, 0.072 * Di + 37.8, 0.07)) << at << " p";
            EXPECT_TRUE(Near(R, std::sqrt(P * S), 0.05)) << at << " r";
            EXPECT_TRUE(Near(S, IT(s, kIT7) + 0.4 * Di, 0.06)) << at << " s";
            EXPECT_TRUE(Near(-row[9], IT(s, kIT7) + 0.63 * Di, 0.09)) << at << " t";
            EXPECT_TRUE(Near(-row[10], IT(s, kIT7) + Di, 0.11)) << at << " u";
        }
    }
}

TEST(UpperDeviationTable, Shape) {
    for (int s = 0; s < kIntermediateRanges; ++s) {
        const double *row = UpperDeviationTable[s];
        const bool large = s > kUpTo500mm;
        // J6 < J7 < J8 and j5/j6 < j7, positive; nothing above 500 mm.
        for (int c : {0, 1, 2, 18, 19}) { EXPECT_EQ(row[c] > 0, !large) << s << " " << c; }
        if (!large) { EXPECT_TRUE(row[0] < row[1] && row[1] < row[2] && row[18] < row[19]) << s; }
        if (!large && s > 0) {
            for (int c : {0, 1, 2, 18, 19, 20}) EXPECT_GE(row[c], UpperDeviationTable[s - 1][c]) << s << " " << c;
            EXPECT_LE(row[3], UpperDeviationTable[s - 1][3]) << s;
        }
        EXPECT_LE(row[3], 0) << s;    // K
        EXPECT_GE(row[20], 0) << s;   // k
        if (large) { EXPECT_TRUE(row[3] == 0 && row[20] == 0) << s; }
        // M, N, P ... ZC: negative and growing in size from letter to letter and
        // from range to range, where the standard gives them.
        double prev = 0;
        for (int c = 4; c <= 17; ++c) {
            const double v = row[c];
            const bool none = (c == 9 && s <= 5) || (c == 11 && s <= 3) || (c == 13 && s <= 4) ||
                              (large && c >= 11);
            EXPECT_EQ(v == 0, none) << s << " col " << c;
            if (none) continue;
            EXPECT_LT(v, prev) << s << " col " << c;
            prev = v;
            if (s > 0 && UpperDeviationTable[s - 1][c] != 0) {
                EXPECT_LE(v, UpperDeviationTable[s - 1][c]) << s << " col " << c;
            }
        }
    }
    for (int c = 0; c < kUpperColumns; ++c) { EXPECT_EQ(UpperDeviationTable[kZeroIntermediate][c], 0); }
}

// The standard rounds every value to a grid that widens with its magnitude;
// a mistyped last digit mostly falls off it.
struct Grid { double step, other = 0; };   // a multiple of step, or of other if non-zero

bool OnGrid(double v, Grid grid) {
    for (double step : {grid.step, grid.other})
        if (step > 0 && std::fabs(v / step - std::nearbyint(v / step)) < 1e-9) return true;
    return false;
}

Grid ToleranceGrid(double v) {
    if (v <= 10) return {0.1};
    if (v <= 100) return {1};
    if (v <= 200) return {5};
    if (v <= 500) return {10};
    return v <= 1000 ? Grid{20} : Grid{50};
}

Grid DeviationGrid(double v, bool aToH, bool over500) {
    if (over500) {
        if (v <= 200) return {2, 5};
        if (v <= 1000) return {10};
        return v <= 2000 ? Grid{50} : Grid{100};
    }
    if (aToH) {
        if (v <= 45) return {1};
        if (v <= 200) return {2, 5};
        if (v <= 500) return {10};
        return v <= 1000 ? Grid{20} : Grid{50};
    }
    if (v <= 100) return {1};
    if (v <= 1000) return {2, 5};
    return v <= 2000 ? Grid{50} : Grid{100};
}

TEST(Tables, CellsLieOnTheRoundingGrid) {
    for (int r = 0; r < kMainRanges; ++r)
        for (int g = 0; g < kGrades; ++g) {
            const double v = ToleranceTable[r][g];
            if (v > 0) { EXPECT_TRUE(OnGrid(v, ToleranceGrid(v))) << "tolerance " << r << " " << g << ": " << v; }
        }
    for (int s = 0; s < kIntermediateRanges; ++s) {
        const bool over500 = s > kUpTo500mm;
        for (int L = 0; L <= kLetterH; ++L) {
            const double v = LowerDeviationTable[s][L];
            if (v > 0) { EXPECT_TRUE(OnGrid(v, DeviationGrid(v, true, over500))) << "A-H " << s << " " << L << ": " << v; }
        }
        for (int c = 4; c <= 17; ++c) {   // M, N, P ... ZC
            const double v = -UpperDeviationTable[s][c];
            if (v > 0) { EXPECT_TRUE(OnGrid(v, DeviationGrid(v, false, over500))) << "M-ZC " << s << " " << c << ": " << v; }
        }
    }
}

}  // namespace
