/*
 * Tests the summon menu: its badges, event notice, buttons, tutorial layout and the popup on a new
 * game day. The screen tests build a fresh SummonEnv for each row, sign in, put the player or
 * event state in place and only then enter the scene, so that the menu is entered with that state.
 * They then read the layer's members or the scene number. BadgeNumbers needs no screen and calls
 * the badge function alone.
 */
#include "SummonEnv.h"

#include "cards/SummonSteps.h"
#include "cards/kvSummonMainLayer.h"
#include "data/kvPlayerStateLink.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "world/kvEventMgr.h"

#include "eng/director/Director.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

kvSummonMainLayer* menu(SummonEnv& s) {
    return s.harness.findFirst<kvSummonMainLayer>();
}

// A day number (yyyymmdd) of the local date some days from now.
int dayFromNow(int days) {
    // A negative count gives a past day: -1 is yesterday. The date comes from the real clock in
    // local time.
    const std::time_t t = std::time(nullptr) + days * 86400;
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 is 124, 2 and 5, which gives
    // 20240000 + 300 + 5 = 20240305.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

std::string badge(eng::Node* group, eng::BitmapLabel* count) {
    // A member the layout lacks reads "missing", so it cannot pass for a badge that is merely
    // hidden.
    if (!group || !count)
        return "missing";
    return group->isVisible() ? count->getString() : "hidden";
}

} // namespace

TEST(SummonMenu, BadgeNumbers) {
    // The number is how many summons the balance pays for, rounded down: 99 * 5 + 4 = 499 at price
    // 5 gives 99, while 500 gives 100 and is cut to "99+". Less than one summon gives an empty
    // text, and so does a price of 0, which must not be divided by.
    const struct {
        int held, price;
        const char* shown;
    } rows[] = {
        {200, 200, "1"}, {199, 200, ""}, {99 * 5 + 4, 5, "99"}, {100 * 5, 5, "99+"}, {100, 0, ""},
        {-5, 5, ""},     {0, 5, ""},     {1, 1, "1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(SummonSteps::badgeText(r.held, r.price), r.shown) << r.held << " / " << r.price;
}

// The badges as the screen shows them, with the fixture prices (5 Voz, 200 friend points) and
// with a premium price the database gives as 0.
TEST(SummonMenu, BadgesOnTheScreen) {
    const struct {
        const char* premiumPrice; // null: the fixture's
        int voz, points;
        const char* premium;
        const char* friendPoint;
    } rows[] = {
        {nullptr, 100 * 5, 200, "99+", "1"}, {nullptr, 99 * 5 + 4, 199, "99", "hidden"},
        {nullptr, 4, 400, "hidden", "2"},    {"0", 500, 200, "hidden", "1"},
        {"none", 500, 200, "hidden", "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.voz) + " Voz, " + std::to_string(r.points) + " points");
        SummonEnv s;
        // The price is changed before the login and before the menu opens. Neither "0" nor the
        // non-numeric "none" is a usable price, so 500 Voz still show no premium badge.
        if (r.premiumPrice)
            s.env.box.alterDatabase(std::string("UPDATE CONFIG SET value = '") + r.premiumPrice +
                                    "' WHERE name = 'PSUMMON_NEEDRUA'");
        s.login();
        s.setBalance(r.voz, r.points);
        s.goTo(SCENE_SUMMON_MAIN);
        kvSummonMainLayer* layer = menu(s);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(badge(layer->getPremiumBadge(), layer->getPremiumCount()), r.premium);
        EXPECT_EQ(badge(layer->getFpBadge(), layer->getFpCount()), r.friendPoint);
        EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3");
    }
}

TEST(SummonMenu, EventNotice) {
    // The first row's flag goes unused, because no running event is added: the ended event must
    // leave the text empty and the mark hidden although its own flag is set.
    const struct {
        bool running;
        bool flag;
        const char* text;
        bool mark;
    } rows[] = {
        {false, true, "", false},
        {true, false, "Half-price summons today", false},
        {true, true, "Half-price summons today", true},
    };
    for (const auto& r : rows) {
        SummonEnv s;
        s.login();
        kvEventMgr* events = kvEventMgr::Instance();
        // Removes any events already held after the login, so that only those added below count.
        events->clearSummonEvent();
        // An event that ended yesterday never counts.
        events->addSummonEvent(dayFromNow(-5), dayFromNow(-1), 0, 24, "Over", true);
        if (r.running)
            events->addSummonEvent(dayFromNow(-1), dayFromNow(1), 0, 24, "Half-price summons today", r.flag);
        s.goTo(SCENE_SUMMON_MAIN);
        kvSummonMainLayer* layer = menu(s);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getNoticeView(), nullptr);
        ASSERT_NE(layer->getNoticeView()->getTextLabel(), nullptr);
        EXPECT_EQ(layer->getNoticeView()->getTextLabel()->getString(), r.text);
        ASSERT_NE(layer->getEventGroup(), nullptr);
        EXPECT_EQ(layer->getEventGroup()->isVisible(), r.mark) << r.text;
        eng::ScrollView* scroll = layer->getNoticeScroll();
        EXPECT_EQ(scroll->getContentSize().height, layer->getNoticeView()->getContentSize().height);
        EXPECT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y) << "scrolled to the top";
    }
}

// The owned cards against the card slots: equal goes on to the summon screens, one more leads home.
TEST(SummonMenu, ButtonsFollowTheCardBox) {
    // With 0 the slots equal the cards owned; with -1 there is one slot too few, and both buttons
    // must lead to the home scene.
    const struct {
        int extraSlots;
        int premium, friendPoint;
    } rows[] = {{0, SCENE_PREMIUM_SUMMON, SCENE_FP_SUMMON}, {-1, SCENE_HOME, SCENE_HOME}};
    for (const auto& r : rows) {
        SummonEnv s;
        s.login();
        s.setSlotsToCards(r.extraSlots);
        for (bool premium : {true, false}) {
            // Both buttons are tried in one environment. The first press leaves the menu, so each
            // round enters it again and looks the layer up anew.
            s.goTo(SCENE_SUMMON_MAIN);
            kvSummonMainLayer* layer = menu(s);
            ASSERT_NE(layer, nullptr);
            if (premium)
                layer->pressedVozSummonBtn(nullptr);
            else
                layer->pressedFpSummonBtn(nullptr);
            s.harness.advance(0.4);
            EXPECT_EQ(s.scene(), premium ? r.premium : r.friendPoint) << r.extraSlots;
        }
    }
}

// The hero's character answer with its tutorial step first in the scenario record.
std::string tutorialCharacter(int step) {
    // The step becomes the first item of the first nested array, as a quoted string: step 2 gives
    // ["2", "1", "1", "0"]. The line break within the raw literal falls between two items, where
    // JSON allows white space.
    return std::string(
               R"({"ServerResult": "1", "ResponseData": ["2001", "0", "5", "1500", "0", "0", "0", "Dazo", "",
        "0", "1", "0", "60", [")") +
           std::to_string(step) + R"(", "1", "1", "0"], ["1", "1", "1", "0"], [["30", "1"]]]})";
}

