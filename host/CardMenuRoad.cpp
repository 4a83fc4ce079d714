#include "CardMenuRoad.h"
#include "NodeSearch.h"

#include "HostInput.h"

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

template <class T> T* screen() {
    return findInTree<T>(eng::Director::instance()->getRunningScene());
}

std::string name(int handle) {
    return handle ? GetCardInfoByHandle(handle).name : std::string("empty");
}

std::string deckLine(kvOrganizeView* view) {
    std::string line;
    for (int handle : view->currentDeck())
        line += (line.empty() ? "" : ", ") + name(handle);
    return "deck " + std::to_string(view->getCurrentDeckIndex() + 1) + ": " + line + "; cost " +
           view->getText("TXT_TOTALCOST_SCO")->getString() + ", HP " +
           view->getText("TXT_TOTALHP_SCO")->getString() + ", heal " +
           view->getText("TXT_TOTALHEAL_SCO")->getString();
}

std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : std::string("none");
}

void tapPopup(HostInput& input, bool yes) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    eng::MenuItem* button = popup ? (yes ? popup->getYesButton() : popup->getNoButton()) : nullptr;
    if (button)
        input.tap(button->convertToWorldSpaceAR(eng::Point(0, 0)));
    HostInput::frames(0.3);
}

void scene(int id, const char* what) {
    kvSceneChangeMgr::instance()->changeScene(id, nullptr, true, 0.2f, true);
    HostInput::frames(0.5);
    say(std::string("shown: ") + what);
}

} // namespace

void CardMenuRoad::organise() {
    kvOrganizeView* view = screen<kvOrganizeView>();
    if (!view) {
        say("deck organisation did not open");
        return;
    }
    say(deckLine(view));
    say("the leader dropped on position 3");
    view->didSelectionDecided(nullptr, view->currentDeck()[0], 2);
    say("popup: " + popupText() + "; " + deckLine(view));
    tapPopup(input_, true);
    for (int i = 0; i < 5; ++i)
        view->pressedNextDeckBtn(nullptr);
    say("on deck " + std::to_string(view->getCurrentDeckIndex() + 1) + ", next arrow");
    view->pressedNextDeckBtn(nullptr);
    say("on deck " + std::to_string(view->getCurrentDeckIndex() + 1) +
        "; button: " + view->getAutoCaption()->getString());
    view->pressedRecommandDeckBtn(nullptr);
    HostInput::frames(0.2);
    say("recommended " + deckLine(view) + "; button: " + view->getAutoCaption()->getString());
    view->pressedRecommandDeckBtn(nullptr);
    HostInput::frames(0.2);
    say("reset " + deckLine(view) + "; button: " + view->getAutoCaption()->getString());
    say("Brook Imp dropped on position 2");
    view->didSelectionDecided(nullptr, 109, 1);
    say(deckLine(view));
    say("close");
    view->pressedCloseBtn(nullptr);
    HostInput::frames(0.3);
    const std::string body = kvNetworkSender::Instance()->getBody();
    const size_t from = body.find("UseDeckNo");
    say("save request: " + (from == std::string::npos ? std::string("none") : body.substr(from)));
    HostInput::frames(0.3);
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
}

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
    say("targets: " + name(view->getTargets()[0]) + " " + view->getMoneyLabel(0)->getString() + ", " +
        name(view->getTargets()[1]) + " " + view->getMoneyLabel(1)->getString() + ", deck card refused: " +
        (view->getTargets()[2] ? "no" : "yes") + "; total " + view->getTotalLabel()->getString());
    view->pressedCardSellBtn(nullptr);
    say("question: " + popupText());
    HostInput::frames(0.3);
    tapPopup(input_, true);
    say("gold " + view->getGoldLabel()->getString() + ", cards owned " +
        std::to_string(kvUserCardMgr::Instance()->getCardCount()) +
        ", Forest Sage 108 owned: " + (kvUserCardMgr::Instance()->getCard(108) ? "yes" : "no"));
    say("result: " + popupText());
    tapPopup(input_, true);
}

bool CardMenuRoad::play() {
    scene(SCENE_TEAM_MENU, "card menu");
    kvTeamMenuLayer* menu = screen<kvTeamMenuLayer>();
    if (!menu)
        return false;
    menu->goToOrganizing(nullptr);
    HostInput::frames(0.5);
    say("shown: deck organisation");
    organise();
    menu = screen<kvTeamMenuLayer>();
    if (!menu)
        return false;
    say("shown: card menu");
    menu->goToCardSell(nullptr);
    HostInput::frames(0.5);
    say("shown: sell");
    sell();
    scene(SCENE_TEAM_MENU, "card menu");
    menu = screen<kvTeamMenuLayer>();
    if (!menu)
        return false;
    menu->goToCardBook(nullptr);
    HostInput::frames(0.5);
    say("card book: " + std::string(kvNetworkSender::Instance()->getPath()) + ", scene " +
        std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()));
    scene(SCENE_HOME, "home");
    return true;
}
