/*
 * Plays the item shop as a player would, from the Voz, stamina and card-slot tabs through the
 * history and terms pages to a purchase made in the middle of a lost battle. Each step taps a real
 * button, runs frames until the screen or popup has answered, and logs the counters. The steps
 * share the running scene and the client's player record, so each relies on the screen the one
 * before left open. Some set a counter or script a purchase report first, to bring about a case
 * that would not arise by itself. A missed tap or wait makes the step return false, which ends the
 * tour.
 */
#include "ShopRoad.h"

#include "BattlePlayer.h"
#include "HostInput.h"
#include "HostTessel.h"
#include "HostTouch.h"

#include "battle/kvBattleGameOverLinkLayer.h"
#include "battle/kvBattleLayer.h"
#include "data/CHAR_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "eng/base/Bool.h"
#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "shop/kvIapMgr.h"
#include "shop/kvItemShopLayer.h"
#include "shop/kvItemShopScene.h"
#include "shop/kvVozBtn.h"
#include "shop/kvVozSellLayer.h"
#include "shop/kvVozSellPopupLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

void say(const std::string& text) {
    eng::Log::emit("shop", text);
}

// Returns a copy, so a value kept from it does not follow later purchases; call it again after
// each step that may change a counter.
USER_INFO user() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info;
}

std::string counters() {
    const USER_INFO u = user();
    return "Voz " + std::to_string(u.voz) + ", stamina " + std::to_string(u.stamina) + "/" +
           std::to_string(u.maxStamina) + ", card slots " + std::to_string(u.cardSlot);
}

// Looks the layer up from the running scene at each call and gives null when another scene is
// running. A pointer kept from it does not outlast a scene change.
kvItemShopLayer* shop() {
    auto* scene = dynamic_cast<kvItemShopScene*>(eng::Director::instance()->getRunningScene());
    return scene ? scene->getLayer() : nullptr;
}

// Keeps the list's order and drops nodes of other types; a null list gives an empty result, so
// callers that use back() need at least one row.
std::vector<kvVozBtn*> rows(kvTableView* list) {
    std::vector<kvVozBtn*> out;
    if (list)
        for (eng::Node* n : list->getRows())
            if (auto* row = dynamic_cast<kvVozBtn*>(n))
                out.push_back(row);
    return out;
}

void showRows(kvTableView* list) {
    kvIapMgr* iap = kvIapMgr::Instance();
    for (kvVozBtn* row : rows(list)) {
        const kvIapMgr::IAP_ITEM* item = iap->getItem(row->getItemIndex());
        std::string mark = "none";
        // The number a mark is looked up by and the number in its printed name differ for two of
        // them: 2 prints GROUP_TYPE3, 3 prints GROUP_TYPE2 and 4 prints GROUP_TYPE4. If more than
        // one is visible, the last in this order is printed.
        for (int type : {2, 3, 4})
            if (row->getMark(type) && row->getMark(type)->isVisible())
                mark = "GROUP_TYPE" + std::to_string(type == 2 ? 3 : type == 3 ? 2 : 4);
        say("  row \"" + row->getNameLabel()->getString() + "\", " + row->getPriceLabel()->getString() +
            ", mark " + mark + ", note \"" + row->getNoteLabel()->getString() + "\" (type " +
            std::to_string(item ? item->product_type : 0) + ")");
    }
}

std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup)
        return "no popup";
    return "popup \"" + popup->getTitleLabel()->getString() + "\": \"" +
           popup->getContentsLabel()->getString() + "\"";
}

std::string enabled(const eng::MenuItem* item) {
    return item && item->isEnabled() ? "enabled" : "disabled";
}

// Waits for a popup, reports it, and taps its OK (or yes).
bool answerPopup(HostInput& input, double maxSeconds = 3.0) {
    // Counts frames at 60 a second, so the default of 3.0 allows at most 180, and stops as soon as
    // a popup is up. Running out is not an error here: the missing popup is logged and then fails
    // the call below.
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !kvPopUpMgr::instance()->isPopup(); ++i)
        HostInput::frame();
    // Gives the popup a moment to settle before its text is read and its button tapped.
    HostInput::frames(0.3);
    say(popupText());
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup || !HostTouch(input).tap(popup->getYesButton(), "the popup's OK"))
        return false;
    HostInput::frames(0.1);
    return true;
}

// The buy button of a row of a Voz list.
eng::MenuItem* buyButton(kvVozBtn* row) {
    // Finds the button through the handler it is wired to, so a changed handler has to be changed
    // here too.
    return HostTouch::findWired(row, eng_menu_selector(kvVozBtn::pressedBuyVozBtn));
}

