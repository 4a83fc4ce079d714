#include "CardMenuEnv.h"

#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardSelector.h"
#include "cards/kvOrganizeView.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/texture/Texture2D.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

using Deck = std::array<int, 5>;

// The fixture hero: deck 1 holds 101..105 (costs 5, 3, 12, 7, 9), deck 2 holds 106 and 107; the
// maximum deck cost is 60 unless a character answer changes it.
struct OrganizeScreen {
    explicit OrganizeScreen(const std::map<std::string, std::string>& answers = {}) {
        s.login(answers);
        s.goTo(SCENE_ORGANIZE);
        view = s.harness.findFirst<kvOrganizeView>();
    }
    std::string text(const char* member) const { return view->getText(member)->getString(); }
    std::string serverLog() const { return GameDataSandbox::readFile(s.env.box.root() + "server.log"); }
    void drop(int handle, int position) { view->didSelectionDecided(nullptr, handle, position); }

    CardMenuEnv s;
    kvOrganizeView* view = nullptr;
};

std::string characterWithMaxCost(const char* max) {
    return std::string(
               R"({"ServerResult": "1", "ResponseData": ["2001", "0", "5", "1500", "0", "0", "0", "Dazo", "",
        "1", "1", "0", ")") +
           max + R"(", ["1", "2", "1", "0"], ["1", "1", "1", "0"], [["30", "1"]]]})";
}

struct CarouselState {
    bool stateShown = false;
    std::string state; // the first state text
    std::string lower; // the cost label's line
};

// Turns the carousel until every asked card has been in front, reading each one's state there.
std::map<int, CarouselState> carouselStates(OrganizeScreen& o, std::initializer_list<int> handles) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    std::map<int, CarouselState> states;
    const auto allSeen = [&] {
        for (int h : handles)
            if (!states.count(h))
                return false;
        return true;
    };
    for (int i = 0; i < 30 && !allSeen(); ++i) {
        selector->rotateToIndex(i);
        o.s.harness.advance(1.0);
        o.view->refreshCards(true);
        for (kvUserCardUI* item : selector->getCurrentItems()) {
            kvSmallCardFrame* frame = item->getCardImageFrame();
            if (item->getCardHandle() && frame)
                states[item->getCardHandle()] = {
                    frame->getStateGroup() && frame->getStateGroup()->isVisible(),
                    frame->getStateLabel(1)->getString(), frame->getStateLabel(4)->getString()};
        }
    }
    EXPECT_TRUE(allSeen());
    for (int h : handles)
        states.try_emplace(h);
    return states;
}

std::string iconImage(const OrganizeScreen& o, int position) {
    eng::Sprite* icon = o.view->getIcon(position);
    return icon && icon->getTexture() ? icon->getTexture()->getKey() : "none";
}

TEST(Organize, PlacingRules) {
    OrganizeScreen o;
    ASSERT_NE(o.view, nullptr);
    EXPECT_EQ(o.view->currentDeck(), (Deck{101, 102, 103, 104, 105}));
    // The text popup's layout with a title of its own, which the leader popup leaves as it is.
    std::string layout =
        GameDataSandbox::readFile(std::string(ORV_SOURCE_DIR) + "/Resources/data/POPUP_CONTENTS_OK.ccbi");
    const std::string untitled = "\"member\": \"TXT_TITLE_POPUP\",\n    \"text\": \"\"";
    ASSERT_NE(layout.find(untitled), std::string::npos);
    layout.replace(layout.find(untitled), untitled.size(),
                   "\"member\": \"TXT_TITLE_POPUP\",\n    \"text\": \"Layout title\"");
    GameDataSandbox::writeFile(o.s.env.box.writable() + "POPUP_CONTENTS_OK.ccbi", layout);
    // The leader dropped anywhere, itself included, is refused with a popup.
    for (int position : {0, 2}) {
        o.drop(101, position);
        EXPECT_EQ(o.s.popupContents(), "The leader cannot be removed.");
        EXPECT_EQ(o.s.popupTitle(), "Layout title");
        EXPECT_EQ(o.view->currentDeck(), (Deck{101, 102, 103, 104, 105}));
        kvPopUpMgr::instance()->cleanupPopup();
    }
    // A move: position 3 empties and the card of position 1 leaves.
    o.drop(104, 1);
    EXPECT_EQ(o.view->currentDeck(), (Deck{101, 104, 103, 0, 105}));
    // A card from outside takes the place; the card there leaves.
    o.drop(108, 2);
    EXPECT_EQ(o.view->currentDeck(), (Deck{101, 104, 108, 0, 105}));
    // Nothing is stored before leaving.
    EXPECT_EQ(kvCharStatus::Instance()->GetDeckCard(1, 0), 102);
    EXPECT_EQ(o.view->getAutoCaption()->getString(), "Reset");
    EXPECT_FALSE(o.view->setDeckHandle(0, 0, 0));
    EXPECT_TRUE(o.view->setDeckHandle(1, 0, 0));
}

