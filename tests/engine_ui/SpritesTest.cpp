/*
 * Checks sprites, frame animation, progress bars and nine-slice sprites against textures whose
 * sizes come from a manifest, from written image files or from code. Images are registered before
 * the nodes that use them are created, since creation looks them up at once and gives null for an
 * unknown name. Actions change a node when time advances through h, so values are read after an
 * advance. The texture and frame caches are shared by what runs within a test, which the atlas and
 * purge tests rely on.
 */
#include "UiFixture.h"

#include "eng/action/ActionInterval.h"
#include "eng/action/ActionProgress.h"
#include "eng/action/Animation.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

using namespace eng;

namespace {

// One frame whose cut area (24×24) is smaller than its source size (26×26), so a test can tell
// which of the two a sprite uses. The metadata names the image that holds the frame.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>ICON_FIRE.png</key><dict><key>frame</key><string>{{0,0},{24,24}}</string>
    <key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{26,26}</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>ATLAS_CM.png</string></dict>
</dict></plist>)";

} // namespace

TEST_F(UiFixture, SpritesComeFromFilesFramesAndTexturesAndFailCleanly) {
    // The manifest gives sizes for images that have no file, while the next line writes a real
    // one.
    manifest(R"({"CARD.png": [96, 128], "ATLAS_CM.png": [256, 256]})");
    png("BG.png", 64, 32);
    Sandbox::writeFile(pkg + "images/ATLAS_CM.plist", kAtlas);

    Sprite* card = Sprite::create("CARD.png");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getContentSize(), Size(96, 128));
    EXPECT_EQ(card->getTextureRect(), Rect(0, 0, 96, 128));
    EXPECT_EQ(Sprite::create("NONE.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("NONE.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);

    // Re-made from another file; a missing file changes nothing.
    ASSERT_TRUE(card->initWithFile("BG.png"));
    EXPECT_EQ(card->getContentSize(), Size(64, 32));
    Texture2D* bg = card->getTexture();
    EXPECT_FALSE(card->initWithFile("NONE.png"));
    // A failed load must leave the sprite usable, so texture and size are both compared with the
    // state before it.
    EXPECT_EQ(card->getTexture(), bg);
    EXPECT_EQ(card->getContentSize(), Size(64, 32));

    // A rectangle larger than the texture (tiling) and a cut frame of a strip.
    card->setTextureRect(Rect(0, 0, 640, 1136));
    // The content size follows the rectangle and is not limited to the 64×32 of the texture.
    EXPECT_EQ(card->getContentSize(), Size(640, 1136));
    // The fourth cell of 16 in a strip of 64: it starts at 48 and ends exactly at the right edge.
    SpriteFrame* digit = SpriteFrame::createWithTexture(bg, Rect(3 * 16, 0, 16, 32));
    Sprite* three = Sprite::createWithSpriteFrame(digit);
    EXPECT_TRUE(three->isFrameDisplayed(digit));
    EXPECT_EQ(three->getContentSize(), Size(16, 32));

    // The atlas exchange: a known frame, then an unknown one shows the not-found texture.
    Sprite* icon = Sprite::create();
    EXPECT_TRUE(icon->setFrameFromAtlas("ATLAS_CM.plist", "ICON_FIRE.png"));
    // The sprite takes the source size of 26, while its texture rectangle stays at the 24 that
    // were cut out.
    EXPECT_EQ(icon->getContentSize(), Size(26, 26));
    EXPECT_EQ(icon->getTextureRect(), Rect(0, 0, 24, 24));
    EXPECT_FALSE(icon->setFrameFromAtlas("ATLAS_CM.plist", "ICON_NONE.png"));
    // Failure is visible on screen as well as in the return value: the sprite drops its old frame
    // and takes the 8×8 placeholder.
    EXPECT_EQ(icon->getTexture(), TextureCache::getInstance()->getNotFoundTexture());
    EXPECT_EQ(icon->getContentSize(), Size(8, 8));
    // Frames are found by name across the loaded atlases; a missing atlas adds none.
    EXPECT_FALSE(icon->setFrameFromAtlas("NO_ATLAS.plist", "ICON_WATER.png"));
    // The result tells whether the frame was found, not whether the atlas loaded: the first call
    // above already brought this frame into the cache.
    EXPECT_TRUE(icon->setFrameFromAtlas("NO_ATLAS.plist", "ICON_FIRE.png"));
    Sprite* byName = Sprite::createWithSpriteFrameName("ICON_FIRE.png");
    ASSERT_NE(byName, nullptr);

    icon->setBlendFunc(BlendFunc::additive());
    EXPECT_EQ(icon->getBlendFunc(), BlendFunc::additive());
}

