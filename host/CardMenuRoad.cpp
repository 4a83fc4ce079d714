/*
 * Tours the card screens from the menu bar: card menu, deck organisation, sell, card book and
 * home. play moves between the screens and checks that it arrived, while organise and sell do the
 * work inside theirs and log the labels, the popups and the request sent. Button presses are
 * simulated touches, but card drops are made by calling the view's decision handler directly.
 * Views are looked up again after a scene change, since a pointer from before it may no longer be
 * valid.
 */
#include "CardMenuRoad.h"
#include "NodeSearch.h"

#include "HostInput.h"
#include "HostTouch.h"

#include "cards/kvCardBookLayer.h"
#include "cards/kvCardScreenView.h"

#include "cards/kvOrganizeView.h"
#include "cards/kvSellView.h"
#include "cards/kvTeamMenuLayer.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <functional>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("cardmenu", text);
}

// Searches the running scene only, so it gives null until the wanted screen is really up. press
// accepts that null and reports failure.
template <class T> T* screen() {
    return findInTree<T>(eng::Director::instance()->getRunningScene());
}

std::string name(int handle) {
    return handle ? GetCardInfoByHandle(handle).name : std::string("empty");
}

// The cards come from the view's deck and the totals from its labels, so one line shows whether
// the two agree. Handle 0 is listed as "empty", which keeps the positions countable.
std::string deckLine(kvOrganizeView* view) {
    std::string line;
    for (int handle : view->currentDeck())
        line += (line.empty() ? "" : ", ") + name(handle);
    return "deck " + std::to_string(view->getCurrentDeckIndex() + 1) + ": " + line + "; cost " +
           view->getText("TXT_TOTALCOST_SCO")->getString() + ", HP " +
           view->getText("TXT_TOTALHP_SCO")->getString() + ", heal " +
           view->getText("TXT_TOTALHEAL_SCO")->getString();
}

// Reads "none" when no popup is open and also when the open one has no contents label.
std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : std::string("none");
}

// Picks the button from whichever popup is current, so a popup must be up before the call. The
// tap's result is not passed on; the 0.3 s afterwards let the answer take effect.
void tapPopup(HostInput& input, bool yes) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    eng::MenuItem* button = popup ? (yes ? popup->getYesButton() : popup->getNoButton()) : nullptr;
    HostTouch(input).tap(button, yes ? "the popup's yes" : "the popup's no");
    HostInput::frames(0.3);
}

// A tap on the button of the screen wired to the selector.
template <class Screen>
bool press(HostInput& input, Screen* on, void (Screen::*selector)(eng::Ref*), const std::string& what) {
    // A null screen gives false without a touch. The view and the handler must name the same class
    // for the template to deduce Screen, so a handler that a view merely inherits does not fit
    // here; back takes a ready-made selector for that case.
    return on &&
           HostTouch(input).tap(HostTouch::findWired(on, static_cast<eng::SEL_MenuHandler>(selector)), what);
}

// The menu bar's button to a screen, then the screen a moment later.
bool bar(HostInput& input, const char* member, int id, const char* what) {
    // Without a successful tap the wait is skipped. The scene type can change before the screen is
    // ready for input, so half a second more is run once it matches.
    if (!HostTouch(input).tap(member) ||
        !HostTouch::waitFor(
            what, [id] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == id; }, 2))
        return false;
    HostInput::frames(0.5);
    say(std::string("shown: ") + what);
    return true;
}

// Back to the card menu by a card screen's back button.
bool back(HostInput& input,
          eng::SEL_MenuHandler button = eng_menu_selector(kvCardScreenView::pressedCloseBtn)) {
    // The search has no starting node, as the caller may hold no pointer to the screen. The
    // default handler belongs to the common card screen view; a screen with its own back handler
    // has to pass it in.
    if (!HostTouch(input).tap(HostTouch::findWired(nullptr, button), "the back button") ||
        !HostTouch::waitFor(
            "the card menu",
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_TEAM_MENU; }, 2))
        return false;
    HostInput::frames(0.5);
    say("shown: card menu");
    return true;
}

} // namespace

