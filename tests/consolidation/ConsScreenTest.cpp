/*
 * Drives the card consolidation screen of a signed-in player through its slots, forecast, request
 * and failures. Most tests build a ConsScreen, which logs in and opens the scene; drop() then
 * reports a card for a slot straight to the view, and the checks read the view's labels, buttons
 * and handles. Requests need time on the harness clock, so it is advanced between a press and what
 * follows from it. What was sent is read from the server's log file, and Kept compares the state
 * before and after a failed request.
 */
#include "cardmenu/CardMenuEnv.h"

#include "cards/kvCardFullPopupLayer.h"
#include "cards/kvCardSelector.h"
#include "cards/kvConsResultView.h"
#include "cards/kvConsView.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "platform/kvJavaBridge.h"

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

// Account 1001: 101..105 in deck 1, 106/107 in deck 2, 116 in deck 3; outside the decks 108 (Forest
// Sage, rarity 3), 109..111 (Brook Imp, level 3), 112 and 118 (Sun Sprite), 113 (Spark Stone,
// type 7), 114 (Evolve Leaf, type 8), 115 (Forest Sage), 117 (Night Owl), 119 (Forest Sage level 10,
// experience 900, the target below).
struct ConsScreen {
    // The handed-over target must be set before goTo, since the screen takes it while opening; 0
    // hands over nothing.
    explicit ConsScreen(const std::map<std::string, std::string>& answers = {}, int handOver = 0) {
        s.login(answers);
        kvConsView::setTargetBeforeOpen(handOver);
        s.goTo(SCENE_CONS);
        view = s.harness.findFirst<kvConsView>();
    }
    // Slot 1 is the target; slots 2 to 6 are the materials at index 0 to 4 of getMaterials().
    void drop(int handle, int slot) { view->didSelectionDecided(nullptr, handle, slot); }
    std::string text(const char* name) const { return view->members().textOf(name); }
    bool enabled(const char* name) const { return view->members().button(name)->isEnabled(); }
    bool shown(const char* name) const { return view->members().isShown(name); }
    int gold() const { return kvUserStatus::Instance()->gold(); }
    // gold() returns a reference, so this writes the player's gold directly. The view is not told,
    // hence the refreshInfo() or onNodeLoaded() that the tests call after it.
    void setGold(int value) { kvUserStatus::Instance()->gold() = value; }
    std::string serverLog() const { return GameDataSandbox::readFile(s.env.box.root() + "server.log"); }

    CardMenuEnv s;
    kvConsView* view = nullptr;
};

// Everything a failed request must leave as it was.
struct Kept {
    explicit Kept(const kvConsView* view) : materials(view->getMaterials()), target(view->getTargetHandle()) {
        cards = kvUserCardMgr::Instance()->getCardHandles();
        for (int d = 0; d < kvCharStatus::kDecks; ++d)
            for (int p = 0; p < kvCharStatus::kDeckSize; ++p)
                decks.push_back(kvCharStatus::Instance()->GetDeckCard(p, d));
        gold = kvUserStatus::Instance()->gold();
    }
    // Compares every member, so a field added to Kept is checked without further code.
    bool operator==(const Kept&) const = default;
    std::array<int, 5> materials;
    int target;
    std::vector<int> cards, decks;
    int gold;
};

