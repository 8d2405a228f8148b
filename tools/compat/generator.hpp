// tools/compat/generator.hpp: the compatibility page's generator, in pieces the
// program and its test share.
//
// The tags come from the sources, the export list from the public headers, the
// examples from tools/compat/examples/; Evaluate joins them, runs every example
// and says what is wrong with the join (a tag without an example, an example that
// sits in the literal region or no longer differs); the writers turn the result
// into docs/compatibility.md and docs/compatibility.json.
#ifndef CALVORA_TOOLS_COMPAT_GENERATOR_HPP
#define CALVORA_TOOLS_COMPAT_GENERATOR_HPP

#include <string>
#include <vector>

#include "compat.hpp"

namespace compat {

// One tag line of the sources:
//   // compat <id>: <Export>[, <Export>...] | <region> | <why>
struct Tag {
    std::string id;
    std::vector<std::string> exports;
    std::string region, why;
    std::string file;   // relative to the source root
    int line = 0;
};

// Every tag line of the files under root/calvora and root/norvale (.cpp, .hpp,
// .inc, .h), in path order; a line that starts like a tag but does not parse is
// reported in *bad ("file:line: ...").
std::vector<Tag> CollectTags(const std::string &root, std::vector<std::string> *bad);
// The tag of one line, if it is one ("" id otherwise); *malformed is set when the
// line starts as a tag but lacks its parts.
Tag ParseTag(const std::string &text, bool *malformed);

// One export, with the header that declares it: "special", "distributions/continuous",
// ... for calvora, "norvale" for libnorvale.
struct ExportName {
    std::string lib, name, header;
};
// Both libraries' exports in the order a reader of the headers meets them: calvora.h's
// includes in their order (a header that includes others is read in place), then
// norvale.h; within a header, declaration order.
std::vector<ExportName> ReadExports(const std::string &root);

// A tag with its example run.
struct Entry {
    Tag tag;
    std::string call, ours, literal, literal_note, reference;
    std::string header;   // the first export's header: the page's group
    int order = 0;        // the first export's position in the export list
};

struct Result {
    std::vector<Entry> entries;         // in export order, then id
    std::vector<std::string> problems;  // empty when the page may be written
};

// Joins the tags with the examples and runs each example once.
Result Evaluate(const std::vector<Tag> &tags, const std::vector<Example> &examples,
                const std::vector<ExportName> &exports);

std::string RenderMarkdown(const Result &r, const std::vector<ExportName> &exports);
std::string RenderJson(const Result &r, const std::vector<ExportName> &exports);

// The exports without an entry, in export order.
std::vector<ExportName> Unchanged(const Result &r, const std::vector<ExportName> &exports);

// Every subsystem's examples, from the table in examples/all.cpp.
std::vector<Example> AllExamples();

}  // namespace compat

#endif
