// Fundamental deviations, EI and ES.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "lookup.hpp"
#include "norvale.h"

namespace {

// Checks the deviation rules at two levels. Tables of calls with literal expected micrometres
// drive the exported EI and ES, while a table of raw positions drives the internal DeviationJZC,
// so a wrong export result can be told apart from a wrong rule. Further tests cover the sign of
// zero results and calls from several threads at once. Comparisons are exact, without a tolerance,
// so a change in rounding or in the order of the arithmetic can show up as a failure.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum Fn { kEI, kES };
// letter and grade may be null, because the exports accept null texts; size may be NaN.
struct Case { Fn fn; double size; const char *letter, *grade; double want; };

void RunCases(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        const double got = c.fn == kEI ? EI(c.size, c.letter, c.grade) : ES(c.size, c.letter, c.grade);
        // A failure is reported at this shared line, so the message spells out the call to
        // identify the case. Null texts are replaced before printing because streaming a null char
        // pointer is undefined. EXPECT_EQ lets the remaining cases run.
        EXPECT_EQ(got, c.want) << (c.fn == kEI ? "EI(" : "ES(") << c.size << ", "
                               << (c.letter ? c.letter : "(null)") << ", "
                               << (c.grade ? c.grade : "(null)") << ")";
    }
}

// The sizes sit on both sides of the cut-offs: C still has 480 at 500 mm but 0 at 500.5 mm,
// because a boundary belongs to the range below it. JS depends on the tolerance alone: IT12 at 40
// mm is 10 x 25 = 250, so EI is -125.
TEST(Deviation, LettersAToHAndJS) {
    RunCases({
        {kEI, 40, "H", "IT7", 0},       {kES, 40, "h", "IT6", 0},       {kEI, 40, "A", "IT11", 310},
        {kES, 40, "a", "IT11", -310},   {kEI, 600, "A", "IT7", 0},      {kEI, 40, "CD", "IT7", 100},
        {kEI, 60, "CD", "IT7", 0},      {kES, 60, "cd", "IT7", 0},      {kEI, 50, "EF", "IT7", 35},
        {kEI, 50.5, "FG", "IT7", 0},    {kEI, 500, "C", "IT11", 480},   {kEI, 500.5, "C", "IT11", 0},
        {kEI, 3150, "D", "IT9", 520},   {kEI, 3150.5, "D", "IT9", 0},   {kES, 1000, "g", "IT6", -26},
        {kEI, 40, "JS", "IT7", -12.5},  {kES, 40, "js", "IT7", 12.5},   {kEI, 40, "JS", "IT12", -125},
        {kEI, 600, "JS", "IT01", 0},    {kES, 25, "JS", "IT6", 6.5},    {kEI, 40, "js", "IT7", 310},
        // EI compares exactly: small letters and unknown texts read as A; ES capitalises.
        {kEI, 40, "h", "IT7", 310},     {kES, 40, "H", "IT7", 0},       {kEI, 40, "Q", "IT7", 310},
        {kES, 40, "q", "IT7", -310},    {kEI, 40, nullptr, "IT7", 310}, {kES, 40, "", "IT7", -310},
        {kEI, kNaN, "A", "IT7", 270},   {kEI, -5, "F", "IT7", 6},       {kES, 4000, "a", "IT7", 0},
    });
}