eng::MenuItem* shopButton(eng::SEL_MenuHandler selector) {
    return HostTouch::findWired(shop(), selector);
}

// The shop opened with an argument, as the card-box-full popup's extension opens it.
void enterOnCardSlotTab() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_ITEM_SHOP, eng::Bool::create(true), true, 0.2f, false);
    HostInput::frames(0.7);
}

// The scene changes some frames after the tap that asks for it, so the current type is polled,
// with a limit of 2.0, and not tested once.
bool waitScene(int scene, const std::string& what) {
    return HostTouch::waitFor(
        what, [scene] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == scene; }, 2.0);
}

} // namespace

bool ShopRoad::play() {
    say("shop road");
    // The catalogue and the bought lists as the server holds them after the purchase road.
    if (!kvUserStatus::Instance()->fulllogin()) {
        say("login refused");
        return false;
    }
    // The order matters: vozTab() opens the shop that the next three steps work in, and the chain
    // stops at the first false. battleShop() comes last because it leaves the shop for the battle
    // screen.
    const bool ok = vozTab() && stamina() && cardSlot() && history() && battleShop();
    // A step that fails can leave any screen open, so whatever runs next still starts from the
    // home screen.
    if (kvSceneChangeMgr::instance()->getCurrentSceneType() != SCENE_HOME) {
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
        HostInput::frames(0.5);
    }
    return ok;
}

bool ShopRoad::vozTab() {
    say("tap the menu bar's shop button");
    if (!finger_.tap("BTN_SHOP_GCB") || !waitScene(SCENE_ITEM_SHOP, "the shop"))
        return false;
    HostInput::frames(0.7);
    kvItemShopLayer* layer = shop();
    if (!layer) {
        say("no shop screen");
        return false;
    }
    say("shop open on tab " + std::to_string(kvItemShopLayer::getTabType()) + "; " + counters());
    showRows(layer->getVozList());

    kvIapMgr* iap = kvIapMgr::Instance();
    kvVozBtn* first = nullptr;
    // The row is chosen by its product type and not by its position; with several of that type the
    // last would be taken.
    for (kvVozBtn* row : rows(layer->getVozList()))
        if (const kvIapMgr::IAP_ITEM* item = iap->getItem(row->getItemIndex()))
            if (item->product_type == kvIapMgr::PRODUCT_FIRST_PURCHASE)
                first = row;
    if (!first) {
        say("no first-purchase row");
        return false;
    }
    say("buy \"" + first->getNameLabel()->getString() + "\"");
    if (!finger_.tap(buyButton(first), "the first-purchase row's buy button") || !answerPopup(input_))
        return false;
    say("after OK: " + counters());
    // The list is asked for again through shop(), so these rows are the ones shown after the
    // purchase and not those read at the start.
    showRows(shop()->getVozList());
    // The baseline for the cancelled purchase: taken after the first purchase, which may itself
    // have changed the list, and compared at the end, where a cancelled purchase must leave the
    // same number of rows.
    const size_t shown = shop()->getVozList()->getRows().size();

    // Must be set before the tap, because the tap starts the purchase that takes this report.
    host::HostTessel::instance().scriptReport({host::HostTessel::PurchaseReport::Failure, 3});
    kvVozBtn* row = rows(shop()->getVozList()).back();
    say("buy \"" + row->getNameLabel()->getString() + "\", cancelled on the Java side");
    if (!finger_.tap(buyButton(row), "the last row's buy button") || !answerPopup(input_))
        return false;
    say("rows " + std::to_string(shop()->getVozList()->getRows().size()) + " (before " +
        std::to_string(shown) + "); " + counters());
    return shop()->getVozList()->getRows().size() == shown;
}

bool ShopRoad::stamina() {
    kvItemShopLayer* layer = shop();
    if (!finger_.tap(shopButton(eng_menu_selector(kvItemShopLayer::pressedStaminaTabBtn)), "the stamina tab"))
        return false;
    // Lowers the client's own counter so that there is something to refill; at full stamina the
    // button could not be tapped. It is set before the counters are logged, so the line shows 3.
    kvUserStatus::Instance()->SetStamina(3);
    say("stamina tab; " + counters());
    if (!finger_.tap(layer->getStaminaBuyButton(), "the stamina refill button"))
        return false;
    HostInput::frames(0.2);
    // The sender still holds the last request, so its path and body are logged now, before the
    // popup is answered and anything else can be sent.
    say("sent " + kvNetworkSender::Instance()->getPath() + " \"" + kvNetworkSender::Instance()->getBody() +
        "\"");
    // The button's state is logged before and after the popup's OK, so the trace shows at which of
    // the two moments it changes.
    say(counters() + "; refill button " + enabled(layer->getStaminaBuyButton()));
    // At full stamina the button stays off, so the player never reaches the full popup from here.
    if (!answerPopup(input_))
        return false;
    say("refill button " + enabled(layer->getStaminaBuyButton()));
    return user().stamina == user().maxStamina;
}

