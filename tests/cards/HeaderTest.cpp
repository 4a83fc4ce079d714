/*
 * Exercises the card list header together with the carousel it reports on and steers. Cards are
 * put in the user's collection, the screen is built, and the tests then act by touches at world
 * points or by direct calls on the carousel. Sorting, slider jumps and rotation finish on later
 * frames, so the harness clock has to be advanced before their results are read. The kept slider
 * value is reached through the header class itself and carries over from one built screen to the
 * next.
 */
#include "cards/kvControlSlider.h"
#include "cards/kvUserCardUI.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSortDropMenuLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include "CardsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// Tap points for the previous-order arrow, the next-order arrow and the drop-down. The arrows lie
// 260 points either side of x = 320.
const eng::Point kSortLeft(60, 1000), kSortRight(580, 1000), kSortDrop(320, 1000);

// Both pointers stay null until a screen is built. Tests that call buildScreen themselves must
// fetch them again, since a rebuild makes a new header and carousel.
class Header : public ::testing::Test {
protected:
    // Slots and cards are set before the screen is built, so the header can show them at once.
    // Cards added afterwards need initCardsFromCardMgr and reloadData, as in the slider drag test.
    void build(const std::vector<OwnedCard>& cards) {
        kvUserStatus::Instance()->setCardSlot(40);
        CardsFixture::own(cards);
        fixture.buildScreen();
        header = fixture.parts.header;
        selector = fixture.parts.selector;
    }
    std::string text(const char* member) const { return header->getLabel(member)->getString(); }
    // The thumb's centre in world space.
    eng::Point thumb() const {
        // The thumb's position is relative to the slider, while the harness sends touches in world
        // space, hence the conversion.
        kvControlSlider* s = header->getSlider();
        return s->convertToWorldSpace(s->getThumbSprite()->getPosition());
    }
    // The carousel turns through a scheduled callback, so rotation is over once that callback is
    // no longer scheduled. The second argument limits the wait.
    void settle() {
        fixture.harness().runUntil(
            [&] {
                return !selector->isScheduled(
                    eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
            },
            10);
    }

    CardsFixture fixture;
    kvCardInfoView* header = nullptr;
    kvCardSelectorLayer* selector = nullptr;
};

TEST_F(Header, ShowsTheCountsAndTheOrder) {
    // Written before the build, because the carousel takes its starting order from this setting;
    // order 3 gives the text "By attack".
    eng::Settings::getInstance()->setIntegerForKey("cardSort", 3);
    build({{1, 1}, {2, 2}, {3, 3}, {5, 5}});
    EXPECT_EQ(text("TXT_CARDCOUNT_CCL"), "4");
    EXPECT_EQ(text("TXT_CARDCOUNT_MAX_CCL"), "40");
    EXPECT_EQ(text("TXT_CARDSCROLL_MAX_GSC"), "4");
    EXPECT_EQ(text("TXT_CARDSCROLL_RECENT_GSC"), "1");
    EXPECT_EQ(text("TXT_SORT_INFO_GCI"), "By attack");
    ASSERT_NE(header->getSlider(), nullptr);
    EXPECT_EQ(header->getSlider()->getPosition(), eng::Point(320, 546));
    EXPECT_EQ(header->getSlider()->getAnchorPoint(), eng::Point(0.5f, 1));
    EXPECT_EQ(header->getSlider()->getParent(), header);
}

// Both cards are of one kind with equal HP, attack and heal, so whichever sorts to the front, only
// the level text can differ.
TEST_F(Header, TheFrontCardLineFollowsTheOrder) {
    // Kind 1 ("Flame Knight"): cost 5, rarity 1, top level 30.
    build({{1, 1, 7, 111, 222, 33}, {2, 1, 30, 111, 222, 33}});
    struct Row {
        int order;
        const char *caption, *value;
    } rows[] = {{1, "Attack", "222"}, {2, "Attack", "222"}, {3, "Attack", "222"},
                {4, "HP", "111"},     {5, "Heal", "33"},    {6, "Attack", "222"},
                {7, "Cost", "5"},     {8, "Rarity", "1"},   {9, "Attack", "222"}};
    for (const Row& r : rows) {
        selector->sortCardUI_ByType(r.order);
        EXPECT_EQ(text("LAB_CARDATTACK_GCI"), r.caption) << r.order;
        EXPECT_EQ(text("TXT_CARDATTACK_GCI"), r.value) << r.order;
        EXPECT_EQ(text("TXT_CARDNAME_GCI"), "Flame Knight");
        // Handle 2 is at level 30, the top level of its kind, and so reads "Lv.MAX"; handle 1 is
        // at level 7.
        const std::string level = selector->getCardHandles()[0] == 2 ? "Lv.MAX" : "Lv.7";
        EXPECT_EQ(text("TXT_CARDLEVEL_GCI"), level) << r.order;
    }
    // Each pair is one line centred on x = 320 with 6.5 points between its labels.
    for (auto [first, second] : {std::pair{"TXT_CARDLEVEL_GCI", "TXT_CARDNAME_GCI"},
                                 std::pair{"LAB_CARDATTACK_GCI", "TXT_CARDATTACK_GCI"}}) {
        eng::TextLabel* a = header->getLabel(first);
        eng::TextLabel* b = header->getLabel(second);
        // The first label extends left from its position and the second extends right. With widths
        // 40 and 80 the positions would be 296.75 and 303.25, the outer edges 256.75 and 383.25,
        // and their middle 320.
        const float left = a->getPositionX() - a->getContentSize().width;
        const float right = b->getPositionX() + b->getContentSize().width;
        EXPECT_GT(a->getContentSize().width, 0);
        EXPECT_FLOAT_EQ(b->getPositionX() - a->getPositionX(), 6.5f) << first;
        EXPECT_FLOAT_EQ((left + right) / 2, 320) << first;
    }
}

TEST_F(Header, AFastSliderDragJumpsAtMostEvery32msAndOnceAfter) {
    build({});
    CardsFixture::ownMany(45);
    // The carousel must take in the 45 cards first, as the header reads its figures from it when
    // reloading.
    selector->initCardsFromCardMgr();
    header->reloadData();
    std::vector<float> angles;
    const eng::Point start = thumb();
    fixture.harness().touchDown(1, start);
    fixture.harness().step();
    for (int i = 1; i <= 12; ++i) {
        // Moves the thumb 20 points per frame, 240 in all, so the slider value changes far more
        // often than jumps are allowed.
        fixture.harness().touchMove(1, start + eng::Point(20.f * static_cast<float>(i), 0));
        fixture.harness().step();
        angles.push_back(selector->getAngle());
    }
    int jumps = 0;
    // Counts changes between neighbouring frames. Twelve frames last about 200 ms, and 200 / 32
    // leaves room for six jumps, about one every second frame.
    for (size_t i = 1; i < angles.size(); ++i)
        jumps += angles[i] != angles[i - 1];
    EXPECT_GE(jumps, 4);
    EXPECT_LE(jumps, 6); // 12 frames of 16.7 ms
    // Two moves in one frame: the second is held back.
    fixture.harness().touchMove(1, start + eng::Point(250, 0));
    fixture.harness().touchMove(1, start + eng::Point(260, 0));
    fixture.harness().step();
    const float value = header->getSlider()->getValue();
    // A value well above zero keeps the next comparison meaningful: at zero the held-back angle
    // and the wanted one could coincide.
    ASSERT_GT(value, 0.3f);
    EXPECT_NE(selector->getAngle(), selector->getMaxAngle() * value);
    // 120 ms is well past the 32 ms limit, so the held-back move has been applied without another
    // touch.
    fixture.harness().advance(0.12); // the trailing jump
    EXPECT_FLOAT_EQ(selector->getAngle(), selector->getMaxAngle() * header->getSlider()->getValue());

    fixture.harness().touchUp(1, start + eng::Point(260, 0));
    fixture.harness().step();
    settle();
    // After release the carousel comes to rest on a card. Cards are 18 degrees apart, so a front
    // index of 5 means an angle of -90.
    EXPECT_FLOAT_EQ(selector->getAngle(), selector->getFrontIndex() * -18.0f);
}

TEST_F(Header, TheKeptSliderValueBringsTheCarouselBack) {
    CardsFixture::ownMany(30);
    fixture.buildScreen();
    header = fixture.parts.header;
    // Set without an event so that the bad number does not reach the carousel. Saving it must
    // store 0, as a kept NaN would spoil the next screen's angle.
    header->getSlider()->setValueWithoutEvent(std::numeric_limits<float>::quiet_NaN());
    header->savePrevSliderValue();
    EXPECT_EQ(kvCardInfoView::getPrevSliderValue(), 0);

    fixture.parts.selector->rotateToIndex(17);
    selector = fixture.parts.selector;
    settle();
    header->savePrevSliderValue();
    const int front = selector->getFrontIndex();
    ASSERT_EQ(front, 17);

    // The screen is built again: a new carousel and header.
    fixture.buildScreen({.restoreSliderValue = true});
    selector = fixture.parts.selector;
    settle();
    EXPECT_EQ(selector->getFrontIndex(), front);
    EXPECT_FLOAT_EQ(selector->getAngle(), front * -18.0f);
    // The kept value outlives the header, so it is cleared to keep it out of later tests.
    kvCardInfoView::resetPrevSliderValue();
    EXPECT_EQ(kvCardInfoView::getPrevSliderValue(), 0);
}

TEST_F(Header, TheDropDownOffersTheNineOrdersAndAChoiceResortsLater) {
    build({{1, 1}, {2, 2}, {3, 3}, {4, 5}});
    selector->sortCardUI_ByType(3);
    fixture.harness().tap(kSortDrop);
    fixture.harness().advance(0.3);
    auto* popup = dynamic_cast<kvSortDropMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    const auto& keys = kvSortDropMenuLayer::getDropMenuKeys();
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys[0], (kvSortDropMenuLayer::SortKey{1, "Newest"}));
    EXPECT_EQ(keys[8], (kvSortDropMenuLayer::SortKey{9, "Type"}));
    // Button i stands for order i + 1. The current order is 3, so button 2 is the disabled one.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(popup->getButton(i)->isEnabled(), i != 2) << i;

