/*
 * Drives the sell screen of the running game against the test server and checks prices, gold,
 * owned cards, requests and popups. SellScreen logs in, opens the scene and keeps the view; a test
 * then puts cards on the ten targets, presses the sell button and advances the harness so that the
 * answer and the later popup can arrive. Results are read from the view's labels, the server log
 * and the shared kvUserStatus and kvUserCardMgr instances. Since those instances are global, a
 * test that needs a fresh start builds a new SellScreen.
 */
#include "CardMenuEnv.h"

#include "cards/kvCardController.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardFullPopupLayer.h"
#include "cards/kvCardSelector.h"
#include "cards/kvSellView.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {

constexpr int kMaxGold = 999999999; // "MAX_GOLD_POINT" of the fixture database

// One logged-in session standing on the sell screen. The answers map a request path to the JSON to
// be returned for it, and they must be given here because login takes them before the scene opens.
// The view belongs to the scene, so the pointer is good only while that scene is up.
struct SellScreen {
    explicit SellScreen(const std::map<std::string, std::string>& answers = {}) {
        s.login(answers);
        s.goTo(SCENE_SELL);
        view = s.harness.findFirst<kvSellView>();
    }
    // Calls the delegate method that a finished drag would call, without a controller or touches.
    // Positions count from 0 to 9.
    void place(int handle, int position) { view->didSelectionDecided(nullptr, handle, position); }
    std::string money(int position) const { return view->getMoneyLabel(position)->getString(); }
    int gold() { return kvUserStatus::Instance()->gold(); }
    // The whole log is read again at each call, so a search covers every request logged so far and
    // not just the latest one.
    std::string serverLog() const { return GameDataSandbox::readFile(s.env.box.root() + "server.log"); }

    CardMenuEnv s;
    kvSellView* view = nullptr;
};

TEST(Sell, PricesTotalAndSale) {
    SellScreen sell;
    ASSERT_NE(sell.view, nullptr);
    EXPECT_FALSE(sell.view->getSellButton()->isEnabled());
    const int before = sell.gold();
    sell.place(109, 0);
    EXPECT_TRUE(sell.view->getSellButton()->isEnabled()) << "one target is enough";
    // Targets 0, 4 and 7 leave gaps on purpose, so that prices, total and request are checked with
    // empty targets in between.
    sell.place(110, 4);
    sell.place(111, 7);
    // Level 3 times 1.5 shows 5 each; the total is the ceiling of 13.5.
    EXPECT_EQ(sell.money(0), "5");
    EXPECT_EQ(sell.money(4), "5");
    EXPECT_EQ(sell.money(7), "5");
    EXPECT_EQ(sell.money(1), "0");
    // Each card is worth 4.5. Adding the shown prices would give 15, so 14 proves that the exact
    // values are summed first and rounded up once.
    EXPECT_EQ(sell.view->getTotalLabel()->getString(), "14");
    EXPECT_EQ(sell.view->getLevelLabel(0)->getString(), "Lv.3");

    sell.view->pressedCardSellBtn(nullptr);
    EXPECT_FALSE(s_IsPopup()) << "no rare card, no question";
    // Long enough for the answer to be handled but too short for the result popup, which comes 0.1
    // s after it. A longer step here would break the check below that no popup is up yet.
    sell.s.harness.advance(0.15);
    EXPECT_NE(sell.serverLog().find("/card/sell.php AccountID="), std::string::npos);
    // The request closes the gaps and fills up with 0 behind the last card. Here the order 111,
    // 110, 109 runs from the highest target to the lowest.
    EXPECT_NE(sell.serverLog().find("SellCard1=111 SellCard2=110 SellCard3=109 SellCard4=0"),
              std::string::npos)
        << sell.serverLog();
    EXPECT_EQ(sell.gold(), before + 14) << "the server priced it as the screen showed";
    EXPECT_EQ(sell.view->getGoldLabel()->getString(), std::to_string(before + 14));
    // A value-initialised array is ten zeros, and a handle of 0 marks an empty target.
    EXPECT_EQ(sell.view->getTargets(), (std::array<int, 10>{}));
    // The owned cards and the carousel's handle list are separate, so a sold card must be gone
    // from both.
    for (int handle : {109, 110, 111}) {
        EXPECT_EQ(kvUserCardMgr::Instance()->getCard(handle), nullptr);
        const auto& shown = kvCardSelectorLayer::getCurrentSelector()->getCardHandles();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), handle), 0);
    }
    EXPECT_FALSE(s_IsPopup()) << "the result follows 0.1 s later";
    sell.s.harness.advance(0.12);
    ASSERT_TRUE(s_IsPopup());
    EXPECT_EQ(sell.s.popupContents(), "The cards were sold.");
}

