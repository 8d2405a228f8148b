// The libraries as a host sees them: loaded with dlopen, exports resolved by
// name, and nothing but the export list visible in the dynamic symbol table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Blank lines are dropped, so a trailing empty line adds no name. A file that cannot be opened
// gives an empty list, which the count checks in TablesAreComplete turn into a failure.
std::vector<std::string> ReadList(const char *path) {
    std::ifstream in(path);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// Defined, dynamically visible symbols of a shared object: "name type value size" lines.
std::set<std::string> DynamicSymbols(const char *lib) {
    std::set<std::string> out;
    const std::string cmd = std::string("nm -D --defined-only --format=posix ") + lib;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char name[512], type;
    // The width 511 leaves room for the terminating null in name[512]. The value and size columns
    // are skipped by the suppressed conversion, which is not counted, so a full line yields 2.
    while (std::fscanf(p, "%511s %c%*[^\n]", name, &type) == 2)
        if (type != 'A') out.insert(name);   // 'A': version node names, not symbols
    pclose(p);
    return out;
}

// Checks both directions: dlsym finds each listed name, and the set comparison fails on a symbol
// the list lacks.
void CheckLibrary(const char *lib, const char *list) {
    const std::vector<std::string> names = ReadList(list);
    void *h = dlopen(lib, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    for (const std::string &n : names) EXPECT_NE(dlsym(h, n.c_str()), nullptr) << n;
    // The mangled form of calvora::WorkingDigits(), a C++ function that must not be reachable by
    // name.
    EXPECT_EQ(dlsym(h, "_ZN7calvora13WorkingDigitsEv"), nullptr);
    dlclose(h);
    const std::set<std::string> want(names.begin(), names.end());
    EXPECT_EQ(DynamicSymbols(lib), want);
}

TEST(Exports, CalvoraResolvesExactlyItsExportList) { CheckLibrary(CALVORA_LIB, CALVORA_EXPORTS); }
TEST(Exports, NorvaleResolvesExactlyItsExportList) { CheckLibrary(NORVALE_LIB, NORVALE_EXPORTS); }

TEST(Exports, ListIsInByteOrder) {
    const std::vector<std::string> names = ReadList(CALVORA_EXPORTS);
    // The comparison is strict, so a duplicated name fails as well as a misplaced one.
    for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
}

TEST(Exports, TablesAreComplete) {
    EXPECT_EQ(ReadList(CALVORA_EXPORTS).size(), 235u);
    EXPECT_EQ(ReadList(NORVALE_EXPORTS).size(), 4u);
}

// Ordinals of the Windows module-definition files: ascending byte order of the
// names, capitals first, then the underscore, then small letters.
TEST(Exports, OrdinalsFollowTheByteOrderOfTheNames) {
    // Lines without " @" are skipped. "  ACos @1" is cut at the " @" to "  ACos", loses its
    // leading spaces and pairs with 1.
    auto ordinals = [](const char *def) {
        std::ifstream in(def);
        std::vector<std::pair<std::string, int>> out;
        std::string name, at;
        for (std::string line; std::getline(in, line);) {
            const auto pos = line.find(" @");
            if (pos == std::string::npos) continue;
            name = line.substr(0, pos);
            name.erase(0, name.find_first_not_of(' '));
            out.emplace_back(name, std::stoi(line.substr(pos + 2)));
        }
        return out;
    };
    const auto cv = ordinals(CALVORA_DEF);
    // A sample, searched for pair by pair; "Abs" follows "ACoth" because 'C' sorts before 'b' in
    // byte order. The shorter Norvale list is compared whole, order included.
    const std::pair<std::string, int> cv_want[] = {
        {"ACos", 1},     {"ACosh", 2},  {"ACot", 3},   {"ACoth", 4}, {"Abs", 9},
        {"Add", 10},     {"Epsilon", 88}, {"_AngSup", 193}, {"ggT", 231},
        {"kgV", 232},    {"nCr", 233},  {"nCr2", 234}, {"nPr", 235}};
    for (const auto &w : cv_want)
        EXPECT_NE(std::find(cv.begin(), cv.end(), w), cv.end()) << w.first << " @" << w.second;
    const auto nv = ordinals(NORVALE_DEF);
    const std::vector<std::pair<std::string, int>> nv_want = {
        {"EI", 1}, {"ES", 2}, {"Info", 3}, {"Tolerance", 4}};
    EXPECT_EQ(nv, nv_want);
}

TEST(Exports, CallsThroughTheLoadedLibrary) {
    void *h = dlopen(CALVORA_LIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto round = reinterpret_cast<double (*)(double, int)>(dlsym(h, "Round"));
    auto eps = reinterpret_cast<double (*)()>(dlsym(h, "Epsilon"));
    // Both pointers must be non-null before the calls below, and the library stays open until
    // those are done.
    ASSERT_TRUE(round && eps);
    // A tie that rounds away from zero; half-to-even would give 2.
    EXPECT_EQ(round(2.5, 0), 3.0);
    EXPECT_EQ(eps(), 0x1p-52);
    dlclose(h);
}

}  // namespace