// Holes combine table value, delta and tolerance: K at 40 mm in IT7 is -2 + 9 - 25 = -18. Shafts
// negate the rule's result and add the tolerance: k in IT6 is 2 + 16 = 18. The text "it7" matches
// no grade and reads as IT01, giving -26 - 0.6 = -26.6.
TEST(Deviation, LettersJToZC) {
    RunCases({
        {kEI, 40, "K", "IT7", -18},     {kEI, 600, "K", "IT7", -70},    {kEI, 40, "K", "IT9", -62},
        {kES, 40, "k", "IT6", 18},      {kES, 40, "k", "IT8", 39},      {kES, 40, "k", "IT3", 4},
        {kES, 40, "j", "IT6", 11},      {kES, 2, "j", "IT8", 8},        {kES, 5, "j", "IT8", 18},
        {kES, 40, "j", "IT7", 15},      {kES, 40, "j", "IT9", 62},      {kEI, 40, "J", "IT7", -11},
        {kEI, 40, "J", "IT9", -62},     {kEI, 600, "J", "IT7", -70},    {kEI, 40, "M", "IT7", -25},
        {kEI, 300, "M", "IT6", -41},    {kEI, 300, "M", "IT7", -52},    {kEI, 600, "M", "IT7", -96},
        {kEI, 40, "M", "IT9", -62},     {kES, 40, "m", "IT6", 25},      {kEI, 40, "N", "IT7", -33},
        {kES, 40, "n", "IT6", 33},      {kEI, 2, "N", "IT9", -29},      {kEI, 5, "N", "IT9", -30},
        {kEI, 40, "N", "IT2", -2.5},    {kEI, 600, "N", "IT7", -114},   {kEI, 40, "P", "IT7", -42},
        {kEI, 40, "P", "IT8", -65},     {kES, 40, "p", "IT6", 42},      {kEI, 25, "U", "IT6", -57},
        {kEI, 40, "ZC", "IT7", -290},   {kEI, 10, "T", "IT7", -9},      {kEI, 4000, "P", "IT7", 0},
        {kES, 4000, "p", "IT7", 0},     {kEI, 600, "V", "IT7", -70},    {kEI, 40, "P", "it7", -26.6},
    });
}

// Above IT11 the J ... ZC rules see a coarse grade: no delta, no J/j column,
// N holes as for IT9 ... IT11; the tolerance term is that of the grade itself.
TEST(Deviation, GradesCoarserThanIT11) {
    // Expected values are written as deviation and tolerance apart where both count. IT17 gives
    // (17 - 7) / 5 = 2 decades and reduces to IT7, hence 100 x 25 = 2500. At 2 mm, j in IT13 loses
    // the 6 it has in IT8, leaving 10 x 14 = 140.
    RunCases({
        {kEI, 40, "P", "IT12", -26 - 250},  {kEI, 40, "P", "IT17", -26 - 2500}, {kES, 40, "p", "IT12", 26 + 250},
        {kEI, 40, "K", "IT12", -250},       {kES, 40, "k", "IT12", 250},        {kEI, 40, "M", "IT13", -390},
        {kES, 40, "m", "IT12", 250},        {kEI, 40, "N", "IT12", -250},       {kEI, 2, "N", "IT12", -4 - 100},
        {kES, 40, "n", "IT12", 17 + 250},   {kEI, 40, "J", "IT12", -250},       {kES, 40, "j", "IT12", 250},
        {kES, 2, "j", "IT13", 140},         {kEI, 300, "M", "IT16", -3200},     {kEI, 40, "ZC", "IT12", -274 - 250},
        // IT57 and beyond: no tolerance, so only the fundamental deviation is left.
        {kEI, 40, "P", "IT57", -26},        {kES, 40, "p", "IT57", 26},         {kEI, 40, "JS", "IT57", 0},
        {kEI, 40, "H", "IT57", 0},
    });
}

TEST(Deviation, ZeroResultsArePositiveZero) {
    for (double v : {ES(40, "h", "IT6"), ES(600, "a", "IT7"), EI(600, "JS", "IT01"), ES(600, "js", "IT01"),
                     EI(4000, "P", "IT7"), ES(4000, "p", "IT7"), EI(40, "H", "IT7")}) {
        // -0.0 == 0.0 holds, so this comparison alone would accept a negative zero; the signbit
        // check tells them apart.
        EXPECT_EQ(v, 0.0);
        EXPECT_FALSE(std::signbit(v));
    }
}

