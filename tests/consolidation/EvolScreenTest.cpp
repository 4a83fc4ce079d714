/*
 * Drives the evolution screen against a test server and checks its marks, button, preview, filter,
 * drags, requests and tutorial step. EvolScreen logs in with scripted answers, hands over a
 * target, opens the scene and keeps the view it finds; the tests then drop cards, change gold or
 * press buttons and read named members back. Cards, gold and settings live in shared singletons,
 * so the screen has to be refreshed after a direct change to them. Time moves through the harness,
 * so a request, popup or scene change is checked after the clock has been advanced.
 */
#include "cardmenu/CardMenuEnv.h"

#include "cards/kvCardFullPopupLayer.h"
#include "cards/kvCardSelector.h"
#include "cards/kvEvolResultView.h"
#include "cards/kvEvolutionView.h"
#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Owned cards (handle, kind, level): 1 Twin Squire (210: materials 2, 2, 4) and 2 Five Squire
// (211: 71, 71, 72, 72, 73) and 3 Three Squire (212: 71, 72, 73) at their maximum level 10; Sun
// Sprites 4, 5 and 13 (13 in deck 1), Night Owl 6; Spark Stones 7, 8, Evolve Leaves 9, 10, Brook Imp
// 11; 12 a Flame Knight one level below its maximum; 14 a Mirror Squire (215: needs its own kind);
// 16 a Forest Sage, which has no evolution. Each evolves into a Flame Lord (HP 200, attack 80, heal 30
// at level 1).
std::string cardList() {
    const int cards[][3] = {{1, 210, 10}, {2, 211, 10}, {3, 212, 10}, {4, 2, 1},     {5, 2, 1},
                            {6, 4, 1},    {7, 71, 1},   {8, 71, 1},   {9, 72, 1},    {10, 72, 1},
                            {11, 73, 1},  {12, 1, 29},  {13, 2, 1},   {14, 215, 10}, {16, 3, 1}};
    std::string out = R"({"ServerResult": "1", "ResponseData": [)";
    bool first = true;
    for (const auto& c : cards) {
        // Each card becomes eleven strings: handle, kind, three zeros, level, experience 0, then
        // 100, 10, 10 and skill level 1. The order is fixed, since the reader goes by position;
        // the separator is left out before the first row to keep the JSON valid.
        out += std::string(first ? "" : ", ") + "[\"" + std::to_string(c[0]) + "\", \"" +
               std::to_string(c[1]) + "\", \"0\", \"0\", \"0\", \"" + std::to_string(c[2]) +
               "\", \"0\", \"100\", \"10\", \"10\", \"1\"]";
        first = false;
    }
    return out + "]}";
}

struct EvolScreen {
    // The map is taken by value because the constructor adds entries to it. With ownCards the card
    // list and decks set here replace any the caller gave for those paths; without it the test
    // server's own cards are used, among them 116. A handOver of 0 opens the screen with no
    // target.
    explicit EvolScreen(std::map<std::string, std::string> answers = {}, int handOver = 0,
                        bool ownCards = true) {
        if (ownCards) {
            answers["/card/cardlist.php"] = cardList();
            // Sun Sprite 13 sits in deck 1, which is what keeps it out of the material counts:
            // three copies are owned, two are usable.
            answers["/card/carddeck_multi.php"] =
                R"({"ServerResult": "1", "ResponseData": ["1", [["13", "1"]]]})";
        }
        s.login(answers);
        // The hand-over has to be set before the scene opens, because opening takes the value and
        // leaves 0 behind; set later, it would wait for the next opening.
        kvEvolutionView::setEvolTargetCard(handOver);
        s.goTo(SCENE_EVOLUTION);
        view = s.harness.findFirst<kvEvolutionView>();
    }
    // Calls the carousel's decision callback directly, so a test can choose a target without
    // touches. The screen's own refusal of a card still applies, as with 16 below.
    void drop(int handle) { view->didSelectionDecided(nullptr, handle, kvEvolutionView::kTargetSlot); }
    std::string text(const std::string& name) const { return view->members().textOf(name); }
    bool shown(const std::string& name) const { return view->members().isShown(name); }
    bool canEvolve() const { return view->members().button("BTN_CARDEVOL_SCE")->isEnabled(); }
    int opacity(const std::string& name) const { return view->members().sprite(name)->getOpacity(); }
    // Handles chosen for the five material slots, in slot order; 0 stands for a slot without a
    // card of its own.
    std::array<int, 5> materials() const {
        std::array<int, 5> m{};
        for (int i = 0; i < 5; ++i)
            m[i] = view->getMaterialHandle(i);
        return m;
    }
    void setGold(int value) {
        // gold() gives access to the stored value itself, and writing it tells no one. refreshInfo
        // then makes the view work out its marks and button again from the new amount.
        kvUserStatus::Instance()->gold() = value;
        view->refreshInfo();
    }
    std::string serverLog() const { return GameDataSandbox::readFile(s.env.box.root() + "server.log"); }

