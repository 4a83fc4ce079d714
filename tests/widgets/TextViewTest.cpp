/*
 * Loads the common text layer from a layout and checks how a text changes its label and its size.
 * A text shorter than the view is moved up to the top, and a longer one makes the layer grow.
 * Without a label in the layout the calls change nothing. The layout decides where the label
 * starts, so tests read that position before they set a text.
 */
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonViewLayer.h"

#include "eng/node/TextLabel.h"
#include "eng/node/TextMetrics.h"

#include "support/Sandbox.h"

#include "WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

class TextView : public ::testing::Test {
protected:
    // The default is the game's own layout. The last test passes a file written by itself, whose
    // root carries the class name given here.
    kvCommonViewLayer* load(const char* file = "COMMON_TEXT_LAYER.ccbi") {
        return addLayerFromCCBIReader<kvCommonViewLayer>(file, fixture.scene->getRootLayer(),
                                                         "COMMON_TEXT_LAYER");
    }
    WidgetFixture fixture;
};

TEST_F(TextView, CarriageReturnsBecomeLineFeeds) {
    kvCommonViewLayer* view = load();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getTextLabel(), nullptr);
    // Each carriage return is replaced on its own, so the pair \r\n turns into two line feeds.
    view->SetText("one\r\ntwo\rthree");
    EXPECT_EQ(view->getTextLabel()->getString(), "one\n\ntwo\nthree");
    EXPECT_EQ(view->getTextLabel()->getLines().size(), 4u); // an empty line between one and two
}

TEST_F(TextView, ShortTextKeepsTheViewHeightAndMovesToTheTop) {
    kvCommonViewLayer* view = load();
    ASSERT_NE(view, nullptr);
    eng::TextLabel* label = view->getTextLabel();
    float y = label->getPositionY();
    view->SetText("a\nb\nc", eng::Size(600, 500));
    float lines = 3 * eng::TextMetrics::lineHeight(label->getFontSize());
    // The label is 20 narrower than the view: 600 - 20 = 580.
    EXPECT_FLOAT_EQ(label->getDimensions().width, 580);
    EXPECT_FLOAT_EQ(label->getContentSize().height, lines);
    EXPECT_FLOAT_EQ(view->getContentSize().height, 500);
    EXPECT_FLOAT_EQ(view->getContentSize().width, 600);
    // The label rises by the height that its three lines leave unused, 500 less the lines.
    EXPECT_FLOAT_EQ(label->getPositionY(), y + 500 - lines);
}

TEST_F(TextView, LongTextGrowsTheLayerAndWrapsAtTheWidth) {
    kvCommonViewLayer* view = load();
    ASSERT_NE(view, nullptr);
    eng::TextLabel* label = view->getTextLabel();
    float y = label->getPositionY();
    std::string text;
    // Sixty words are far more than a view of 300 by 100 can hold.
    for (int i = 0; i < 60; ++i)
        text += "word" + std::to_string(i) + " ";
    view->SetText(text, eng::Size(300, 100));
    float height = label->getContentSize().height;
    // Makes sure that the text really wrapped before the heights are compared.
    EXPECT_GT(label->getLines().size(), 5u);
    EXPECT_FLOAT_EQ(height, label->getLines().size() * eng::TextMetrics::lineHeight(label->getFontSize()));
    // The text is taller than the 100 asked for, so the layer takes the label's height and the
    // label stays where the layout put it.
    EXPECT_FLOAT_EQ(view->getContentSize().height, height);
    EXPECT_FLOAT_EQ(label->getPositionY(), y);
}

TEST_F(TextView, WithoutABoundLabelNothingHappens) {
    Sandbox::writeFile(fixture.sandbox.writable() + "TEXT_NO_LABEL.ccbi",
                       R"({"layout": 1, "root": {"class": "COMMON_TEXT_LAYER", "size": [600, 400]}})");
    kvCommonViewLayer* view = load("TEXT_NO_LABEL.ccbi");
    ASSERT_NE(view, nullptr);
    view->SetText("text", eng::Size(600, 900));
    // Neither call may apply the height of 900, so the layout's 600 by 400 remains.
    view->FixViewSizeAccordingToSize(eng::Size(600, 900));
    EXPECT_EQ(view->getContentSize(), eng::Size(600, 400));
}

} // namespace
