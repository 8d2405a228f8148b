// Size placing, grade and letter reading, and Tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "lookup.hpp"
#include "norvale.h"
#include "tables.hpp"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A size equal to a boundary stays in the range below it: 3.0 is position 0 and 3.0000001 is
// position 1. The comparison is exact, so the doubles just below and above 40 fall in intermediate
// ranges 7 and 8. Zero, negatives and NaN land in position 0; sizes past 3150 get the position
// after the last one, 21 or 41, and still count as a valid result.
TEST(SizeRange, BoundariesBelongToTheRangeTheyClose) {
    struct Case { double size; int main, intermediate; };
    const Case cases[] = {
        {3.0, 0, 0},          {3.0000001, 1, 1},      {0.0, 0, 0},       {-10.0, 0, 0},
        {-kInf, 0, 0},        {kNaN, 0, 0},           {14.0, 3, 3},      {14.5, 3, 4},
        {50.0, 5, 8},         {50.5, 6, 9},           {500.0, 12, 24},   {500.01, 13, 25},
        {3150.0, 20, 40},     {3150.5, 21, 41},       {1e300, 21, 41},   {kInf, 21, 41},
        {std::nextafter(40.0, 0.0), 5, 7},            {std::nextafter(40.0, 100.0), 5, 8},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(norvale::MainSizeRange(c.size), c.main) << c.size;
        EXPECT_EQ(norvale::IntermediateSizeRange(c.size), c.intermediate) << c.size;
    }
}

TEST(SizeRange, EveryIntermediateRangeLiesInsideOneMainRange) {
    // Each upper boundary of a main range is also one of the intermediate scheme.
    for (int i = 0; i < norvale::kIntermediateRanges; ++i) {
        // The upper boundary belongs to its own range, so it can stand for the whole range; the
        // helper MainOf in tables_test.cpp relies on this.
        const double hi = norvale::IntermediateBoundaries[i];
        const int m = norvale::MainSizeRange(hi);
        const double lo = i ? norvale::IntermediateBoundaries[i - 1] : 0.0;
        // The lower boundary still belongs to the range before, so the first double above it is
        // tested. If both ends give the same main range, so does everything between them.
        EXPECT_EQ(norvale::MainSizeRange(std::nextafter(lo, hi)), m) << hi;
    }
}

// Positions 0 to 12 are IT01, IT0, IT1 ... IT11. Higher grades go back to IT7 ... IT11 with a
// factor of ten for every five grades: IT18 gives (18 - 7) % 5 + 8 = 9, which is IT8, and 10^2 =
// 100.
TEST(Grade, IndexAndFactor) {
    struct Case { const char *text; int index; int32_t factor; };
    const Case cases[] = {
        {"IT01", 0, 1},  {"IT0", 1, 1},   {"IT1", 2, 1},   {"IT7", 8, 1},    {"IT11", 12, 1},
        {"IT12", 8, 10}, {"IT13", 9, 10}, {"IT16", 12, 10}, {"IT17", 8, 100}, {"IT18", 9, 100},
        {"IT21", 12, 100}, {"IT22", 8, 1000}, {"IT52", 8, 1000000000}, {"IT56", 12, 1000000000},
        {"IT57", 8, INT32_MIN},              // 10^10 does not fit 32 bits
        // Only the number after two characters counts above 11; exact texts otherwise.
        {"XY12", 8, 10}, {"IT012", 8, 10}, {"IT 12", 8, 10}, {"IT\t+13", 9, 10}, {"ab17x", 8, 100},
        {"IT011", 0, 1}, {"it7", 0, 1},   {"IT7 ", 0, 1},  {" IT7", 0, 1},    {"IT07", 0, 1},
        {"IT-12", 0, 1}, {"IT", 0, 1},    {"I", 0, 1},     {"", 0, 1},        {nullptr, 0, 1},
        {"IT+", 0, 1},   {"IT12a", 8, 10}, {"IT11", 12, 1},
    };
    for (const Case &c : cases) {
        const std::string name = c.text ? c.text : "(null)";
        EXPECT_EQ(norvale::GradeIndex(c.text), c.index) << name;
        EXPECT_EQ(norvale::GradeFactor(c.text), c.factor) << name;
    }
}

TEST(Grade, ReducedGradeFollowsNumberModFive) {
    for (int n = 12; n <= 200; ++n) {
        const std::string t = "IT" + std::to_string(n);
        EXPECT_EQ(norvale::GradeIndex(t.c_str()), (n - 7) % 5 + 8) << t;
        const int decades = (n - 7) / 5;
        // IT56 is the last grade whose factor fits: (56 - 7) / 5 = 9 and 10^9 is below 2^31. The
        // test on decades comes before the cast, because converting a double that is out of range
        // to int32_t is undefined.
        const int32_t want = decades >= 10 ? INT32_MIN : static_cast<int32_t>(std::pow(10.0, decades));
        EXPECT_EQ(norvale::GradeFactor(t.c_str()), want) << t;
    }
}