TEST(ConsScreen, Placing) {
    ConsScreen c;
    ASSERT_NE(c.view, nullptr);
    const struct {
        const char* what;
        int handle, slot;
        int target;
        std::array<int, 5> materials;
    } steps[] = {
        {"a card at its maximum is no target", 114, 1, 0, {0, 0, 0, 0, 0}},
        {"but a material", 114, 2, 0, {114, 0, 0, 0, 0}},
        {"a deck card is no material", 101, 3, 0, {114, 0, 0, 0, 0}},
        {"but a target", 101, 1, 101, {114, 0, 0, 0, 0}},
        {"a placed card moves", 114, 5, 101, {0, 0, 0, 114, 0}},
        {"the target moves to a material slot", 119, 1, 119, {0, 0, 0, 114, 0}},
        {"and back", 119, 6, 0, {0, 0, 0, 114, 119}},
        {"a card not owned changes nothing", 999, 2, 0, {0, 0, 0, 114, 119}},
    };
    // Each step works on what the last one left. Card 114 goes from slot 2, index 0, to slot 5,
    // index 3, leaving a 0 behind; 119 in slot 1 replaces 101 as target, and its move to slot 6
    // leaves the target 0.
    for (const auto& step : steps) {
        c.drop(step.handle, step.slot);
        EXPECT_EQ(c.view->getTargetHandle(), step.target) << step.what;
        EXPECT_EQ(c.view->getMaterials(), step.materials) << step.what;
    }
    // The carousel marks the materials: the placed ones, never an empty slot's 0 or the target.
    EXPECT_TRUE(c.view->isConsMaterialItem(114));
    EXPECT_TRUE(c.view->isConsMaterialItem(119));
    EXPECT_FALSE(c.view->isConsMaterialItem(0));
    EXPECT_FALSE(c.view->isConsMaterialItem(101));
    // The label numbers count the materials from 1: icon 4 is slot 5, which holds 114, and icon 1
    // is slot 2, now empty and so without a level.
    EXPECT_EQ(c.text("TXT_CICON4_LEVEL_SCC"), "Lv.1");
    EXPECT_TRUE(c.shown("TXT_CICON4_LEVEL_SCC"));
    EXPECT_FALSE(c.shown("TXT_CICON1_LEVEL_SCC"));
}

// The forecast is the ceiling of the float sum: with the normal factor 1.015625 (65/64, exact in
// binary) Brook Imp level 3 gives 30.46875 and Spark Stone level 1 gives 50.78125.
TEST(ConsScreen, ForecastRoundsTheSumUp) {
    // ConsScreen logs in within its constructor, so it is not used here: the factor has to be
    // changed in the database before the login.
    CardMenuEnv s;
    s.env.box.alterDatabase("UPDATE CONFIG SET value = '1.015625' WHERE name = 'CONS_TYPE_EXP_NORMAL'");
    s.login();
    s.goTo(SCENE_CONS);
    kvConsView* view = s.harness.findFirst<kvConsView>();
    ASSERT_NE(view, nullptr);
    view->didSelectionDecided(nullptr, 119, 1);
    view->didSelectionDecided(nullptr, 111, 2);
    // Rounding down or to the nearest would show 30 here and 81 below.
    EXPECT_EQ(view->members().textOf("TXT_GETEXP_SCC"), "31"); // 30.46875
    view->didSelectionDecided(nullptr, 113, 3);
    EXPECT_EQ(view->members().textOf("TXT_GETEXP_SCC"), "82"); // 81.25
}

