// Limit deviations of common tolerance classes, held against the published
// tables of ISO 286-2 (limit deviations for holes and for shafts), through the
// exports: hole lower = EI, upper = EI + Tolerance; shaft upper = ES, lower =
// ES - Tolerance (norvale/limits.hpp).  Each row: class, size (mm) inside the
// named range, upper and lower deviation (um).
#include <gtest/gtest.h>

#include <string>

#include "limits.hpp"

namespace {

// One row of the table below. The initialisers are positional, with the upper deviation before the
// lower one, so changing the order of the fields would silently swap the limits of every row.
struct Published {
    // The case of the letters selects the feature: capitals for a hole, small letters for a shaft.
    const char *cls;
    // Where a letter has finer steps than the tolerance, the size also picks the step: U7 is -51 /
    // -76 at 40 mm but -61 / -86 at 45 mm, with the same tolerance of 25.
    double size;
    double upper, lower;
};

// ISO 286-2 limit deviations, by size range.
const Published kPublished[] = {
    // up to 3 mm
    {"H7", 2, 10, 0},     {"H11", 2, 60, 0},    {"G7", 2, 12, 2},     {"F8", 2, 20, 6},
    {"E9", 2, 39, 14},    {"D10", 2, 60, 20},   {"C11", 2, 120, 60},  {"K7", 2, 0, -10},
    {"M7", 2, -2, -12},   {"N7", 2, -4, -14},   {"P7", 2, -6, -16},   {"S7", 2, -14, -24},
    {"U7", 2, -18, -28},  {"JS7", 2, 5, -5},
    {"h6", 2, 0, -6},     {"g6", 2, -2, -8},    {"f7", 2, -6, -16},   {"e8", 2, -14, -28},
    {"d9", 2, -20, -45},  {"c11", 2, -60, -120}, {"k6", 2, 6, 0},     {"m6", 2, 8, 2},
    {"n6", 2, 10, 4},     {"p6", 2, 12, 6},     {"s6", 2, 20, 14},    {"u6", 2, 24, 18},
    {"j6", 2, 4, -2},     {"js6", 2, 3, -3},
    // over 6 up to 10 mm
    {"H7", 8, 15, 0},     {"H8", 8, 22, 0},     {"H11", 8, 90, 0},    {"G7", 8, 20, 5},
    {"F8", 8, 35, 13},    {"E9", 8, 61, 25},    {"D10", 8, 98, 40},   {"K7", 8, 5, -10},
    {"M7", 8, 0, -15},    {"N7", 8, -4, -19},   {"P7", 8, -9, -24},   {"S7", 8, -17, -32},
    {"U7", 8, -22, -37},
    {"h6", 8, 0, -9},     {"g6", 8, -5, -14},   {"f7", 8, -13, -28},  {"e8", 8, -25, -47},
    {"d9", 8, -40, -76},  {"k6", 8, 10, 1},     {"m6", 8, 15, 6},     {"n6", 8, 19, 10},
    {"p6", 8, 24, 15},    {"s6", 8, 32, 23},    {"u6", 8, 37, 28},    {"js6", 8, 4.5, -4.5},
    {"j6", 8, 7, -2},
    // over 18 up to 30 mm (u, U over 24 up to 30)
    {"H7", 25, 21, 0},    {"H8", 25, 33, 0},    {"H11", 25, 130, 0},  {"G7", 25, 28, 7},
    {"F8", 25, 53, 20},   {"E9", 25, 92, 40},   {"D10", 25, 149, 65}, {"C11", 25, 240, 110},
    {"K7", 25, 6, -15},   {"M7", 25, 0, -21},   {"N7", 25, -7, -28},  {"P7", 25, -14, -35},
    {"R7", 25, -20, -41}, {"S7", 25, -27, -48}, {"U7", 25, -40, -61}, {"JS7", 25, 10.5, -10.5},
    {"h6", 25, 0, -13},   {"h9", 25, 0, -52},   {"g6", 25, -7, -20},  {"f7", 25, -20, -41},
    {"e8", 25, -40, -73}, {"d9", 25, -65, -117}, {"c11", 25, -110, -240}, {"js6", 25, 6.5, -6.5},
    {"j6", 25, 9, -4},    {"k6", 25, 15, 2},    {"m6", 25, 21, 8},    {"n6", 25, 28, 15},
    {"p6", 25, 35, 22},   {"r6", 25, 41, 28},   {"s6", 25, 48, 35},   {"t6", 25, 54, 41},
    {"u6", 25, 61, 48},   {"u6", 20, 54, 41},   {"U7", 20, -33, -54},
    // over 30 up to 50 mm (a, b, c, t, u, x over 30 up to 40)
    {"H6", 40, 16, 0},    {"H7", 40, 25, 0},    {"H8", 40, 39, 0},    {"H9", 40, 62, 0},
    {"H11", 40, 160, 0},  {"G6", 40, 25, 9},    {"G7", 40, 34, 9},    {"F7", 40, 50, 25},
    {"F8", 40, 64, 25},   {"E8", 40, 89, 50},   {"E9", 40, 112, 50},  {"D9", 40, 142, 80},
    {"D10", 40, 180, 80}, {"D11", 40, 240, 80}, {"C11", 40, 280, 120}, {"C11", 45, 290, 130},
    {"B11", 40, 330, 170}, {"A11", 40, 470, 310}, {"JS7", 40, 12.5, -12.5}, {"J7", 40, 14, -11},
    {"J8", 40, 24, -15},  {"K6", 40, 3, -13},   {"K7", 40, 7, -18},   {"K8", 40, 12, -27},
    {"M6", 40, -4, -20},  {"M7", 40, 0, -25},   {"M8", 40, 5, -34},   {"N6", 40, -12, -28},
    {"N7", 40, -8, -33},  {"N8", 40, -3, -42},  {"N9", 40, 0, -62},   {"P6", 40, -21, -37},
    {"P7", 40, -17, -42}, {"P9", 40, -26, -88}, {"R7", 40, -25, -50}, {"S7", 40, -34, -59},
    {"T7", 40, -39, -64}, {"U7", 40, -51, -76}, {"U7", 45, -61, -86},
    {"h5", 40, 0, -11},   {"h6", 40, 0, -16},   {"h7", 40, 0, -25},   {"h8", 40, 0, -39},
    {"h9", 40, 0, -62},   {"h11", 40, 0, -160}, {"g5", 40, -9, -20},  {"g6", 40, -9, -25},
    {"f6", 40, -25, -41}, {"f7", 40, -25, -50}, {"e7", 40, -50, -75}, {"e8", 40, -50, -89},
    {"e9", 40, -50, -112}, {"d9", 40, -80, -142}, {"d10", 40, -80, -180}, {"d11", 40, -80, -240},
    {"c11", 40, -120, -280}, {"b11", 40, -170, -330}, {"a11", 40, -310, -470}, {"js6", 40, 8, -8},
    {"j5", 40, 6, -5},    {"j6", 40, 11, -5},   {"j7", 40, 15, -10},  {"k5", 40, 13, 2},
    {"k6", 40, 18, 2},    {"k7", 40, 27, 2},    {"m5", 40, 20, 9},    {"m6", 40, 25, 9},
    {"n6", 40, 33, 17},   {"p6", 40, 42, 26},   {"r6", 40, 50, 34},   {"s6", 40, 59, 43},
    {"t6", 40, 64, 48},   {"u6", 40, 76, 60},   {"x6", 40, 96, 80},
    // over 80 up to 120 mm (c, r, s, u, R, S, U over 80 up to 100)
    {"H7", 90, 35, 0},    {"H8", 90, 54, 0},    {"H11", 90, 220, 0},  {"G7", 90, 47, 12},
    {"F7", 90, 71, 36},   {"F8", 90, 90, 36},   {"E9", 90, 159, 72},  {"D10", 90, 260, 120},
    {"C11", 90, 390, 170}, {"K7", 90, 10, -25}, {"M7", 90, 0, -35},   {"N7", 90, -10, -45},
    {"P7", 90, -24, -59}, {"R7", 90, -38, -73}, {"S7", 90, -58, -93}, {"U7", 90, -111, -146},
    {"h6", 90, 0, -22},   {"g6", 90, -12, -34}, {"f7", 90, -36, -71}, {"e8", 90, -72, -126},
    {"d9", 90, -120, -207}, {"c11", 90, -170, -390}, {"k6", 90, 25, 3}, {"m6", 90, 35, 13},
    {"n6", 90, 45, 23},   {"p6", 90, 59, 37},   {"r6", 90, 73, 51},   {"s6", 90, 93, 71},
    {"u6", 90, 146, 124}, {"js6", 90, 11, -11}, {"j6", 90, 13, -9},
    // over 180 up to 250 mm (s, u, S, U over 180 up to 200)
    {"H7", 190, 46, 0},   {"G7", 190, 61, 15},  {"F8", 190, 122, 50}, {"E9", 190, 215, 100},
    {"D10", 190, 355, 170}, {"K7", 190, 13, -33}, {"M7", 190, 0, -46}, {"N7", 190, -14, -60},
    {"P7", 190, -33, -79}, {"S7", 190, -105, -151}, {"U7", 190, -219, -265},
    {"h6", 190, 0, -29},  {"g6", 190, -15, -44}, {"f7", 190, -50, -96}, {"e8", 190, -100, -172},
    {"d9", 190, -170, -285}, {"k6", 190, 33, 4}, {"m6", 190, 46, 17},  {"n6", 190, 60, 31},
    {"p6", 190, 79, 50},  {"s6", 190, 151, 122}, {"u6", 190, 265, 236},
    // over 250 up to 315 mm
    {"H7", 300, 52, 0},   {"J6", 300, 25, -7},  {"J7", 300, 36, -16}, {"K6", 300, 5, -27},  {"M6", 300, -9, -41}, {"M7", 300, 0, -52},
    {"N7", 300, -14, -66}, {"P7", 300, -36, -88},
    {"h6", 300, 0, -32},  {"j6", 300, 16, -16}, {"g6", 300, -17, -49}, {"k6", 300, 36, 4},  {"n6", 300, 66, 34},
    {"p6", 300, 88, 56},
    // over 500 up to 630 mm (s, S over 560 up to 630)
    {"H7", 600, 70, 0},   {"G7", 600, 92, 22},  {"F8", 600, 186, 76}, {"E9", 600, 320, 145},
    {"D10", 600, 540, 260}, {"K7", 600, 0, -70}, {"M7", 600, -26, -96}, {"N7", 600, -44, -114},
    {"P7", 600, -78, -148}, {"S7", 600, -310, -380},
    {"h6", 600, 0, -44},  {"g6", 600, -22, -66}, {"f7", 600, -76, -146}, {"e8", 600, -145, -255},
    {"d9", 600, -260, -435}, {"k6", 600, 44, 0}, {"m6", 600, 70, 26}, {"n6", 600, 88, 44},
    {"p6", 600, 122, 78}, {"s6", 600, 354, 310},
    // over 800 up to 1000 mm
    {"H7", 950, 90, 0},   {"h7", 950, 0, -90},  {"g6", 950, -26, -82}, {"k6", 950, 56, 0},
    {"p6", 950, 156, 100},
};

// Each row goes through the parser and then through Limits, so a mismatch can come from the split
// of the text, a deviation or a tolerance. For K7 at 40 mm the lower deviation is -18 and IT7 is
// 25, which gives the upper one as 7. For k6 the upper deviation is 18 and IT6 is 16, which gives
// the lower one as 2.
TEST(Published, LimitDeviationsOfCommonClasses) {
    for (const Published &p : kPublished) {
        norvale::ToleranceClass c;
        // A class that can't be read ends the whole test, since c would hold nothing to compute
        // with. The checks on the values don't stop it, so one run lists every row that differs.
        ASSERT_TRUE(norvale::ParseToleranceClass(p.cls, &c)) << p.cls;
        const norvale::LimitDeviations d = norvale::Limits(p.size, c.letter.c_str(), c.grade.c_str(), c.feature);
        // The comparison is exact. The halves from JS and js, such as 10.5 for IT7 = 21, have an
        // exact double, so they need no margin, and a negative zero also equals 0.
        EXPECT_EQ(d.upper, p.upper) << p.cls << " at " << p.size << " mm: upper";
        EXPECT_EQ(d.lower, p.lower) << p.cls << " at " << p.size << " mm: lower";
    }
}

// These cases call Limits directly, with pairs of letter case and feature that the parser would
// never hand over, and with sizes and texts that have no value.
TEST(Limits, PairsFromTheExports) {
    using norvale::Feature;
    // The hole letter reaches EI in capitals, whatever its case; shafts take either.
    const norvale::LimitDeviations h = norvale::Limits(40, "h", "IT7", Feature::Hole);
    // The exact lookup reads an unknown letter as A, whose lower deviation at 40 mm is 310. The
    // pair 25 / 0 therefore shows that the small h was taken as H.
    EXPECT_EQ(h.upper, 25);
    EXPECT_EQ(h.lower, 0);
    const norvale::LimitDeviations g = norvale::Limits(40, "G", "IT6", Feature::Shaft);
    // The same 9 um that G has as a hole's lower deviation is the shaft's upper one with the sign
    // turned; IT6 = 16 then leads down to -25, as in the g6 row above.
    EXPECT_EQ(g.upper, -9);
    EXPECT_EQ(g.lower, -25);
    // No value above 3150 mm; null texts read as A and IT01.
    const norvale::LimitDeviations big = norvale::Limits(4000, "P", "IT7", Feature::Hole);
    // Both the deviation and the tolerance are 0 here. Equal limits mean that there is no
    // tolerance value, not a part without any play in its size, so a caller has to treat them as
    // missing.
    EXPECT_EQ(big.upper, 0);
    EXPECT_EQ(big.lower, 0);
    const norvale::LimitDeviations null = norvale::Limits(40, nullptr, nullptr, Feature::Hole);
    EXPECT_EQ(null.lower, 310);
    // This is 310 for A plus 0.6 for IT01. The check is exact, so the sum must round to the same
    // double as the literal; a step through float would miss it.
    EXPECT_EQ(null.upper, 310.6);
}

// The parser is strict where the lookups are lenient: GradeIndex reads "IT012" as grade 12 and
// falls back to IT01 for unknown texts, while here a leading zero, a space, a trailing character,
// mixed case or an unlisted letter refuses the whole text. "01" is the one grade that begins with
// a zero and has a second digit.
TEST(Limits, ParseToleranceClass) {
    using norvale::Feature;
    // When ok is false, the last three fields are only fillers and are not compared.
    struct Case { const char *text; bool ok; const char *letter, *grade; Feature feature; };
    const Case cases[] = {
        {"H7", true, "H", "IT7", Feature::Hole},     {"g6", true, "g", "IT6", Feature::Shaft},
        {"JS11", true, "JS", "IT11", Feature::Hole}, {"zc10", true, "zc", "IT10", Feature::Shaft},
        {"h01", true, "h", "IT01", Feature::Shaft},  {"H12", true, "H", "IT12", Feature::Hole},
        {"Hh7", false, "", "", Feature::Hole},       {"H", false, "", "", Feature::Hole},
        {"7", false, "", "", Feature::Hole},         {"H7x", false, "", "", Feature::Hole},
        {"ABC7", false, "", "", Feature::Hole},      {"", false, "", "", Feature::Hole},
        {nullptr, false, "", "", Feature::Hole},     {" H7", false, "", "", Feature::Hole},
        {"ZC18", true, "ZC", "IT18", Feature::Hole}, {"h0", true, "h", "IT0", Feature::Shaft},
        // the letters and grades of the list only: 01, 0 ... 18 without leading zeros
        {"Q7", false, "", "", Feature::Hole},        {"H19", false, "", "", Feature::Hole},
        {"h07", false, "", "", Feature::Hole},       {"H00", false, "", "", Feature::Hole},
    };
    for (const Case &c : cases) {
        // The output is filled beforehand so that a refused text that still writes to it shows up.
        norvale::ToleranceClass out{"untouched", "untouched", Feature::Hole};
        const char *name = c.text ? c.text : "(null)";
        EXPECT_EQ(norvale::ParseToleranceClass(c.text, &out), c.ok) << name;
        if (!c.ok) {
            // A refusal must leave the caller's letter as it was, so a class parsed earlier is not
            // lost to a bad text.
            EXPECT_EQ(out.letter, "untouched") << name;
            // Without this the fillers of a refused row would be compared with the untouched
            // output and fail.
            continue;
        }
        // The letters keep their case, so "zc10" gives "zc" and not "ZC"; any capitalising is left
        // to Limits.
        EXPECT_EQ(out.letter, c.letter) << name;
        // The grade comes back with "IT" in front, the form that Tolerance reads: "h01" gives
        // "IT01".
        EXPECT_EQ(out.grade, c.grade) << name;
        // The output starts as Hole, so it is the Shaft rows, such as g6, that prove the feature
        // is written.
        EXPECT_EQ(out.feature, c.feature) << name;
    }
}

}  // namespace