// The two textures differ in one thing: a sprite holds HALO.png, and nothing but the cache holds
// LOOSE.png. The purge must tell them apart.
TEST_F(UiFixture, ASpriteKeepsItsTextureThroughThePurge) {
    manifest(R"({"HALO.png": [50, 50], "LOOSE.png": [1, 1]})");
    Sprite* halo = Sprite::create("HALO.png");
    layer->addChild(halo);
    ASSERT_NE(TextureCache::getInstance()->addImage("LOOSE.png"), nullptr);
    h.step(); // the pool drains: only the cache and the sprite hold the textures
    Director::instance()->purgeCachedData();
    EXPECT_NE(TextureCache::getInstance()->textureForKey("HALO.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("LOOSE.png"), nullptr);
    halo->removeFromParent();
    // Lets references still waiting in the pool go before the second purge, which would otherwise
    // find the texture in use.
    h.step();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("HALO.png"), nullptr);
}

TEST_F(UiFixture, FrameAnimationShowsEachFrameInTurn) {
    Texture2D* strip = Texture2D::create("test:strip", 100, 10);
    // The animation takes a list of Ref pointers, hence the casts below; they are valid because
    // the loop stores nothing but sprite frames.
    std::vector<Ref*> frames;
    for (int d = 0; d < 10; ++d)
        frames.push_back(SpriteFrame::createWithTexture(strip, Rect(d * 10.0f, 0, 10, 10)));
    Sprite* digit = Sprite::createWithSpriteFrame(static_cast<SpriteFrame*>(frames[0]));
    layer->addChild(digit);
    // 10 frames of 0.1 s: after 0.35 s the fourth frame (index 3) shows.
    digit->runAction(Animate::create(Animation::create(frames, 0.1f)));
    h.advance(0.35);
    EXPECT_TRUE(digit->isFrameDisplayed(static_cast<SpriteFrame*>(frames[3])));
    // 1.35 s in total is past the 1 s the animation lasts, and the last frame stays instead of the
    // first coming back.
    h.advance(1.0);
    EXPECT_TRUE(digit->isFrameDisplayed(static_cast<SpriteFrame*>(frames[9])));
}

TEST_F(UiFixture, ProgressBarReportsTheRunningActionsValue) {
    Sprite* gauge = Sprite::createWithTexture(Texture2D::create("test:gauge", 200, 20));
    ProgressBar* bar = ProgressBar::create(gauge);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
    bar->setType(ProgressBar::Type::Bar);
    // Anchors the bar at its left edge. Together with a change rate of 1 across and 0 up, it
    // shrinks from the right and keeps its full height.
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setPercentage(100);
    layer->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));

    // 100 -> 0 over 1 s: read back mid-run.
    bar->runAction(ProgressTo::create(1.0f, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100); // not stepped inside the run
    h.advance(0.5);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.01);
    // Half of the 200 wide sprite, starting at the anchored edge.
    EXPECT_NEAR(bar->getShownRect().size.width, 100, 0.01);
    EXPECT_EQ(bar->getShownRect().origin, Point(0, 0));
    h.advance(0.6);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);

    bar->runAction(ProgressFromTo::create(0.3f, 20, 80));
    h.advance(0.1);
    // A third of the way from 20 to 80: 20 + 60 / 3 = 40. The start comes from the action, not
    // from the 0 that the bar had reached.
    EXPECT_NEAR(bar->getPercentage(), 40, 0.01);
    h.advance(0.3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);

    bar->setPercentage(150);
    // Values above 100 are cut to 100.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    bar->setOpacity(0);
    // The bar draws through the sprite it was given, so opacity must be passed on to it.
    EXPECT_EQ(gauge->getOpacity(), 0);
}

// The second rectangle is the stretchable centre, and the insets are what it leaves around it:
// right 16 - 3 - 10 = 3, with 10 below.
TEST_F(UiFixture, NineSliceSpriteKeepsItsGeometry) {
    manifest(R"({"SU_BU_SCROLL_2.png": [16, 47], "CM_INPUT_BG.png": [90, 30]})");
    NineSliceSprite* bar =
        NineSliceSprite::create("SU_BU_SCROLL_2.png", Rect(0, 0, 16, 47), Rect(3, 10, 10, 27));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(16, 47));
    EXPECT_EQ(bar->getInsetLeft(), 3);
    EXPECT_EQ(bar->getInsetRight(), 3);
    EXPECT_EQ(bar->getInsetBottom(), 10);
    bar->setContentSize(Size(16, 120));
    // Resizing sets the preferred size and leaves the caps alone, so only the middle part grows.
    EXPECT_EQ(bar->getPreferredSize(), Size(16, 120));
    NineSliceSprite* input = NineSliceSprite::create("CM_INPUT_BG.png");
    ASSERT_NE(input, nullptr);
    // Without a given centre, the image is split into thirds: 90 / 3 = 30 across and 30 / 3 = 10
    // up.
    EXPECT_EQ(input->getCapInsets(), Rect(30, 10, 30, 10));
    EXPECT_EQ(NineSliceSprite::create("NONE.png"), nullptr);
}
