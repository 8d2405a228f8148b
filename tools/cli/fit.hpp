// tools/cli/fit.hpp: the fit calculator of the norvale host
//
// Limit deviations of hole and shaft classes such as H7 and g6, the limits of
// size, the clearances and the kind of fit, all from the Tolerance, EI and ES
// exports of the loaded library; printed as a table, as JSON or drawn as the
// tolerance-zone diagram in SVG.
#ifndef CLI_FIT_HPP
#define CLI_FIT_HPP

#include <string>
#include <vector>

namespace cli {

// The three exports the calculator needs, resolved from the loaded library.
struct NorvaleExports {
    double (*Tolerance)(double size, const char *grade);
    double (*EI)(double size, const char *letter, const char *grade);
    double (*ES)(double size, const char *letter, const char *grade);
};

struct ToleranceClass {
    std::string text;     // as written, e.g. "H7", "js6"
    std::string letter;   // capitals, e.g. "JS"
    std::string grade;    // "IT7"
    bool hole = true;     // capital letters: hole; small: shaft
};

struct Zone {
    ToleranceClass cls;
    double upper = 0, lower = 0, tolerance = 0;   // um
    double max_size = 0, min_size = 0;            // mm
};

struct FitResult {
    double size = 0;                               // mm
    std::vector<Zone> zones;                       // the hole first, then the shaft; one for a single class
    double max_clearance = 0, min_clearance = 0;   // um; negative: interference
    std::string kind;                              // "clearance", "transition", "interference"
    std::vector<std::string> notes;                // where ISO 286 gives no deviation
};

// Reads "40 H7/g6", "40H7/g6", "40 h7/G6" or "40 H7 g6" (the words after the
// command): a size and `classes` tolerance classes (1 or 2; with 2, one hole
// and one shaft).  UsageError for anything else.
void ParseRequest(const std::vector<std::string> &words, size_t classes, double *size,
                  std::vector<ToleranceClass> *out);

// The zones, clearances and kind of fit; UsageError where the standard has no
// tolerance for the grade at that size.
FitResult Compute(const NorvaleExports &api, double size, const std::vector<ToleranceClass> &classes);

std::string TableText(const FitResult &fit);
std::string JsonText(const FitResult &fit);
std::string SvgText(const FitResult &fit);

}  // namespace cli

#endif
