// tools/compat/entries_check/entries_check.cpp: runs every example of the
// subsystems' lists and checks each against its tag.
//
// For every example: its predicate must call the arguments mended (false), the
// library and the literal model must give different text (or the literal model
// is marked as not runnable, with its note), and a tag line with the same id
// must stand in the sources; every tag in the sources these lists cover must
// have an example.  Prints one block per entry; exits 1 on any failure.
//
//   compat_entries_check SOURCE_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "../compat.hpp"

namespace compat {
ExampleList DiscreteExamples();
ExampleList ElementaryExamples();
ExampleList GeometryExamples();
ExampleList StatisticsExamples();
ExampleList ComplexExamples();
ExampleList ArithExamples();
ExampleList NumberTheoryExamples();
ExampleList NorvaleExamples();
}  // namespace compat

namespace {

namespace fs = std::filesystem;

// Tag ids found under root, with the file of each.  The special functions and the
// continuous distributions have their own lists.
std::map<std::string, std::string> CollectTags(const fs::path &root) {
    std::map<std::string, std::string> tags;
    for (const char *dir : {"calvora", "norvale"}) {
        for (const auto &entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string path = entry.path().generic_string();
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
            if (path.find("/tests/") != std::string::npos || path.find("/special/") != std::string::npos ||
                path.find("/distributions/continuous/") != std::string::npos)
                continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const auto at = line.find("// compat ");
                if (at == std::string::npos) continue;
                const auto start = at + 10, colon = line.find(':', start);
                if (colon == std::string::npos) continue;
                tags[line.substr(start, colon - start)] = fs::relative(entry.path(), root).generic_string();
            }
        }
    }
    return tags;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compat_entries_check SOURCE_DIR\n");
        return 2;
    }
    const auto tags = CollectTags(argv[1]);
    int failures = 0;
    std::set<std::string> seen;
    const auto fail = [&](const std::string &id, const char *what) {
        std::printf("  FAIL %s: %s\n", id.c_str(), what);
        ++failures;
    };
    for (const auto &list : {compat::DiscreteExamples, compat::ElementaryExamples, compat::GeometryExamples,
                             compat::StatisticsExamples, compat::ComplexExamples, compat::ArithExamples,
                             compat::NumberTheoryExamples, compat::NorvaleExamples}) {
        for (const compat::Example &e : list()) {
            const std::string ours = e.ours();
            const std::string literal = e.literal ? e.literal() : std::string();
            std::printf("%s\n  call       %s\n  ours       %s\n  literal    %s\n  reference  %s\n", e.id.c_str(),
                        e.call.c_str(), ours.c_str(), e.literal ? literal.c_str() : e.literal_note.c_str(),
                        e.reference.empty() ? "(none)" : e.reference.c_str());
            if (!seen.insert(e.id).second) fail(e.id, "two examples with one id");
            if (!tags.count(e.id)) fail(e.id, "no tag line with this id in the sources");
            if (e.in_literal_region()) fail(e.id, "the predicate calls the example's arguments literal");
            if (e.literal && ours == literal) fail(e.id, "the library and the literal model agree");
            if (!e.literal && e.literal_note.empty()) fail(e.id, "neither a literal model nor a note");
        }
    }
    for (const auto &[id, file] : tags)
        if (!seen.count(id)) {
            std::printf("%s (%s)\n", id.c_str(), file.c_str());
            fail(id, "tag without an example");
        }
    std::printf("%zu entries, %zu tags, %d failures\n", seen.size(), tags.size(), failures);
    return failures == 0 ? 0 : 1;
}