TEST(DeviationJZC, RuleTable) {
    using norvale::Side;
    constexpr Side H = Side::Hole, S = Side::Shaft;
    // letter and g are positions, not ISO numbers: g 8 is IT7 and 13 is kCoarseGrade. For a shaft,
    // want is minus the lower deviation, so p at 40 mm is -26 here although ES adds +26.
    struct Row { int s, letter, g; Side side; double want; };
    // s: intermediate position (7: 30-40 mm, 19/20: 250-315 mm, 25: 500-560 mm, 41: above 3150 mm)
    const Row rows[] = {
        {7, 12, 7, H, 10},   {7, 12, 9, H, 24},   {7, 12, 10, H, 0},   {25, 12, 8, H, 0},
        {7, 12, 6, S, 5},    {7, 12, 7, S, 5},    {7, 12, 8, S, 10},   {0, 12, 9, S, 6},   {1, 12, 9, S, 0},
        {7, 13, 4, H, -0.5}, {7, 13, 9, H, 12},   {7, 13, 3, H, 0},    {7, 13, 10, H, 0},
        {7, 13, 5, S, -2},   {7, 13, 8, S, -2},   {7, 13, 4, S, 0},    {7, 13, 9, S, 0},
        {19, 14, 7, H, -9},  {20, 14, 7, H, -9},  {19, 14, 7, S, -20}, {18, 14, 7, H, -8},
        {25, 14, 8, H, -26}, {7, 14, 9, S, -9},   {7, 14, 10, S, 0},   {7, 14, 3, H, 0},
        {7, 15, 9, H, -3},   {25, 15, 9, H, -44}, {0, 15, 12, H, -4},  {1, 15, 10, H, 0},
        {7, 15, 3, H, 0},    {7, 15, 0, S, -17},  {7, 15, 13, S, -17},
        {7, 16, 8, H, -17},  {7, 16, 9, H, -26},  {7, 16, 0, H, -26},  {7, 16, 8, S, -26},
        {25, 16, 8, H, -78}, {7, 27, 4, H, -272.5},
        {41, 12, 8, H, 0},   {41, 16, 8, H, 0},   {41, 15, 10, H, 0},  {41, 14, 7, H, 0},
    };
    for (const Row &r : rows)
        EXPECT_EQ(norvale::DeviationJZC(r.s, r.letter, r.g, r.side), r.want)
            << "s " << r.s << " letter " << r.letter << " g " << r.g << (r.side == H ? " hole" : " shaft");
    // Out-of-range positions are no letter J ... ZC: 0.
    EXPECT_EQ(norvale::DeviationJZC(7, 11, 8, H), 0);
    EXPECT_EQ(norvale::DeviationJZC(-1, 16, 8, H), 0);
    // Position 41 is the zero row and passes the guard; 42 lies past the table's last row, so the
    // guard must return before any lookup.
    EXPECT_EQ(norvale::DeviationJZC(42, 16, 8, H), 0);
    EXPECT_EQ(norvale::DeviationAH(7, 11), 0);
    // DeltaTable ends at position 24 (500 mm), and its columns cover only grade positions 4 to 9.
    EXPECT_EQ(norvale::Delta(25, 8), 0);
    EXPECT_EQ(norvale::Delta(7, 3), 0);
    EXPECT_EQ(norvale::Delta(7, 10), 0);
}

// Calls from several threads at once give what serial calls give.
TEST(Deviation, ConcurrentCallsMatchSerialCalls) {
    const char *letters[] = {"A", "cd", "H", "h", "JS", "js", "J", "j", "K", "k", "M", "N", "n", "P", "zc"};
    const char *grades[] = {"IT01", "IT3", "IT6", "IT7", "IT8", "IT11", "IT12", "IT18", "bogus"};
    const double sizes[] = {0, 3, 10, 40, 50.5, 120, 300, 600, 2000, 3150, 4000};
    // One sweep appends 11 x 9 x (1 + 15 x 2) = 3069 values in a fixed order, so two sweeps can be
    // compared element by element. It only reads the shared arrays, which lets the threads share
    // it.
    auto sweep = [&](std::vector<double> &out) {
        for (double size : sizes)
            for (const char *g : grades) {
                out.push_back(Tolerance(size, g));
                for (const char *l : letters) {
                    out.push_back(EI(size, l, g));
                    out.push_back(ES(size, l, g));
                }
            }
    };
    std::vector<double> serial;
    sweep(serial);
    constexpr int kThreads = 8;
    // Sized before any thread starts, so the outer vector never reallocates and each thread writes
    // only its own element.
    std::vector<std::vector<double>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int rep = 0; rep < 20; ++rep) {
                std::vector<double> out;
                sweep(out);
                if (rep == 0 || out != results[t]) results[t] = out;
            }
        });
    // Joining first makes the threads' writes to results visible here before they are compared.
    for (std::thread &th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], serial) << "thread " << t;
}

}  // namespace
