// The generator's join of tags and examples: every way an entry can stop holding is
// reported, and a tag line is read only in its one form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator.hpp"

namespace {

bool Mentions(const std::vector<std::string> &problems, const std::string &what) {
    for (const std::string &p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

const std::vector<compat::ExportName> kExports = {
    {"calvora", "Add", "arith"}, {"calvora", "Sub", "arith"}, {"calvora", "Sqrt", "elementary"}};

compat::Tag MakeTag(const std::string &id) { return {id, {"Add"}, "x > 1", "the sum wraps", "calvora/arith/arith.cpp", 7}; }

compat::Example MakeExample(const std::string &id, bool literal_region, std::string ours, std::string literal) {
    return {id, "Add(2, 3)", [=] { return literal_region; }, [=] { return ours; }, [=] { return literal; }, "", "5"};
}

TEST(CompatGenerator, ReportsEveryEntryThatDoesNotHold) {
    struct Case {
        const char *what;
        std::vector<compat::Tag> tags;
        std::vector<compat::Example> examples;
        const char *problem;
    };
    const Case cases[] = {
        {"predicate says literal", {MakeTag("a")}, {MakeExample("a", true, "5", "4")}, "calls Add(2, 3) literal"},
        {"no difference left", {MakeTag("a")}, {MakeExample("a", false, "5", "5")}, "no longer differs"},
        {"tag without example", {MakeTag("a")}, {}, "has no example"},
        {"example without tag", {}, {MakeExample("a", false, "5", "4")}, "has no tag"},
        {"no literal value, no note", {MakeTag("a")}, {MakeExample("a", false, "5", "")}, "neither a literal value"},
        {"unknown export", {{"a", {"Mul"}, "r", "w", "f.cpp", 1}}, {MakeExample("a", false, "5", "4")}, "Mul is not an export"},
    };
    for (const Case &c : cases) {
        const compat::Result r = compat::Evaluate(c.tags, c.examples, kExports);
        EXPECT_TRUE(Mentions(r.problems, c.problem)) << c.what;
    }
    // the sound entry: no problem, its exports no longer among those that never differ,
    // and listed under its first export's header, named under the other's
    compat::Tag two = MakeTag("a");
    two.exports.push_back("Sqrt");
    const compat::Result good = compat::Evaluate({two}, {MakeExample("a", false, "5", "4")}, kExports);
    EXPECT_TRUE(good.problems.empty());
    ASSERT_EQ(compat::Unchanged(good, kExports).size(), 1u);
    EXPECT_EQ(compat::Unchanged(good, kExports)[0].name, "Sub");
    const std::string md = compat::RenderMarkdown(good, kExports);
    EXPECT_NE(md.find("`Add(2, 3)` = 4"), std::string::npos);
    EXPECT_NE(md.find("- Sqrt: `a` under calvora/arith.h"), std::string::npos);
}

TEST(CompatGenerator, ReadsTagLinesInTheirOneForm) {
    struct Case {
        const char *line;
        const char *id;   // "" when the line is no tag
        bool malformed;
    };
    const Case cases[] = {
        {"    // compat Bino.wrap: BinoPDF, BinoCDF | n > 33 | coefficients wrap", "Bino.wrap", false},
        {"// compat Bino.wrap: BinoPDF | n > 33", "", true},        // a part missing
        {"// compat Erf.tail: Erf | |x| > 6 | lost", "Erf.tail", false},   // |x| inside a part
        {"// compat Bino wrap: BinoPDF | n | w", "", true},          // a blank in the id
        {"// compatible with the old rounding", "", false},           // prose, not a tag
        {"x = 1;  // compat x: A | b | c", "", false},                // only whole comment lines
    };
    for (const Case &c : cases) {
        bool malformed;
        const compat::Tag t = compat::ParseTag(c.line, &malformed);
        EXPECT_EQ(t.id, c.id) << c.line;
        EXPECT_EQ(malformed, c.malformed) << c.line;
    }
    bool malformed;
    const compat::Tag t = compat::ParseTag("// compat Bino.wrap: BinoPDF, BinoCDF | n > 33 | wrap", &malformed);
    EXPECT_EQ(t.exports, (std::vector<std::string>{"BinoPDF", "BinoCDF"}));
    EXPECT_EQ(t.region, "n > 33");
}

}  // namespace
