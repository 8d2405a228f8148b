// tools/cli/norvale_main.cpp: norvale, the command-line host of libnorvale
//
// Calls the four exports by name, and computes fits: "norvale fit 40 H7/g6"
// prints the limit deviations, limits of size, clearances and kind of fit, as
// a table or JSON, and draws the tolerance zones as SVG.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

#include "fit.hpp"
#include "host.hpp"

namespace {

// Turns one command line into either a fit calculation or a direct call of a library export. Run
// first settles what needs no library (help, version, compatibility, list), then opens the library
// for the calculator commands and the export calls. The calculator path parses the request,
// resolves three exports into function pointers, computes one result and renders it as a table or
// JSON and, on request, as SVG. Usage and run-time errors travel as exceptions out of Run, which
// main hands to cli::Main.
constexpr const char *kProgram = "norvale";

// Printed to stdout by --help and to stderr when no command is given. PrintCalculatorHelp spells
// out the first two forms again, so a change of syntax there has to be made in both.
constexpr const char *kUsage =
    "usage: norvale [--lib PATH] fit SIZE HOLE/SHAFT [--json] [--svg FILE]\n"
    "       norvale [--lib PATH] hole SIZE CLASS | shaft SIZE CLASS [--json] [--svg FILE]\n"
    "       norvale [--lib PATH] [--digits N] Tolerance SIZE GRADE | EI SIZE LETTER GRADE |\n"
    "               ES SIZE LETTER GRADE | Info\n"
    "       norvale list | help NAME | --compat NAME | --version | --help\n";

// What the fit calculator (fit, hole, shaft) does; also `norvale help fit`.
constexpr const char *kCalculatorHelp =
    "  fit 40 H7/g6   the hole's and the shaft's limit deviations and limits of size, the\n"
    "                 maximum and minimum clearance or interference and the kind of fit;\n"
    "                 also written 40H7/g6, 40 H7 g6 or 40 g6/H7 (capitals: hole, small: shaft)\n"
    "  hole 40 H7     one hole class; shaft 40 g6 one shaft class\n"
    "  --json         the same as JSON\n"
    "  --svg FILE     also draw the tolerance-zone diagram into FILE (SVG)\n";

// The text is a printf format whose one %s takes kCalculatorHelp, so a percent sign added to it
// must be doubled. By its formulas, hole deviations 0 and +25 with shaft deviations -25 and -9
// give a maximum clearance of 25 + 25 = 50 and a minimum of 0 + 9 = 9, a clearance fit.
void PrintCalculatorHelp() {
    std::printf(
        "usage: norvale [--lib PATH] fit SIZE HOLE/SHAFT [--json] [--svg FILE]\n"
        "       norvale [--lib PATH] hole SIZE CLASS | shaft SIZE CLASS [--json] [--svg FILE]\n"
        "\n"
        "The fit calculator: ISO 286 limits of a hole, a shaft or a fit from libnorvale's\n"
        "Tolerance, EI and ES. Sizes in mm (above 0 up to 3150), deviations in µm.\n"
        "\n"
        "%s"
        "\n"
        "  hole lower = EI, hole upper = EI + Tolerance; shaft upper = ES, shaft lower =\n"
        "  ES - Tolerance; limits of size = size + deviation / 1000. The maximum clearance is\n"
        "  hole upper - shaft lower, the minimum hole lower - shaft upper (negative: an\n"
        "  interference); a clearance fit when the minimum is >= 0, an interference fit when\n"
        "  the maximum is <= 0, a transition fit otherwise. Where ISO 286 gives no deviation\n"
        "  for the class and size, a note says so and the library's value is shown.\n",
        kCalculatorHelp);
}

void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::printf(
        "\n"
        "ISO 286 limits and fits from libnorvale. Sizes in mm, deviations in µm.\n"
        "\n"
        "%s"
        "  Tolerance, EI, ES, Info\n"
        "                 call the export itself, e.g. norvale EI 40 K IT7; the exports read an\n"
        "                 unknown letter as A and an unknown grade as IT01, as the library defines\n"
        "  --lib PATH     load this library instead of the one next to the program or installed\n"
        "  --digits N     print doubles with at most N significant digits\n"
        "  --compat NAME  where NAME's results differ from its literal algorithm: each region\n"
        "                 with one call, both results and the true value (docs/compatibility.md)\n"
        "\n"
        "Exit status: 0 done, 1 the library could not be loaded or a file not written, 2 wrong usage.\n",
        kCalculatorHelp);
}

// Writes text to path; RunError with the system's reason when it cannot.
void WriteFile(const std::string &path, const std::string &text) {
    // Cleared so that a code left by an earlier call is not reported as the reason.
    errno = 0;
    // Binary mode keeps the newlines as they are in text on every platform; an existing file is
    // replaced.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) throw cli::RunError("cannot write " + path + ": " + std::strerror(errno));
    // Empty text compares 0 with 0 and so counts as written.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Saved now because fclose may overwrite errno, and the write's own reason takes precedence in
    // the message.
    const int write_errno = errno;
    // Closed even after a failed write, to release the handle. The result matters because buffered
    // bytes may first reach the disk here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        throw cli::RunError("cannot write " + path + ": " + std::strerror(!written ? write_errno : errno));
}

