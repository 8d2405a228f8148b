// tools/cli/calvora_main.cpp: calvora, the command-line host of libcalvora
//
// Loads the library with dlopen, looks the export up by name, reads its
// arguments from the command line (samples also from standard input), calls it
// and prints the result.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "host.hpp"

namespace {

constexpr const char *kProgram = "calvora";

// Shared by the help on standard output and by the complaint about an empty command line on
// standard error.
constexpr const char *kUsage =
    "usage: calvora [--lib PATH] [--digits N] NAME ARG...\n"
    "       calvora list | help NAME | --compat NAME | --version | --help\n";

// The long text is itself a printf format without arguments, so a percent sign added to it must be
// doubled.
void PrintHelp() {
    std::fputs(kUsage, stdout);
    std::printf(
        "\n"
        "Calls the export NAME of libcalvora with the arguments given and prints the result.\n"
        "\n"
        "  NAME ARG...    numbers as decimal or hexadecimal (0x1p-52), inf, nan; whole numbers\n"
        "                 (any spelling: 255, 0xFF, 2.55e2) for integer arguments; complex\n"
        "                 numbers as RE,IM; angles as DEG,MIN,SEC,MS. A number no double holds\n"
        "                 (1e999, 1e-400) is refused, not rounded to inf or 0\n"
        "  samples        the statistics exports take their sample from the remaining words,\n"
        "                 or from standard input with -; the paired ones take --x X... --y Y...\n"
        "                 or two columns on standard input with -\n"
        "  list           every export with its argument kinds and what it returns\n"
        "  help NAME      the signature, description and command-line form of NAME\n"
        "  --compat NAME  where NAME's results differ from its literal algorithm: each region\n"
        "                 with one call, both results and the true value (docs/compatibility.md)\n"
        "  --lib PATH     load this library instead of the one next to the program or installed\n"
        "  --digits N     print doubles with at most N significant digits (default: the shortest\n"
        "                 form that reads back to the same double)\n"
        "  --version      the program's version\n"
        "\n"
        "Results with several parts print one 'name = value' line each. Exit status: 0 done,\n"
        "1 the library could not be loaded, 2 wrong usage.\n");
}


// Answers the requests that need no library first, then checks the export name and the options,
// and opens the library last. A misspelt name or a bad digit count is therefore reported even
// where the library cannot be loaded. Usage errors are thrown and leave through cli::Main, which
// is handed this function.
int Run(int argc, char **argv) {
    const cli::CommandLine cl =
        cli::ParseCommandLine(argc, argv, {"--lib", "--digits", "--compat"}, {"--help", "--version"}, true);
    if (cl.Has("--help")) {
        PrintHelp();
        return 0;
    }
    if (cl.Has("--version")) {
        std::printf("calvora %s\n", CLI_VERSION);
        return 0;
    }
    // The export name is the option's own value, so a word left over is surplus and is refused.
    if (cl.Has("--compat")) {
        if (!cl.words.empty()) throw cli::UsageError("--compat takes one export name and nothing else");
        cli::PrintCompat(kProgram, cl.Get("--compat"));
        return 0;
    }
    if (cl.words.empty()) {
        std::fputs(kUsage, stderr);
        std::fputs("'calvora list' shows the exports, 'calvora --help' tells more\n", stderr);
        return cli::kExitUsage;
    }
    const std::string &name = cl.words[0];
    // The word is a command only when it stands alone. With more words, as in "list x", it falls
    // through and is looked up as an export name.
    if (name == "list" && cl.words.size() == 1) {
        cli::ListExports("calvora");
        return 0;
    }
    if (name == "help") {
        if (cl.words.size() != 2) throw cli::UsageError("help takes one export name");
        const exports_table::Export *e = cli::FindExport("calvora", cl.words[1]);
        // UnknownName must not return, since e is null here and the next statement dereferences
        // it. The same holds for the lookup below.
        if (!e) cli::UnknownName("calvora", cl.words[1]);
        cli::HelpExport(kProgram, *e);
        return 0;
    }
    const exports_table::Export *e = cli::FindExport("calvora", name);
    if (!e) cli::UnknownName("calvora", name);

    cli::CallOptions options;
    if (cl.Has("--digits")) options.digits = cli::ParseDigits(cl.Get("--digits"));
    options.xs = cl.xs;
    options.ys = cl.ys;
    // Set when either list was given, so one without the other still counts as paired input.
    options.paired_given = cl.xs_given || cl.ys_given;
    const std::vector<std::string> args(cl.words.begin() + 1, cl.words.end());

    // OpenLibrary fills this in and Resolve receives it, so the two calls must keep their order.
    std::string where;
    void *lib = cli::OpenLibrary("calvora", cl.Get("--lib"), &where);
    void *fn = cli::Resolve(lib, e->name, where);
    cli::RunExport(*e, fn, args, options, std::cin);
    return 0;
}

}  // namespace

int main(int argc, char **argv) { return cli::Main(kProgram, Run, argc, argv); }
