#include "framework/AttributeColor.h"
#include "framework/TextUtil.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include <vector>

TEST(TextHelpersTest, AttributeColours) {
    EXPECT_EQ(GetAttributeColor(1), (ATTRIBUTE_COLOR{251, 29, 29}));
    EXPECT_EQ(GetAttributeColor(2), (ATTRIBUTE_COLOR{255, 248, 59}));
    EXPECT_EQ(GetAttributeColor(3), (ATTRIBUTE_COLOR{98, 232, 46}));
    EXPECT_EQ(GetAttributeColor(4), (ATTRIBUTE_COLOR{199, 102, 255}));
    EXPECT_EQ(GetAttributeColor(5), (ATTRIBUTE_COLOR{69, 160, 254}));
    for (int other : {0, 6, -1}) {
        EXPECT_EQ(GetAttributeColor(other), (ATTRIBUTE_COLOR{255, 255, 255})) << other;
    }
}

TEST(TextHelpersTest, FileCaseTrimAndReplace) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case fileCases[] = {
        {"sounds/se_ok.WAV", "SOUNDS/SE_OK.wav"},
        {"no_dot_here", "no_dot_here"},
        {"a.b.C", "A.B.c"},
        {"\xc3\xa9t\xc3\xa9.PNG", "\xc3\xa9T\xc3\xa9.png"},
        {"", ""},
    };
    for (const auto& c : fileCases) {
        std::string s = c.in;
        convertToFileCase(s);
        EXPECT_EQ(s, c.out) << c.in;
    }

    EXPECT_EQ(trim(" \t \t", " \t"), "");
    EXPECT_EQ(trim("\t nick name \t", " \t"), "nick name");
    EXPECT_EQ(trim("", " "), "");
    EXPECT_EQ(trim("abc", ""), "abc");

    std::string text = "a\r\nb\r";
    replaceAll(text, "\r", "\n");
    EXPECT_EQ(text, "a\n\nb\n");
    std::string price = "+100+200";
    replaceAll(price, "+", "-");
    EXPECT_EQ(price, "-100-200");
    std::string restart = "aab";
    replaceAll(restart, "ab", "b"); // searching again from the start
    EXPECT_EQ(restart, "b");
    std::string growing = "xax";
    replaceAll(growing, "a", "aa"); // would never end if restarted
    EXPECT_EQ(growing, "xaax");
    std::string unchanged = "abc";
    replaceAll(unchanged, "", "z");
    EXPECT_EQ(unchanged, "abc");
}

TEST(TextHelpersTest, Utf8ToUtf16) {
    struct Case {
        const char* what;
        std::vector<unsigned char> in;
        std::vector<unsigned char> out;
    };
    const Case cases[] = {
        {"hangul", {0xEA, 0xB0, 0x80}, {0x00, 0xAC}},
        {"ascii", {'A', 'b'}, {'A', 0, 'b', 0}},
        {"two-byte", {0xC3, 0xA9}, {0xE9, 0x00}},
        {"stray continuation", {0x80, 'A'}, {0xFD, 0xFF, 'A', 0}},
        {"four-byte lead", {0xF0, 0x9F, 0x98, 0x80, 'x'}, {0xFD, 0xFF, 'x', 0}},
        {"cut off", {'a', 0xE3, 0x81}, {'a', 0, 0xFD, 0xFF}},
        {"cut off two-byte", {0xC3}, {0xFD, 0xFF}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> out(64, 0xEE);
        const int n = utf2uni(c.in.data(), c.in.size(), out.data(), 32);
        ASSERT_EQ(static_cast<size_t>(n), c.out.size()) << c.what;
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + n), c.out) << c.what;
        EXPECT_EQ(out[static_cast<size_t>(n)], 0xEE) << c.what;
    }
    // The capacity is never exceeded, whatever the input.
    const std::vector<unsigned char> many(100, 'z');
    std::vector<unsigned char> small(8, 0xEE);
    EXPECT_EQ(utf2uni(many.data(), many.size(), small.data(), 3), 6);
    EXPECT_EQ(small[6], 0xEE);
}

TEST(TextHelpersTest, MoneyFormat) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", "0"},
        {"999", "999"},
        {"1000", "1,000"},
        {"1234567", "1,234,567"},
        {"1200.50", "1,200.50"},
        {"0980", "980"},
        {"0", "0"},
        {"-1234", "-1,234"},
        {"2147483647", "2,147,483,647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertMoneyFormat(c.in), c.out) << c.in;
    }
    // An integer part that is not a 32-bit decimal number fails, and the failure reaches the caller.
    for (const char* bad : {"12a", "99999999999", "2147483648", ".5", "$100", " 100"})
        EXPECT_THROW(ConvertMoneyFormat(bad), std::bad_cast) << bad;
}