// help NAME: the calculator's help for fit, hole and shaft, else the export's.
int RunHelp(const std::vector<std::string> &rest) {
    if (rest.size() != 1) throw cli::UsageError("help takes one command or export name");
    if (rest[0] == "fit" || rest[0] == "hole" || rest[0] == "shaft") {
        PrintCalculatorHelp();
        return 0;
    }
    const exports_table::Export *e = cli::FindExport("norvale", rest[0]);
    // The next lines dereference e, so this call must not return.
    if (!e) cli::UnknownName("norvale", rest[0]);
    cli::HelpExport(kProgram, *e);
    return 0;
}

// fit, hole, shaft: the limits of the classes, as a table or JSON, and the diagram.
int RunCalculator(const std::string &cmd, const std::vector<std::string> &rest, const cli::CommandLine &cl) {
    double size;
    std::vector<cli::ToleranceClass> classes;
    // The checks below read classes[0], so ParseRequest has to deliver a class or throw.
    cli::ParseRequest(rest, cmd == "fit" ? 2 : 1, &size, &classes);
    if (cmd == "hole" && !classes[0].hole)
        throw cli::UsageError(classes[0].text + " is a shaft class (small letter); a hole is written in capitals");
    if (cmd == "shaft" && classes[0].hole)
        throw cli::UsageError(classes[0].text + " is a hole class (capital letter); a shaft is written in small letters");
    std::string where;
    void *lib = cli::OpenLibrary("norvale", cl.Get("--lib"), &where);
    cli::NorvaleExports api;
    // The casts state the signatures by hand, and the compiler cannot check them against a symbol
    // found by name. EI and ES take the letter before the grade.
    api.Tolerance = reinterpret_cast<double (*)(double, const char *)>(cli::Resolve(lib, "Tolerance", where));
    api.EI = reinterpret_cast<double (*)(double, const char *, const char *)>(cli::Resolve(lib, "EI", where));
    api.ES = reinterpret_cast<double (*)(double, const char *, const char *)>(cli::Resolve(lib, "ES", where));
    const cli::FitResult fit = cli::Compute(api, size, classes);
    // Written before the table or JSON, so a file that cannot be written ends the command with
    // nothing on stdout.
    if (cl.Has("--svg")) WriteFile(cl.Get("--svg"), cli::SvgText(fit));
    const std::string text = cl.Has("--json") ? cli::JsonText(fit) : cli::TableText(fit);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

[[noreturn]] void UnknownCommand(const std::string &cmd) {
    std::vector<std::string> names = {"fit", "hole", "shaft", "list", "help"};
    for (const exports_table::Export *x : cli::ExportsOf("norvale")) names.emplace_back(x->name);
    const std::vector<std::string> near = cli::NearestNames(cmd, names);
    std::string msg = "unknown command '" + cmd + "'";
    if (!near.empty()) {
        msg += "; did you mean ";
        // Three names join as "a, b or c" and two as "a or b"; the first gets no separator.
        for (size_t i = 0; i < near.size(); ++i) msg += (i ? (i + 1 == near.size() ? " or " : ", ") : "") + near[i];
        msg += "?";
    }
    // This list is typed out, while the suggestions come from the export table, so a new export
    // has to be added here too.
    throw cli::UsageError(msg + " (commands: fit, hole, shaft, list, help, Tolerance, EI, ES, Info)");
}

int Run(int argc, char **argv) {
    const cli::CommandLine cl =
        cli::ParseCommandLine(argc, argv, {"--lib", "--digits", "--svg", "--compat"}, {"--help", "--version", "--json"}, false);
    if (cl.Has("--help")) {
        PrintHelp();
        return 0;
    }
    if (cl.Has("--version")) {
        std::printf("norvale %s\n", CLI_VERSION);
        return 0;
    }
    // Tested before the check for an empty command line, since --compat stands without a command
    // word.
    if (cl.Has("--compat")) {
        if (!cl.words.empty()) throw cli::UsageError("--compat takes one export name and nothing else");
        cli::PrintCompat(kProgram, cl.Get("--compat"));
        return 0;
    }
    if (cl.words.empty()) {
        std::fputs(kUsage, stderr);
        std::fputs("e.g. 'norvale fit 40 H7/g6'; 'norvale --help' tells more\n", stderr);
        return cli::kExitUsage;
    }
    const std::string &cmd = cl.words[0];
    const std::vector<std::string> rest(cl.words.begin() + 1, cl.words.end());
    const bool calculator = cmd == "fit" || cmd == "hole" || cmd == "shaft";
    if (!calculator && (cl.Has("--json") || cl.Has("--svg")))
        throw cli::UsageError("--json and --svg go with fit, hole and shaft");
    if (cmd == "list" && rest.empty()) {
        cli::ListExports("norvale");
        return 0;
    }
    if (cmd == "help") return RunHelp(rest);
    if (calculator) return RunCalculator(cmd, rest, cl);
    const exports_table::Export *e = cli::FindExport("norvale", cmd);
    // UnknownCommand does not return, so e is valid from here on.
    if (!e) UnknownCommand(cmd);
    cli::CallOptions options;
    // Parsed before the library is opened, so a bad number is reported first.
    if (cl.Has("--digits")) options.digits = cli::ParseDigits(cl.Get("--digits"));
    std::string where;
    void *lib = cli::OpenLibrary("norvale", cl.Get("--lib"), &where);
    cli::RunExport(*e, cli::Resolve(lib, e->name, where), rest, options, std::cin);
    return 0;
}

}  // namespace

int main(int argc, char **argv) { return cli::Main(kProgram, Run, argc, argv); }