bool ShopRoad::cardSlot() {
    kvItemShopLayer* layer = shop();
    if (!finger_.tap(shopButton(eng_menu_selector(kvItemShopLayer::pressedSlotTabBtn)), "the card-slot tab"))
        return false;
    say("card-slot tab: \"" + layer->getSlotCountLabel()->getString() + "\", \"" +
        layer->getSlotPriceLabel()->getString() + "\"");
    // Kept from before the first extension, as the counter is overwritten further down and has to
    // be rebuilt from this value.
    const int slots = user().cardSlot;
    if (!finger_.tap(layer->getSlotBuyButton(), "the card-slot extension button"))
        return false;
    HostInput::frames(0.2);
    say("sent " + kvNetworkSender::Instance()->getPath() + " \"" + kvNetworkSender::Instance()->getBody() +
        "\"");
    say("\"" + layer->getSlotCountLabel()->getString() + "\"; " + counters());
    if (!answerPopup(input_))
        return false;
    // Near the limit: the extension that reaches it turns the button off at the popup's OK.
    kvUserStatus::Instance()->setCardSlot(195);
    if (!finger_.tap(layer->getSlotBuyButton(), "the card-slot extension button"))
        return false;
    HostInput::frames(0.2);
    if (!answerPopup(input_))
        return false;
    say("\"" + layer->getSlotCountLabel()->getString() + "\"; extend button " +
        enabled(layer->getSlotBuyButton()));
    // Replaces the made-up count with the starting one plus the five slots of the first extension:
    // a player who came in with 40 leaves with 45. The button keeps the state it got at the
    // popup's OK, which the return value tests.
    kvUserStatus::Instance()->setCardSlot(slots + 5);
    return !layer->getSlotBuyButton()->isEnabled();
}

bool ShopRoad::history() {
    host::HostTessel& tessel = host::HostTessel::instance();
    tessel.config().transactions.clear();
    // The 45 entries are enough to spread over several pages; three are expected below. The day
    // cycles from 10 to 19, so entry 23 gets day 13.
    for (int i = 0; i < 45; ++i)
        tessel.config().transactions.push_back(
            {1, "2026-12-" + std::to_string(10 + i % 10), "purchase", 10, 2, 120.0, "", "", "JPY120"});
    if (!finger_.tap(shopButton(eng_menu_selector(kvItemShopLayer::pressedShopPurchaseListBtn)),
                     "the purchase history button"))
        return false;
    HostInput::frames(1.0);
    // Inside this method the name hides the user() helper. The pointer is read again after later
    // taps, so it shows the current link mode and not a copy.
    const kvUserStatus* user = kvUserStatus::Instance();
    say("history: " + std::to_string(user->webPages.size()) + " page(s), link mode " +
        std::to_string(user->getWebViewToLink()) + ", " +
        (kvPopUpMgr::instance()->isPopup() ? "web-view popup open" : "no popup"));
    // Held until the end and not returned at once, so a wrong page count fails the step but the
    // terms page and the tab argument are still played.
    const bool pages = user->webPages.size() == 3;
    if (!closeWebView())
        return false;
    // The made-up purchases are dropped once their pages have been counted, so later steps do not
    // see them.
    tessel.config().transactions.clear();
    if (!finger_.tap(shopButton(eng_menu_selector(kvItemShopLayer::pressedShopTermsBtn)), "the terms button"))
        return false;
    HostInput::frames(0.3);
    say(std::string("terms: link mode ") + std::to_string(user->getWebViewToLink()) + ", " +
        (kvPopUpMgr::instance()->isPopup() ? "web-view popup open" : "no popup"));
    if (!closeWebView())
        return false;

    say("tap the menu bar's home button");
    if (!finger_.tap("BTN_HOME_GCB") || !waitScene(SCENE_HOME, "the home screen"))
        return false;
    HostInput::frames(0.5);
    say("set-up: the shop opened on the card-slot tab, as the card-box-full popup's extension opens it");
    // The shop is left first, so this really enters it anew; the tab read next then comes from the
    // argument and not from the earlier taps on the tabs.
    enterOnCardSlotTab();
    say("entered with an argument: tab " + std::to_string(kvItemShopLayer::getTabType()));
    return pages && kvItemShopLayer::getTabType() == ITEM_TAB_CARDSLOT;
}

