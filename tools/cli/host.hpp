// tools/cli/host.hpp: what the calvora and norvale command-line hosts share
//
// Loading a library with dlopen, reading numbers and texts from the command
// line, printing doubles so that they read back to the same bits, suggesting
// near names, and calling any export of the generated table by name.
#ifndef CLI_HOST_HPP
#define CLI_HOST_HPP

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exports_table.hpp"

namespace cli {

// Wrong usage: reported as one line on stderr, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The library or the system failed (no library, missing export): exit status 1.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 1;

// Opens lib<base>.so: the explicit path if one is given, else next to the
// program, then in the install's library directory.  Throws RunError naming
// every place tried.  *where receives the path that was loaded.
void *OpenLibrary(const std::string &base, const std::string &explicit_path, std::string *where);
// The address of an export, or RunError.
void *Resolve(void *library, const char *name, const std::string &where);

// Shortest text that reads back to the same double; with digits > 0, that many
// significant digits at most.
std::string FormatDouble(double v, int digits = 0);

// How a word reads as a number.
enum class Parsed {
    Ok,
    NotANumber,
    OutOfRange,   // a double: overflows to infinity or underflows to 0; an integer: outside its type
    NotWhole,     // an integer argument whose value has a fraction (or is inf or nan)
};
// A double: decimal or hexadecimal (0x1p-52), inf, nan, with an optional sign.
// Subnormal values are read as they are; a nonzero literal that would read as
// 0 and one beyond the largest double are OutOfRange (explicit inf is not).
Parsed ReadDouble(std::string_view text, double *out);
// A whole number in any spelling a double takes (255, 0xFF, 2.0, 1e1, 0x1p4),
// read exactly: its sign and magnitude; OutOfRange above 2^64 - 1.
Parsed ReadWhole(std::string_view text, bool *negative, uint64_t *magnitude);
Parsed ReadInteger(std::string_view text, int64_t lo, int64_t hi, int64_t *out);
Parsed ReadUnsigned(std::string_view text, uint64_t *out);
// Whole-text parses; false for anything else (blanks, trailing text, range).
bool ParseDouble(std::string_view text, double *out);
bool ParseInt(std::string_view text, int64_t lo, int64_t hi, int64_t *out);   // plain decimal digits only

// 'word' for messages, control bytes written as \xNN.
std::string Quote(std::string_view word);

// Numbers separated by blanks or line ends; UsageError names the first bad one.
std::vector<double> ReadNumbers(std::istream &in, const char *what);

// Up to three candidates nearest to name (edit distance, case ignored).
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string> &candidates);

// The exports of one library, in table order.
std::vector<const exports_table::Export *> ExportsOf(const char *lib);
const exports_table::Export *FindExport(const char *lib, std::string_view name);
// UsageError for an unknown name, with the nearest names suggested.
[[noreturn]] void UnknownName(const char *lib, std::string_view name);
// --compat NAME: the export's entries of the compatibility page, built in.
void PrintCompat(const char *lib, const std::string &name);

// "double Round(double x, int32_t n)"
std::string Signature(const exports_table::Export &e);
// What the command line takes for the export, e.g. "X N" or "RE,IM RE,IM".
std::string Usage(const exports_table::Export &e);

struct CallOptions {
    int digits = 0;                       // 0: shortest round-trip form
    std::vector<std::string> xs, ys;      // --x ... --y ... for paired samples
    bool paired_given = false;
};

// The words of a command line with the options taken out.  Options begin
// with "--" (numbers never do); "--" ends them.  value_options take the next
// word; list_options (--x, --y) take the words up to the next option.
struct CommandLine {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;   // name, value ("" for flags)
    std::vector<std::string> xs, ys;
    bool xs_given = false, ys_given = false;
    bool Has(const std::string &name) const;
    std::string Get(const std::string &name) const;             // last value given
};
CommandLine ParseCommandLine(int argc, char **argv, const std::vector<std::string> &value_options,
                             const std::vector<std::string> &flag_options, bool list_options);
// --digits N: 1 to 17 significant digits.
int ParseDigits(const std::string &text);
// Prints "<program>: <message>" on stderr and returns the exit status.
int Fail(const char *program, const std::string &message, int status);
// Runs run(argc, argv) and turns what it throws into a one-line message and an exit status.
int Main(const char *program, int (*run)(int, char **), int argc, char **argv);
// Prints the list of the exports of lib and their descriptions.
void ListExports(const char *lib);
// help NAME: signature, description and the command-line form.
void HelpExport(const char *program, const exports_table::Export &e);

// Reads the arguments for e from args (and stdin where asked), calls fn and
// prints the results to stdout.  Throws UsageError for wrong arguments.
void RunExport(const exports_table::Export &e, void *fn, const std::vector<std::string> &args,
               const CallOptions &options, std::istream &stdin_stream);

}  // namespace cli

#endif