    fixture.harness().tapNode(popup->getButton(5)); // level
    // The tap alone does not sort yet; button 5 asks for order 6, which is in force 0.15 seconds
    // later.
    EXPECT_EQ(selector->getCurrentSortMethod(), 3);
    fixture.harness().advance(0.15);
    EXPECT_EQ(selector->getCurrentSortMethod(), 6);
    EXPECT_EQ(text("TXT_SORT_INFO_GCI"), "By level");
    EXPECT_FALSE(isProgressShown());
}

TEST_F(Header, TheArrowsStepTheOrderAndLeaveTheFilter) {
    build({{1, 1}, {2, 2}, {3, 3}, {4, 5}});
    // Drops the one card of kind 2, leaving three of four. The count is checked again after
    // sorting to show that the filter was applied to the new order too.
    selector->setFilteringMethod({[](kvUserCardData* c) { return c->getDataIndex() != 2; }});
    selector->setFiltering(true);
    ASSERT_EQ(selector->getCardHandles().size(), 3u);
    fixture.harness().tap(kSortRight);
    // The progress display goes up before the sort runs and comes down after it, so both sides of
    // the delay are checked.
    EXPECT_TRUE(isProgressShown());
    EXPECT_EQ(selector->getCurrentSortMethod(), 1);
    fixture.harness().advance(0.15);
    EXPECT_EQ(selector->getCurrentSortMethod(), 2);
    EXPECT_EQ(text("TXT_SORT_INFO_GCI"), "By attribute");
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(selector->isUsingFiltering());
    EXPECT_EQ(selector->getCardHandles().size(), 3u);
    // Two steps left from order 2 go to 1 and then wrap round to 9.
    for (int step = 0; step < 2; ++step) {
        fixture.harness().tap(kSortLeft);
        fixture.harness().advance(0.15);
    }
    EXPECT_EQ(selector->getCurrentSortMethod(), 9);
    EXPECT_TRUE(selector->isUsingFiltering());
}