bool ShopRoad::closeWebView() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    // The button is looked up by its handler inside the current popup, so an open popup of another
    // kind gives no such button and the tap fails.
    if (!finger_.tap(HostTouch::findWired(popup, eng_menu_selector(kvWebviewPopupLayer::pressedCloseBtn)),
                     "the web-view popup's close button"))
        return false;
    HostInput::frames(0.3);
    return true;
}

bool ShopRoad::battleShop() {
    // The battle is started as the login road starts its stage: the stand-in server's stage 1105,
    // whose monster outlasts any party. The Voz is lowered below the continue's price, so that the
    // continue asks for more.
    say("set-up: stage " + std::to_string(kLosingStage) + " started by the server, the battle screen opened");
    const USER_INFO u = user();
    CHAR_INFO hero;
    // Without a current hero the record keeps its default values, and the stage start below is
    // then made with that character id.
    if (kvCharStatus* current = kvUserStatus::Instance()->GetCurrentChar())
        current->getCharInfo(hero);
    if (!kvUserStatus::Instance()->setCurrentSAreaInfo(u.accountId, hero.charId, kLosingStage)) {
        say("stage start refused");
        return false;
    }
    // Set after the stage start, so nothing the start brings back can overwrite it, and before the
    // battle, where the price is compared with it.
    kvUserStatus::Instance()->voz() = 2;
    say("Voz set to 2, below the continue's price of " +
        kvSqlite3Mgr::sharedInstance()->getConfigTable("CONTINUE_NEED_VOZ"));

    // The board is seeded before the battle scene is opened, so that the same fight plays each
    // time; the shop visit and the number of falls depend on it.
    BattlePlayer::seedBoard(kLosingStage, 11, 2);
    const BattlePlayer::Hands hands = input_.battleHands();
    BattlePlayer player(hands, [](const std::string& line) { say("battle: " + line); });
    // Continue, to the shop; continue again with the Voz bought; then stop at the second fall.
    player.setContinueAnswers({true, true, false});
    player.setVozCheckAnswer(true);
    bool bought = false;
    // The callback runs inside player.play() below, so the captured local is still alive. Its
    // result is kept there because the summary counts visits and does not tell whether the
    // purchase went through.
    player.setShopHand([this, &bought](kvBattleShopPopupLayer* popup) { bought = buyInBattle(popup); });
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
    const BattlePlayer::Summary s = player.play(600);
    say(std::string("battle ") + BattlePlayer::outcomeName(s.outcome) + " after " +
        std::to_string(s.continues) + " continue(s) and " + std::to_string(s.shopVisits) +
        " shop visit(s); " + counters());
    // Three answers but one continue: the first yes leads to the shop for lack of Voz, the second
    // is paid with the Voz bought and counts, and the no at the second fall ends the battle. Any
    // other count means that the fight took another path.
    if (!bought || s.outcome != BattlePlayer::Outcome::GameOver || s.continues != 1 || s.shopVisits != 1)
        return false;

    kvBattleLayer* battle = BattlePlayer::runningBattle();
    // Stays null when no battle is running or the overlay is of another type; the test below
    // checks it before asking for the button.
    auto* overlay = battle ? dynamic_cast<kvBattleGameOverLinkLayer*>(battle->getGameOverOverlay()) : nullptr;
    HostInput::frames(1.0); // "GAMEOVER_GUIDE"
    say("tap the defeat overlay's quest map button");
    if (!overlay || !finger_.tap(overlay->getButton(3), "the defeat overlay's quest map button") ||
        !waitScene(SCENE_MOVE_AREA, "the quest map"))
        return false;
    HostInput::frames(0.5);
    say("tap the menu bar's home button");
    return finger_.tap("BTN_HOME_GCB") && waitScene(SCENE_HOME, "the home screen");
}

bool ShopRoad::buyInBattle(kvBattleShopPopupLayer* popup) {
    // The closing wait below reads the popup's parent after the popup has been removed, so this
    // reference has to keep it alive until then.
    eng::RefPtr<kvBattleShopPopupLayer> keep(popup); // the hand-back removes it
    say("battle shop popup; " + counters());
    showRows(popup->getList());
    const std::vector<kvVozBtn*> offered = rows(popup->getList());
    if (offered.empty()) {
        say("the battle shop offers nothing");
        return false;
    }
    kvVozBtn* row = offered.back();
    say("buy \"" + row->getNameLabel()->getString() + "\"");
    if (!finger_.tap(buyButton(row), "the battle shop row's buy button") || !answerPopup(input_))
        return false;
    // The OK hands back to the continue question a tenth of a second later.
    if (!HostTouch::waitFor(
            "the battle shop to close", [popup] { return popup->getParent() == nullptr; }, 1.0))
        return false;
    say("the battle shop closed; " + counters());
    return true;
}
