/*
 * Checks text measurement in three layers: sizes and line breaks computed from a simple width
 * model, the stepping through UTF-8 code points, and a bitmap font whose widths are parsed from
 * its description. The calls share no state here, so the tests need no fixture and can run in any
 * order. Malformed input must give a defined result in each layer.
 */
#include "eng/node/TextMetrics.h"
#include "eng/base/Utf8.h"
#include "eng/texture/BitmapFont.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// One row of the table. A width or height of 0 in dimensions means no limit on that side, and a
// given one becomes the size returned.
struct MetricCase {
    const char* name;
    std::string text;
    float size;
    Size dimensions;
    Size expected;
    std::vector<std::string> lines; // checked when not empty
};

} // namespace

// Expected values are worked out by hand from the model: ASCII 11/20 of the size, other code points
// the full size, a tab four spaces, line height ceil(1.25 × size).
TEST(TextMetrics, ContentSizesFollowTheModel) {
    const std::vector<MetricCase> cases = {
        {"ascii", "abc", 20, {}, {33, 25}, {"abc"}},
        {"wide", "日本", 20, {}, {40, 25}, {}},
        {"fractional width rounds up", "x", 23, {}, {13, 29}, {}},
        {"tab is four spaces", "a\tb", 10, {}, {33, 13}, {}},
        {"newline and widest line", "ab\ncdef", 20, {}, {44, 50}, {"ab", "cdef"}},
        {"trailing newline adds a line", "ab\n", 20, {}, {22, 50}, {"ab", ""}},
        {"empty text", "", 20, {}, {0, 0}, {}},
        {"control characters are zero width", "a\rb", 20, {}, {22, 25}, {}},
        {"invalid bytes count as one wide code point", "\xff", 20, {}, {20, 25}, {}},
        {"wrap at spaces", "aaa bbb ccc", 20, {80, 0}, {80, 50}, {"aaa bbb", "ccc"}},
        {"spaces at a wrap are dropped", "aaa     bbb", 20, {40, 0}, {40, 50}, {"aaa", "bbb"}},
        {"a long word breaks between code points",
         "abcdefghij",
         20,
         {50, 0},
         {50, 75},
         {"abcd", "efgh", "ij"}},
        {"wide text breaks anywhere", "日本語です", 20, {50, 0}, {50, 75}, {"日本", "語で", "す"}},
        {"mixed", "ab 日本", 20, {60, 0}, {60, 50}, {"ab 日", "本"}},
        {"a fixed height wins", "abc", 20, {100, 300}, {100, 300}, {}},
        {"exact fit stays on one line", "aaa", 20, {33, 0}, {33, 25}, {"aaa"}},
        {"newlines still break when wrapping", "a\nb", 20, {100, 0}, {100, 50}, {"a", "b"}},
        {"a negative size measures nothing", "abc", -5, {}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextMetrics::contentSize(c.text, c.size, c.dimensions), c.expected);
        if (!c.lines.empty()) {
            // Passes just the width, because height has no part in where lines break.
            EXPECT_EQ(TextMetrics::lines(c.text, c.size, c.dimensions.width), c.lines);
        }
    }
    EXPECT_EQ(TextMetrics::lineHeight(23), 29);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'A', 20), 11);
    EXPECT_DOUBLE_EQ(TextMetrics::advance(U'あ', 20), 20);
}

TEST(TextMetrics, CodePointStepping) {
    // "aé日😀": 1, 2, 3 and 4 bytes.
    const std::string text = "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80";
    // Counts code points, not the 10 bytes.
    EXPECT_EQ(Utf8::length(text), 4u);
    EXPECT_EQ(Utf8::truncate(text, 3), "a\xc3\xa9\xe6\x97\xa5");
    // A limit above the length returns the text whole.
    EXPECT_EQ(Utf8::truncate(text, 10), text);
    EXPECT_EQ(Utf8::dropLast(text), "a\xc3\xa9\xe6\x97\xa5");
    // Valid text must survive decoding and encoding byte for byte.
    EXPECT_EQ(Utf8::encode(Utf8::decode(text)), text);
    // A cut sequence, an overlong form and a surrogate each count as single replaced bytes.
    EXPECT_EQ(Utf8::length("\xe6\x97"), 2u);
    EXPECT_EQ(Utf8::length("\xc0\xaf"), 2u);
    EXPECT_EQ(Utf8::decode("\xed\xa0\x80").front(), Utf8::kReplacement);
    EXPECT_EQ(Utf8::dropLast(""), "");
}

TEST(TextMetrics, BitmapFontReadsLineHeightAndAdvances) {
    // Mixes forms the parser must accept: repeated spaces, a CRLF ending, missing fields and a
    // character outside ASCII (26085 is 日).
    const std::string fnt =
        "info face=\"Num Font\" size=32\n"
        "common lineHeight=40 base=30 scaleW=256 scaleH=256 pages=1\n"
        "page id=0 file=\"num.png\"\n"
        "chars count=3\n"
        "char id=48 x=0 y=0 width=20 height=30 xoffset=0 yoffset=0 xadvance=21 page=0\n"
        "char id=49   x=20 y=0 width=10 height=30 xoffset=0 yoffset=0 xadvance=12 page=0\r\n"
        "char id=26085 x=0 y=0 xadvance=33\n"
        "char id=50 xadvance=oops\n";
    BitmapFont* font = BitmapFont::parse(fnt);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 40);
    EXPECT_EQ(font->advance(U'0'), 21);
    EXPECT_EQ(font->advance(U'2'), 0); // unreadable advance: no glyph
    // 21 + 12 + 21 + 12 = 66, on one line of 40.
    EXPECT_EQ(font->measure("0101"), Size(66, 40));
    // The wider second line decides: 33 + 12 = 45 against 21. Two lines give 2 × 40 = 80.
    EXPECT_EQ(font->measure("0\n日1"), Size(45, 80));
    EXPECT_EQ(font->measure(""), Size(0, 0));
    EXPECT_EQ(BitmapFont::parse("char id=48 xadvance=3\n"), nullptr); // no line height
}
