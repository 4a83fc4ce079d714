/*
 * Checks a number display of eight digit slots and a gauge built from a layout, both inside a
 * running scene. The number tests set a value and read back the opacity, frame and position of the
 * slots. Where a change takes time, they advance the harness's clock to a chosen moment between
 * the checks. The gauge test writes its own layout into the sandbox, loads it and follows what the
 * gauge passes on to its bar.
 */
#include "framework/PopNumber.h"
#include "framework/kvGaugeSprite.h"

#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

#include "framework/addLayerFromCCBIReader.h"
#include "support/Sandbox.h"

#include "WidgetFixture.h"

#include <gtest/gtest.h>

namespace {

class Numbers : public ::testing::Test {
protected:
    // Puts a number on the running scene with frames of 24 by 24 and slots 13 apart. The value
    // comes last because a reset before the initialisation is ignored. The check is an EXPECT
    // since ASSERT macros cannot be used in a function that returns a value.
    PopNumber* damage(std::uint32_t value = 12345678) {
        PopNumber* n = PopNumber::create();
        fixture.scene->getRootLayer()->addChild(n);
        EXPECT_TRUE(n->initializeNumber("NUM_DAMAGE.png", 24, 24, 13));
        n->resetNumber(value);
        return n;
    }
    // Shown means full opacity, so a slot halfway through a fade counts as not shown. Tests of a
    // running fade read the opacity itself.
    static bool shown(PopNumber* n, int slot) { return n->getDigit(slot)->getOpacity() == 255; }
    // Finds the digit by comparing the slot's frame with the ten digit frames, and gives -1 when
    // none matches. Opacity plays no part, so callers check shown() separately.
    static int digitAt(PopNumber* n, int slot) {
        for (int d = 0; d < 10; ++d)
            if (n->getDigit(slot)->isFrameDisplayed(n->getFrame(d)))
                return d;
        return -1;
    }
    WidgetFixture fixture;
};

TEST_F(Numbers, TextIsEightCharactersWithBlanksForZero) {
    EXPECT_EQ(PopNumber::textOf(0), "        ");
    EXPECT_EQ(PopNumber::textOf(123), "     123");
    EXPECT_EQ(PopNumber::textOf(99999999), "99999999");
}

TEST_F(Numbers, InitialisesOnceAndIgnoresResetsBeforeIt) {
    PopNumber* n = PopNumber::create();
    // The reset to 5 leaves no trace: the value stays at its initial 12345678 and no digit sprites
    // exist yet.
    n->resetNumber(5);
    EXPECT_EQ(n->getValue(), 12345678u);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    EXPECT_FALSE(n->getPopAnimation());
    // A failed initialisation does not use up the one that counts. The next call succeeds, and the
    // third is refused and leaves the width at 22.
    EXPECT_FALSE(n->initializeNumber("NO_SUCH_STRIP.png", 24, 24, 13));
    ASSERT_TRUE(n->initializeNumber("NUM_HPUP.png", 35, 35, 22));
    EXPECT_FALSE(n->initializeNumber("NUM_DAMAGE.png", 24, 24, 13));
    EXPECT_EQ(n->getDigitWidth(), 22);
    EXPECT_EQ(n->getChildrenCount(), 8u);
    // Frames lie side by side in the strip, so digit 3 starts at 3 · 35 = 105.
    EXPECT_EQ(n->getFrame(3)->getRect(), eng::Rect(105, 0, 35, 35));
    // Slot 0 is the leftmost: the initial 12345678 puts 1 there and 8 in slot 7.
    EXPECT_EQ(digitAt(n, 0), 1);
    EXPECT_EQ(digitAt(n, 7), 8);
}

TEST_F(Numbers, ValuesDigitsAndZeroRule) {
    PopNumber* n = damage(123);
    // Three digits fill slots 5 to 7 and leave slots 0 to 4 blank.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shown(n, i)) << i;
    EXPECT_EQ(digitAt(n, 5), 1);
    EXPECT_EQ(digitAt(n, 7), 3);
    EXPECT_TRUE(shown(n, 7));

    // Nine digits do not fit into eight slots, so the value is held at 99999999.
    n->resetNumber(123456789);
    EXPECT_EQ(n->getValue(), 99999999u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(shown(n, i));
        EXPECT_EQ(digitAt(n, i), 9);
    }

    n->resetNumber(0); // zero hide on: nothing shows
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(shown(n, i)) << i;
    // The value is set again after the switch. With zero hide off, the last slot shows a 0 and the
    // other seven stay blank.
    n->setZeroHide(false);
    n->resetNumber(0);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(shown(n, i)) << i;
    EXPECT_TRUE(shown(n, 7));
    EXPECT_EQ(digitAt(n, 7), 0);
}

TEST_F(Numbers, AlignmentPlacesSlotsAndTheLeftBottomPoint) {
    PopNumber* n = damage(123); // w 13, three digits, five blanks
    // Slots are 13 apart, so slot 7 stands 26 right of slot 5 in each case. Left puts the first
    // shown digit at 0, right the last one. Centre starts at half of 3 · 13 = 39, cut to the whole
    // number 19, hence -19 and -19 + 26 = 7.
    struct Case {
        eALIGN_TYPE align;
        float slot5, slot7, leftBottom;
    } cases[] = {
        {eALIGN_LEFT, 0, 26, -65},
        {eALIGN_CENTER, -19, 7, -84}, // −(5·13 + 3·13/2) = −(65 + 19)
        {eALIGN_RIGHT, -26, 0, -52},
    };
    // Changing the alignment moves the slots without a new reset. The order of the cases matters:
    // the last one leaves the number right-aligned for the check after the loop.
    for (const Case& c : cases) {
        n->SetAlignType(c.align);
        EXPECT_FLOAT_EQ(n->getDigit(5)->getPositionX(), c.slot5) << c.align;
        EXPECT_FLOAT_EQ(n->getDigit(7)->getPositionX(), c.slot7) << c.align;
        EXPECT_FLOAT_EQ(n->GetLeftBottomPoint().x, c.leftBottom) << c.align;
    }
    n->resetNumber(7);
    EXPECT_FLOAT_EQ(n->getDigit(7)->getPositionX(), 0); // right: the last digit at 0 whatever the value
}

TEST_F(Numbers, PopAnimationRollsFromTheRightAndSettles) {
    // Starting from 0 leaves all slots blank, so both digits of 45 have to fade in.
    PopNumber* n = damage(0);
    n->setPopAnimation(true);
    n->resetNumber(45);
    // Slot 7 starts at once, slot 6 0.1 s later; each fades in, rolls and swells.
    fixture.harness.advance(0.05);
    EXPECT_GT(n->getDigit(7)->getOpacity(), 0);
    EXPECT_GT(n->getDigit(7)->getScale(), 1.0f);
    EXPECT_EQ(n->getDigit(6)->getOpacity(), 0);
    EXPECT_FLOAT_EQ(n->getDigit(6)->getScale(), 1.0f);
    fixture.harness.advance(0.1);
    EXPECT_GT(n->getDigit(6)->getOpacity(), 0);
    // Both have settled after delay + 0.3 s swell + 0.1 s hold.
    fixture.harness.advance(0.6);
    // The digits are read only now, because the frames change while a slot rolls. The clock stands
    // at 0.75 s, past the 0.1 + 0.3 + 0.1 = 0.5 s that slot 6 needs.
    EXPECT_EQ(digitAt(n, 7), 5);
    EXPECT_EQ(digitAt(n, 6), 4);
    EXPECT_TRUE(shown(n, 6));
    EXPECT_FLOAT_EQ(n->getDigit(7)->getScale(), 1.0f);
    EXPECT_FALSE(shown(n, 5));

    n->resetNumber(5); // slot 6 fades out over 0.5 s
    // Halfway through the fade the opacity lies strictly between its ends; at 0.65 s in total the
    // fade is over.
    fixture.harness.advance(0.25);
    EXPECT_GT(n->getDigit(6)->getOpacity(), 0);
    EXPECT_LT(n->getDigit(6)->getOpacity(), 255);
    fixture.harness.advance(0.4);
    EXPECT_FALSE(shown(n, 6));
}

TEST_F(Numbers, DelayedResetShowsThePendingValue) {
    PopNumber* n = damage(1);
    // Two delayed resets are pending together and the later one wins. Until the delay has run out,
    // the old value 1 is still reported.
    n->resetNumber(22, 0.5f);
    n->resetNumber(33, 0.5f);
    EXPECT_EQ(n->getValue(), 1u);
    fixture.harness.advance(0.6);
    EXPECT_EQ(n->getValue(), 33u);
    EXPECT_EQ(digitAt(n, 6), 3);
}

TEST_F(Numbers, FadesColourAndAnchorReachTheShownDigits) {
    PopNumber* n = damage(42);
    n->SetColor(eng::Color3B(255, 0, 0));
    n->setAnchorPoint(eng::Point(0, 0));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(n->getDigit(i)->getColor(), eng::Color3B(255, 0, 0));
        EXPECT_EQ(n->getDigit(i)->getAnchorPoint(), eng::Point(0, 0));
    }
    n->FadeIn(0.1f, 0.2f); // shown digits start from 0; hidden ones stay hidden
    EXPECT_EQ(n->getDigit(7)->getOpacity(), 0);
    fixture.harness.advance(0.4);
    EXPECT_TRUE(shown(n, 6));
    EXPECT_TRUE(shown(n, 7));
    EXPECT_FALSE(shown(n, 5));
    n->FadeOut(0.1f, 0.2f);
    // 0.05 s lies inside the 0.1 s delay, so the digit is still at full opacity. The next check,
    // at 0.45 s, lies past the delay and the 0.2 s fade.
    fixture.harness.advance(0.05);
    EXPECT_TRUE(shown(n, 7));
    fixture.harness.advance(0.4);
    EXPECT_EQ(n->getDigit(7)->getOpacity(), 0);
}

