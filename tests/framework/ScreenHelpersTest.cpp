/*
 * Checks three helpers that alter nodes already placed in a tree: one replaces a stroked label,
 * one exchanges a sprite and one tints all sprites below a node. The first two build a new node
 * and write it back through the caller's pointer, so the tests save the old pointer first and then
 * compare what was carried over. The tint changes nodes in place.
 */
#include "framework/kvScreenHelpers.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/node/Layer.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/texture/Texture2D.h"

#include "FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

class ScreenHelpers : public ::testing::Test {
protected:
    // The order of these members matters: the fixture is built first, then the pool, then the
    // parent layer, which is created while both exist. Destruction runs the other way round.
    FrameworkFixture fixture;
    eng::PoolScope pool;
    eng::Layer* parent = eng::Layer::create();
};

TEST_F(ScreenHelpers, StrokedLabelIsReplacedWithTheSameLook) {
    // Nearly every property gets a value of its own, so one that is not copied shows up as a
    // mismatch below.
    eng::StrokeLabel* label = eng::StrokeLabel::create("old", "Bold", 26);
    label->setContentSize(eng::Size(200, 40));
    label->setPosition(eng::Point(10, 20));
    label->setAnchorPoint(eng::Point(0, 1));
    label->setOpacity(128);
    label->setColor(eng::Color3B(1, 2, 3));
    label->setStrokeColor(eng::Color3B(60, 30, 10));
    label->setStrokeSize(2);
    label->setHorizontalAlignment(eng::TextHAlignment::Right);
    label->setZOrder(5);
    parent->addChild(label);
    eng::StrokeLabel* old = label;
    // Once replaced, the old label has no parent to hold it. This reference keeps it alive so that
    // its parent can be checked.
    eng::RefPtr<eng::StrokeLabel> keep(old);

    // The call changes the variable passed in as well as returning the new label. Other copies of
    // the old pointer are not updated.
    eng::StrokeLabel* fresh = setLabelWithStrokeText(label, "new text");
    EXPECT_EQ(fresh, label);
    ASSERT_NE(fresh, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(fresh->getParent(), parent);
    EXPECT_EQ(fresh->getString(), "new text");
    EXPECT_EQ(fresh->getDimensions(), eng::Size(200, 40));
    EXPECT_EQ(fresh->getPosition(), eng::Point(10, 20));
    EXPECT_EQ(fresh->getAnchorPoint(), eng::Point(0, 1));
    EXPECT_EQ(fresh->getFontName(), "Bold");
    EXPECT_EQ(fresh->getFontSize(), 26);
    EXPECT_EQ(fresh->getOpacity(), 128);
    EXPECT_EQ(fresh->getColor(), eng::Color3B(1, 2, 3));
    EXPECT_EQ(fresh->getStrokeColor(), eng::Color3B(60, 30, 10));
    EXPECT_EQ(fresh->getStrokeSize(), 2);
    EXPECT_EQ(fresh->getHorizontalAlignment(), eng::TextHAlignment::Right);
    EXPECT_EQ(fresh->getZOrder(), 0); // order is not carried over
}

TEST_F(ScreenHelpers, SpriteExchangeKeepsThePositionOrChangesNothing) {
    eng::Sprite* sprite = eng::Sprite::create("CM_BG.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(eng::Point(5, 6));
    sprite->setScale(2);
    parent->addChild(sprite);
    eng::Sprite* before = sprite;
    // The flag selects between an image file and a sprite frame name. Both lookups must fail
    // before anything is detached, so the caller keeps its sprite and its place in the tree.
    EXPECT_FALSE(_ExchangeSprite(sprite, "NO_SUCH_IMAGE.png", false));
    EXPECT_FALSE(_ExchangeSprite(sprite, "NO_SUCH_FRAME", true));
    EXPECT_EQ(sprite, before);
    EXPECT_EQ(sprite->getParent(), parent);

    EXPECT_TRUE(_ExchangeSprite(sprite, "CM_POPUP_BG.png", false));
    EXPECT_NE(sprite, before);
    EXPECT_EQ(sprite->getParent(), parent);
    EXPECT_EQ(sprite->getPosition(), eng::Point(5, 6));
    EXPECT_EQ(sprite->getScaleX(), 1); // scale is not carried over
    // One child means the old sprite was removed, not just covered by the new one.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(560, 520));
}

TEST_F(ScreenHelpers, TintReachesEverySpriteOfTheTree) {
    eng::Sprite* top = eng::Sprite::create("CM_BG.png");
    // A plain layer between the sprites shows that the walk goes on through nodes it does not
    // tint.
    eng::Layer* middle = eng::Layer::create();
    eng::Sprite* deep = eng::Sprite::create("CM_BTN_L.png");
    eng::StrokeLabel* label = eng::StrokeLabel::create("x", "Bold", 20);
    parent->addChild(top);
    parent->addChild(middle);
    middle->addChild(deep);
    middle->addChild(label);
    setSpriteColorRecursively(parent, eng::Color3B(10, 20, 30), 100);
    for (eng::Sprite* s : {top, deep}) {
        EXPECT_EQ(s->getColor(), eng::Color3B(10, 20, 30));
        EXPECT_EQ(s->getOpacity(), 100);
    }
    EXPECT_EQ(label->getColor(), eng::Color3B(255, 255, 255)); // not a sprite
    EXPECT_EQ(label->getOpacity(), 255);
}

} // namespace
