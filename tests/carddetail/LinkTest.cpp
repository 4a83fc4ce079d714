/*
 * Presses the link in the card detail popup and checks where it leads. The card shown decides the
 * kind of link; scenario progress, box space, open special areas, held cards and the current scene
 * decide whether it may be followed. An allowed link closes the popup and opens its scene, while a
 * refused one leaves the popup open, usually with a tooltip. check() rebuilds this state for every
 * case, so many cases can share one fixture. The remaining tests cover the preset map area, the
 * choice of evolution card and the timing of presses and tooltips.
 */
#include "CardDetailFixture.h"

#include "cards/kvEvolutionView.h"
#include "framework/kvSceneChangeMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvMoveAreaScene.h"

#include "eng/time/Clock.h"

#include <functional>

namespace {

// With both defaults the link does nothing: no tooltip, and the popup stays. This is what the "no
// link" case expects.
struct Outcome {
    const char* tooltip = nullptr; // label key of the tooltip shown, or null
    int scene = -1;                // the scene opened, or -1 when the popup stays
};

struct Case {
    const char* name;
    int card;
    std::function<void()> setUp;
    Outcome expected;
    // The scene the popup is opened over. The result scenes refuse the link with a tooltip of
    // their own.
    int startScene = SCENE_CARD_BOOK;
};

class Link : public ::testing::Test {
protected:
    explicit Link(const char* sql = "") : fixture(sql) {}
    CardDetailFixture fixture;

    void goTo(int scene) {
        kvSceneChangeMgr::instance()->changeScene(scene, nullptr, false, 0, true);
        fixture.harness().step(2);
    }
    // Runs one case from a fresh state. The defaults and the starting scene come first and setUp
    // last, so a case only needs to name what differs.
    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        kvCardDetailLayer::resetPending();
        CardDetailFixture::setProgress(5);
        CardDetailFixture::setSlots(100);
        // One held card is the measure for the box cases: 2 slots leave one free, 1 slot is full
        // and 0 slots is over. It is of kind 2, so it is no copy for the evolution link of card 9.
        CardDetailFixture::hold({{101, 2, 1}});
        kvEventMgr::Instance()->clearSPAreaEvent();
        goTo(c.startScene);
        if (c.setUp)
            c.setUp();
        kvCardDetailLayer* d = fixture.open(c.card, 1);
        ASSERT_NE(d, nullptr);
        // A followed link closes the popup; this reference keeps the layer alive so that its
        // tooltip text can still be read below.
        eng::RefPtr<kvCardDetailLayer> keep(d);
        d->moveToLink();
        if (c.expected.tooltip) {
            EXPECT_EQ(d->textOf("LAB_TOOLTIP_PCD"), CardDetailFixture::label(c.expected.tooltip));
            EXPECT_TRUE(d->member("GROUP_TOOLTIP")->isVisible());
        }
        if (c.expected.scene == -1) {
            EXPECT_EQ(CardDetailFixture::detail(), d) << "the popup stays";
            EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), c.startScene);
        } else {
            EXPECT_EQ(CardDetailFixture::detail(), nullptr);
            EXPECT_FALSE(kvCardDetailLayer::pending().lock);
            EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), c.expected.scene);
        }
        if (!c.expected.tooltip) {
            EXPECT_EQ(d->textOf("LAB_TOOLTIP_PCD"), "");
        }
        kvPopUpMgr::instance()->cleanupPopup();
        // Longer than the 330 ms in which a repeated press is ignored, so the next case's press
        // counts.
        fixture.harness().advance(0.6);
    }
    static void slots(int n) { CardDetailFixture::setSlots(n); }
    static void openSpecialArea(int area) {
        // The last argument is the area number, and it has to be the one the link names: for card
        // 11 area 30 opens the map, while 31 leads to the tooltip.
        kvEventMgr::Instance()->addSpecialAreaEvent(20140301, 20140302, 0, 24, 0, area);
    }
};