TEST(Sell, PlacingRules) {
    SellScreen sell;
    // A deck card is refused without a word and keeps its mark in the carousel.
    sell.place(101, 0);
    EXPECT_EQ(sell.view->getTargets()[0], 0);
    EXPECT_FALSE(s_IsPopup());
    // A move, never a swap.
    sell.place(109, 0);
    // Placing a card that already lies on a target empties the old one, so a card can't be sold
    // twice.
    sell.place(109, 3);
    EXPECT_EQ(sell.view->getTargets()[0], 0);
    EXPECT_EQ(sell.view->getTargets()[3], 109);
    // The newcomer pushes 109 out altogether; it doesn't go to another target. One card of 4.5 is
    // left, hence the total of 5.
    sell.place(110, 3);
    EXPECT_EQ(sell.view->getTargets()[3], 110);
    EXPECT_FALSE(sell.view->isTargetCard(109));
    EXPECT_EQ(sell.view->getTotalLabel()->getString(), "5");
    sell.view->refreshCards(true);
    for (kvUserCardUI* item : kvCardSelectorLayer::getCurrentSelector()->getCurrentItems())
        if (item->getCardHandle() == 101) {
            EXPECT_EQ(item->getCardImageFrame()->getStateLabel(4)->getString(), "Cannot sell");
        }
}

// Gold plus total equal to the cap sells; one more is refused before any request.
TEST(Sell, GoldCap) {
    // A new screen for each run, because the first run sells the cards and changes the gold.
    for (int over : {0, 1}) {
        SellScreen sell;
        sell.place(109, 0);
        sell.place(110, 1);
        sell.place(111, 2);
        // The three cards bring 14. With over 0 the gold would end at exactly 999999999 and the
        // sale goes through; with over 1 it would end one higher and is refused. The value is set
        // after login and just before the press.
        kvUserStatus::Instance()->gold() = kMaxGold - 14 + over;
        sell.view->pressedCardSellBtn(nullptr);
        sell.s.harness.advance(0.15);
        const bool sent = sell.serverLog().find("/card/sell.php") != std::string::npos;
        EXPECT_EQ(sent, over == 0) << over;
        if (over) {
            EXPECT_EQ(sell.s.popupContents(), "This sale would take your gold above the limit.");
            EXPECT_NE(kvUserCardMgr::Instance()->getCard(109), nullptr);
        }
    }
}

// The two cards differ in rarity so that a single rare one among the targets is enough to bring up
// the question.
TEST(Sell, RareCardAsksFirstAndNoSellsNothing) {
    SellScreen sell;
    sell.place(112, 0); // rarity 1
    sell.place(108, 1); // rarity 3
    sell.view->pressedCardSellBtn(nullptr);
    EXPECT_EQ(sell.s.popupContents(), "Rare cards are among those to sell. Sell them?");
    // The popup gets time to open before its button is tapped, and time again to close before the
    // outcome is read.
    sell.s.harness.advance(0.3);
    sell.s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getNoButton());
    sell.s.harness.advance(0.3);
    EXPECT_EQ(sell.serverLog().find("/card/sell.php"), std::string::npos);
    EXPECT_NE(kvUserCardMgr::Instance()->getCard(108), nullptr);
    EXPECT_EQ(sell.view->getTargets()[1], 108);

    // The answer No left both targets filled, so the second press asks about the same cards
    // without placing them again.
    sell.view->pressedCardSellBtn(nullptr);
    sell.s.harness.advance(0.3);
    sell.s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
    sell.s.harness.advance(0.3);
    EXPECT_EQ(kvUserCardMgr::Instance()->getCard(108), nullptr);
}