TEST_F(Header, ASecondHeaderReplacesTheFirst) {
    build({{1, 1}});
    auto* second = addLayerFromCCBIReader<kvCardInfoView>("COMMON_CARD_LIST.ccbi", fixture.scene,
                                                          "COMMON_CARD_LIST_LAYER", true, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(kvCardInfoView::getCardInfoView(), second);
    // The old header may already be destroyed, so its pointer is only compared with the children
    // and never followed.
    EXPECT_EQ(fixture.parts.screenView->getChildren().end(),
              std::find(fixture.parts.screenView->getChildren().begin(),
                        fixture.parts.screenView->getChildren().end(), header));
}

TEST_F(Header, TheGearsSwapOncePerFrontChange) {
    CardsFixture::ownMany(10);
    fixture.buildScreen();
    header = fixture.parts.header;
    selector = fixture.parts.selector;
    fixture.harness().advance(0.3);
    // Which gear starts visible is recorded, not assumed; only the alternation matters.
    const bool before = header->getGear(1)->isVisible();
    EXPECT_NE(before, header->getGear(2)->isVisible());
    selector->rotateToIndex(1);
    settle();
    fixture.harness().advance(0.3);
    EXPECT_NE(header->getGear(1)->isVisible(), before);
    EXPECT_NE(header->getGear(1)->isVisible(), header->getGear(2)->isVisible());
    // Going from 1 to 3 passes 2, so the gears swap twice and end as they were after the first
    // turn, still opposite to the start.
    selector->rotateToIndex(3); // two changes
    settle();
    fixture.harness().advance(0.3);
    EXPECT_NE(header->getGear(1)->isVisible(), before);
}

} // namespace