    CardMenuEnv s;
    kvEvolutionView* view = nullptr;
};

// Joins the five owned-copy labels into one string, with "-" for a hidden label. A hidden slot
// thus differs from a visible one that counts 0, as in "0,-,-,-,-".
std::string counts(const EvolScreen& e) {
    std::string out;
    for (int n = 1; n <= 5; ++n)
        out += (n > 1 ? "," : "") + (e.shown("TXT_CICON" + std::to_string(n) + "_HAVE_SCE")
                                         ? e.text("TXT_CICON" + std::to_string(n) + "_HAVE_SCE")
                                         : std::string("-"));
    return out;
}

TEST(EvolScreen, ConditionsMarksAndPreview) {
    EvolScreen e;
    ASSERT_NE(e.view, nullptr);
    e.drop(1);
    // Two Sun Sprites outside the deck for a material named twice: the first slot counts both.
    EXPECT_EQ(counts(e), "2,1,1,-,-");
    // Slots 1 and 2 both need a Sun Sprite, so they take different copies, 4 and 5. The second
    // slot counts 1 because the first has already used one; slot 3 takes the Night Owl, 6.
    EXPECT_EQ(e.materials(), (std::array<int, 5>{4, 5, 6, 0, 0}));
    EXPECT_EQ(e.text("TXT_USEMONEY_SCE"), "900"); // 30 x level 10 x 3 materials
    EXPECT_EQ(e.text("TXT_RESULTHP_SCE"), "200");
    EXPECT_EQ(e.text("TXT_RESULTATTACK_SCE"), "80");
    EXPECT_EQ(e.text("TXT_RESULTHEAL_SCE"), "30");
    EXPECT_EQ(e.text("TXT_RESULTLEVEL_SCE"), "Lv.1");
    EXPECT_EQ(e.text("TXT_RESULTSLEVEL_SCE"), "1");
    EXPECT_EQ(e.text("TXT_TARGETLEVEL_SCE"), "Lv.MAX");
    // The two sides of the price: 900 is just enough, 899 is one short. Being short shows the gold
    // mark, turns the button off and dims the result card from opacity 255 to 130, while the level
    // mark stays hidden.
    const struct {
        int gold;
        bool can, goldMark;
    } golds[] = {{900, true, false}, {899, false, true}};
    for (const auto& g : golds) {
        e.setGold(g.gold);
        EXPECT_EQ(e.canEvolve(), g.can) << g.gold;
        EXPECT_EQ(e.shown("GRA_EXMARK_GOLD"), g.goldMark) << g.gold;
        EXPECT_FALSE(e.shown("GRA_EXMARK_LEVEL"));
        EXPECT_EQ(e.opacity("IMG_RESULTCARD_SCE"), g.can ? 255 : 130) << g.gold;
    }
    // 5000 covers every price that follows, the highest being 1800. Gold is judged before level,
    // so a shortage would hide the level mark expected for card 12.
    e.setGold(5000);

    // Five materials, then three: slots 4 and 5 are left without material cards.
    e.drop(2);
    EXPECT_EQ(counts(e), "2,1,2,1,1");
    // The pairs of equal materials take separate copies, 7 and 8, then 9 and 10. With card 3 each
    // kind is named once, so the counts go up to 2,2,1 and the lower handle of each pair is
    // picked.
    EXPECT_EQ(e.materials(), (std::array<int, 5>{7, 8, 9, 10, 11}));
    e.drop(3);
    EXPECT_EQ(counts(e), "2,2,1,-,-");
    EXPECT_EQ(e.materials(), (std::array<int, 5>{7, 9, 11, 0, 0}));

    // Below its maximum level: the level mark, and no evolution with everything else in place.
    e.drop(12);
    // The price uses the maximum level, not the present one: 30 x 30 x 2 materials = 1800, where
    // the card's level 29 would give 1740.
    EXPECT_EQ(e.text("TXT_USEMONEY_SCE"), "1800");
    EXPECT_TRUE(e.shown("GRA_EXMARK_LEVEL"));
    EXPECT_FALSE(e.canEvolve());

    // Its own kind: the card itself never counts; the missing copy is drawn dimmed.
    e.drop(14);
    EXPECT_EQ(counts(e), "0,-,-,-,-");
    EXPECT_EQ(e.opacity("SPR_CICON1_IMAGE_SCE"), 130);
    EXPECT_FALSE(e.canEvolve());

    // No evolution result: refused on the drop.
    e.drop(16);
    // Card 14 is still the target, so a refused drop leaves the previous choice in place and does
    // not empty the slot.
    EXPECT_EQ(e.view->getTargetHandle(), 14);
    // Handed over anyway, it shows no conditions: the marks of the card before go.
    e.drop(12);
    EXPECT_TRUE(e.shown("GRA_EXMARK_LEVEL"));
    // setTargetHandle goes round the check made on a drop, which is how a card without an
    // evolution gets into the slot here. The preceding drop of 12 put the level mark up, so its
    // disappearance can be seen.
    e.view->setTargetHandle(16);
    e.view->refreshInfo();
    EXPECT_FALSE(e.shown("GRA_EXMARK_LEVEL"));
    EXPECT_FALSE(e.canEvolve());
}