// Every failure keeps the targets, the owned cards and the gold.
TEST(Sell, FailureRoads) {
    const struct {
        const char* answer; // of "/card/sell.php"; null: no server at all
        const char* popup;  // "" for none
        bool cardBoxPopup;
    } rows[] = {
        {R"({"ServerResult": "15", "ResponseData": ""})", "", true},
        {R"({"ServerResult": "2", "ResponseData": ""})", "The connection was lost. Please start again.",
         false},
        {R"({"ServerResult": "1", "ResponseData": ""})", "The connection was lost. Please start again.",
         false},
        {R"({"ServerResult": "6", "ResponseData": ""})", "", false},
        {nullptr, "The request failed. Try again?", false},
    };
    // Each row starts from a new login, so no popup or request of the row before can affect it.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer ? r.answer : "no server");
        std::map<std::string, std::string> answers;
        if (r.answer)
            answers["/card/sell.php"] = r.answer;
        SellScreen sell(answers);
        sell.place(109, 0);
        sell.place(110, 5);
        const int gold = sell.gold();
        const int cards = kvUserCardMgr::Instance()->getCardCount();
        // The server is taken away only now, since login and the scene change before this still
        // need it.
        if (!r.answer)
            sell.s.env.server.reset();
        sell.view->pressedCardSellBtn(nullptr);
        sell.s.harness.advance(0.4);
        EXPECT_EQ(sell.s.popupContents(), r.popup);
        EXPECT_EQ(dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()) != nullptr,
                  r.cardBoxPopup);
        // The card box popup also gives an empty text, so an empty text alone doesn't prove that
        // nothing is open. For result 6 this is asked separately.
        if (!*r.popup && !r.cardBoxPopup) {
            EXPECT_FALSE(s_IsPopup());
        }
        EXPECT_EQ(sell.gold(), gold);
        EXPECT_EQ(kvUserCardMgr::Instance()->getCardCount(), cards);
        EXPECT_EQ(sell.view->getTargets()[0], 109);
        EXPECT_EQ(sell.view->getTargets()[5], 110);
        // The button stays off after a failure although both targets still hold their cards.
        EXPECT_FALSE(sell.view->getSellButton()->isEnabled());
    }
}

// SellScreen can't be used here: it opens the scene in its constructor, and the gold has to be
// above the cap before the view fills its label. The stored 1000000000 is shown as 999999999.
TEST(Sell, GoldAboveTheCapShowsTheConfiguredText) {
    CardMenuEnv s;
    s.login();
    kvUserStatus::Instance()->gold() = kMaxGold + 1;
    s.goTo(SCENE_SELL);
    EXPECT_EQ(s.harness.findFirst<kvSellView>()->getGoldLabel()->getString(), "999999999");
}

TEST(Sell, MaterialFilterIsStoredUnderItsKey) {
    SellScreen sell;
    // Fetches the selector and its list anew at each call, because a change of the filter changes
    // the list. Handles 113 and 114 are the two materials.
    auto shown = [] {
        const auto& handles = kvCardSelectorLayer::getCurrentSelector()->getCardHandles();
        return std::count(handles.begin(), handles.end(), 113) +
               std::count(handles.begin(), handles.end(), 114);
    };
    EXPECT_EQ(shown(), 0) << "materials hidden by default";
    EXPECT_EQ(sell.view->getFilterCaption()->getString(), "Materials hidden");
    sell.view->pressedHideMaterialBtn(nullptr);
    EXPECT_EQ(shown(), 2);
    // The stored value runs against the key's name: it is false while materials are shown. Asking
    // with a default of true means that false can only come from the store.
    EXPECT_FALSE(eng::Settings::getInstance()->getBoolForKey("sellMaterialShow", true));
    EXPECT_EQ(sell.view->getFilterCaption()->getString(), "Materials shown");
}

// A target's icon button ("CICON<n>_SELECT_SCSE") opens the detail of the card in that target
// only; an empty target opens nothing, and there is no eleventh button.
TEST(Sell, IconButtonShowsItsTargetsDetail) {
    SellScreen sell;
    // Looks the handler up by its name, as the layout does, and calls it on the view. The result
    // tells whether the name was known, not whether anything opened.
    auto press = [&sell](const std::string& selector) {
        eng::SEL_MenuHandler handler = sell.view->onResolveMenuItemSelector(sell.view, selector.c_str());
        if (handler)
            (sell.view->*handler)(nullptr);
        return handler != nullptr;
    };
    // Gives 0 both when no popup is open and when the open one is of another type.
    auto shownKind = [] {
        auto* detail = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        return detail ? detail->getShownCardIndex() : 0;
    };
    for (int position = 0; position < kvSellView::kTargets; ++position) {
        SCOPED_TRACE(position);
        sell.place(112, position); // card kind 2, moved on from target to target
        // The names count from 1 and the positions from 0, so position 0 is CICON1 and position 9
        // is CICON10.
        ASSERT_TRUE(press("CICON" + std::to_string(position + 1) + "_SELECT_SCSE"));
        EXPECT_EQ(shownKind(), 2);
        kvCardDetailLayer::closeCardDetail();
        sell.s.harness.advance(0.5);
        ASSERT_FALSE(s_IsPopup());
        // Only one target is filled at a time, so the next one is empty; after position 9 it wraps
        // round to 0.
        const int empty = (position + 1) % kvSellView::kTargets;
        ASSERT_TRUE(press("CICON" + std::to_string(empty + 1) + "_SELECT_SCSE"));
        EXPECT_FALSE(s_IsPopup()) << "an empty target";
    }
    // Card 112 still lies on target 9 from the loop, so kind 73 shows that the button reads its
    // own target.
    sell.place(109, 0); // card kind 73
    ASSERT_TRUE(press("CICON1_SELECT_SCSE"));
    EXPECT_EQ(shownKind(), 73);
    EXPECT_FALSE(press("CICON11_SELECT_SCSE"));
    EXPECT_FALSE(press("CICON0_SELECT_SCSE"));
}

