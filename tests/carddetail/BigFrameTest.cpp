/*
 * Checks how the big card frame dresses itself for a card kind. The fixture fills the database
 * first, then the frame is created and put in the scene, and each setDataIndex call looks up a
 * kind and exchanges the picture, the border and the two rarity marks. The tests compare sprite
 * pointers as well as texture file names, because a kept sprite and a newly made one can show the
 * same file.
 */
#include "CardDetailFixture.h"

#include "cards/kvBigCardFrame.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"

namespace {

// Kinds 702..706 by rarity 2..6; 711..715 with pictures that cannot be used.
constexpr const char* kKinds =
    "INSERT INTO UserCardData (idx, Rank, MaxRank, Attr1, EName) VALUES"
    " (702, 2, 3, 1, 'Two'), (703, 3, 4, 2, 'Three'), (704, 4, 5, 3, 'Four'),"
    " (705, 5, 5, 4, 'Five'), (706, 6, 6, 5, 'Six'),"
    " (711, 2, 3, 1, 'Up'), (712, 2, 3, 1, 'Root'), (713, 2, 3, 1, 'Back'),"
    " (714, 2, 3, 1, 'Gone'), (715, 9, 9, 1, 'NoMarks');"
    "INSERT INTO Resource_card (idx, bigSize) VALUES"
    " (702, 'card_0001_l.png'), (703, 'card_0002_l.png'), (704, 'card_0003_l.png'),"
    " (705, 'card_0005_l.png'), (706, 'card_0006_l.png'),"
    " (711, '../card_0001_l.png'), (712, '/card_0001_l.png'),"
    " (713, 'sub\\card_0001_l.png'), (714, 'missing.png'), (715, 'card_0007_l.png');";

std::string fileOf(const eng::Sprite* s) {
    // A missing sprite or one without a texture gives an empty name, so a comparison fails with a
    // readable message instead of a crash. The folder is cut off because the key may be a path.
    const std::string key = s && s->getTexture() ? s->getTexture()->getKey() : std::string();
    const size_t slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

class BigFrame : public ::testing::Test {
protected:
    // The rows must be in the database before a kind is looked up, so the fixture is built first.
    // A null frame is not added to the scene; the tests then stop at their own assertion.
    BigFrame() : fixture(kKinds) {
        frame = kvBigCardFrame::getCardFrame();
        if (frame)
            fixture.scene->addChild(frame);
    }
    CardDetailFixture fixture;
    kvBigCardFrame* frame = nullptr;
};

TEST_F(BigFrame, RarityChoosesTheFrameAndEverySpriteIsExchangedInPlace) {
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getParent(), fixture.scene);
    EXPECT_EQ(frame->getAnchorPoint(), eng::Point(0.5f, 0.5f));
    EXPECT_FALSE(frame->isTouchEnabled());
    // Taken before the first exchange, as the sprites measured here are replaced later. The new
    // ones must take over these places and the mark's anchor.
    const eng::Point picturePlace = frame->getPicture()->getPosition();
    const eng::Point markPlace = frame->getRareMark()->getPosition();
    const eng::Point markAnchor = frame->getRareMark()->getAnchorPoint();
    struct Row {
        int kind;
        const char *frameFile, *picture, *name;
    } rows[] = {
        {702, "CARD_FRAME_N.png", "card_0001_l.png", "Two"},
        {703, "CARD_FRAME_R.png", "card_0002_l.png", "Three"},
        {704, "CARD_FRAME_R.png", "card_0003_l.png", "Four"},
        {705, "CARD_FRAME_SR.png", "card_0005_l.png", "Five"},
        {706, "CARD_FRAME_SR.png", "card_0006_l.png", "Six"},
    };
    eng::Sprite* before = frame->getFrame();
    for (const Row& r : rows) {
        frame->setDataIndex(r.kind);
        EXPECT_EQ(fileOf(frame->getFrame()), r.frameFile) << r.kind;
        EXPECT_EQ(fileOf(frame->getPicture()), r.picture) << r.kind;
        EXPECT_NE(frame->getFrame(), before) << r.kind; // exchanged again, not reused
        // Remembering the latest sprite makes the step from 703 to 704 count too: both use
        // CARD_FRAME_R.png, yet a new sprite is expected.
        before = frame->getFrame();
        EXPECT_EQ(frame->getPicture()->getZOrder(), -1);
        EXPECT_EQ(frame->getFrame()->getZOrder(), -1);
        EXPECT_EQ(frame->getRareMark()->getZOrder(), 1);
        EXPECT_EQ(frame->getMaxRareMark()->getZOrder(), 1);
        EXPECT_EQ(frame->getPicture()->getPosition(), picturePlace);
        EXPECT_EQ(frame->getRareMark()->getPosition(), markPlace);
        EXPECT_EQ(frame->getRareMark()->getAnchorPoint(), markAnchor);
        EXPECT_EQ(frame->getRareMark()->getParent(), frame);
        EXPECT_EQ(frame->getNameLabel()->getString(), r.name);
        EXPECT_TRUE(frame->getAttribute()->isVisible());
        EXPECT_FLOAT_EQ(frame->getAttribute()->getScaleX(), 0.88f);
    }
    // Counted after five exchanges: a replaced sprite that stayed attached would raise the number
    // above 5.
    size_t sprites = 0;
    for (eng::Node* child : frame->getChildren())
        sprites += dynamic_cast<eng::Sprite*>(child) != nullptr;
    EXPECT_EQ(sprites, 5u); // picture, frame, two marks, attribute
}

TEST_F(BigFrame, APictureFrameOrMarkThatCannotBeMadeKeepsTheSpriteThere) {
    ASSERT_NE(frame, nullptr);
    for (int kind : {711, 712, 713, 714}) {
        // Goes back to a good kind each time, so that the sprite to be kept is known and does not
        // depend on the kind tried before.
        frame->setDataIndex(702);
        eng::Sprite* picture = frame->getPicture();
        frame->setDataIndex(kind);
        // The pointer is what decides: 711, 712 and 713 end in the same file name that 702 shows,
        // so the name alone could not tell a kept picture from a reloaded one.
        EXPECT_EQ(frame->getPicture(), picture) << kind;
        EXPECT_EQ(picture->getParent(), frame) << kind;
        EXPECT_EQ(fileOf(picture), "card_0001_l.png") << kind;
    }
    frame->setDataIndex(702);
    eng::Sprite* mark = frame->getRareMark();
    eng::Sprite* maxMark = frame->getMaxRareMark();
    frame->setDataIndex(715); // rarity 9 names no mark
    EXPECT_EQ(frame->getRareMark(), mark);
    EXPECT_EQ(frame->getMaxRareMark(), maxMark);
    EXPECT_EQ(mark->getParent(), frame);
}

} // namespace

// Needs a fixture of its own, since the border names come from CONFIG and have to be changed
// before the frame is made. A name that climbs out of its folder and a file that does not exist
// have the same effect: the border already there stays.
TEST(BigFrameFrames, UnsafeFrameNamesCountAsMissing) {
    CardDetailFixture fixture(
        "UPDATE CONFIG SET value = '../CARD_FRAME_N.png' WHERE name = 'NORMAL_CARD_FRAME';"
        "UPDATE CONFIG SET value = 'missing.png' WHERE name = 'RARE_CARD_FRAME';");
    kvBigCardFrame* frame = kvBigCardFrame::getCardFrame();
    ASSERT_NE(frame, nullptr);
    fixture.scene->addChild(frame);
    eng::Sprite* placed = frame->getFrame();
    frame->setDataIndex(2); // rarity 1
    EXPECT_EQ(frame->getFrame(), placed);
    frame->setDataIndex(3); // rarity 3
    EXPECT_EQ(frame->getFrame(), placed);
    // This is the border the frame was created with, not one of the configured names, so neither
    // call has exchanged it.
    EXPECT_EQ(fileOf(placed), "CARD_BIG_FRAME_N.png");
}