TEST(EvolScreen, HandOver) {
    // Card 1 is ready at once. Card 16 is owned, so it is accepted as the target although it
    // cannot evolve; 999 is not owned and leaves the slot at 0.
    const struct {
        int handed, target;
        bool can;
    } rows[] = {{1, 1, true}, {16, 16, false}, {999, 0, false}};
    for (const auto& row : rows) {
        EvolScreen e({}, row.handed);
        EXPECT_EQ(e.view->getTargetHandle(), row.target) << row.handed;
        // Opening the screen uses the hand-over up, even when the handle was not owned. If it
        // stayed, a later visit would start with an old card.
        EXPECT_EQ(kvEvolutionView::getEvolTargetCard(), 0);
        EXPECT_EQ(e.canEvolve(), row.can) << row.handed;
        if (row.handed == 16) {
            // Without an evolution there is nothing to preview: the result labels are blank and
            // the price is 0, not values left from another card.
            for (const char* name : {"TXT_RESULTHP_SCE", "TXT_RESULTLEVEL_SCE", "TXT_RESULTSLEVEL_SCE"})
                EXPECT_EQ(e.text(name), "") << name;
            EXPECT_EQ(e.text("TXT_USEMONEY_SCE"), "0");
        }
    }
}

TEST(EvolScreen, Filter) {
    EvolScreen e;
    e.view->pressedHideMaterialBtn(nullptr);
    // The default passed here is false, so true can come only from a stored value: the button has
    // switched the filter on and saved it.
    EXPECT_TRUE(eng::Settings::getInstance()->getBoolForKey("evolMaterialShow", false));
    const auto& listed = kvCardSelectorLayer::getCurrentSelector()->getCardHandles();
    // 1 to 3 ready; 12 below its maximum with its gold; 14 counts itself here; no kind without
    // an evolution.
    std::vector<int> sorted(listed.begin(), listed.end());
    // The lists are copied and sorted because the test is about which cards are listed, not their
    // order in the carousel.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 14}));
    // 100 is below every price here, from 300 for card 14 (30 x 10 x 1) to 1800 for card 12. Being
    // short lists a card before its level is looked at, so 12 joins the list.
    // initMaterialVisibleState then builds the list anew with this gold.
    e.setGold(100);
    e.view->initMaterialVisibleState();
    std::vector<int> poor(kvCardSelectorLayer::getCurrentSelector()->getCardHandles());
    std::sort(poor.begin(), poor.end());
    EXPECT_EQ(poor, (std::vector<int>{1, 2, 3, 12, 14})) << "short of gold: listed whatever the level";
}