TEST(ConsScreen, ForecastCostAndButton) {
    ConsScreen c;
    c.drop(119, 1);
    EXPECT_EQ(c.text("TXT_TARGETLEVEL_SCC"), "Lv.10");
    EXPECT_EQ(c.text("TXT_MAXLEVEL_SCC"), "40");
    EXPECT_EQ(c.text("TXT_TARGETEXP_SCC"), "900");
    EXPECT_EQ(c.text("TXT_TARGETMAX_SCC"), "14700"); // 15600 at level 40
    EXPECT_EQ(c.text("TXT_REMAINEXP_SCC"), "200");   // 1100 at level 11
    EXPECT_EQ(c.text("TXT_USEMONEY_SCC"), "0");
    EXPECT_FALSE(c.enabled("BTN_CARDCONS_SCC")) << "no material";
    EXPECT_FALSE(c.shown("GRA_EXMARK_GOLD"));
    EXPECT_TRUE(c.enabled("BTN_AUTO_SCC"));

    c.drop(111, 2); // Brook Imp level 3: 3 x 10
    c.drop(113, 4); // Spark Stone level 1: 50
    EXPECT_EQ(c.text("TXT_GETEXP_SCC"), "80");
    EXPECT_EQ(c.text("TXT_USEMONEY_SCC"), "2000"); // 100 x level 10 x 2
    // Gold equal to the cost is enough; one less disables the button and shows the mark.
    for (const auto& [gold, enabled] : std::vector<std::pair<int, bool>>{{2000, true}, {1999, false}}) {
        c.setGold(gold);
        c.view->refreshInfo();
        EXPECT_EQ(c.enabled("BTN_CARDCONS_SCC"), enabled) << gold;
        EXPECT_EQ(c.shown("GRA_EXMARK_GOLD"), !enabled) << gold;
    }
    // Without a target the cost is 0 again and the mark goes.
    c.drop(119, 6);
    EXPECT_EQ(c.text("TXT_USEMONEY_SCC"), "0");
    // The gold is still 1999 from the loop; the mark goes because the cost fell to 0.
    EXPECT_FALSE(c.shown("GRA_EXMARK_GOLD"));
    EXPECT_EQ(c.view->getCost(), 0);
    c.drop(119, 1);
    // Above the cap the configured text shows; the rule still uses the real gold.
    c.setGold(1000000000);
    c.view->onNodeLoaded(c.view, nullptr);
    EXPECT_EQ(c.text("TXT_MYMONEY_SCC"), "999999999");
    EXPECT_TRUE(c.enabled("BTN_CARDCONS_SCC"));
}

TEST(ConsScreen, RequestOrderAndResult) {
    ConsScreen c;
    c.drop(119, 1);
    c.drop(113, 3);
    c.drop(111, 5);
    c.drop(112, 6);
    const int gold = c.gold();
    c.view->pressedConsBtn(nullptr);
    EXPECT_FALSE(s_IsPopup()) << "no rare card, no question";
    EXPECT_FALSE(c.enabled("BTN_CARDCONS_SCC"));
    EXPECT_TRUE(isProgressShown()) << "the request goes a step later, behind the overlay";
    EXPECT_EQ(c.serverLog().find("CardID=119"), std::string::npos);
    c.s.harness.advance(0.15);
    // The slots hold 0, 113, 0, 111, 112. The request closes the gaps and runs from the highest
    // handle down, with zeros for the unused places.
    EXPECT_NE(
        c.serverLog().find("CardID=119 Material1=113 Material2=112 Material3=111 Material4=0 Material5=0"),
        std::string::npos)
        << c.serverLog();
    EXPECT_EQ(c.s.scene(), SCENE_CONS_RESULT);
    c.s.harness.advance(0.5);
    kvConsResultView* result = c.s.harness.findFirst<kvConsResultView>();
    ASSERT_NE(result, nullptr);
    // 900 + 50 + 30 + 8 as the screen forecast it; charged 100 x 10 x 3.
    EXPECT_EQ(result->members().textOf("TXT_BCARDEXP_SCRC"), "900");
    EXPECT_EQ(result->members().textOf("TXT_ACARDEXP_SCRC"), "988");
    EXPECT_EQ(result->getCardHandle(), 119);
    EXPECT_EQ(kvUserStatus::Instance()->gold(), gold) << "the gold comes with the refresh";
}

TEST(ConsScreen, RareMaterialAsksFirst) {
    for (const auto& [material, asks] : std::vector<std::pair<int, bool>>{{115, true}, {117, false}}) {
        // Answer 3 ends the request without a popup or a change of scene, as the failure table
        // below shows, so only the question can open one.
        ConsScreen c(std::map<std::string, std::string>{{"/card/reinforce.php", R"({"ServerResult": "3"})"}});
        c.drop(119, 1);
        c.drop(material, 2);
        c.view->pressedConsBtn(nullptr);
        EXPECT_EQ(s_IsPopup(), asks) << material;
        if (asks) {
            EXPECT_EQ(c.s.popupContents(), "Rare cards are among those to sell. Sell them?");
            c.s.harness.advance(0.3);
            c.s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
        }
        c.s.harness.advance(0.3);
        // Both roads must end in the request: directly for 117, after Yes for 115.
        EXPECT_NE(c.serverLog().find("/card/reinforce.php"), std::string::npos) << material;
    }
}

