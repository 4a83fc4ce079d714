/*
 * Drives the small card frame, and the card node that owns one, through data indexes and state
 * values, and reads back pictures, labels and visibility. Card kinds enter the card tables as SQL
 * given to the fixture, and a single frame hangs on the fixture's scene for a whole test. Several
 * tests set a full card first and then change the same frame, so anything left over from the
 * earlier card shows up as a failure. The last test replaces the layout file to reach the path
 * where no frame can be made.
 */
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"

#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/texture/SpriteFrameCache.h"

#include "CardsFixture.h"

#include <gtest/gtest.h>

namespace {

// Kinds of every rarity, and kinds whose picture names must not be opened.
const char* const kKinds = "INSERT INTO UserCardData (idx, Attr1, Rank, MaxRank, EName) VALUES"
                           " (601, 1, 5, 5, 'Five'), (602, 2, 4, 5, 'Four'), (603, 3, 3, 4, 'Three'),"
                           " (604, 4, 2, 3, 'Two'), (605, 5, 1, 2, 'One'),"
                           " (611, 1, 1, 2, 'Up'), (612, 1, 1, 2, 'Root'), (613, 1, 1, 2, 'Back'),"
                           " (614, 1, 1, 2, 'Gone');"
                           "INSERT INTO Resource_card (idx, smallSize) VALUES"
                           " (601, 'card_0001_s.png'), (602, 'card_0002_s.png'), (603, 'card_0003_s.png'),"
                           " (604, 'card_0005_s.png'), (605, 'card_0001_s.png'),"
                           " (611, '../card_0001_s.png'), (612, '/card_0001_s.png'),"
                           " (613, 'sub\\card_0001_s.png'), (614, 'missing.png');";

// The members are built in the order fixture, then frame, because the constructor body needs the
// fixture's scene. The frame is a plain pointer that this class never deletes.
class CardFrame : public ::testing::Test {
protected:
    // The SQL goes in before any data index is set, so kinds 601 to 605 and 611 to 614 can be
    // looked up by the tests.
    CardFrame() : fixture(kKinds) {
        frame = kvSmallCardFrame::getCardFrame();
        fixture.scene->addChild(frame);
    }
    // Works backwards from a sprite to the name of its picture by comparing texture rectangles
    // with the cached frames. An empty result means no sprite or a hidden one, and "?" means a
    // visible sprite that matches none of the ten names. Since only rectangles are compared, names
    // with equal rectangles would all report the first one tried.
    static std::string markFrame(eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        if (!s || !s->isVisible())
            return "";
        for (int r = 1; r <= 5; ++r) {
            for (const char* prefix : {"CARD_RARE_", "CARD_MAXRARE_"}) {
                const std::string name = prefix + std::to_string(r) + ".png";
                // The lookup is tested first because the second half calls getRect() on its
                // result, which would be a null dereference for a name that is not cached.
                if (eng::SpriteFrameCache::getInstance()->spriteFrameByName(name) &&
                    s->getTextureRect() ==
                        eng::SpriteFrameCache::getInstance()->spriteFrameByName(name)->getRect())
                    return name;
            }
        }
        return "?";
    }
    CardsFixture fixture;
    kvSmallCardFrame* frame = nullptr;
};

TEST_F(CardFrame, RarityChoosesTheFrameAndTheMarks) {
    ASSERT_NE(frame, nullptr);
    // Rank picks the frame and the first mark, MaxRank the second mark. Kind 602 has Rank 4 and
    // MaxRank 5, so it expects the R frame, CARD_RARE_4 and CARD_MAXRARE_5. Ranks 3 and 4 share
    // the R frame, ranks 1 and 2 the N frame, and 5 alone gets SR.
    struct Row {
        int kind;
        const char *frameFile, *mark, *maxMark, *name;
    } rows[] = {
        {601, "CARD_FRAME_SR.png", "CARD_RARE_5.png", "CARD_MAXRARE_5.png", "Five"},
        {602, "CARD_FRAME_R.png", "CARD_RARE_4.png", "CARD_MAXRARE_5.png", "Four"},
        {603, "CARD_FRAME_R.png", "CARD_RARE_3.png", "CARD_MAXRARE_4.png", "Three"},
        {604, "CARD_FRAME_N.png", "CARD_RARE_2.png", "CARD_MAXRARE_3.png", "Two"},
        {605, "CARD_FRAME_N.png", "CARD_RARE_1.png", "CARD_MAXRARE_2.png", "One"},
    };
    for (const Row& r : rows) {
        frame->setDataIndex(r.kind);
        EXPECT_EQ(frame->getShownFrame(), r.frameFile) << r.kind;
        EXPECT_EQ(frame->getFrame()->getAnchorPoint(), eng::Point(0, 0));
        EXPECT_EQ(frame->getFrame()->getZOrder(), -1);
        EXPECT_EQ(markFrame(frame->getRareMark()), r.mark) << r.kind;
        EXPECT_EQ(markFrame(frame->getMaxRareMark()), r.maxMark) << r.kind;
        EXPECT_EQ(frame->getRareMark()->getZOrder(), 1);
        EXPECT_EQ(frame->getRareMark()->getAnchorPoint(), eng::Point(0, 0.5f));
        EXPECT_EQ(frame->getNameLabel()->getString(), r.name);
        EXPECT_TRUE(frame->getCardImage()->isVisible());
        EXPECT_TRUE(frame->getAttributeMark()->isVisible());
        EXPECT_FLOAT_EQ(frame->getAttributeMark()->getScaleX(), 0.88f);
        // One of each picture stays: the replaced ones left their parent.
        EXPECT_EQ(frame->getCardImage()->getParent(), frame);
    }
    // Counted after five kinds have passed through the same frame. If each of the four later
    // changes left its old picture behind, the total would be ten instead of six.
    size_t sprites = 0;
    for (eng::Node* child : frame->getChildren())
        sprites += dynamic_cast<eng::Sprite*>(child) != nullptr;
    EXPECT_EQ(sprites, 6u); // picture, frame, two marks, attribute, lock
}

// Kinds 611 to 613 name the same file that 601 loads, but with a path part in front. A frame that
// merely stripped the path would show that picture and fail here. Kind 614 has a plain name with
// no such file.
TEST_F(CardFrame, AnUnsafeOrMissingPictureNameLeavesThePictureHidden) {
    for (int kind : {611, 612, 613, 614}) {
        // Returning to 601 before each bad kind makes sure a picture is showing, so the hidden
        // state below must come from the bad name.
        frame->setDataIndex(601);
        ASSERT_TRUE(frame->getCardImage()->isVisible());
        frame->setDataIndex(kind);
        EXPECT_FALSE(frame->getCardImage()->isVisible()) << kind; // not the previous card's picture
        EXPECT_EQ(frame->getShownPicture(), "") << kind;
        // Only the picture is withheld: the card's row is still found and its name is shown.
        EXPECT_EQ(frame->getNameLabel()->getString().empty(), false);
    }
}

// Starting from 601 puts the SR frame, both marks and a name in place, so each check sees a real
// change. The frame picture does not vanish but falls back to the N one.
TEST_F(CardFrame, DataIndexZeroClearsTheFrame) {
    frame->setDataIndex(601);
    frame->setDataIndex(0);
    EXPECT_FALSE(frame->getCardImage()->isVisible());
    EXPECT_EQ(frame->getShownFrame(), "CARD_FRAME_N.png");
    EXPECT_FALSE(frame->getAttributeMark()->isVisible());
    EXPECT_FALSE(frame->getRareMark()->isVisible());
    EXPECT_FALSE(frame->getMaxRareMark()->isVisible());
    EXPECT_EQ(frame->getNameLabel()->getString(), "");
}

TEST_F(CardFrame, StateTextsFollowBothTablesAndIgnoreOtherValues) {
    // Labels are numbered from 1 and the vector from 0, so texts()[0] is state label 1. The lambda
    // reads the labels afresh at each call.
    auto texts = [&] {
        std::vector<std::string> out;
        for (int i = 1; i <= 4; ++i)
            out.push_back(frame->getStateLabel(i)->getString());
        return out;
    };
    frame->setCardState(false, 0, false, 0, false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(frame->getLastStateGroup()->isVisible());
    EXPECT_FALSE(frame->getLock()->isVisible());
    EXPECT_FALSE(frame->getStateGroup()->isVisible());

    const char* first[] = {"", "In deck", "Evolving", "Powering up", "Material", "To sell", "Favourite"};
    // State 0 leaves the first label empty while the second label and the lock still show, so
    // these do not depend on the state number.
    for (int s = 0; s <= 6; ++s) {
        frame->setCardState(true, s, true, 0, true);
        EXPECT_EQ(texts()[0], first[s]) << s;
        EXPECT_EQ(texts()[1], "No material");
        EXPECT_TRUE(frame->getLock()->isVisible());
        EXPECT_TRUE(frame->getStateGroup()->isVisible());
    }
    // A value fills at most one of the two lower labels, and 0 fills neither and hides their
    // group.
    struct Lower {
        const char *third, *fourth;
    } lower[] = {{"", ""},
                 {"Can evolve", ""},
                 {"", "Materials missing"},
                 {"Gold missing", ""},
                 {"", "Level too low"},
                 {"Can power up", ""},
                 {"Skill up", ""},
                 {"", "Cost over"},
                 {"", "Cannot sell"}};
    // The values run upwards on one frame, so each must also blank what the last one wrote: 2
    // fills the fourth label, then 3 fills the third and has to empty the fourth.
    for (int l = 0; l <= 8; ++l) {
        frame->setCardState(true, 1, false, l, false);
        EXPECT_EQ(texts()[2], lower[l].third) << l;
        EXPECT_EQ(texts()[3], lower[l].fourth) << l;
        EXPECT_EQ(frame->getLastStateGroup()->isVisible(), l != 0) << l;
    }
    // Beyond the tables: the state and lower texts stay.
    frame->setCardState(true, 4, false, 5, false);
    // These lie just outside the tables: 7 follows the last state 6, 9 follows the last lower
    // value 8, and -1 is below both.
    frame->setCardState(true, 7, false, 9, false);
    frame->setCardState(true, -1, false, -1, false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Material", "", "Can power up", ""}));
    EXPECT_TRUE(frame->getLastStateGroup()->isVisible());
}

// Giving a node a card only marks its picture as pending; showImage does the loading.
TEST_F(CardFrame, ACardNodeLoadsItsPictureOnlyWhenAsked) {
    CardsFixture::own({{1, 601}, {2, 602}});
    kvUserCardUI* node = kvUserCardUI::create(0);
    ASSERT_NE(node->getCardImageFrame(), nullptr);
    EXPECT_EQ(node->getCardImageFrame()->getTag(), kvUserCardUI::kFrameTag);
    EXPECT_FLOAT_EQ(node->getCardImageFrame()->getScaleX(), 0.9f);
    EXPECT_EQ(node->getCardImageFrame()->getAnchorPoint(), eng::Point(0.5f, 0.2f));

    node->setCardData(1);
    EXPECT_TRUE(node->isPicturePending());
    EXPECT_TRUE(node->isNeedStateUpdate());
    EXPECT_EQ(node->getCardImageFrame()->getShownPicture(), ""); // not yet loaded
    // The flag is still up from the first setCardData. It has to be lowered here, or the check
    // below could not tell whether repeating the same card raises it again.
    node->setStateUpdate();
    node->setCardData(1); // the same card again
    EXPECT_FALSE(node->isNeedStateUpdate());
    node->showImage();
    EXPECT_FALSE(node->isPicturePending());
    EXPECT_EQ(node->getCardImageFrame()->getShownPicture(), "card_0001_s.png");

    // Going from card 1 to none counts as a change, so the state flag rises, but there is no
    // picture to wait for and a later showImage loads nothing.
    node->setCardData(0);
    EXPECT_FALSE(node->isPicturePending());
    EXPECT_TRUE(node->isNeedStateUpdate());
    EXPECT_FALSE(node->getCardImageFrame()->getCardImage()->isVisible());
    node->showImage();
    EXPECT_EQ(node->getCardImageFrame()->getShownPicture(), "");

    node->setVisible(false);
    EXPECT_FALSE(node->getCardImageFrame()->isVisible());
}

TEST_F(CardFrame, AMissingLayoutGivesNoFrameAndACardNodeThatIgnoresCalls) {
    // The replacement is a bare layer under the layout's own name, without the frame the factory
    // looks for.
    Sandbox::writeFile(fixture.base.sandbox.writable() + "COMMON_CARDS_IMAGE.ccbi",
                       R"({"layout": 1, "root": {"class": "Layer"}})");
    // The fixture has already made a frame from the real layout, so cached file entries must go
    // before the replacement can be picked up.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    eng::Log::Capture capture;
    EXPECT_EQ(kvSmallCardFrame::getCardFrame(), nullptr);
    kvUserCardUI* node = kvUserCardUI::create(5);
    EXPECT_EQ(node->getCardImageFrame(), nullptr);
    node->showImage();
    node->setCardData(0);
    node->setVisible(true);
    // The count also proves that the three calls on the frameless node log nothing under "cards".
    EXPECT_EQ(capture.texts("cards").size(), 2u); // one line per attempt
}

} // namespace
