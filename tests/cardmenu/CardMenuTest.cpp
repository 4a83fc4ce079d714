/*
 * Drives the card menu and the full-card-box popup against canned server answers, checking the
 * scene reached, the popup text, the music and the card data left behind. A test builds a
 * CardMenuEnv, logs in, then calls button handlers directly or taps popup buttons. Scene changes
 * and requests run as the harness clock is advanced, so the length of each advance decides which
 * stage is observed. Cards, decks, popups and sound are reached through singletons, which is why
 * snapshots are taken before an action and compared after it.
 */
#include "CardMenuEnv.h"

#include "cards/kvCardBookMgr.h"
#include "cards/kvCardFullPopupLayer.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardSelector.h"
#include "cards/kvTeamMenuLayer.h"
#include "data/kvCharStatus.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvHomeLayer.h"
#include "front/kvHomeScene.h"

#include "eng/node/MenuItem.h"

#include "eng/storage/Settings.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

// Searches on each call instead of keeping a pointer, so the layer belongs to the scene now shown
// and not to one already left.
kvTeamMenuLayer* menu(CardMenuEnv& s) {
    return s.harness.findFirst<kvTeamMenuLayer>();
}

// Every deck of the hero, deck-major.
std::vector<int> allDecks() {
    // The card at position p of deck d lands at index d * kDeckSize + p. Empty places are kept
    // too, so two equal vectors mean the same cards in the same places.
    std::vector<int> handles;
    for (int deck = 0; deck < kvCharStatus::kDecks; ++deck)
        for (int position = 0; position < kvCharStatus::kDeckSize; ++position)
            handles.push_back(kvCharStatus::Instance()->GetDeckCard(position, deck));
    return handles;
}

TEST(CardMenu, ButtonsLeadToTheirScenesOutsideTheTutorial) {
    CardMenuEnv s;
    s.login();
    // A hero still in the tutorial could be sent to the tutorial scenes instead, as
    // TutorialRouting shows, and the table below would not hold.
    ASSERT_FALSE(kvCharStatus::Instance()->isTutorial());
    const struct {
        void (kvTeamMenuLayer::*press)(eng::Ref*);
        int scene;
    } rows[] = {{&kvTeamMenuLayer::goToOrganizing, SCENE_ORGANIZE},
                {&kvTeamMenuLayer::goToCardReinforce, SCENE_CONS},
                {&kvTeamMenuLayer::goToCardEvolution, SCENE_EVOLUTION},
                {&kvTeamMenuLayer::goToCardSell, SCENE_SELL}};
    for (const auto& r : rows) {
        // The previous row's press has left the menu, so each row enters it again and looks up its
        // new layer.
        s.goTo(SCENE_TEAM_MENU);
        kvTeamMenuLayer* layer = menu(s);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3");
        (layer->*r.press)(nullptr);
        // 0.05 s falls inside the 0.1 s wait; the next advance brings the total to 0.55 s, enough
        // for the wait and the change.
        s.harness.advance(0.05);
        EXPECT_EQ(s.scene(), SCENE_TEAM_MENU) << "the change waits 0.1 s";
        s.harness.advance(0.5);
        EXPECT_EQ(s.scene(), r.scene);
    }
}

// The hero at a tutorial step: its number leads the scenario record of the character answer.
std::string tutorialCharacter(int step) {
    return std::string(
               R"({"ServerResult": "1", "ResponseData": ["2001", "0", "5", "1500", "0", "0", "0", "Dazo", "",
        "0", "1", "0", "60", [")") +
           std::to_string(step) + R"(", "1", "1", "0"], ["1", "1", "1", "0"], [["30", "1"]]]})";
}

// Consolidation and evolution open with the carousel where the header's slider was kept; deck
// organisation and sell open at the front card.
TEST(CardMenu, OnlyConsolidationAndEvolutionComeBackToTheKeptSliderPlace) {
    CardMenuEnv s;
    s.login();
    const struct {
        int scene;
        bool kept;
    } rows[] = {{SCENE_CONS, true}, {SCENE_EVOLUTION, true}, {SCENE_ORGANIZE, false}, {SCENE_SELL, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scene);
        // Each row first goes to consolidation, whatever its target, because the slider place is
        // saved there.
        s.goTo(SCENE_CONS);
        kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
        ASSERT_NE(selector, nullptr);
        // An index other than 0 is needed, since 0 is also where a carousel without a kept place
        // opens. The following second lets the turn finish before the place is saved.
        selector->rotateToIndex(5);
        s.harness.advance(1.0);
        kvCardInfoView::getCardInfoView()->savePrevSliderValue();
        // With a saved value of 0, a scene that restores the place could not be told from one that
        // ignores it.
        ASSERT_GT(kvCardInfoView::getPrevSliderValue(), 0.0f);
        s.goTo(r.scene);
        s.harness.advance(1.0);
        // The scene has changed since the selector was fetched, so the current one is asked for
        // again.
        selector = kvCardSelectorLayer::getCurrentSelector();
        ASSERT_NE(selector, nullptr);
        // Checks only whether the carousel left the front card, not that it returned to index 5
        // exactly.
        EXPECT_EQ(selector->getFrontIndex() != 0, r.kept);
    }
    // The kept value is static and outlives this environment; left set, it would move the carousel
    // in later tests.
    kvCardInfoView::resetPrevSliderValue();
}

