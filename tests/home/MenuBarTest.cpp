// The main and the tutorial menu bars: their numbers, the buttons by scene, the refresh and the
// tutorial guidance.
#include "HomeEnv.h"

#include "HostAnalyticsSdk.h"
#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvMenuBarLayer.h"
#include "front/kvTutoMenuBarLayer.h"

#include "eng/layout/AnimationManager.h"
#include "eng/node/MenuItem.h"
#include "eng/node/ProgressBar.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kButtons[] = {"BTN_HOME_GCB", "BTN_CARD_GCB", "BTN_QUEST_GCB", "BTN_SUMMON_GCB",
                                "BTN_SHOP_GCB"};

TEST(MenuBarNumbers, SummonCountStaminaAndGauges) {
    // 8,000 Voz at 50 and 300 points at 200: 161, shown as "99+".
    EXPECT_EQ(kvMenuBarLayer::summonCount(8000, 300, 50, 200), 161);
    EXPECT_EQ(kvMenuBarLayer::summonCountText(161), "99+");
    EXPECT_EQ(kvMenuBarLayer::summonCountText(99), "99");
    // A divisor of 0 or below drops its term.
    EXPECT_EQ(kvMenuBarLayer::summonCount(8000, 300, 0, 200), 1);
    EXPECT_EQ(kvMenuBarLayer::summonCount(8000, 300, 50, -1), 160);
    const struct {
        int stamina, max, elapsed, period;
        const char* countdown;
    } rows[] = {
        {20, 20, 0, 300, ""},  {5, 20, 45, 300, "4:15"}, {5, 20, 0, 300, "0:00"},   {5, 20, 301, 300, "0:00"},
        {25, 20, 45, 300, ""}, {5, 20, 45, 0, ""},       {5, 20, 1, 3600, "59:59"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(kvMenuBarBase::staminaCountdown(r.stamina, r.max, r.elapsed, r.period), r.countdown)
            << r.stamina << "/" << r.max << " " << r.elapsed;
    EXPECT_EQ(kvMenuBarBase::gaugePercent(20, 20), 100);
    EXPECT_EQ(kvMenuBarBase::gaugePercent(25, 20), 100);
    EXPECT_EQ(kvMenuBarBase::gaugePercent(30, 100), 30);
    EXPECT_EQ(kvMenuBarBase::gaugePercent(30, 0), 100); // a span of 0 shows full
}

TEST(MenuBar, BuildRefreshAndDisabledButtons) {
    HomeEnv h;
    h.login();
    kvUserStatus* user = kvUserStatus::Instance();
    h.goTo(SCENE_TEAM_MENU);
    kvMenuBarLayer* bar = h.bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->textOf("TXT_CHA_NAME_GCT"), "Dazo");
    EXPECT_EQ(bar->textOf("TXT_HAVEGOLD_GCT"), "5000");
    EXPECT_EQ(bar->textOf("TXT_CHA_LEVEL_GCT"), "5");
    EXPECT_EQ(bar->textOf("TXT_STAMINA_REMAIN_GCT"), "");
    EXPECT_TRUE(bar->hasEventMark()); // the fixture's summon event runs on 1 March
    EXPECT_TRUE(bar->getEventBadge()->isVisible());
    EXPECT_FALSE(bar->getButton("BTN_CARD_GCB")->isEnabled());
    EXPECT_TRUE(bar->getButton("BTN_HOME_GCB")->isEnabled());
    // Gold above the cap shows the cap's text, equal shows the number; Voz changes rebuild the count.
    const int updates = bar->summonCountUpdates();
    user->gold() = 1000000000;
    h.harness.advance(1.0);
    EXPECT_EQ(bar->textOf("TXT_HAVEGOLD_GCT"), "999999999");
    EXPECT_EQ(bar->summonCountUpdates(), updates + 2); // the first refresh always rebuilds
    user->gold() = 999999999;
    h.harness.advance(1.0);
    EXPECT_EQ(bar->textOf("TXT_HAVEGOLD_GCT"), "999999999");
    EXPECT_EQ(bar->summonCountUpdates(), updates + 2);
    user->AddVoz(10);
    h.harness.advance(1.0);
    EXPECT_EQ(bar->summonCountUpdates(), updates + 3);

    // The disabled buttons by scene.
    const struct {
        int scene;
        const char* disabled;
    } scenes[] = {{SCENE_HOME, "BTN_HOME_GCB"},
                  {SCENE_FRIEND_LIST, "BTN_HOME_GCB"},
                  {SCENE_MOVE_AREA, "BTN_QUEST_GCB"},
                  {SCENE_ITEM_SHOP, "BTN_SHOP_GCB"},
                  {SCENE_SUMMON_MAIN, "BTN_SUMMON_GCB"}};
    user->homeFlags = 0xCF;
    for (const auto& s : scenes) {
        h.goTo(s.scene);
        kvMenuBarLayer* b = h.bar();
        ASSERT_NE(b, nullptr) << s.scene;
        for (const char* member : kButtons)
            EXPECT_EQ(b->getButton(member)->isEnabled(), std::string(member) != s.disabled)
                << s.scene << " " << member;
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

TEST(MenuBar, QuestCardBoxTestDisableAndSummonRefresh) {
    HomeEnv h;
    h.login();
    kvUserStatus* user = kvUserStatus::Instance();
    user->setCardSlot(3);
    // More cards than slots: from the card menu to the home screen, on the home screen popup 5.
    h.goTo(SCENE_TEAM_MENU);
    h.bar()->pressedQuestButton(nullptr);
    h.harness.advance(0.3);
    EXPECT_EQ(h.scene(), SCENE_HOME);
    user->homeFlags = 0xCF;
    kvPopUpMgr::instance()->cleanupPopup();
    h.bar()->pressedQuestButton(nullptr);
    EXPECT_EQ(h.scene(), SCENE_HOME);
    EXPECT_TRUE(s_IsPopup());
    kvPopUpMgr::instance()->cleanupPopup();

    // After setDisable no button reacts.
    h.goTo(SCENE_TEAM_MENU);
    kvMenuBarLayer* bar = h.bar();
    bar->setDisable();
    bar->pressedHomeButton(nullptr);
    bar->pressedQuestButton(nullptr);
    bar->pressedShopButton(nullptr);
    bar->pressedSummonButton(nullptr);
    h.harness.advance(0.3);
    EXPECT_EQ(h.scene(), SCENE_TEAM_MENU);

    // The summon button sends the schedule request and opens the summon menu whatever the answer.
    for (bool serverUp : {true, false}) {
        h.goTo(SCENE_TEAM_MENU);
        if (!serverUp)
            h.env.server.reset();
        h.bar()->pressedSummonButton(nullptr);
        EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/schedule_summonevent.php");
        EXPECT_EQ(kvNetworkSender::Instance()->getBody(), "AccountID=1001");
        h.harness.advance(0.3);
        EXPECT_EQ(h.scene(), SCENE_SUMMON_MAIN) << serverUp;
    }
}

// A hero in the tutorial with the given tutorial number and step counter, on the card menu.
struct TutorialBar {
    TutorialBar(int tutorialNum, int step) {
        h.login();
        kvCharStatus* hero = kvCharStatus::Instance();
        SCENARIO_AREA_INFO progress;
        hero->getScenarioAreaInfo(progress);
        progress.areaOrder = tutorialNum;
        hero->setScenarioAreaInfo(progress);
        eng::Settings::getInstance()->setIntegerForKey("TutorialStep", step);
        host::HostAnalyticsSdk::instance().install();
        h.goTo(SCENE_TEAM_MENU);
        bar = addTutorialBar();
    }
    // The tutorial bar over the running scene, as a scene adds it while the tutorial runs.
    kvTutoMenuBarLayer* addTutorialBar() {
        return addLayerFromCCBIReader<kvTutoMenuBarLayer>("COM_TUTO_MENU.ccbi", h.harness.runningScene(),
                                                          "kvTutoMenuBarLayer", true, nullptr);
    }
    std::string running() const {
        const char* name = bar->getAnimationManager()->getRunningSequenceName();
        return name ? name : "";
    }
    int step() const { return eng::Settings::getInstance()->getIntegerForKey("TutorialStep", 0); }
    std::string lastReport() const {
        const auto& events = host::HostAnalyticsSdk::instance().events();
        return events.empty() || events.back().values.empty() ? "" : events.back().values[0].first;
    }

    HomeEnv h;
    kvTutoMenuBarLayer* bar = nullptr;
};

TEST(TutorialMenuBar, EntryTimelineAndNext) {
    const struct {
        int tutorialNum, step;
        const char* afterIn;
        const char* afterNext;
        const char* report;
        int stored;
    } rows[] = {
        {1, 0, "5_FIRST", "5_SECOND", "tutorial_steps 5-2", 1},
        {-3, 2, "1_THIRD", "1_FOURTH", "tutorial_steps 1-4", 3},
        {7, 0, "1_SECOND", "", "tutorial_steps 0-2", 1}, // the layout has no "0_SECOND"
        {1, 5, "5_SIXTH", "", "", 6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.tutorialNum) + " at step " + std::to_string(r.step));
        TutorialBar t(r.tutorialNum, r.step);
        ASSERT_NE(t.bar, nullptr);
        t.h.harness.advance(0.55); // "ANI_IN" is 0.5 s from the bar's build
        EXPECT_EQ(t.running(), r.afterIn);
        t.h.harness.advance(0.35);
        t.bar->pressedTutoAniButton(nullptr);
        EXPECT_EQ(t.step(), r.stored);
        EXPECT_EQ(t.running(), r.afterNext);
        EXPECT_EQ(t.lastReport(), r.report);
    }
}

TEST(TutorialMenuBar, ButtonsMoveTheStepAndTheShopOnlyInTheSummonTutorial) {
    {
        TutorialBar t(0, 0);
        ASSERT_NE(t.bar, nullptr);
        t.bar->pressedShopButton(nullptr);
        t.h.harness.advance(0.3);
        EXPECT_EQ(t.h.scene(), SCENE_TEAM_MENU);
        // The card button leaves 0 at 0.
        t.h.goTo(SCENE_ITEM_SHOP);
        t.addTutorialBar()->pressedCardButton(nullptr);
        EXPECT_EQ(t.step(), 0);
    }
    {
        TutorialBar t(1, 3);
        t.bar->pressedQuestButton(nullptr);
        EXPECT_EQ(t.step(), 4);
        t.h.harness.advance(0.3);
        EXPECT_EQ(t.h.scene(), SCENE_MOVE_AREA);
        t.h.goTo(SCENE_TEAM_MENU);
        eng::Settings::getInstance()->setIntegerForKey("TutorialStep", 2);
        t.addTutorialBar()->pressedQuestButton(nullptr);
        EXPECT_EQ(t.step(), 2);
        t.h.goTo(SCENE_TEAM_MENU);
        t.addTutorialBar()->pressedShopButton(nullptr);
        t.h.harness.advance(0.3);
        EXPECT_EQ(t.h.scene(), SCENE_ITEM_SHOP);
    }
}

// The bar's build: the fixture hero Dazo at level 5 with 1500 experience (level 4 ends at 130, level
// 5 at 210 in the fixture's table), Voz 100; gold and stamina set before the bar is built. Later,
// stamina and Voz follow every second, gold never.
TEST(TutorialMenuBar, BuildsItsTextsOnceAndRefreshesStaminaAndVozOnly) {
    TutorialBar t(1, 0);
    kvUserStatus* user = kvUserStatus::Instance();
    user->gold() = 4321;
    user->SetStamina(12);
    kvTutoMenuBarLayer* bar = t.addTutorialBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->textOf("TXT_CHA_NAME_GCT"), "Dazo");
    EXPECT_EQ(bar->textOf("TXT_CHA_LEVEL_GCT"), "5");
    EXPECT_EQ(bar->textOf("TXT_EXP_INFO_GCT"), "1370/80");
    EXPECT_EQ(bar->getGuageExp()->getBar()->getPercentage(), 100.0f); // 1370 of 80, capped
    EXPECT_EQ(bar->textOf("TXT_STAMINA_INFO_GCT"), "12/25");
    EXPECT_EQ(bar->getGaugeStamina()->getBar()->getPercentage(), 48.0f);
    EXPECT_EQ(bar->textOf("TXT_STAMINA_REMAIN_GCT"), "");
    EXPECT_EQ(bar->textOf("TXT_HAVEGOLD_GCT"), "4321");
    EXPECT_EQ(bar->textOf("TXT_HAVERUA_GCT"), "100");

    user->AddGold(77);
    user->AddVoz(10);
    user->SetStamina(13);
    t.h.harness.advance(1.0);
    EXPECT_EQ(bar->textOf("TXT_HAVEGOLD_GCT"), "4321");
    EXPECT_EQ(bar->textOf("TXT_HAVERUA_GCT"), "110");
    EXPECT_EQ(bar->textOf("TXT_STAMINA_INFO_GCT"), "13/25");
    EXPECT_EQ(bar->getGaugeStamina()->getBar()->getPercentage(), 52.0f);
}

// The Voz count is a shop button on both bars; on the tutorial bar the shop still opens only in
// the summon tutorial.
TEST(TutorialMenuBar, VozCountLeadsToTheShop) {
    for (int tutorialNum : {1, 0}) {
        SCOPED_TRACE(tutorialNum);
        TutorialBar t(tutorialNum, 0);
        ASSERT_NE(t.bar, nullptr);
        const eng::SEL_MenuHandler voz = t.bar->onResolveMenuItemSelector(t.bar, "VOZ_GCB");
        ASSERT_NE(voz, nullptr);
        (t.bar->*voz)(nullptr);
        t.h.harness.advance(0.3);
        EXPECT_EQ(t.h.scene(), tutorialNum == 1 ? SCENE_ITEM_SHOP : SCENE_TEAM_MENU);
    }
}

} // namespace
