// tools/compat/main.cpp: compat-page, the writer and checker of docs/compatibility.md
// and docs/compatibility.json
//
//   compat-page ROOT           write both files under ROOT/docs
//   compat-page ROOT --check   regenerate in memory; exit 1, naming what is wrong,
//                              when a file differs or an entry does not hold
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "generator.hpp"

namespace {

// Renders both documents in memory from the tree under ROOT, then compares them with the stored
// files or replaces those. Messages from tag parsing, the join and the comparison share one list;
// if it holds anything, nothing is written and the exit status is 1. Status 2 means a wrong
// command line.
std::string ReadWhole(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file but creates no directory; a path that cannot be opened leaves the stream
// failed and gives false.
bool WriteWhole(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || (argc == 3 && std::string(argv[2]) != "--check") || argc > 3) {
        std::fputs("usage: compat-page ROOT [--check]\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    // The count is enough, as any other second argument was refused above.
    const bool check = argc == 3;
    std::vector<std::string> problems;
    const std::vector<compat::Tag> tags = compat::CollectTags(root, &problems);
    const std::vector<compat::ExportName> exports = compat::ReadExports(root);
    const compat::Result r = compat::Evaluate(tags, compat::AllExamples(), exports);
    problems.insert(problems.end(), r.problems.begin(), r.problems.end());

    const std::string md = compat::RenderMarkdown(r, exports), json = compat::RenderJson(r, exports);
    const std::string md_path = root + "/docs/compatibility.md", json_path = root + "/docs/compatibility.json";
    if (check) {
        // Both sides are raw bytes, so a changed line end counts as a difference. An absent file
        // reads as empty and is reported as out of date.
        if (ReadWhole(md_path) != md) problems.push_back("docs/compatibility.md is out of date");
        if (ReadWhole(json_path) != json) problems.push_back("docs/compatibility.json is out of date");
    }
    const size_t same = compat::Unchanged(r, exports).size();
    std::printf("%zu entries; %zu of %zu exports with entries, %zu without\n", r.entries.size(),
                exports.size() - same, exports.size(), same);
    for (const std::string &p : problems) std::fprintf(stderr, "compat: %s\n", p.c_str());
    if (!problems.empty()) {
        if (check) std::fputs("compat: run 'cmake --build build --target compat_update' once the entries hold\n", stderr);
        return 1;
    }
    // The JSON file is attempted only once the Markdown file has been written.
    if (!check && !(WriteWhole(md_path, md) && WriteWhole(json_path, json))) {
        std::fprintf(stderr, "compat: cannot write %s\n", md_path.c_str());
        return 1;
    }
    return 0;
}
