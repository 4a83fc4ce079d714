// The puzzle field: the board's locks with the grey cover, the skill lock and the quake.
#include "BoardFixture.h"

#include "battle/kvPuzzleFieldLayer.h"
#include "eng/node/NineSliceSprite.h"

namespace {

class FieldFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        field = kvPuzzleFieldLayer::create();
        battle->addChild(field);
        cover = eng::NineSliceSprite::create("CM_INPUT_BG.png");
        ASSERT_NE(cover, nullptr);
        cover->setVisible(true);
        field->addChild(cover);
        field->SetGraySprite(cover);
        // The board goes in last, because the field locks it on receipt and the cover belongs to
        // that lock.
        field->SetBoardLayer(board);
    }
    kvPuzzleFieldLayer* field = nullptr;
    eng::NineSliceSprite* cover = nullptr;
};

TEST_F(FieldFixture, LocksTheBoardWhenItGetsIt) {
    EXPECT_EQ(field->getBoard(), board);
    EXPECT_FALSE(board->isTouchEnabled());
    EXPECT_EQ(board->getTouchMode(), eng::Layer::TouchMode::OneByOne);
    EXPECT_TRUE(cover->isVisible());
    field->unlockBoard();
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_FALSE(cover->isVisible());
    // Only a board layer is taken.
    field->SetBoardLayer(eng::Layer::create());
    EXPECT_EQ(field->getBoard(), board);
}

TEST_F(FieldFixture, LockingReleasesAHeldBlock) {
    field->unlockBoard();
    kvBlock* b = game->BLOCK(3, 2);
    h.touchDown(1, cellWorld(3, 2));
    h.step();
    ASSERT_EQ(board->selectedBlock(), b);
    field->lockBoard();
    EXPECT_EQ(board->selectedBlock(), nullptr);
    EXPECT_TRUE(cover->isVisible());
    // Letting go is not a jump: the block gets a moment to slide home before its position and its
    // use flag are read.
    h.advance(0.1);
    EXPECT_EQ(b->sprite()->getPosition(), b->home());
    EXPECT_FALSE(b->isUsing());
    // Touches on a locked board do nothing.
    h.touchUp(1, cellWorld(3, 2));
    h.touchDown(2, cellWorld(3, 2));
    h.step();
    EXPECT_EQ(board->selectedBlock(), nullptr);
}

TEST_F(FieldFixture, SkillLockAndQuake) {
    field->activeSkillLock(true);
    EXPECT_TRUE(board->getSkillLock());
    field->activeSkillLock(false);
    EXPECT_FALSE(board->getSkillLock());

    // The quake must move the board within 0.05 s and bring it back to exactly this position, so
    // repeated quakes leave no drift.
    const eng::Point start = board->getPosition();
    field->boardQuake();
    h.advance(0.05);
    EXPECT_NE(board->getPosition(), start);
    h.advance(0.3);
    EXPECT_EQ(board->getPosition(), start);
}

TEST(FieldWithoutBoard, LocksAndQuakeDoNothing) {
    auto* field = kvPuzzleFieldLayer::create();
    // No parent holds this field, so the test keeps its own reference until the release at the
    // end.
    field->retain();
    field->lockBoard();
    field->unlockBoard();
    field->boardQuake();
    field->initializeBlock();
    field->activeSkillLock(true);
    EXPECT_EQ(field->getBoard(), nullptr);
    // Without a board the start HP is 0, while the card total is still 20000.
    EXPECT_EQ(field->startHp(), 0u);
    EXPECT_EQ(field->totalCardHp(), 20000u);
    field->release();
}

} // namespace