TEST(CardMenu, TutorialRouting) {
    // A button is redirected only when its own step, a TutorialStep of 2 and no skip come
    // together: step -2 redirects organising, -1 consolidation and 0 evolution. The second row
    // changes only TutorialStep to 3 and the third only the skip, and both fall back to the plain
    // scene. Selling is not redirected in any row.
    const struct {
        int step;
        bool skip;
        int tutorialStep;
        int organise, reinforce, evolve;
    } rows[] = {
        {-2, false, 2, SCENE_TUTORIAL_ORGANIZE, SCENE_CONS, SCENE_EVOLUTION},
        {-2, false, 3, SCENE_ORGANIZE, SCENE_CONS, SCENE_EVOLUTION},
        {-2, true, 2, SCENE_ORGANIZE, SCENE_CONS, SCENE_EVOLUTION},
        {-1, false, 2, SCENE_ORGANIZE, SCENE_TUTORIAL_CONS, SCENE_EVOLUTION},
        {0, false, 2, SCENE_ORGANIZE, SCENE_CONS, SCENE_TUTORIAL_EVOLUTION},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.step) + (r.skip ? " skipped" : "") + " step " +
                     std::to_string(r.tutorialStep));
        CardMenuEnv s;
        // Both settings are written even when the skip is false, and before login, so they are in
        // place by the time the menu reads them.
        eng::Settings::getInstance()->setBoolForKey("SkipTutorial", r.skip);
        eng::Settings::getInstance()->setIntegerForKey("TutorialStep", r.tutorialStep);
        s.login({{"/account/character.php", tutorialCharacter(r.step)}});
        // Confirms that the number put into the character answer reached the hero, so a wrong
        // route below is the menu's doing.
        ASSERT_EQ(kvCharStatus::Instance()->getTutorialNum(), r.step);
        const struct {
            void (kvTeamMenuLayer::*press)(eng::Ref*);
            int scene;
        } buttons[] = {{&kvTeamMenuLayer::goToOrganizing, r.organise},
                       {&kvTeamMenuLayer::goToCardReinforce, r.reinforce},
                       {&kvTeamMenuLayer::goToCardEvolution, r.evolve},
                       {&kvTeamMenuLayer::goToCardSell, SCENE_SELL}};
        s.goTo(SCENE_TEAM_MENU);
        for (const auto& b : buttons) {
            (menu(s)->*b.press)(nullptr);
            // The target is read right after the press, without advancing the clock. The pending
            // change does not run, so all four buttons can be tried on one menu.
            EXPECT_EQ(menu(s)->getTargetScene(), b.scene);
        }
    }
}

// In the tutorial the end of "OPEN" runs the first or second timeline of the animation number.
TEST(CardMenu, TutorialTimelineAfterOpen) {
    // Both passes use tutorial number -2, so only the stored TutorialStep picks the timeline: 2
    // gives "2_FIRST" and 3 gives "2_SECOND".
    for (int tutorialStep : {2, 3}) {
        CardMenuEnv s;
        eng::Settings::getInstance()->setIntegerForKey("TutorialStep", tutorialStep);
        s.login({{"/account/character.php", tutorialCharacter(-2)}});
        // goTo would advance 0.5 s and run past "OPEN". This change has no fade, and the clock is
        // read at 0.1 s, during "OPEN", and at 0.3 s, after it.
        kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, false, 0, true);
        s.harness.advance(0.1);
        EXPECT_STREQ(menu(s)->getAnimationManager()->getRunningSequenceName(), "OPEN");
        s.harness.advance(0.2);
        const char* running = menu(s)->getAnimationManager()->getRunningSequenceName();
        ASSERT_NE(running, nullptr);
        EXPECT_STREQ(running, tutorialStep == 2 ? "2_FIRST" : "2_SECOND");
    }
}