// A position's icon button ("CICON<n>_SELECT_SCO") opens the detail of the current deck's card there.
TEST(Organize, IconButtonShowsThePositionsCard) {
    OrganizeScreen o;
    eng::SEL_MenuHandler third = o.view->onResolveMenuItemSelector(o.view, "CICON3_SELECT_SCO");
    ASSERT_NE(third, nullptr);
    (o.view->*third)(nullptr);
    auto* detail = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getShownCardIndex(), 3) << "card 103 is of kind 3";
    EXPECT_EQ(o.view->onResolveMenuItemSelector(o.view, "CICON6_SELECT_SCO"), nullptr);
}

TEST(Organize, TotalsAndMarks) {
    OrganizeScreen o;
    // Deck 1: attack 150 (attr 1), 170 (2), 140 (3), 160 (4), 130 (1); attribute labels 1, 4, 3, 5, 2.
    EXPECT_EQ(o.text("TXT_TYPEAP1_SCO"), "280");
    EXPECT_EQ(o.text("TXT_TYPEAP4_SCO"), "170");
    EXPECT_EQ(o.text("TXT_TYPEAP3_SCO"), "140");
    EXPECT_EQ(o.text("TXT_TYPEAP5_SCO"), "160");
    EXPECT_EQ(o.text("TXT_TYPEAP2_SCO"), "0");
    EXPECT_EQ(o.text("TXT_TOTALCOST_SCO"), "36/60");
    EXPECT_EQ(o.text("TXT_TOTALHP_SCO"), "1400");
    EXPECT_EQ(o.text("TXT_TOTALHEAL_SCO"), "300");
    EXPECT_EQ(o.text("TXT_CICON1_SORT_SCO"), "150") << "the carousel's order shows attack";
    EXPECT_EQ(o.text("LAB_CICON1_SORT_SCO"), "Attack");
    EXPECT_FALSE(o.view->getCostOverMark()->isVisible());
    EXPECT_TRUE(o.view->getDeckButton(0)->isSelected());
    EXPECT_FALSE(o.view->getDeckButton(0)->isEnabled());
    EXPECT_TRUE(o.view->getDeckButton(1)->isEnabled());
}