TEST_F(Numbers, GaugeFromALayoutDrawsOnlyItsBar) {
    // The gauge is the single child of the layer, which is why child 0 is taken below.
    Sandbox::writeFile(fixture.sandbox.writable() + "GAUGE_TEST.ccbi",
                       R"({"layout": 1, "root": {"class": "Layer",
        "children": [{"class": "kvGaugeSprite", "image": "GAUGE_DEMO.png", "position": [100, 50],
                      "member": "GAUGE"}]}})");
    eng::Node* layer =
        addLayerFromCCBIReader<eng::Node>("GAUGE_TEST.ccbi", fixture.scene->getRootLayer(), "");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* gauge = dynamic_cast<kvGaugeSprite*>(layer->getChildren()[0]);
    ASSERT_NE(gauge, nullptr);
    eng::ProgressBar* bar = gauge->getBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_EQ(bar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), eng::Point(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), eng::Point(1, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(bar->getSprite()->getTexture()->getPixelsWide(), 200);

    // The gauge's own texture is fully transparent, 2 · 2 pixels of 4 bytes, so the gauge itself
    // paints nothing. Its content size is still that of the 200 by 20 image.
    eng::Texture2D* alpha = eng::TextureCache::getInstance()->textureForKey("cc_2x2_alpha_image");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(gauge->getTexture(), alpha);
    EXPECT_EQ(alpha->getData(), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(gauge->getContentSize(), eng::Size(200, 20));

    bar->setPercentage(50);
    bar->setVisible(true);
    EXPECT_EQ(bar->getShownRect(), eng::Rect(0, 0, 100, 20)); // the left half
    // The bar was made visible just before; otherwise this check would hold even if the gauge did
    // not pass its visibility on.
    gauge->setVisible(false);
    EXPECT_FALSE(bar->isVisible());
    gauge->setOpacity(128);
    EXPECT_EQ(bar->getOpacity(), 128);
}

} // namespace