// Entering the card menu on a new game day asks for a new login 0.1 s later.
TEST(CardMenu, ReloginPopupOnANewGameDay) {
    CardMenuEnv s;
    s.login();
    // Set after login, so only entering the menu meets the new day.
    kvPlayerStateLink::gameDayChanged = [] { return true; };
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, false, 0, true);
    // The first look comes at 0.05 s, before the 0.1 s delay has passed, and the second at 0.15 s.
    s.harness.advance(0.05);
    EXPECT_FALSE(s_IsPopup());
    s.harness.advance(0.1);
    EXPECT_TRUE(s_IsPopup());
    // The replaced day check is static and would otherwise carry over into later tests.
    kvPlayerStateLink::reset();
}

TEST(CardMenu, CardBookRequestOpensTheBook) {
    CardMenuEnv s;
    s.login();
    s.goTo(SCENE_TEAM_MENU);
    kvCardBookMgr::Instance()->init();
    menu(s)->goToCardBook(nullptr);
    s.harness.advance(0.6);
    EXPECT_EQ(s.scene(), SCENE_CARD_BOOK);
    // The scene alone would not show that the card list in the answer was read.
    EXPECT_FALSE(kvCardBookMgr::Instance()->cards().empty());
}

TEST(CardMenu, CardBookFailuresOfferRetryOrHome) {
    CardMenuEnv s;
    // A refused answer: the server is reached but returns a result other than 1. The second half
    // of the test covers a server that cannot be reached.
    s.login({{"/card/cardindexlist.php", R"({"ServerResult": "7", "ResponseData": ""})"}});
    s.goTo(SCENE_TEAM_MENU);
    menu(s)->goToCardBook(nullptr);
    s.harness.advance(0.6);
    EXPECT_EQ(s.scene(), SCENE_TEAM_MENU);
    EXPECT_EQ(s.popupContents(), "The connection was lost. Please start again.");

    // Without a server: the retry text; yes sends again, no goes home with the music off.
    s.env.server.reset();
    // The popup of the refused request is still open, and its yes button repeats the request, now
    // with no server to answer it.
    kvCommonPopupLayer* first = kvPopUpMgr::instance()->getCurrentPopup();
    s.harness.tapNode(first->getYesButton());
    s.harness.advance(0.05);
    s.harness.advance(0.5);
    EXPECT_EQ(s.scene(), SCENE_TEAM_MENU);
    ASSERT_TRUE(s_IsPopup());
    // The text must differ from the first popup's, which shows that a new popup came from the
    // retry and the old one did not just stay open.
    EXPECT_NE(s.popupContents(), "The connection was lost. Please start again.");
    s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getNoButton());
    s.harness.advance(0.5);
    EXPECT_EQ(s.scene(), SCENE_HOME);
    // The music stopped on leaving; the home screen starts its own theme.
    EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3");
}

TEST(CardFullPopup, ConsolidateAndSellReloadThenChangeScene) {
    for (int target : {SCENE_CONS, SCENE_SELL}) {
        CardMenuEnv s;
        s.login();
        // Taken before card 101 is removed, so the later comparison is with the decks as login
        // loaded them.
        const std::vector<int> decks = allDecks();
        // The card is removed only on the client. Finding it again afterwards proves that the
        // popup fetched the card list before changing scene.
        kvUserCardMgr::Instance()->removeCard(101);
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
        // The cast gives null if another kind of popup is on top, and the assertion then stops the
        // test before the pointer is used.
        auto* popup = dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        ASSERT_NE(popup, nullptr);
        if (target == SCENE_CONS)
            popup->pressedReinforceBtn(nullptr);
        else
            popup->pressedSellBtn(nullptr);
        s.harness.advance(0.6);
        EXPECT_EQ(s.scene(), target);
        EXPECT_NE(kvUserCardMgr::Instance()->getCard(101), nullptr) << "reloaded";
        EXPECT_EQ(allDecks(), decks);
        EXPECT_FALSE(s_IsPopup());
    }
}

TEST(CardFullPopup, ExtendGoesToTheShopAndEndCloses) {
    CardMenuEnv s;
    s.login();
    kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    auto* popup = dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->pressedEndBtn(nullptr);
    // Closing takes effect at once, so the clock is not advanced here.
    EXPECT_FALSE(s_IsPopup());
    // The first popup is closed, so a new one is shown and its pointer fetched before the next
    // press.
    kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    popup = dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    popup->pressedExtendBtn(nullptr);
    s.harness.advance(0.5);
    EXPECT_EQ(s.scene(), SCENE_ITEM_SHOP);
    EXPECT_FALSE(s_IsPopup());
}