TEST(Organize, CostOverMarkAndCarouselStates) {
    OrganizeScreen o({{"/account/character.php", characterWithMaxCost("40")}});
    o.drop(108, 1); // 102 (3) out, 108 (12) in: 45 over 40
    EXPECT_EQ(o.text("TXT_TOTALCOST_SCO"), "45/40");
    EXPECT_TRUE(o.view->getCostOverMark()->isVisible());
    o.drop(102, 1);
    EXPECT_FALSE(o.view->getCostOverMark()->isVisible()) << "hidden again at 36";
    // Not in the deck: label 7 when the card would break the limit (36 + 12 > 40, 36 + 2 fits).
    const std::map<int, CarouselState> states = carouselStates(o, {101, 108, 109});
    EXPECT_EQ(states.at(108).lower, "Cost over");
    EXPECT_FALSE(states.at(108).stateShown);
    EXPECT_EQ(states.at(109).lower, "");
    // A card of the deck shows the in-use state and no cost label.
    EXPECT_TRUE(states.at(101).stateShown);
    EXPECT_EQ(states.at(101).state, kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_STATE_USE"));
    EXPECT_EQ(states.at(101).lower, "");
}

// The cost label's boundary: 36 + 12 equal to the maximum fits, one over does not.
TEST(Organize, CostLabelAtTheLimit) {
    for (const auto& [max, label] : {std::pair{"48", ""}, std::pair{"47", "Cost over"}}) {
        SCOPED_TRACE(max);
        OrganizeScreen o({{"/account/character.php", characterWithMaxCost(max)}});
        EXPECT_EQ(carouselStates(o, {108}).at(108).lower, label);
    }
}

TEST(Organize, ArrowsWrap) {
    OrganizeScreen o;
    o.view->pressedPrevDeckBtn(nullptr);
    EXPECT_EQ(o.view->getCurrentDeckIndex(), 5);
    o.view->pressedNextDeckBtn(nullptr);
    EXPECT_EQ(o.view->getCurrentDeckIndex(), 0);
    o.view->pressedNextDeckBtn(nullptr);
    EXPECT_EQ(o.view->getCurrentDeckIndex(), 1);
    EXPECT_EQ(o.view->currentDeck(), (Deck{106, 107, 0, 0, 0}));
    o.view->pressedDeckIconBtn(o.view->getDeckButton(4));
    EXPECT_EQ(o.view->getCurrentDeckIndex(), 4);
    EXPECT_FALSE(o.view->getDeckButton(4)->isEnabled());
    EXPECT_TRUE(o.view->getDeckButton(1)->isEnabled());
}

TEST(Organize, LeaderIsNotDraggedOut) {
    OrganizeScreen o;
    auto touchAt = [](eng::Point p) {
        eng::TouchSet* set = eng::TouchSet::create();
        set->addObject(eng::Touch::create(0, p));
        return set;
    };
    for (int position : {0, 2}) {
        const eng::Point at = AppHarness::worldCenter(o.view->getIcon(position));
        const eng::Point p{at.x, at.y + 20};
        EXPECT_NE(o.view->ctrlTouchBegan(touchAt(p)), 0);
        const int moved = o.view->ctrlTouchMoved(touchAt({p.x, p.y + 60}));
        o.view->ctrlTouchEnded(touchAt({p.x, p.y + 60}));
        if (position == 0) {
            EXPECT_EQ(moved, 0);
            EXPECT_EQ(o.view->currentDeck()[0], 101);
        } else {
            EXPECT_EQ(moved, 103);
            EXPECT_EQ(o.view->currentDeck()[2], 0);
        }
    }
}

// Closing: the first deck over the limit is shown; an exact fit saves.
TEST(Organize, CostLimitOnClosing) {
    for (const char* max : {"45", "44"}) {
        SCOPED_TRACE(max);
        OrganizeScreen o({{"/account/character.php", characterWithMaxCost(max)}});
        o.view->pressedNextDeckBtn(nullptr);
        o.view->pressedNextDeckBtn(nullptr); // deck 3, empty
        for (auto [position, handle] :
             std::array<std::pair<int, int>, 5>{{{0, 103}, {1, 108}, {2, 105}, {3, 104}, {4, 101}}})
            o.drop(handle, position); // 12 + 12 + 9 + 7 + 5 = 45
        o.view->pressedPrevDeckBtn(nullptr);
        o.view->pressedCloseBtn(nullptr);
        o.s.harness.advance(0.5);
        if (std::string(max) == "44") {
            EXPECT_EQ(o.s.popupContents(), "This deck costs more than the limit.");
            EXPECT_EQ(o.view->getCurrentDeckIndex(), 2);
            EXPECT_EQ(o.s.scene(), SCENE_ORGANIZE);
        } else {
            EXPECT_EQ(o.s.scene(), SCENE_TEAM_MENU);
            EXPECT_EQ(kvCharStatus::Instance()->GetDeckCard(1, 2), 108);
        }
    }
}

// Deck 1 itself over the limit (36 over 35) is shown again from another deck.
TEST(Organize, TheFirstDeckOverTheLimitStopsTheClosing) {
    OrganizeScreen o({{"/account/character.php", characterWithMaxCost("35")}});
    o.view->pressedNextDeckBtn(nullptr);
    o.view->pressedCloseBtn(nullptr);
    o.s.harness.advance(0.5);
    EXPECT_EQ(o.s.popupContents(), "This deck costs more than the limit.");
    EXPECT_EQ(o.view->getCurrentDeckIndex(), 0);
    EXPECT_EQ(o.text("TXT_TOTALCOST_SCO"), "36/35"); // the deck shown is the one over
    EXPECT_EQ(o.s.scene(), SCENE_ORGANIZE);
}

// A new leader dropped on position 0: its value under the icon, its leader skill; the place it
// left shows nothing.
TEST(Organize, IconsCaptionsAndLeaderSkillFollowADrop) {
    OrganizeScreen o;
    EXPECT_EQ(o.text("TXT_LSKILL_NAME_SCO"), "Fire Pact");
    EXPECT_EQ(o.text("TXT_LSKILL_DESC_SCO"), "Fire cards deal 1.5x damage.");
    EXPECT_EQ(o.text("TXT_CICON4_SORT_SCO"), "160");
    o.drop(104, 0);
    EXPECT_EQ(o.view->currentDeck(), (Deck{104, 102, 103, 0, 105}));
    EXPECT_EQ(o.text("TXT_LSKILL_NAME_SCO"), "Dark Pact");
    EXPECT_EQ(o.text("TXT_LSKILL_DESC_SCO"), "Dark cards gain 20% HP.");
    EXPECT_EQ(o.text("TXT_CICON1_SORT_SCO"), "160");
    EXPECT_EQ(o.text("LAB_CICON1_SORT_SCO"), "Attack");
    EXPECT_EQ(o.text("TXT_CICON4_SORT_SCO"), "");
    EXPECT_EQ(o.text("LAB_CICON4_SORT_SCO"), "");
    // Each place shows its card's icon and level: 103 (kind 3, level 3 of 40) moved from the third
    // place to the emptied fourth, the third left with the empty image and no level.
    EXPECT_EQ(iconImage(o, 2), "icon_0003.png");
    EXPECT_EQ(o.view->getLevelLabel(0)->getString(), "Lv.3"); // 104 took 101's place (level 5)
    o.drop(103, 3);
    EXPECT_EQ(o.view->currentDeck(), (Deck{104, 102, 0, 103, 105}));
    EXPECT_EQ(iconImage(o, 3), "icon_0003.png");
    EXPECT_EQ(o.view->getLevelLabel(3)->getString(), "Lv.3");
    EXPECT_TRUE(o.view->getLevelLabel(3)->isVisible());
    EXPECT_EQ(iconImage(o, 2), "NO_SELECT_CARD.png");
    EXPECT_EQ(o.view->getLevelLabel(2)->getString(), "");
    EXPECT_FALSE(o.view->getLevelLabel(2)->isVisible());
}

// The recommendation refuses a full deck of one attribute; a maximum of 2 lets only one card of
// cost 2 in (109, 110 and 111 score the same: the lowest handle), the other places stay empty.
TEST(Organize, RecommendationRefusesOneAttributeAndFillsOnlyWhatFits) {
    {
        OrganizeScreen o;
        const Deck water = {103, 108, 115, 119, 114}; // all of attribute 3
        for (int position = 0; position < 5; ++position)
            o.view->setDeckHandle(position, water[position], 0);
        o.view->processRecommandDeck(0);
        EXPECT_EQ(o.s.popupTitle(), "No recommendation");
        EXPECT_EQ(o.s.popupContents(), "No better deck can be built.");
        EXPECT_EQ(o.view->currentDeck(), water);
        EXPECT_TRUE(o.view->getAutoButton()->isEnabled());
        o.s.closePopup();
        o.view->setDeckHandle(4, 113, 0); // one of attribute 2
        o.view->processRecommandDeck(0);
        EXPECT_FALSE(s_IsPopup());
        EXPECT_NE(o.view->currentDeck(), (Deck{103, 108, 115, 119, 113}));
    }
    {
        // A maximum of 1: the only cards that cheap are of types 7 and 8, so nothing is chosen.
        OrganizeScreen o({{"/account/character.php", characterWithMaxCost("1")}});
        o.view->processRecommandDeck(0);
        EXPECT_EQ(o.s.popupContents(), "No better deck can be built.");
        EXPECT_EQ(o.view->currentDeck(), (Deck{101, 102, 103, 104, 105}));
        o.s.closePopup();
    }
    OrganizeScreen o({{"/account/character.php", characterWithMaxCost("2")}});
    o.view->processRecommandDeck(0);
    EXPECT_FALSE(s_IsPopup());
    EXPECT_EQ(o.view->currentDeck(), (Deck{109, 0, 0, 0, 0}));
    EXPECT_EQ(o.text("TXT_TOTALCOST_SCO"), "2/2");
    EXPECT_EQ(o.view->getAutoCaption()->getString(), "Reset");
    EXPECT_TRUE(o.view->getAutoButton()->isEnabled());
}

TEST(Organize, DeckSwitchAloneIsSavedWithAllSixDecks) {
    OrganizeScreen o;
    o.view->pressedNextDeckBtn(nullptr);
    o.view->pressedCloseBtn(nullptr);
    o.s.harness.advance(0.5);
    EXPECT_EQ(o.s.scene(), SCENE_TEAM_MENU);
    const std::string log = o.serverLog();
    EXPECT_NE(log.find("/card/ondeck_multi.php AccountID="), std::string::npos);
    EXPECT_NE(log.find("UseDeckNo=2 CardID1=101 CardID2=102 CardID3=103 CardID4=104 CardID5=105 CardID6=106 "
                       "CardID7=107 CardID8=0"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("CardID30=0"), std::string::npos);
    EXPECT_EQ(kvCharStatus::Instance()->getCurrentDeckIndex(), 1);
}

TEST(Organize, NoChangeLeavesWithoutRequest) {
    OrganizeScreen o;
    o.drop(104, 1);
    o.drop(102, 1);
    o.drop(104, 3); // back as stored
    o.view->pressedCloseBtn(nullptr);
    o.s.harness.advance(0.5);
    EXPECT_EQ(o.s.scene(), SCENE_TEAM_MENU);
    EXPECT_EQ(o.serverLog().find("/card/ondeck_multi.php"), std::string::npos);
}

// A refused or failed save keeps the hero's decks; 33 offers a retry, any other code the title.
TEST(Organize, SaveFailures) {
    const struct {
        const char* answer; // null: no server
        const char* popup;
    } rows[] = {
        {R"({"ServerResult": "6", "ResponseData": ""})", "The connection was lost. Please start again."},
        // Saving decks has no box-full popup.
        {R"({"ServerResult": "15", "ResponseData": ""})", "The connection was lost. Please start again."},
        {nullptr, "The request failed. Try again?"},
    };
    for (const auto& r : rows) {
        std::map<std::string, std::string> answers;
        if (r.answer)
            answers["/card/ondeck_multi.php"] = r.answer;
        OrganizeScreen o(answers);
        o.drop(108, 1);
        if (!r.answer)
            o.s.env.server.reset();
        o.view->pressedCloseBtn(nullptr);
        o.s.harness.advance(0.5);
        EXPECT_EQ(o.s.popupContents(), r.popup);
        EXPECT_EQ(kvCharStatus::Instance()->GetDeckCard(1, 0), 102);
        EXPECT_EQ(o.view->currentDeck()[1], 108);
        EXPECT_TRUE(o.view->getBackButton()->isEnabled());
        EXPECT_EQ(o.s.scene(), SCENE_ORGANIZE);
    }
}

TEST(Organize, RecommendThenReset) {
    OrganizeScreen o;
    EXPECT_EQ(o.view->getAutoCaption()->getString(), "Recommend");
    o.view->pressedRecommandDeckBtn(nullptr);
    o.s.harness.advance(0.2);
    const Deck recommended = o.view->currentDeck();
    EXPECT_NE(recommended, (Deck{101, 102, 103, 104, 105}));
    for (int handle : recommended)
        if (handle) {
            EXPECT_NE(handle, 113);
            EXPECT_NE(handle, 114);
        }
    EXPECT_EQ(o.view->getAutoCaption()->getString(), "Reset");
    o.view->pressedRecommandDeckBtn(nullptr);
    o.s.harness.advance(0.2);
    EXPECT_EQ(o.view->currentDeck(), (Deck{101, 102, 103, 104, 105}));
    EXPECT_TRUE(o.view->getAutoButton()->isEnabled());
}

TEST(Organize, MaterialFilterIsStoredUnderItsKey) {
    OrganizeScreen o;
    EXPECT_EQ(o.view->getFilterCaption()->getString(), "Materials hidden");
    o.view->pressedHideMaterialBtn(nullptr);
    EXPECT_FALSE(eng::Settings::getInstance()->getBoolForKey("orgaMaterialShow", true));
    EXPECT_EQ(o.view->getFilterCaption()->getString(), "Materials shown");
}

} // namespace