// Changes the deck in several ways and logs it after each, then closes and shows what was sent. A
// failed press returns early and leaves the screen open, which play notices when it finds no card
// menu.
void CardMenuRoad::organise() {
    kvOrganizeView* view = screen<kvOrganizeView>();
    if (!view) {
        say("deck organisation did not open");
        return;
    }
    say(deckLine(view));
    say("the leader dropped on position 3");
    // Positions count from 0 here, so 2 is the position 3 of the log, and deck entry 0 is the
    // leader.
    view->didSelectionDecided(nullptr, view->currentDeck()[0], 2);
    say("popup: " + popupText() + "; " + deckLine(view));
    tapPopup(input_, true);
    // The deck is logged after five presses and again after the sixth. Starting from deck 1 of
    // six, that would read 6 and then 1, which makes the wrap visible.
    for (int i = 0; i < 5; ++i)
        if (!press(input_, view, &kvOrganizeView::pressedNextDeckBtn, "the next deck arrow"))
            return;
    say("on deck " + std::to_string(view->getCurrentDeckIndex() + 1) + ", next arrow");
    if (!press(input_, view, &kvOrganizeView::pressedNextDeckBtn, "the next deck arrow"))
        return;
    say("on deck " + std::to_string(view->getCurrentDeckIndex() + 1) +
        "; button: " + view->getAutoCaption()->getString());
    if (!press(input_, view, &kvOrganizeView::pressedRecommandDeckBtn, "the recommend button"))
        return;
    HostInput::frames(0.2);
    say("recommended " + deckLine(view) + "; button: " + view->getAutoCaption()->getString());
    // The same button and handler as for the recommendation; the caption logged before and after
    // shows which of the two actions it offers.
    if (!press(input_, view, &kvOrganizeView::pressedRecommandDeckBtn, "the reset button"))
        return;
    HostInput::frames(0.2);
    say("reset " + deckLine(view) + "; button: " + view->getAutoCaption()->getString());
    say("Brook Imp dropped on position 2");
    // Dropped after the reset, so that this change is still in the deck when the screen closes.
    view->didSelectionDecided(nullptr, 109, 1);
    say(deckLine(view));
    say("close");
    if (!press(input_, view, &kvOrganizeView::pressedCloseBtn, "the back button"))
        return;
    HostInput::frames(0.3);
    // Read after the close, when the saving request has had time to be made. Only the part from
    // UseDeckNo on is logged, and the npos test is needed because substr throws when its start
    // lies past the end.
    const std::string body = kvNetworkSender::Instance()->getBody();
    const size_t from = body.find("UseDeckNo");
    say("save request: " + (from == std::string::npos ? std::string("none") : body.substr(from)));
    HostInput::frames(0.3);
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
}

// Fills three sell positions, the last with a card from the deck that is expected to be turned
// away, then confirms and checks the result.
void CardMenuRoad::sell() {
    kvSellView* view = screen<kvSellView>();
    if (!view) {
        say("the sell screen did not open");
        return;
    }
    say("gold " + view->getGoldLabel()->getString());
    view->didSelectionDecided(nullptr, 110, 0);
    view->didSelectionDecided(nullptr, 108, 1);
    view->didSelectionDecided(nullptr, 101, 2);
    // A refused card leaves its target at 0, so a zero in the third position is logged as "yes".
    say("targets: " + name(view->getTargets()[0]) + " " + view->getMoneyLabel(0)->getString() + ", " +
        name(view->getTargets()[1]) + " " + view->getMoneyLabel(1)->getString() + ", deck card refused: " +
        (view->getTargets()[2] ? "no" : "yes") + "; total " + view->getTotalLabel()->getString());
    if (!press(input_, view, &kvSellView::pressedCardSellBtn, "the sell button"))
        return;
    say("question: " + popupText());
    HostInput::frames(0.3);
    // Answers the question; the popup read further down is the result, which needs a second tap to
    // close.
    tapPopup(input_, true);
    // Gold comes from the screen's label, the card count and the ownership of 108 from the card
    // manager, so both the display and the data behind it are checked after the sale.
    say("gold " + view->getGoldLabel()->getString() + ", cards owned " +
        std::to_string(kvUserCardMgr::Instance()->getCardCount()) +
        ", Forest Sage 108 owned: " + (kvUserCardMgr::Instance()->getCard(108) ? "yes" : "no"));
    say("result: " + popupText());
    tapPopup(input_, true);
}

// Returns false at the first step that does not reach its screen, and true only once home is
// shown. organise and sell return nothing, so their failures show up when the next screen is
// looked for.
bool CardMenuRoad::play() {
    if (!bar(input_, "BTN_CARD_GCB", SCENE_TEAM_MENU, "card menu"))
        return false;
    kvTeamMenuLayer* menu = screen<kvTeamMenuLayer>();
    if (!press(input_, menu, &kvTeamMenuLayer::goToOrganizing, "the organise button"))
        return false;
    HostInput::frames(0.5);
    say("shown: deck organisation");
    organise();
    // Closing deck organisation brings up the card menu anew, so the earlier pointer is replaced.
    // Null here means that organise did not get back to it.
    menu = screen<kvTeamMenuLayer>();
    if (!menu)
        return false;
    say("shown: card menu");
    if (!press(input_, menu, &kvTeamMenuLayer::goToCardSell, "the sell button"))
        return false;
    HostInput::frames(0.5);
    say("shown: sell");
    sell();
    if (!back(input_))
        return false;
    menu = screen<kvTeamMenuLayer>();
    if (!press(input_, menu, &kvTeamMenuLayer::goToCardBook, "the card book button"))
        return false;
    HostInput::frames(0.5);
    say("card book: " + std::string(kvNetworkSender::Instance()->getPath()) + ", scene " +
        std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
    // The card book has its own back handler, so the default would not find its button. The home
    // button is tapped only after the card menu is back.
    return back(input_, eng_menu_selector(kvCardBookLayer::pressedBack)) &&
           bar(input_, "BTN_HOME_GCB", SCENE_HOME, "home");
}