TEST(CardFullPopup, ServerFailureOffersHomeAndTransportFailureStays) {
    CardMenuEnv s;
    s.login();
    s.goTo(SCENE_TEAM_MENU);
    // Transport failure: the plain text, the player stays.
    s.env.server.reset();
    kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    auto* popup = dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    // The count is compared at the end to show that a failed reload does not empty or shorten the
    // card list.
    const int before = kvUserCardMgr::Instance()->getCardCount();
    popup->pressedSellBtn(nullptr);
    s.harness.advance(0.5);
    EXPECT_EQ(s.popupContents(), "Could not reach the server. Check the connection.");
    // Unlike after a refused answer, yes leaves the player on the menu.
    s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
    s.harness.advance(0.5);
    EXPECT_EQ(s.scene(), SCENE_TEAM_MENU);
    EXPECT_EQ(kvUserCardMgr::Instance()->getCardCount(), before);
}

// A reload that fails anywhere (a refused deck request after a card list that succeeded, an
// unreadable card list or deck answer) keeps the owned cards and the six decks, and the relogin
// text leads home.
TEST(CardFullPopup, FailedReloadKeepsCardsAndDecksAndGoesHome) {
    // The first row refuses the decks after a good card list. The second has a valid entry for
    // card 101 followed by a bare 5, so code that stored entries as it read them would already
    // hold 101. The third has "x" where a deck number belongs.
    const std::map<std::string, std::string> rows[] = {
        {{"/card/carddeck_multi.php", R"({"ServerResult": "6", "ResponseData": ""})"}},
        {{"/card/cardlist.php", R"({"ServerResult": "1", "ResponseData": [["101", "1"], 5]})"}},
        {{"/card/carddeck_multi.php", R"({"ServerResult": "1", "ResponseData": ["1", "x"]})"}},
    };
    for (const auto& answers : rows) {
        SCOPED_TRACE(answers.begin()->first + " " + answers.begin()->second);
        CardMenuEnv s;
        // Login skips loading cards and decks, because its own requests would meet the same
        // failing answers. The starting state is set by hand instead.
        s.login(answers, false);
        s.goTo(SCENE_TEAM_MENU);
        // What the player held before: two cards, one of them in deck 1.
        Json::Value list(Json::arrayValue);
        // Handles 7 and 8 differ from the 101 in the server's list, so old and reloaded cards
        // cannot be confused. Each entry has the same form as in the answers above, a handle and
        // then "1".
        for (const char* handle : {"7", "8"}) {
            Json::Value card(Json::arrayValue);
            card.append(handle);
            card.append("1");
            list.append(card);
        }
        kvUserCardMgr::Instance()->readCardList(list);
        // The arguments are position, handle and deck, so card 7 goes to the first place of the
        // first deck.
        kvCharStatus::Instance()->SetDeckCard(0, 7, 0);
        const std::vector<int> decks = allDecks();
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
        auto* popup = dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        ASSERT_NE(popup, nullptr);
        popup->pressedReinforceBtn(nullptr);
        s.harness.advance(0.5);
        EXPECT_EQ(s.popupContents(), "The connection was lost. Please start again.");
        // Card 101 missing, card 8 present and a count of 2 together show that the new list
        // neither replaced the old one nor was merged into it.
        EXPECT_EQ(kvUserCardMgr::Instance()->getCard(101), nullptr);
        EXPECT_NE(kvUserCardMgr::Instance()->getCard(8), nullptr);
        EXPECT_EQ(kvUserCardMgr::Instance()->getCardCount(), 2);
        EXPECT_EQ(allDecks(), decks);
        s.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
        s.harness.advance(0.5);
        EXPECT_EQ(s.scene(), SCENE_HOME);
        EXPECT_FALSE(s_IsPopup());
    }
}

// On the home screen the way home replays the home layer's opening instead.
TEST(CardFullPopup, WayHomeOnTheHomeScreenReplaysItsOpening) {
    CardMenuEnv s;
    s.login();
    s.goTo(SCENE_HOME);
    kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    auto* popup = dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    // Makes the theme the current music before the call, so the last check starts from a known
    // track.
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    popup->cbGoBackScreen();
    // Read without advancing the clock: the home scene is already running, and its layer must be
    // playing the opening straight after the call.
    auto* home = dynamic_cast<kvHomeScene*>(s.harness.runningScene());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getLayer()->getAnimationManager()->getRunningSequenceName(), nullptr);
    EXPECT_STREQ(home->getLayer()->getAnimationManager()->getRunningSequenceName(), "ANI_START");
    s.harness.advance(0.5);
    EXPECT_EQ(s.scene(), SCENE_HOME);
    EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3");
    EXPECT_FALSE(s_IsPopup());
}

} // namespace