TEST(SummonMenu, TutorialLayoutAtStepOne) {
    for (int step : {1, 2}) {
        SummonEnv s;
        s.login({{"/account/character.php", tutorialCharacter(step)}});
        s.goTo(SCENE_SUMMON_MAIN);
        auto* scene = dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene());
        ASSERT_NE(scene, nullptr);
        // Looking the layer up by its layout name tells the two apart; step 2 is the counter-check
        // that must not load the tutorial layout.
        const bool tutorialLayout = scene->getCCBILayer("SCENE_SUMMON_TUTO.ccbi", 0) != nullptr;
        EXPECT_EQ(tutorialLayout, step == 1);
        kvSummonMainLayer* layer = menu(s);
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->getPremiumBadge(), nullptr) << "the same members in both layouts";
    }
}

// On a new game day the summon menu and both summon screens ask for a new login 0.1 s after entering.
TEST(SummonMenu, ReloginPopupOnANewGameDay) {
    for (int scene : {SCENE_SUMMON_MAIN, SCENE_PREMIUM_SUMMON, SCENE_FP_SUMMON}) {
        SummonEnv s;
        s.login();
        kvPlayerStateLink::gameDayChanged = [] { return true; };
        // Changes the scene directly because goTo would also advance 0.2 s, past the moment the
        // popup is due. The clock is read at 0.05 s, when there must be no popup, and at 0.15 s,
        // when there must be one.
        kvSceneChangeMgr::instance()->changeScene(scene, nullptr, false, 0, true);
        s.harness.advance(0.05);
        EXPECT_FALSE(s_IsPopup()) << scene;
        s.harness.advance(0.1);
        EXPECT_TRUE(s_IsPopup()) << scene;
        // The hook is static and would outlive this round, making the next one sign in with the
        // day already changed. The checks above are EXPECT, so a failed one still reaches this
        // reset.
        kvPlayerStateLink::reset();
    }
}
