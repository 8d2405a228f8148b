// tools/compat/generator.cpp: tags, export list, the join with the examples, and
// the page's two forms.
#include "generator.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace compat {

namespace fs = std::filesystem;

// Builds a compatibility report out of tag comments, public headers and runnable examples.
// CollectTags and ReadExports scan text under the same root, Evaluate matches tags to examples by
// id and to exports by name, and the two renderers print the entries it yields. Bad tags and
// failed matches are gathered as messages instead of ending the run, so an entry can be present
// although a problem was recorded for it. An export's index in the list is the sort key, so
// Evaluate and the renderers need the same list.
std::string Num(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[40];
    // Takes the fewest significant digits that read back as the same double: 0.1 stops at one
    // digit, while 0.1 + 0.2 needs all 17 (0.30000000000000004). Seventeen digits are enough for
    // any finite double. NaN must be gone by now, since it equals nothing and no round would
    // match.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

namespace {

// Dropping '\r' as well makes files with CRLF line ends read like the others. A string of nothing
// but blanks gives "".
std::string Trim(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string &s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(Trim(part));
    // getline yields no piece after a final separator, so it is added here: "A, B," gives "A", "B"
    // and "". Evaluate can then report the empty name as not an export instead of the comma
    // passing unnoticed.
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// A file that cannot be opened gives an empty list and no error, so a header that is absent simply
// adds no exports.
std::vector<std::string> ReadLines(const fs::path &p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The declared name of an export line "CALVORA_API double Add(double x, ...);".
std::string DeclaredName(const std::string &line, const std::string &api) {
    const std::string t = Trim(line);
    // The macro has to open the line and be followed by a blank, which keeps out its own #define
    // and mentions of it in comments.
    if (t.rfind(api + " ", 0) != 0) return "";
    const auto paren = t.find('(');
    if (paren == std::string::npos) return "";
    auto end = paren;
    while (end > 0 && t[end - 1] == ' ') --end;
    // Walks back from the parenthesis over identifier characters. In "CALVORA_API double
    // Add(double x)" the parenthesis is at 22 and the walk stops at 19, after the blank, giving
    // "Add"; in "double *Add(" the star stops it. The name and its parenthesis must stand on the
    // macro's line.
    auto begin = end;
    while (begin > 0 && (std::isalnum(static_cast<unsigned char>(t[begin - 1])) || t[begin - 1] == '_')) --begin;
    return t.substr(begin, end - begin);
}

// Recurses at the point of the include, so the nested header's exports land between those declared
// before and after it, under the nested header's own name. Nothing records which headers were
// read, so the includes must not form a cycle.
void ReadHeader(const fs::path &include, const std::string &rel, std::vector<ExportName> *out) {
    const std::string header = rel.substr(0, rel.size() - 2);   // without ".h"
    for (const std::string &line : ReadLines(include / "calvora" / rel)) {
        const std::string t = Trim(line);
        if (t.rfind("#include \"calvora/", 0) == 0) {
            // 18 is the length of the prefix #include "calvora/ with its quote, so the text from
            // there to the closing quote is the path below calvora/, such as "arith.h".
            const std::string sub = t.substr(18, t.find('"', 18) - 18);
            ReadHeader(include, sub, out);
            continue;
        }
        const std::string name = DeclaredName(line, "CALVORA_API");
        if (!name.empty()) out->push_back({"calvora", name, header});
    }
}

// JSON text of a string.
std::string Quote(const std::string &s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Joined(const std::vector<std::string> &parts, const std::string &sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
    return out;
}

}  // namespace

Tag ParseTag(const std::string &text, bool *malformed) {
    *malformed = false;
    Tag tag;
    const std::string t = Trim(text);
    // The blank at the end is part of the match, so prose that starts "// compatible" is no tag
    // and is not reported as a malformed one.
    const std::string lead = "// compat ";
    if (t.rfind(lead, 0) != 0) return tag;
    const auto colon = t.find(": ", lead.size());
    // the parts are set apart by " | ", so that a region may say |x|
    std::vector<std::string> parts;
    if (colon != std::string::npos) {
        const std::string rest = t.substr(colon + 2);
        size_t from = 0;
        // For "Erf | |x| > 6 | lost" separators are found at 3 and 13, giving "Erf", "|x| > 6" and
        // "lost". The bars of |x| lack a blank on one side and do not match. A further " | " in
        // the last part would make four parts and be refused.
        for (size_t at; (at = rest.find(" | ", from)) != std::string::npos; from = at + 3)
            parts.push_back(Trim(rest.substr(from, at - from)));
        parts.push_back(Trim(rest.substr(from)));
    }
    // A line without ": " arrives here with no parts at all, so this test covers it too, and colon
    // is a real position from here on.
    if (parts.size() != 3 || parts[0].empty() || parts[1].empty() || parts[2].empty()) {
        *malformed = true;
        return tag;
    }
    tag.id = Trim(t.substr(lead.size(), colon - lead.size()));
    if (tag.id.empty() || tag.id.find(' ') != std::string::npos) {
        *malformed = true;
        // The id is emptied because callers take a nonempty id as the sign of a usable tag.
        tag.id.clear();
        return tag;
    }
    // parts[0] is not empty, so Split returns at least one name; Evaluate relies on that when it
    // reads exports[0].
    tag.exports = Split(parts[0], ',');
    tag.region = parts[1];
    tag.why = parts[2];
    return tag;
}

std::vector<Tag> CollectTags(const std::string &root, std::vector<std::string> *bad) {
    std::vector<fs::path> files;
    for (const char *dir : {"calvora", "norvale"}) {
        const fs::path base = fs::path(root) / dir;
        // Iterating over a directory that does not exist would throw, so an absent tree is passed
        // over.
        if (!fs::exists(base)) continue;
        for (const auto &e : fs::recursive_directory_iterator(base)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".hpp" || ext == ".inc" || ext == ".h"))
                files.push_back(e.path());
        }
    }
    // Directory iteration has no specified order. Sorting fixes the order of the messages and
    // decides which of two tags with the same id counts as the first.
    std::sort(files.begin(), files.end());
    std::vector<Tag> tags;
    for (const fs::path &f : files) {
        const std::vector<std::string> lines = ReadLines(f);
        for (size_t i = 0; i < lines.size(); ++i) {
            bool malformed;
            Tag tag = ParseTag(lines[i], &malformed);
            // The generic form uses forward slashes on every platform, so the source paths in the
            // generated pages do not depend on where they were made.
            const std::string rel = fs::relative(f, root).generic_string();
            if (malformed) bad->push_back(rel + ":" + std::to_string(i + 1) + ": a compat tag needs '<id>: <exports> | <region> | <why>'");
            if (tag.id.empty()) continue;
            tag.file = rel;
            tag.line = static_cast<int>(i + 1);
            tags.push_back(std::move(tag));
        }
    }
    return tags;
}

std::vector<ExportName> ReadExports(const std::string &root) {
    const fs::path include = fs::path(root) / "include";
    std::vector<ExportName> out;
    for (const std::string &line : ReadLines(include / "calvora.h")) {
        const std::string t = Trim(line);
        // Only the includes of calvora.h are followed; a declaration written directly in it would
        // not be listed.
        if (t.rfind("#include \"calvora/", 0) != 0) continue;
        const std::string rel = t.substr(18, t.find('"', 18) - 18);
        if (rel != "api.h") ReadHeader(include, rel, &out);
    }
    for (const std::string &line : ReadLines(include / "norvale.h")) {
        const std::string name = DeclaredName(line, "NORVALE_API");
        // Unlike the calvora headers, norvale.h is read flat, without following its includes.
        // HeaderTitle recognises this header name by its exact spelling.
        if (!name.empty()) out.push_back({"norvale", name, "norvale"});
    }
    return out;
}

Result Evaluate(const std::vector<Tag> &tags, const std::vector<Example> &examples,
                const std::vector<ExportName> &exports) {
    Result r;
    // emplace keeps the first value, so a name that is listed twice has the position and header of
    // its first appearance.
    std::map<std::string, int> position;
    std::map<std::string, std::string> header_of;
    for (size_t i = 0; i < exports.size(); ++i) {
        position.emplace(exports[i].name, static_cast<int>(i));
        header_of.emplace(exports[i].name, exports[i].header);
    }
    std::map<std::string, const Example *> by_id;
    for (const Example &e : examples)
        if (!by_id.emplace(e.id, &e).second) r.problems.push_back("example " + e.id + " is given twice");
    std::set<std::string> tagged;
    for (const Tag &t : tags) {
        const std::string where = t.file + ":" + std::to_string(t.line) + ": " + t.id;
        // The id is recorded before the other checks, so a tag that fails one of them still counts
        // as tagged and its example is not also reported as having no tag.
        if (!tagged.insert(t.id).second) {
            r.problems.push_back(where + ": the id is tagged twice");
            continue;
        }
        bool known = true;
        for (const std::string &name : t.exports)
            if (!position.count(name)) {
                r.problems.push_back(where + ": " + name + " is not an export");
                known = false;
            }
        const auto it = by_id.find(t.id);
        if (it == by_id.end()) {
            r.problems.push_back(where + ": the tag has no example");
            continue;
        }
        // Held back until after the example lookup, so that a tag with an unknown export and no
        // example gets both messages. It must come before the map lookups below, where operator[]
        // would quietly insert an empty header and position 0 for an unknown name.
        if (!known) continue;
        const Example &e = *it->second;
        // Both functions are called below and so must be set; the literal one may be absent and
        // then gives an empty text.
        if (!e.in_literal_region || !e.ours) {
            r.problems.push_back(where + ": the example lacks its predicate or its call");
            continue;
        }
        // The values follow the order in which Entry declares its fields. The first export alone
        // decides the page group and the sort position.
        Entry entry{t, e.call, e.ours(), e.literal ? e.literal() : "", e.literal_note, e.reference,
                    header_of[t.exports[0]], position[t.exports[0]]};
        if (e.in_literal_region())
            r.problems.push_back(where + ": the predicate calls " + e.call + " literal");
        if (entry.literal.empty() && entry.literal_note.empty())
            r.problems.push_back(where + ": the example has neither a literal value nor a note on it");
        // The comparison is between printed texts, so "5" against "5" is reported. This and the
        // two checks above only add a message; the entry is kept all the same.
        if (!entry.literal.empty() && entry.literal == entry.ours)
            r.problems.push_back(where + ": " + e.call + " no longer differs (" + entry.ours + " both ways)");
        r.entries.push_back(std::move(entry));
    }
    for (const Example &e : examples)
        if (!tagged.count(e.id)) r.problems.push_back("example " + e.id + " has no tag in the sources");
    // Entries whose first export is the same are ordered by id. Ids are unique here, so the order
    // is fully settled.
    std::stable_sort(r.entries.begin(), r.entries.end(), [](const Entry &a, const Entry &b) {
        return a.order != b.order ? a.order < b.order : a.tag.id < b.tag.id;
    });
    return r;
}

std::vector<ExportName> Unchanged(const Result &r, const std::vector<ExportName> &exports) {
    std::set<std::string> named;
    // Counts all the exports a tag names, not just the first. A tag that Evaluate dropped leaves
    // its exports looking unchanged, so the answer holds only for a result without problems.
    for (const Entry &e : r.entries) named.insert(e.tag.exports.begin(), e.tag.exports.end());
    std::vector<ExportName> out;
    for (const ExportName &x : exports)
        if (!named.count(x.name)) out.push_back(x);
    return out;
}

namespace {

// The headers in export order, each once.
std::vector<std::string> Headers(const std::vector<ExportName> &exports) {
    std::vector<std::string> out;
    for (const ExportName &x : exports)
        if (std::find(out.begin(), out.end(), x.header) == out.end()) out.push_back(x.header);
    return out;
}

std::string HeaderTitle(const std::string &header) {
    return header == "norvale" ? "norvale.h (libnorvale)" : "calvora/" + header + ".h";
}

void WriteEntry(std::ostringstream &o, const Entry &e) {
    o << "#### " << Joined(e.tag.exports, ", ") << " (`" << e.tag.id << "`)\n\n";
    o << "- Region: " << e.tag.region << "\n";
    if (!e.literal.empty())
        o << "- The literal algorithm: `" << e.call << "` = " << e.literal;
    else
        o << "- The literal algorithm: `" << e.call << "`";
    // The note follows a value as "= 4; note" but comes straight after the call when there is no
    // value.
    if (!e.literal_note.empty()) o << (e.literal.empty() ? " " : "; ") << e.literal_note;
    o << "\n";
    o << "- This library: `" << e.call << "` = " << e.ours;
    if (!e.reference.empty()) o << " (true value " << e.reference << ")";
    o << "\n";
    o << "- Why: " << e.tag.why << "\n";
    // The line number is left out here and in the JSON, so moving a tag within its file does not
    // by itself change the generated text.
    o << "- Source: `" << e.tag.file << "`\n\n";
}

}  // namespace

std::string RenderMarkdown(const Result &r, const std::vector<ExportName> &exports) {
    const std::vector<ExportName> same = Unchanged(r, exports);
    std::ostringstream o;
    o << "# Where results differ from the literal algorithms\n\n"
         "Every export keeps the bits of its literal algorithm wherever that algorithm gives the right "
         "answer. Where it gives a plainly wrong number for valid input (an infinity for a finite value, "
         "NaN, a probability outside [0, 1], a search that gives up, digits lost in a tail), a named "
         "predicate next to the code switches to a sound method in that region only. This page lists "
         "every such region, in the export's own arguments, with one call that shows it: what the "
         "literal algorithm gives there, what this library gives, and the true value. Results stored "
         "from the literal algorithm outside these regions are this library's results, bit for bit.\n\n"
         "The page is generated (`cmake --build build --target compat_update`, from the `// compat` "
         "tags in the sources and the examples in `tools/compat/examples/`); the test suite "
         "regenerates it and fails when it is out of date, when a predicate calls its example literal "
         "or when an example no longer differs. The same data, for programs: "
         "[compatibility.json](compatibility.json); from a shell: `calvora --compat NAME`.\n\n";
    o << "## Exports whose results never differ\n\n";
    o << same.size() << " of the " << exports.size()
      << " exports give the literal algorithm's results for every argument:\n\n";
    for (const std::string &h : Headers(exports)) {
        std::vector<std::string> names;
        for (const ExportName &x : same)
            if (x.header == h) names.push_back(x.name);
        if (!names.empty()) o << "- " << HeaderTitle(h) << ": " << Joined(names, ", ") << "\n";
    }
    o << "\n## Exports with regions of their own\n\n";
    std::map<std::string, std::string> header_of;
    std::map<std::string, int> position;
    for (size_t i = 0; i < exports.size(); ++i) {
        header_of.emplace(exports[i].name, exports[i].header);
        position.emplace(exports[i].name, static_cast<int>(i));
    }
    for (const std::string &h : Headers(exports)) {
        // entries listed under another header that name exports of this one
        std::vector<std::pair<int, std::string>> elsewhere;   // export position, line
        bool any = false;
        for (const Entry &e : r.entries) {
            any = any || e.header == h;
            // Entries of this header are printed in full below. The others are searched for
            // exports declared here: an entry naming Add and Sqrt is printed under arith, and
            // elementary gets a line pointing to it.
            if (e.header == h) continue;
            for (const std::string &name : e.tag.exports)
                if (header_of[name] == h)
                    elsewhere.emplace_back(position[name], name + ": `" + e.tag.id + "` under " + HeaderTitle(e.header));
        }
        if (!any && elsewhere.empty()) continue;
        o << "### " << HeaderTitle(h) << "\n\n";
        for (const Entry &e : r.entries)
            if (e.header == h) WriteEntry(o, e);
        if (!elsewhere.empty()) {
            o << "Also here:\n\n";
            // Sorted by export position alone; the stable sort keeps several entries for one
            // export in entry order.
            std::stable_sort(elsewhere.begin(), elsewhere.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            for (const auto &line : elsewhere) o << "- " << line.second << "\n";
            o << "\n";
        }
    }
    return o.str();
}

std::string RenderJson(const Result &r, const std::vector<ExportName> &exports) {
    const std::vector<ExportName> same = Unchanged(r, exports);
    std::ostringstream o;
    o << "{\n  \"exports\": " << exports.size() << ",\n  \"exports_with_entries\": " << exports.size() - same.size()
      << ",\n  \"never_differ\": [";
    for (size_t i = 0; i < same.size(); ++i)
        o << (i ? ", " : "") << Quote(same[i].name);
    o << "],\n  \"by_export\": {";
    // Exports without entries are skipped, so a loop index could not tell whether a comma is due.
    bool first = true;
    for (const ExportName &x : exports) {
        std::vector<std::string> ids;
        for (const Entry &e : r.entries)
            if (std::find(e.tag.exports.begin(), e.tag.exports.end(), x.name) != e.tag.exports.end())
                ids.push_back(Quote(e.tag.id));
        if (ids.empty()) continue;
        o << (first ? "\n    " : ",\n    ") << Quote(x.name) << ": [" << Joined(ids, ", ") << "]";
        first = false;
    }
    o << "\n  },\n  \"entries\": [";
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry &e = r.entries[i];
        std::vector<std::string> names;
        for (const std::string &n : e.tag.exports) names.push_back(Quote(n));
        // Results are written as JSON strings, since JSON numbers have no form for infinity or
        // NaN.
        o << (i ? "," : "") << "\n    {\"id\": " << Quote(e.tag.id) << ", \"exports\": [" << Joined(names, ", ")
          << "], \"header\": " << Quote(e.header) << ",\n     \"region\": " << Quote(e.tag.region)
          << ",\n     \"call\": " << Quote(e.call) << ", \"literal\": " << Quote(e.literal)
          << ", \"literal_note\": " << Quote(e.literal_note) << ",\n     \"ours\": " << Quote(e.ours)
          << ", \"reference\": " << Quote(e.reference) << ",\n     \"why\": " << Quote(e.tag.why)
          << ", \"source\": " << Quote(e.tag.file) << "}";
    }
    o << "\n  ]\n}\n";
    return o.str();
}

}  // namespace compat