TEST_F(Link, EachLinkTypeByItsConditions) {
    // The inner lambda copies n, since it runs long after p has returned.
    auto p = [](int n) { return [n] { CardDetailFixture::setProgress(n); }; };
    // Cards 6, 7, 11 and 9 link to summoning, a scenario area, a special area and evolution; card
    // 4 names an area that does not exist, 8 has no link and 10 is event only. The box limits
    // differ: summoning needs a free slot, so a full box refuses it, while the areas accept a full
    // box and refuse only one that is over.
    const Case cases[] = {
        {"tutorial", 7, p(0), {"LAB_CARD_LINK_TOOLTIP1"}},
        {"battle result", 7, nullptr, {"LAB_CARD_LINK_TOOLTIP7"}, SCENE_RESULT},
        {"power-up result", 7, nullptr, {"LAB_CARD_LINK_TOOLTIP8"}, SCENE_CONS_RESULT},
        {"evolution result", 7, nullptr, {"LAB_CARD_LINK_TOOLTIP9"}, SCENE_EVOL_RESULT},
        {"summon result", 7, nullptr, {"LAB_CARD_LINK_TOOLTIP10"}, SCENE_SUMMON_RESULT},
        {"friend summon result", 7, nullptr, {"LAB_CARD_LINK_TOOLTIP11"}, SCENE_FP_SUMMON_RESULT},
        {"summon, one slot free", 6, [] { slots(2); }, {nullptr, SCENE_PREMIUM_SUMMON}},
        {"summon, box full", 6, [] { slots(1); }, {"LAB_CARD_LINK_TOOLTIP2"}},
        {"summon, box over", 6, [] { slots(0); }, {"LAB_CARD_LINK_TOOLTIP2"}},
        {"area reached, box full", 7, [] { slots(1); }, {nullptr, SCENE_MOVE_AREA}},
        {"area, box over", 7, [] { slots(0); }, {"LAB_CARD_LINK_TOOLTIP2"}},
        {"area not reached", 7, p(0), {"LAB_CARD_LINK_TOOLTIP1"}},
        {"no area of that order", 4, nullptr, {"LAB_CARD_LINK_TOOLTIP3"}},
        {"special area open",
         11,
         [] {
             CardDetailFixture::setProgress(10);
             openSpecialArea(30);
             // The box is exactly full here, which does not keep the special area shut.
             slots(1);
         },
         {nullptr, SCENE_MOVE_AREA}},
        {"special area, progress 9",
         11,
         [] {
             // One below the progress of 10 that opens it, although the area itself is open.
             CardDetailFixture::setProgress(9);
             openSpecialArea(30);
         },
         {"LAB_CARD_LINK_TOOLTIP4"}},
        {"special area closed", 11, p(10), {"LAB_CARD_LINK_TOOLTIP4"}},
        {"another special area open",
         11,
         [] {
             CardDetailFixture::setProgress(10);
             openSpecialArea(31);
         },
         {"LAB_CARD_LINK_TOOLTIP4"}},
        {"special area, box over",
         11,
         [] {
             CardDetailFixture::setProgress(10);
             openSpecialArea(30);
             slots(0);
         },
         {"LAB_CARD_LINK_TOOLTIP2"}},
        {"no link", 8, nullptr, {}},
        {"evolution without a copy", 9, nullptr, {"LAB_CARD_LINK_TOOLTIP5"}},
        {"event only", 10, nullptr, {"LAB_CARD_LINK_TOOLTIP6"}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(Link, AScenarioAreaLinkPresetsTheQuestMapOnThatArea) {
    // Card 7 names area order 1 (large area 11); with progress 1 the tutorial is over.
    kvCharStatus::Instance()->setTutorialComplete();
    check({"reached", 7, [] { CardDetailFixture::setProgress(1); }, {nullptr, SCENE_MOVE_AREA}});
    auto* map = dynamic_cast<kvMoveAreaScene*>(kvSceneChangeMgr::instance()->getLastScene());
    ASSERT_NE(map, nullptr);
    // The map was built for the large area, 11, not for the order number 1 that the link carries.
    EXPECT_EQ(map->getBuiltTargetArea(), 11);
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 0);

    // Progress 0 is still refused although the tutorial was marked complete above.
    check({"not reached", 7, [] { CardDetailFixture::setProgress(0); }, {"LAB_CARD_LINK_TOOLTIP1"}});

    check({"special",
           11,
           [] {
               CardDetailFixture::setProgress(10);
               kvEventMgr::Instance()->addSpecialAreaEvent(20140301, 20140302, 0, 24, 0, 30);
           },
           {nullptr, SCENE_MOVE_AREA}});
    map = dynamic_cast<kvMoveAreaScene*>(kvSceneChangeMgr::instance()->getLastScene());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getBuiltTargetArea(), 30);
    // The area type kept by the map is 0 after a scenario link and 1 after a special one.
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 1);
}

// Card 7 names area order 3 (large area 13).
class FarLink : public Link {
protected:
    // A second scenario area of order 3 comes after it: the first one is taken.
    FarLink()
        : Link("UPDATE UserCardData SET GetInfoLinkValue1 = 3 WHERE idx = 7;"
               "INSERT INTO QuestData_AreaData (idx, Attr1, AreaOrder) VALUES (14, 1, 3);") {}
};

TEST_F(FarLink, AnAreaBeyondTheProgressShowsTheTooltip) {
    // The bound includes the area itself: order 3 is refused at progress 2 and accepted at
    // progress 3.
    check({"progress 2", 7, [] { CardDetailFixture::setProgress(2); }, {"LAB_CARD_LINK_TOOLTIP3"}});
    check({"progress 3", 7, [] { CardDetailFixture::setProgress(3); }, {nullptr, SCENE_MOVE_AREA}});
    auto* map = dynamic_cast<kvMoveAreaScene*>(kvSceneChangeMgr::instance()->getLastScene());
    ASSERT_NE(map, nullptr);
    // Area 14 has order 3 as well; 13 shows that the earlier row is used.
    EXPECT_EQ(map->getBuiltTargetArea(), 13);
}

