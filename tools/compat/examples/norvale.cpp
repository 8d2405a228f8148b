// tools/compat/examples/norvale.cpp: the ISO 286 exports' entries.
//
// References: none; the standard defines no grade beyond IT18, and the J ... ZC
// rules for grades beyond IT11 are a choice of reading, not a value.
#include <string>

#include "../compat.hpp"
#include "lookup.hpp"
#include "norvale.h"
#include "tables.hpp"

namespace compat {

namespace {

// v times the grade's 32-bit factor, as the rule reads without the guard.
double ToleranceLiteral(double size, const char *grade) {
    const double v = norvale::ToleranceTable[norvale::MainSizeRange(size)][norvale::GradeIndex(grade)];
    if (v < 0) return 0;
    return static_cast<double>(static_cast<long double>(v) * norvale::GradeFactor(grade));
}

// EI by the rules at the reduced grade's position.
double EILiteral(double size, const char *letter, const char *grade) {
    const int s = norvale::IntermediateSizeRange(size);
    const double up = norvale::DeviationJZC(s, norvale::LetterIndex(letter), norvale::GradeIndex(grade),
                                            norvale::Side::Hole);
    return up - norvale::StandardTolerance(size, grade);
}

}  // namespace

ExampleList NorvaleExamples() {
    return {
        {"Tolerance.IT57", "Tolerance(10, \"IT57\")",
         [] { return norvale::GradeFactor("IT57") > 0; },   // the guard's test
         [] { return Num(Tolerance(10, "IT57")); },
         [] { return Num(ToleranceLiteral(10, "IT57")); }, "",
         ""},
        {"DeviationJZC.coarse", "EI(10, \"K\", \"IT12\")",
         [] { return norvale::DeviationGrade("IT12") == norvale::GradeIndex("IT12"); },
         [] { return Num(EI(10, "K", "IT12")); },
         [] { return Num(EILiteral(10, "K", "IT12")); }, "",
         ""},
    };
}

}  // namespace compat
