// Info: the module name with the build's date and time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "norvale.h"

namespace {

TEST(Info, NamesTheModuleAndItsBuild) {
    const std::string text = Info();
    EXPECT_EQ(text, "norvale.dll wurde erstellt am " NORVALE_BUILD_DATE " um " NORVALE_BUILD_TIME ".");
    // Form: '#' a digit, anything else itself; then month, day, hours, minutes, seconds in range.
    const std::string form = "norvale.dll wurde erstellt am ##-##-#### um ##:##:##.";
    ASSERT_EQ(text.size(), form.size()) << text;
    for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] == '#') {
            EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
        } else {
            EXPECT_EQ(text[i], form[i]) << text;
        }
    }
    auto field = [&](size_t at) { return std::stoi(text.substr(at, 2)); };
    const size_t date = form.find('#'), time = form.find(':') - 2;
    EXPECT_TRUE(field(date) >= 1 && field(date) <= 12) << text;          // month
    EXPECT_TRUE(field(date + 3) >= 1 && field(date + 3) <= 31) << text;  // day
    EXPECT_LE(field(time), 23) << text;
    EXPECT_LE(field(time + 3), 59) << text;
    EXPECT_LE(field(time + 6), 59) << text;
}

TEST(Info, EachCallRebuildsTheSameText) {
    char *first = const_cast<char *>(Info());
    const std::string before = first;
    std::memset(first, 'x', before.size());   // a careless host scribbles on it
    EXPECT_EQ(std::string(Info()), before);
}

}  // namespace