TEST_F(Link, TheSummonLinkDoesNotRebuildTheSummonScreenItStartsOn) {
    goTo(SCENE_PREMIUM_SUMMON);
    // check() compares scene types only, so the scene object is remembered here to show that it is
    // not replaced.
    kvCCBIScene* summon = kvSceneChangeMgr::instance()->getLastScene();
    CardDetailFixture::hold({{101, 2, 1}});
    kvCardDetailLayer* d = fixture.open(6, 1);
    ASSERT_NE(d, nullptr);
    eng::RefPtr<kvCardDetailLayer> keep(d);
    d->moveToLink();
    // The link counts as followed: the popup closes even though the scene stays.
    EXPECT_EQ(CardDetailFixture::detail(), nullptr);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getLastScene(), summon);
}

TEST_F(Link, EvolutionTakesTheFirstOfTheHighestLevelCopies) {
    // Card 9 evolves from card 1. In the first case both copies are level 10 and the earlier one
    // wins. In the second 102 is ignored despite level 20, being of kind 2, and 103 and 104 tie at
    // level 9, so 103 is taken.
    const std::vector<std::pair<std::vector<HeldCard>, int>> cases = {
        {{{101, 1, 10}, {102, 1, 10}}, 101},
        {{{101, 1, 4}, {102, 2, 20}, {103, 1, 9}, {104, 1, 9}}, 103},
    };
    for (const auto& [held, target] : cases) {
        // The target is static, so a value left by an earlier round is cleared first.
        kvEvolutionView::setEvolTargetCard(0);
        kvCardDetailLayer::resetPending();
        CardDetailFixture::hold(held);
        kvCardDetailLayer* d = fixture.open(9, 1);
        ASSERT_NE(d, nullptr);
        d->moveToLink();
        EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_EVOLUTION);
        // The evolution screen took the handed-over card as its target when it loaded.
        fixture.harness().advance(0.5);
        kvEvolutionView* view = fixture.harness().findFirst<kvEvolutionView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTargetHandle(), target);
        // The screen clears the handed-over card once it has taken it, so a later visit does not
        // start with it.
        EXPECT_EQ(kvEvolutionView::getEvolTargetCard(), 0);
        EXPECT_EQ(CardDetailFixture::detail(), nullptr);
        fixture.harness().advance(0.5);
    }
}

TEST_F(Link, PressesWithin330MillisecondsOfTheLastTakenOneAreIgnored) {
    kvCardDetailLayer* d = fixture.open(10, 1);
    ASSERT_NE(d, nullptr);
    eng::Log::Capture log;
    // Counts taken presses by their log line. rfind() with position 0 matches only at the start of
    // the text, and each match adds 1.
    auto tooltips = [&] {
        int n = 0;
        for (const std::string& t : log.texts("cards"))
            n += t.rfind("detail tooltip", 0) == 0;
        return n;
    };
    d->moveToLink(); // the first press of the process
    EXPECT_EQ(tooltips(), 1);
    // Given in nanoseconds: 0.3 s.
    eng::Clock::advance(300'000'000);
    d->moveToLink();
    EXPECT_EQ(tooltips(), 1);
    // The time runs from the taken press, not from the ignored one at 0.30 s, and exactly 0.33 s
    // is still too early.
    eng::Clock::advance(30'000'000); // 0.33 s exactly after the taken press
    d->moveToLink();
    EXPECT_EQ(tooltips(), 1);
    eng::Clock::advance(10'000'000); // 0.34 s
    // Only 0.04 s after the first ignored press, yet it is taken: ignored presses do not restart
    // the wait.
    d->moveToLink();
    EXPECT_EQ(tooltips(), 2);
    eng::Clock::advance(1'000'000'000);
    d->moveToLink();
    EXPECT_EQ(tooltips(), 3);
}

TEST_F(Link, TheTooltipHidesOneSecondAfterTheLastOne) {
    kvCardDetailLayer* d = fixture.open(10, 1);
    ASSERT_NE(d, nullptr);
    eng::Node* group = d->member("GROUP_TOOLTIP");
    // Called directly rather than through moveToLink(), so the limit on repeated presses plays no
    // part.
    d->showLinkTooltip("first");
    fixture.harness().advance(0.6);
    d->showLinkTooltip("second");
    fixture.harness().advance(0.6);
    // 1.2 s after the first tooltip but only 0.6 s after the second.
    EXPECT_TRUE(group->isVisible()) << "the second tooltip restarted the second";
    EXPECT_EQ(d->textOf("LAB_TOOLTIP_PCD"), "second");
    // Now 1.1 s after the second tooltip, so the group is hidden and its text emptied.
    fixture.harness().advance(0.5);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(d->textOf("LAB_TOOLTIP_PCD"), "");
}

} // namespace
