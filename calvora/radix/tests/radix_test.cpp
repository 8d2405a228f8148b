// Bin, Oct, Hex and Dec through the public header.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calvora/radix.h"

namespace {

TEST(Radix, WritesDigitsOfTheUnsignedPattern) {
    struct Row { int32_t (*f)(int32_t, char *); int32_t n; const char *want; };
    const Row rows[] = {
        {Bin, 5, "101"},   {Bin, 0, "0"},     {Bin, -1, "11111111111111111111111111111111"},
        {Bin, INT32_MIN, "10000000000000000000000000000000"},
        {Hex, 255, "FF"},  {Hex, -1, "FFFFFFFF"},  {Hex, INT32_MIN, "80000000"},  {Hex, 0, "0"},
        {Hex, 0x0ABCDEF0, "ABCDEF0"},
        {Oct, 8, "10"},    {Oct, -1, "37777777777"},  {Oct, 1073741824, "10000000000"},
        {Oct, 0, "0"},     {Oct, INT32_MIN, "20000000000"},
    };
    for (const Row &r : rows) {
        char buf[40];
        std::memset(buf, 'x', sizeof buf);
        const int32_t len = r.f(r.n, buf);
        EXPECT_EQ(len, static_cast<int32_t>(std::strlen(r.want))) << r.want;
        EXPECT_STREQ(buf, r.want);
        EXPECT_EQ(buf[len + 1], 'x') << "wrote past the NUL for " << r.want;
    }
}

TEST(Radix, NullBufferGetsNothing) {
    EXPECT_EQ(Bin(-1, nullptr), 0);
    EXPECT_EQ(Oct(-1, nullptr), 0);
    EXPECT_EQ(Hex(12345, nullptr), 0);
}

TEST(Dec, Table) {
    struct Row { const char *text; int32_t want; };
    const Row rows[] = {
        {"&H1F", 31},          {"&h1f", 31},         {"&HFFFFFFFF", -1},   {"&H100000000", 0},
        {"&H7FFFFFFF", 2147483647},  {"&H80000000", INT32_MIN},  {"&B101", 5},  {"&b102", 2},
        {"&O17", 15},          {"&o8", 0},           {"&H1G", 1},          {"&H", 0},
        {"&", 0},              {"", 0},              {"31", 0},            {" &H1F", 0},
        {"&H 1F", 0},          {"&H-1", 0},          {"1F", 0},            {"&X1", 0},
        {"&17", 0},            {"&O37777777777", -1},  {"&Hf\xff", 15},    {"\xff&H1", 0},
        {"&\xc8" "1", 0},
    };
    for (const Row &r : rows) EXPECT_EQ(Dec(r.text), r.want) << '"' << r.text << '"';
    EXPECT_EQ(Dec(nullptr), 0);
}

TEST(Dec, LongTextsWrapAndStopAtTheNul) {
    // 1000 ones in binary wrap to the low 32 bits; a text just to its NUL, with nothing readable after.
    std::string s = "&B" + std::string(1000, '1');
    EXPECT_EQ(Dec(s.c_str()), -1);
    std::string h = "&H" + std::string(5000, '0') + "2A";
    EXPECT_EQ(Dec(h.c_str()), 42);
    // the text ends exactly at the end of its allocation: a read past the NUL would show under ASan
    char *exact = new char[5]{'&', 'h', 'a', 'B', '\0'};
    EXPECT_EQ(Dec(exact), 0xAB);
    delete[] exact;
}

TEST(Dec, ReadsBackWhatTheWritersProduce) {
    const int32_t values[] = {0, 1, -1, 255, INT32_MIN, INT32_MAX, 123456789, -987654321};
    for (int32_t n : values) {
        char buf[40];
        Bin(n, buf);
        EXPECT_EQ(Dec(("&B" + std::string(buf)).c_str()), n);
        Oct(n, buf);
        EXPECT_EQ(Dec(("&o" + std::string(buf)).c_str()), n);
        Hex(n, buf);
        EXPECT_EQ(Dec(("&H" + std::string(buf)).c_str()), n);
    }
}

}  // namespace