// A target pressed and dragged leaves the targets, the first slot as any; a press without a drag
// keeps it.
TEST(Sell, DragOutOfATarget) {
    auto touches = [](eng::Point p) {
        eng::TouchSet* set = eng::TouchSet::create();
        set->addObject(eng::Touch::create(0, p));
        return set;
    };
    for (int slot : {6, 0}) {
        SCOPED_TRACE(slot);
        SellScreen sell;
        sell.place(109, slot);
        const eng::Point at = AppHarness::worldCenter(sell.view->getIcon(slot));
        // A little off the icon's centre, yet still a point that picks up the card.
        const eng::Point p{at.x, at.y + 20};
        EXPECT_EQ(sell.view->ctrlTouchBegan(touches(p)), 109);
        // The finger hasn't moved, so the call returns 0 and the card stays; the 60 units upwards
        // below make it a drag, and the handle comes back.
        EXPECT_EQ(sell.view->ctrlTouchMoved(touches(p)), 0) << "no drag yet";
        EXPECT_EQ(sell.view->getTargets()[slot], 109);
        EXPECT_EQ(sell.view->ctrlTouchMoved(touches({p.x, p.y + 60})), 109);
        sell.view->ctrlTouchEnded(touches({p.x, p.y + 60}));
        EXPECT_EQ(sell.view->getTargets()[slot], 0);
        // The emptied target gives nothing to drag.
        EXPECT_EQ(sell.view->ctrlTouchBegan(touches(p)), 0);
        sell.view->ctrlTouchMoved(touches(p));
        EXPECT_EQ(sell.view->ctrlTouchMoved(touches({p.x, p.y + 60})), 0);
        sell.view->ctrlTouchEnded(touches({p.x, p.y + 60}));
        EXPECT_EQ(sell.money(slot), "0");
        EXPECT_FALSE(sell.view->getSellButton()->isEnabled());
        // With no target the sell button sends nothing.
        sell.view->pressedCardSellBtn(nullptr);
        sell.s.harness.advance(0.3);
        EXPECT_EQ(sell.serverLog().find("/card/sell.php"), std::string::npos);
    }
}

// A card dragged from the carousel onto a target through the card controller.
TEST(Sell, DragFromTheCarouselOntoATarget) {
    SellScreen sell;
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    const auto& handles = selector->getCardHandles();
    const auto spare = std::find(handles.begin(), handles.end(), 112);
    ASSERT_NE(spare, handles.end());
    // Only the front card can be dragged out, so 112 is brought there first and the wheel gets a
    // second to come to rest.
    selector->rotateToIndex(static_cast<int>(spare - handles.begin()));
    sell.s.harness.advance(1.0);
    ASSERT_EQ(selector->getCurrentSelectedItem()->getCardHandle(), 112);
    const eng::Point target = AppHarness::worldCenter(sell.view->getIcon(2));
    sell.s.harness.touchDown(1, {330, 700});
    sell.s.harness.step();
    // The first move goes straight down to lift the card off the wheel. Going sideways at once
    // could turn the wheel and change the front card, after which the same touch drags nothing.
    sell.s.harness.touchMove(1, {330, 650});
    sell.s.harness.step();
    sell.s.harness.touchMove(1, {target.x, target.y + 10});
    sell.s.harness.step();
    sell.s.harness.touchUp(1, {target.x, target.y + 10});
    sell.s.harness.step();
    EXPECT_EQ(sell.view->getTargets()[2], 112);
    EXPECT_EQ(sell.money(2), "100");
}

} // namespace