// Each failure keeps the slots, the cards, the decks and the gold.
TEST(ConsScreen, FailureRoads) {
    const struct {
        const char* what;
        const char* answer; // null: the server is gone
        const char* popup;  // "" none; "full" popup 5
        int sceneAfterButton;
    } rows[] = {
        {"box full", R"({"ServerResult": "15"})", "full", SCENE_CONS},
        {"transport failure", nullptr, "The request failed. Try again?", SCENE_CONS},
        {"another code", R"({"ServerResult": "7"})", "relogin", SCENE_TITLE},
        {"a result the request does not raise", R"({"ServerResult": "3"})", "", SCENE_CONS},
        {"a short answer", R"({"ServerResult": "1", "ResponseData": ["119", "0", "10"]})", "relogin",
         SCENE_TITLE},
        {"no array", R"({"ServerResult": "1", "ResponseData": ""})", "relogin", SCENE_TITLE},
    };
    for (const auto& row : rows) {
        std::map<std::string, std::string> answers;
        if (row.answer)
            answers["/card/reinforce.php"] = row.answer;
        ConsScreen c(answers);
        c.drop(119, 1);
        c.drop(113, 2);
        // Taken after the placing and before the press, so the filled slots are part of what must
        // survive.
        const Kept before(c.view);
        // The server is taken away only now, so the login still had it and just the request fails.
        if (!row.answer)
            c.s.env.server.reset();
        c.view->pressedConsBtn(nullptr);
        c.s.harness.advance(0.15);
        // Even the rows that end at the title are still on this screen here; their scene changes
        // only after the popup's button.
        EXPECT_EQ(c.s.scene(), SCENE_CONS) << row.what;
        EXPECT_TRUE(Kept(c.view) == before) << row.what;
        EXPECT_TRUE(c.enabled("BTN_CARDCONS_SCC")) << row.what;
        const std::string popup = row.popup;
        if (popup.empty()) {
            EXPECT_FALSE(s_IsPopup()) << row.what;
            continue;
        }
        ASSERT_TRUE(s_IsPopup()) << row.what;
        if (popup == "full") {
            EXPECT_NE(dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()),
                      nullptr);
            continue;
        }
        const std::string expected =
            popup == "relogin" ? kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_NETWORK_RELOGIN_DESC")
                               : popup;
        // Only the beginning is compared, so the popup may hold more after the expected text.
        EXPECT_EQ(c.s.popupContents().substr(0, expected.size()), expected) << row.what;
        c.s.harness.advance(0.3);
        c.s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
        if (!row.answer) {
            // Yes sends again 0.1 s later (and fails again the same way).
            c.s.harness.advance(0.05);
            // 0.05 s is short of the 0.1 s delay, so the button must still be disabled; after 0.15
            // s in all the second failure has opened its popup.
            EXPECT_FALSE(c.enabled("BTN_CARDCONS_SCC")) << "the retry is under way";
            c.s.harness.advance(0.1);
            EXPECT_TRUE(s_IsPopup());
        }
        c.s.harness.advance(0.5);
        EXPECT_EQ(c.s.scene(), row.sceneAfterButton) << row.what;
    }
}

