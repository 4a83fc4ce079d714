/*
 * Checks that labels report a content size that follows from their text, font size and dimensions,
 * and that it is worked out again after a change. Text and stroke labels are compared with
 * TextMetrics instead of fixed pixel values, so they follow the metric if it changes. Bitmap
 * labels add up the widths in their font file and use the same metric when that file is absent.
 */
#include "UiFixture.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/node/TextMetrics.h"
#include "eng/texture/BitmapFont.h"

using namespace eng;

TEST_F(UiFixture, LabelSizesFollowTheTextMetric) {
    TextLabel* notice = TextLabel::create("お知らせ: maintenance at 15:00", "NotoSansCJKjp-DemiLight", 23);
    EXPECT_EQ(notice->getContentSize(), TextMetrics::contentSize(notice->getString(), 23));
    EXPECT_EQ(notice->getFontName(), "NotoSansCJKjp-DemiLight");

    // A dimensions width wraps; the height follows the lines.
    const std::string body = "A long message that has to wrap inside the text view of a popup window.";
    TextLabel* wrapped = TextLabel::create(body, "Helvetica", 20, Size(200, 0), TextHAlignment::Center);
    EXPECT_EQ(wrapped->getContentSize(), TextMetrics::contentSize(body, 20, Size(200, 0)));
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GT(wrapped->getLines().size(), 2u);
    EXPECT_EQ(wrapped->getContentSize().height, TextMetrics::lineHeight(20) * wrapped->getLines().size());

    wrapped->setString("short");
    // One line is left, but the width stays at the 200 that was asked for; just the height
    // shrinks.
    EXPECT_EQ(wrapped->getContentSize(), Size(200, TextMetrics::lineHeight(20)));
    // Empty dimensions turn wrapping off, so the label goes back to the size of its text.
    wrapped->setDimensions(Size());
    wrapped->setFontSize(40);
    EXPECT_EQ(wrapped->getContentSize(), TextMetrics::contentSize("short", 40));

    StrokeLabel* caption = StrokeLabel::create("はい", "Helvetica", 24);
    caption->setStrokeColor(Color3B(10, 20, 30));
    caption->setStrokeSize(2);
    caption->setHorizontalAlignment(TextHAlignment::Right);
    // The stroke size of 2 adds nothing to the content size, so layout is the same as for a plain
    // label.
    EXPECT_EQ(caption->getContentSize(), TextMetrics::contentSize("はい", 24));
    EXPECT_EQ(caption->getStrokeColor(), Color3B(10, 20, 30));
    EXPECT_EQ(caption->getStrokeSize(), 2);
    EXPECT_EQ(caption->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_NE(dynamic_cast<RGBAProtocol*>(caption), nullptr);
}

TEST_F(UiFixture, BitmapLabelsReadTheirFontOrFallBack) {
    // The ids are character codes: 48 is "0", 18 wide, and 49 is "1", 10 wide. "1010" is therefore
    // 10 + 18 + 10 + 18 = 56 wide, and the height is the line height of 30.
    Sandbox::writeFile(pkg + "images/NUM.fnt", "common lineHeight=30 base=24\n"
                                               "char id=48 xadvance=18\nchar id=49 xadvance=10\n");
    BitmapLabel* stage = BitmapLabel::create("1010", "NUM.fnt");
    EXPECT_TRUE(stage->hasFont());
    EXPECT_EQ(stage->getContentSize(), Size(56, 30));
    stage->setString("0");
    EXPECT_EQ(stage->getContentSize(), Size(18, 30));
    BitmapFont::purgeCache(); // the label reads the font again on its next change
    stage->setString("00");
    EXPECT_EQ(stage->getContentSize(), Size(36, 30));

    BitmapLabel* missing = BitmapLabel::create("123", "NONE.fnt");
    EXPECT_FALSE(missing->hasFont());
    EXPECT_EQ(missing->getContentSize(), TextMetrics::contentSize("123", BitmapLabel::kFallbackFontSize));
}