// The target dragged off its slot leaves it and the preview; a drag over the carousel takes nothing.
TEST(EvolScreen, DragOut) {
    EvolScreen e;
    e.drop(1);
    AppHarness& h = e.s.harness;
    h.drag(eng::Point(320, 1000), eng::Point(320, 1100), 2);
    ASSERT_EQ(e.view->getTargetHandle(), 1);
    const eng::Sprite* icon = e.view->members().sprite("IMG_TARGETCARD_SCE");
    // The icon's position is relative to its parent, so the parent converts it to the world point
    // a touch needs. The 60 added keeps the touch off the exact centre.
    const eng::Point at = icon->getParent()->convertToWorldSpace(icon->getPosition()) + eng::Point(0, 60);
    h.touchDown(7, at);
    h.step();
    // A move of 2 is below the drag distance and one of 70 is above it, so the target leaves the
    // slot between the two. Each touch event gets a step of its own so that the screen handles
    // them one by one.
    h.touchMove(7, at + eng::Point(0, 2));
    h.step();
    EXPECT_EQ(e.view->getTargetHandle(), 1) << "no drag yet";
    h.touchMove(7, at + eng::Point(0, 70));
    h.step();
    EXPECT_EQ(e.view->getTargetHandle(), 0) << "taken past the drag distance, inside the slot";
    h.touchMove(7, eng::Point(320, 800));
    h.step();
    h.touchUp(7, eng::Point(320, 800));
    h.step();
    EXPECT_EQ(e.view->getTargetHandle(), 0) << "let go over the carousel";
    EXPECT_EQ(e.text("TXT_RESULTLEVEL_SCE"), "");
    EXPECT_FALSE(e.canEvolve());
}

TEST(EvolScreen, RequestAndFailureRoads) {
    // Each row gives a server answer and what the player then sees. An answer of "gone" and a
    // popup of "full" are markers the loop tests for, not texts to send or look up. The short
    // answer has two parts where a complete one has eight.
    const struct {
        const char* what;
        const char* answer; // null: the stand-in server's own answer; "gone": no server
        const char* popup;  // "" none
        int scene;
    } rows[] = {
        {"evolved", nullptr, "", SCENE_EVOL_RESULT},
        {"transport failure", "gone", "LAB_ERROR_TO_REQUEST", SCENE_EVOLUTION},
        {"box full", R"({"ServerResult": "15"})", "full", SCENE_EVOLUTION},
        {"another code", R"({"ServerResult": "7"})", "LAB_NETWORK_RELOGIN_DESC", SCENE_EVOLUTION},
        {"a result it does not raise", R"({"ServerResult": "3"})", "", SCENE_EVOLUTION},
        {"a short answer", R"({"ServerResult": "1", "ResponseData": ["116", "1"]})",
         "LAB_NETWORK_RELOGIN_DESC", SCENE_EVOLUTION},
    };
    for (const auto& row : rows) {
        const bool gone = row.answer && std::string(row.answer) == "gone";
        std::map<std::string, std::string> answers;
        if (row.answer && !gone)
            answers["/card/evolution.php"] = row.answer;
        EvolScreen e(answers, 116, false);
        ASSERT_EQ(e.view->getTargetHandle(), 116);
        ASSERT_TRUE(e.canEvolve()) << row.what;
        const std::vector<int> cards = kvUserCardMgr::Instance()->getCardHandles();
        const int gold = kvUserStatus::Instance()->gold();
        // The server goes away after the login and the opening of the scene, both of which need
        // it, so the evolution request is the first to fail.
        if (gone)
            e.s.env.server.reset();
        e.view->pressedEvolutionBtn(nullptr);
        e.s.harness.advance(0.15);
        if (!gone) {
            EXPECT_NE(e.serverLog().find("/card/evolution.php AccountID=1001 CardID=116"), std::string::npos)
                << e.serverLog();
        }
        EXPECT_EQ(e.s.scene(), row.scene) << row.what;
        // Cards and gold stay as they were even after a success: this screen does not apply the
        // answer itself, and the new state arrives with the refresh from the result screen.
        EXPECT_EQ(kvUserCardMgr::Instance()->getCardHandles(), cards) << row.what;
        EXPECT_EQ(kvUserStatus::Instance()->gold(), gold) << row.what;
        const std::string popup = row.popup;
        // A success has left the evolution screen, so the button, target and popup checks below do
        // not apply to it.
        if (row.scene == SCENE_EVOL_RESULT)
            continue;
        EXPECT_TRUE(e.canEvolve()) << row.what;
        EXPECT_EQ(e.view->getTargetHandle(), 116) << row.what;
        if (popup.empty())
            EXPECT_FALSE(s_IsPopup()) << row.what;
        else if (popup == "full")
            EXPECT_NE(dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()),
                      nullptr);
        else
            EXPECT_EQ(e.s.popupContents(), kvSqlite3Mgr::sharedInstance()->getUILabelTable(popup))
                << row.what;
        if (gone) {
            // Yes asks again 0.1 s later, behind the overlay with the button off.
            e.s.harness.advance(0.3);
            e.s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
            // 0.05 s falls inside the 0.1 s wait, so the button is still off. Another 0.1 s goes
            // past it; the server is still gone, so the same popup returns and the button comes
            // back on.
            e.s.harness.advance(0.05);
            EXPECT_FALSE(e.canEvolve());
            e.s.harness.advance(0.1);
            EXPECT_EQ(e.s.popupContents(), kvSqlite3Mgr::sharedInstance()->getUILabelTable(popup));
            EXPECT_TRUE(e.canEvolve());
        }
    }
}