// A placed card dragged off its slot leaves it; a drag that begins outside the slots takes nothing.
TEST(ConsScreen, DragOut) {
    ConsScreen c;
    c.drop(119, 1);
    c.drop(111, 2);
    c.drop(113, 3);
    EXPECT_NE(c.text("LAB_CARD_CONS_TIP"), "") << "a consolidation tip";
    // Icon 2 belongs to slot 3, that is card 113 at index 1, the one taken out below.
    const eng::Sprite* icon = c.view->members().sprite("IMG_CICON2_IMAGE_SCC");
    // getPosition() is in the parent's space, hence the conversion through the parent; the touch
    // starts 60 above that point.
    const eng::Point at = icon->getParent()->convertToWorldSpace(icon->getPosition()) + eng::Point(0, 60);
    // Past the drag distance inside the slot's area takes the card; it is let go over the carousel.
    AppHarness& h = c.s.harness;
    h.touchDown(7, at);
    h.step();
    h.touchMove(7, at + eng::Point(0, 70));
    h.step();
    h.touchMove(7, eng::Point(320, 800));
    h.step();
    h.touchUp(7, eng::Point(320, 800));
    h.step();
    EXPECT_EQ(c.view->getMaterials(), (std::array<int, 5>{111, 0, 0, 0, 0}));
    EXPECT_EQ(c.text("TXT_GETEXP_SCC"), "30");
    c.s.harness.drag(eng::Point(320, 1000), eng::Point(320, 1100), 2);
    EXPECT_EQ(c.view->getTargetHandle(), 119);
    EXPECT_EQ(c.view->getMaterials(), (std::array<int, 5>{111, 0, 0, 0, 0}));
}

TEST(ConsScreen, HandOverAndFilter) {
    // 119 is taken; 114 is at its maximum and 999 is not owned, so both leave the screen without a
    // target.
    const struct { int handed, target; } rows[] = {{119, 119}, {114, 0}, {999, 0}};
    for (const auto& row : rows) {
        ConsScreen c({}, row.handed);
        EXPECT_EQ(c.view->getTargetHandle(), row.target) << row.handed;
        // Opening uses up the handed-over handle, even one that was refused, so it does not reach
        // the next opening.
        EXPECT_EQ(kvConsView::getTargetBeforeOpen(), 0);
    }
    {
        ConsScreen c;
        const auto& all = kvCardSelectorLayer::getCurrentSelector()->getCardHandles();
        EXPECT_NE(std::find(all.begin(), all.end(), 114), all.end());
        c.view->pressedHideMaterialBtn(nullptr);
        // The default given is false, so true proves that the press stored the setting.
        EXPECT_TRUE(eng::Settings::getInstance()->getBoolForKey("consMaterialShow", false));
        const auto& shown = kvCardSelectorLayer::getCurrentSelector()->getCardHandles();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), 114), shown.end()) << "type 8 is at its maximum";
        EXPECT_NE(std::find(shown.begin(), shown.end(), 111), shown.end());
    }
}

TEST(ConsScreen, Recommendation) {
    ConsScreen c;
    // Without a target there is nothing to recommend for: a popup answers, and it is closed before
    // the second press.
    c.view->pressedRecommandMaterial(nullptr);
    EXPECT_EQ(c.s.popupContents(), "No material can power up this card.");
    kvPopUpMgr::instance()->cleanupPopup();
    c.drop(119, 1);
    // Placed by hand and no part of the recommendation; its absence below shows that the old slots
    // are replaced, not filled up.
    c.drop(114, 2);
    c.view->pressedRecommandMaterial(nullptr);
    // The recommendation comes a moment after the press, and the button is locked in between.
    EXPECT_FALSE(c.enabled("BTN_AUTO_SCC"));
    c.s.harness.advance(0.15);
    EXPECT_TRUE(c.enabled("BTN_AUTO_SCC"));
    // Need 14700: every candidate outside the decks by gain, the type-8 card and the rare ones not.
    EXPECT_EQ(c.view->getMaterials(), (std::array<int, 5>{113, 109, 110, 111, 117}));
    // 50 + 3 × 30 + 20. This is far below the needed 14700, so all five slots fill; 112, worth 8,
    // finds no room, and the three cards of equal gain stand in handle order.
    EXPECT_EQ(c.text("TXT_GETEXP_SCC"), "160");
}

} // namespace