// An unknown text gives 0, the same as A, so the result alone can't tell them apart. That is why
// "h" is 0 in the exact reading and 10 in the capitalised one.
TEST(Letter, ExactAndCapitalised) {
    struct Case { const char *text; int exact, capital; };
    const Case cases[] = {
        {"A", 0, 0},   {"H", 10, 10}, {"h", 0, 10},  {"JS", 11, 11}, {"js", 0, 11}, {"Js", 0, 11},
        {"J", 12, 12}, {"K", 13, 13}, {"ZC", 27, 27}, {"zc", 0, 27}, {"Q", 0, 0},  {"", 0, 0},
        {nullptr, 0, 0}, {"H ", 0, 0}, {" H", 0, 0}, {"HH", 0, 0},  {"\xe4", 0, 0}, {"CD", 3, 3},
    };
    for (const Case &c : cases) {
        const char *name = c.text ? c.text : "(null)";
        EXPECT_EQ(norvale::LetterIndex(c.text), c.exact) << name;
        EXPECT_EQ(norvale::CapitalLetterIndex(c.text), c.capital) << name;
    }
}

// CapitalLetterIndex compares on the fly; it must equal LetterIndex of a
// capitalised copy for every text.  All texts of up to three characters over
// an alphabet that meets every letter text and its near misses.
TEST(Letter, CapitalisedMatchesCopyThenLookup) {
    const std::string alphabet = "ABCDEFGHJKMNPQRSTUVXYZabcdefghjkzs \x80\xff";
    auto check = [](const std::string &t) {
        std::string up = t;
        // Only a to z change, so the bytes \x80 and \xff stay as they are, whatever the locale.
        for (char &c : up)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // ASSERT_EQ leaves only the lambda, so the loops below go on with the next text after a
        // mismatch.
        ASSERT_EQ(norvale::CapitalLetterIndex(t.c_str()), norvale::LetterIndex(up.c_str())) << t;
    };
    for (char a : alphabet) {
        check(std::string(1, a));
        for (char b : alphabet) {
            // The braces make a string of these characters; parentheses with two values would mean
            // a count and a character.
            check(std::string{a, b});
            for (char c : alphabet) check(std::string{a, b, c});
        }
    }
}

// The result is the cell of the reduced grade times its factor: at 25 mm IT16 is IT11 x 10 = 130 x
// 10 = 1300. Cells without a value, such as IT0 at 600 mm, give 0, and so do factors that don't
// fit, from IT57 on. IT52 at 40 mm is 25 x 10^9, more than 32 bits hold, so the product has to be
// formed in double.
TEST(Tolerance, Values) {
    struct Case { double size; const char *grade; double want; };
    const Case cases[] = {
        {3, "IT7", 10},       {3.001, "IT7", 12},   {50, "IT6", 16},      {50.5, "IT6", 19},
        {25, "IT12", 210},    {25, "IT16", 1300},   {25, "IT17", 2100},   {25, "IT18", 3300},
        {500, "IT0", 6},      {600, "IT0", 0},      {600, "IT01", 0},     {600, "IT1", 9},
        {3150, "IT11", 1350}, {3150.5, "IT11", 0},  {0, "IT7", 10},       {-10, "IT7", 10},
        {kNaN, "IT7", 10},    {kInf, "IT7", 0},     {-kInf, "IT11", 60},  {25, "IT01", 0.6},
        {25, "it7", 0.6},     {25, "IT011", 0.6},   {25, "XY12", 210},    {25, "IT012", 210},
        {25, nullptr, 0.6},   {25, "", 0.6},        {40, "IT56", 160e9},  {40, "IT52", 25e9},
        {40, "IT57", 0},      {40, "IT99999999999999999999", 0},          {25, "IT22", 21000},
        {600, "IT12", 700},   {600, "IT5", 32},     {2000, "IT8", 230},   {1e308, "IT7", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tolerance(c.size, c.grade), c.want) << c.size << " " << (c.grade ? c.grade : "(null)");
}

TEST(Tolerance, LongAndOddTextsAreReadUpToTheirEnd) {
    // A run of nines far beyond 64 bits: n mod 5 = 4, so it reduces to IT9; its factor does not fit.
    std::string digits = "IT" + std::string(100000, '9');
    EXPECT_EQ(Tolerance(40, digits.c_str()), 0);
    // The number ends in 9, so 7 less ends in 2, and 2 + 8 = 10.
    EXPECT_EQ(norvale::GradeIndex(digits.c_str()), 10);
    std::string junk(4096, '\x01');
    EXPECT_EQ(Tolerance(40, junk.c_str()), 0.6);            // unknown: IT01
    const char bytes[] = {'\xff', '\xfe', '1', '7', '\0', '9', '9'};
    EXPECT_EQ(Tolerance(40, bytes), 2500);                  // IT17 = 100 x IT7; stops at the NUL
}

}  // namespace