// The tutorial's step moves on from 2 to 3 when consolidation opens at the hero's step -1 and when
// evolution opens at step 0, and only then.
TEST(CardScreens, TutorialStepHandOver) {
    const struct {
        int scene, heroStep, stored;
    } rows[] = {{SCENE_CONS, -1, 3}, {SCENE_CONS, 0, 2}, {SCENE_EVOLUTION, 0, 3}, {SCENE_EVOLUTION, -1, 2}};
    for (const auto& row : rows) {
        CardMenuEnv s;
        s.login();
        SCENARIO_AREA_INFO info;
        // The whole record is read first and written back with one field changed, so the rest of
        // the hero's scenario state stays as the login set it. This and the step must be in place
        // before goTo, since opening the scene is what moves the step on.
        kvCharStatus::Instance()->getScenarioAreaInfo(info);
        info.areaOrder = row.heroStep;
        kvCharStatus::Instance()->setScenarioAreaInfo(info);
        eng::Settings::getInstance()->setIntegerForKey("TutorialStep", 2);
        s.goTo(row.scene);
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("TutorialStep", 0), row.stored)
            << row.scene << " " << row.heroStep;
    }
}

// The character answer of account 1001 with another maximum deck cost; deck 1 costs 36.
std::string character(int maxCost) {
    // The limit is the thirteenth value of the answer. The line break inside the raw string falls
    // between two values, where JSON allows white space.
    return std::string(
               R"({"ServerResult": "1", "ResponseData": ["2001", "0", "5", "1500", "0", "0", "0", "Dazo",
        "", "1", "1", "0", ")") +
           std::to_string(maxCost) + R"(", ["1", "2", "1", "0"], ["1", "1", "1", "0"], [["30", "1"]]]})";
}

TEST(EvolResult, DeckCostAfterTheRefresh) {
    // Deck 1 costs 36, so a limit of 36 is just met and leads back to evolution, while 35 is
    // exceeded by one and leads to deck editing after a popup.
    const struct {
        int maxCost;
        int scene;
    } rows[] = {{36, SCENE_EVOLUTION}, {35, SCENE_ORGANIZE}};
    for (const auto& row : rows) {
        EvolScreen e({{"/account/character.php", character(row.maxCost)}}, 116, false);
        e.view->pressedEvolutionBtn(nullptr);
        e.s.harness.advance(0.15);
        ASSERT_EQ(e.s.scene(), SCENE_EVOL_RESULT);
        e.s.harness.advance(0.5);
        auto* result = e.s.harness.findFirst<kvEvolResultView>();
        ASSERT_NE(result, nullptr);
        // Confirming starts the refresh from the server. The cost is compared after it, with the
        // maximum that the character answer carries.
        result->pressedConfirmBtn(nullptr);
        e.s.harness.advance(0.15);
        if (row.scene == SCENE_ORGANIZE) {
            ASSERT_TRUE(s_IsPopup());
            kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
            EXPECT_EQ(e.s.popupContents(), "This deck costs more than the limit.");
            EXPECT_EQ(popup->getTitleLabel()->getString(), "Cost over");
            e.s.harness.advance(0.3);
            e.s.harness.tapNode(popup->getYesButton());
        }
        e.s.harness.advance(0.5);
        EXPECT_EQ(e.s.scene(), row.scene) << row.maxCost;
        // The evolved card is a Flame Lord at level 1 after the refresh.
        kvUserCardData* card = kvUserCardMgr::Instance()->getCard(116);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(static_cast<int>(card->getDataIndex()), 5);
        EXPECT_EQ(static_cast<int>(card->getLevel()), 1);
    }
}

} // namespace
