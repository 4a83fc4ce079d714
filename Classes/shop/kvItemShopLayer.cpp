/*
 * Runs the shop screen with its Voz, stamina and card-slot tabs, and sells the last two for Voz.
 * Both purchases take the same path: a press checks the balance and the limit, a progress overlay
 * goes up, a one-shot timer sends the request, and the local user status changes only after the
 * server accepts. The purchase history is a chain of asynchronous calls: the balance first, then
 * one page after another, each turned into a web address on the user status before the web view
 * opens. The static tab index drives the tab buttons and the timeline, and confirm popups lead
 * back into the layer through their callbacks.
 */
#include "shop/kvItemShopLayer.h"

#include "data/ConfigNumber.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/Base64.h"
#include "framework/LayoutBinding.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/Payment.h"
#include "shop/StaminaRefill.h"
#include "shop/kvVozSellLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <json/json.h>

#include <algorithm>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

void setEnabled(eng::MenuItem* item, bool on) {
    if (item)
        item->setEnabled(on);
}

// Returns a copy taken at the moment of the call. It does not follow later changes to the user
// status, so code that needs the state after a purchase has to call this again, as ChargeStamina
// does.
USER_INFO userInfo() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info;
}

// The same config key is read here as text for display and through ConfigNumber as the amount
// checked and deducted, so the shown price and the charged one come from one key.
std::string priceText(const char* key) {
    return label("LAB_NEED_VOZ") + kvSqlite3Mgr::sharedInstance()->getConfigTable(key) +
           label("LAB_VOZ_UNIT");
}

// Reinterprets the 32 bits as unsigned before printing, so a value with its top bit set is written
// as a large positive number: -1 becomes 4294967295. Values from 0 up print unchanged.
std::string unsignedText(std::int32_t v) {
    return std::to_string(static_cast<std::uint32_t>(v));
}

} // namespace

// Shared by all instances rather than held per layer. The destructor puts it back to the Voz tab,
// so a tab chosen in one visit does not carry over to the next layer.
int kvItemShopLayer::s_tab = ITEM_TAB_VOZ;

kvItemShopLayer::kvItemShopLayer() : kvReloginMgr(this, this) {}

kvItemShopLayer::~kvItemShopLayer() {
    s_tab = ITEM_TAB_VOZ;
}

// Binds layout nodes to members by name and returns true once a name is taken; names not known
// here fall through to the base class. The two buy buttons also get their first enabled state
// here, from the user's slots and stamina at load time.
bool kvItemShopLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "LAB_TITLE_SSP")) {
        if (auto* title = dynamic_cast<eng::TextLabel*>(node))
            title->setString(label("LAB_SHOP_BTN"));
        return true;
    }
    if (bind(name, "BTN_BUY_SLOT_SSP", node, slotBuy_)) {
        if (userInfo().cardSlot >= ConfigNumber::readInt("MAXIMUM_ACCOUNT_CARD_SLOT"))
            setEnabled(slotBuy_, false);
        return true;
    }
    if (bind(name, "BTN_BUY_STAMINA_SSP", node, staminaBuy_)) {
        const USER_INFO info = userInfo();
        if (info.stamina >= info.maxStamina)
            setEnabled(staminaBuy_, false);
        return true;
    }
    // The chain stops at the first binding that returns true, so the base class is asked last.
    return bind(name, "TXT_RECENT_CARDSLOT_SS", node, slotCount_) ||
           bind(name, "TXT_STAMINA_DESC_SS", node, staminaPrice_) ||
           bind(name, "TXT_BUYSLOT_DESC_SS", node, slotPrice_) ||
           bind(name, "BTN_CATE_VOZ_SS", node, vozTab_) || bind(name, "BTN_CATE_SLOT_SS", node, slotTab_) ||
           bind(name, "BTN_CATE_STAMINA_SS", node, staminaTab_) ||
           bind(name, "TABLIST_VOZ_SSP", node, vozList_) || kvCCBLayer::onAssignMember(target, name, node);
}

// Maps the selector names of the layout to handlers by exact comparison. Names meant for another
// target, null names and unknown names give nullptr.
eng::SEL_MenuHandler kvItemShopLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    struct Entry {
        const char* name;
        eng::SEL_MenuHandler handler;
    };
    static const Entry entries[] = {
        {"CATE_VOZ_SS", eng_menu_selector(kvItemShopLayer::pressedVozTabBtn)},
        {"CATE_STAMINA_SS", eng_menu_selector(kvItemShopLayer::pressedStaminaTabBtn)},
        {"CATE_SLOT_SS", eng_menu_selector(kvItemShopLayer::pressedSlotTabBtn)},
        {"BUY_STAMINA_SSP", eng_menu_selector(kvItemShopLayer::pressedChargeStaminaBtn)},
        {"BUY_SLOT_SSP", eng_menu_selector(kvItemShopLayer::pressedExtendSlotBtn)},
        {"TERMS_SSP", eng_menu_selector(kvItemShopLayer::pressedShopTermsBtn)},
        {"LIST_SSP", eng_menu_selector(kvItemShopLayer::pressedShopPurchaseListBtn)},
    };
    if (target == this && name)
        for (const Entry& e : entries)
            if (std::string(name) == e.name)
                return e.handler;
    return nullptr;
}

// The members bound from the layout are filled in here, each behind a null check, so a layout
// without one of these nodes still loads.
void kvItemShopLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM(std::string("sounds/") + "BGM_SCENARIO_COMIC.mp3", true);
    if (staminaPrice_)
        staminaPrice_->setString(priceText("STAMINA_FULL_VOZ"));
    if (slotPrice_)
        slotPrice_->setString(priceText("CARD_SLOT_ADD_VOZ"));
    schedule(eng_schedule_selector(kvItemShopLayer::onSchedule), 1.0f);
    UpdateTableView();
    updateVisibility();
}

// The slot count is refreshed before the tab index is checked, so an index out of range leaves
// only the tab buttons untouched. The button of the current tab is disabled and the other two
// enabled. Without a card manager the count shows as 0.
void kvItemShopLayer::updateVisibility() {
    const USER_INFO info = userInfo();
    const kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    if (slotCount_)
        slotCount_->setString(label("LAB_RECENT_CARD_SLOT") +
                              std::to_string(cards ? cards->getCardCount() : 0) + label("LAB_SLASH") +
                              std::to_string(info.cardSlot));
    if (s_tab < ITEM_TAB_VOZ || s_tab > ITEM_TAB_CARDSLOT)
        return;
    setEnabled(vozTab_, s_tab != ITEM_TAB_VOZ);
    setEnabled(staminaTab_, s_tab != ITEM_TAB_STAMINA);
    setEnabled(slotTab_, s_tab != ITEM_TAB_CARDSLOT);
}

void kvItemShopLayer::setAnimation() {
    // Indexed directly by s_tab, so the order of the names must match the values of the tab
    // constants. A new tab needs an entry here as well as a wider range check.
    static const char* const timelines[] = {"ANI_VOZ", "ANI_STAMINA", "ANI_CARDSLOT"};
    if (s_tab >= ITEM_TAB_VOZ && s_tab <= ITEM_TAB_CARDSLOT)
        runAnimation(timelines[s_tab]);
}

void kvItemShopLayer::setScrollBars() {
    if (vozList_)
        vozList_->addScrollBar();
}

void kvItemShopLayer::UpdateTableView() {
    if (vozList_)
        vozList_->reloadData();
}

void kvItemShopLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvItemShopLayer::restartApp() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, true, 0.2f, false);
}

void kvItemShopLayer::DoNothing() {}

// Callers store what the page needs, the history pages or the terms address, on the user status
// before calling this; the link mode is stored there too before the popup is shown.
void kvItemShopLayer::popupWebView(int linkMode, int popupType) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvUserStatus::Instance()->setWebViewToLink(linkMode);
    kvPopUpMgr::instance()->showPopUp(popupType);
}

// Runs once a second, so stamina that fills up while the shop is open also turns the refill button
// off. It only disables; enabling is left to the purchase handlers.
void kvItemShopLayer::onSchedule(float) {
    const USER_INFO info = userInfo();
    if (info.stamina >= info.maxStamina)
        setEnabled(staminaBuy_, false);
}

// ---- tabs ----

void kvItemShopLayer::chooseTab(int tab) {
    InitTabType(tab);
    updateVisibility();
    setAnimation();
}

void kvItemShopLayer::pressedVozTabBtn(eng::Ref*) {
    chooseTab(ITEM_TAB_VOZ);
}

void kvItemShopLayer::pressedStaminaTabBtn(eng::Ref*) {
    chooseTab(ITEM_TAB_STAMINA);
}

void kvItemShopLayer::pressedSlotTabBtn(eng::Ref*) {
    chooseTab(ITEM_TAB_CARDSLOT);
}

// ---- popups ----

void kvItemShopLayer::okPopup(const char* title, const char* contents, eng::SEL_CallFunc ok) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_CONTENTS_OK2);
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, label(title));
        popup->setText(POPUP_LABEL_CONTENTS, label(contents));
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
    popups->setPopupDelegate(POPUP_CONTENTS_OK2, POPUP_BTN_CONFIRM, this, ok);
}

// Shared by the stamina and slot purchases when the balance is too low; confirming it moves the
// player to the Voz tab.
void kvItemShopLayer::showPopupChargeStaminaNoVoz() {
    okPopup("LAB_TITLE_NEEDRUA", "LAB_CONTENTS_NEEDRUA",
            eng_callfunc_selector(kvItemShopLayer::cbShowPopupPopupChargeStaminaNoVoz));
}

void kvItemShopLayer::showPopupChargeStaminaFull() {
    okPopup("LAB_STAMINA_NOCHARGE_TITLE", "LAB_STAMINA_NOCHARGE",
            eng_callfunc_selector(kvItemShopLayer::cbShowPopupPopupChargeStaminaFull));
}

void kvItemShopLayer::showPopupChargeStaminaSuccess() {
    okPopup("LAB_FULL_STAMINA_TITLE", "LAB_FULL_STAMINA",
            eng_callfunc_selector(kvItemShopLayer::cbShowPopupChargeStaminaSuccess));
}

void kvItemShopLayer::showPopupExtendSlotFull() {
    okPopup("LAB_CARDSLOT_NOADD_TITLE", "LAB_CARDSLOT_NOADD",
            eng_callfunc_selector(kvItemShopLayer::cbShowPopupPopupExtendSlotFull));
}

void kvItemShopLayer::showPopupExtendSlotSuccess() {
    okPopup("LAB_CARDSLOT_ADD_TITLE", "LAB_CARDSLOT_ADD",
            eng_callfunc_selector(kvItemShopLayer::cbShowPopupExtendSlotSuccess));
}

void kvItemShopLayer::cbShowPopupPopupChargeStaminaNoVoz() {
    chooseTab(ITEM_TAB_VOZ);
}

void kvItemShopLayer::cbShowPopupPopupChargeStaminaFull() {}

void kvItemShopLayer::cbShowPopupChargeStaminaSuccess() {}

void kvItemShopLayer::cbShowPopupPopupExtendSlotFull() {}

// A successful extension leaves the slot button off, and it comes back here, when the popup is
// confirmed, if the new slot count is still below the limit.
void kvItemShopLayer::cbShowPopupExtendSlotSuccess() {
    setSlotBuyByLimit();
}

void kvItemShopLayer::setSlotBuyByLimit() {
    setEnabled(slotBuy_, userInfo().cardSlot < ConfigNumber::readInt("MAXIMUM_ACCOUNT_CARD_SLOT"));
}

// An exception of 0 means that nothing was thrown, and then the last result code decides. For
// example, kvException_NETWORK_FAIL offers the retry callback, while exception 0 with a nonzero
// result code goes back to the title scene. Exception 0 with result code 0 also offers the retry.
void kvItemShopLayer::requestFailed(int exception, eng::SEL_CallFunc retry) {
    // A transport failure asks again; any other exception, or a refusal the server gave a
    // result for, restarts.
    const bool restart = exception != 0 ? exception != kvException_NETWORK_FAIL
                                        : kvNetworkSender::Instance()->getLastResultCode() != 0;
    if (restart)
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvItemShopLayer::restartApp), nullptr);
    else
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    retry, eng_callfunc_selector(kvItemShopLayer::DoNothing));
}

// ---- stamina refill ----

void kvItemShopLayer::pressedChargeStaminaBtn(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    const int price = ConfigNumber::readInt("STAMINA_FULL_VOZ");
    const USER_INFO info = userInfo();
    if (info.voz < price) {
        setEnabled(staminaBuy_, true);
        showPopupChargeStaminaNoVoz();
    } else if (info.stamina < info.maxStamina) {
        TryToChargeStamina();
    } else {
        showPopupChargeStaminaFull();
    }
}

void kvItemShopLayer::TryToChargeStamina() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // The short delay lets a frame draw the progress overlay before the request is sent.
    scheduleOnce(eng_schedule_selector(kvItemShopLayer::ChargeStamina), 0.1f);
    setEnabled(staminaBuy_, true);
}

// Keeps the state from before the request and hands that same copy to apply together with the
// price. On failure nothing local changes, and the retry goes through TryToChargeStamina so that
// the overlay is shown again.
void kvItemShopLayer::ChargeStamina(float) {
    const USER_INFO info = userInfo();
    const StaminaRefill::Answer answer = StaminaRefill::send(info);
    hideProgress();
    if (!answer.accepted) {
        requestFailed(answer.exception, eng_callfunc_selector(kvItemShopLayer::TryToChargeStamina));
        return;
    }
    const int price = ConfigNumber::readInt("STAMINA_FULL_VOZ");
    StaminaRefill::apply(info, price);
    showPopupChargeStaminaSuccess();
    // Read again because the first copy still holds the stamina from before the refill.
    const USER_INFO after = userInfo();
    if (after.stamina >= after.maxStamina)
        setEnabled(staminaBuy_, false);
    kvFiveRocks::instance()->Send5Rocks_UseGem("MaxStaimina", price);
}

// ---- card-slot extension ----

void kvItemShopLayer::pressedExtendSlotBtn(eng::Ref*) {
    // Off until the road ends: a press queued while the request blocks would charge again.
    setEnabled(slotBuy_, false);
    const int price = ConfigNumber::readInt("CARD_SLOT_ADD_VOZ");
    const int limit = ConfigNumber::readInt("MAXIMUM_ACCOUNT_CARD_SLOT");
    const USER_INFO info = userInfo();
    if (info.voz < price) {
        setEnabled(slotBuy_, true);
        showPopupChargeStaminaNoVoz();
    } else if (info.cardSlot < limit) {
        TryToExtendSlot();
    } else {
        setEnabled(slotBuy_, true);
        showPopupExtendSlotFull();
    }
}

void kvItemShopLayer::TryToExtendSlot() {
    // Needed although the press handler has already done it: this is also the retry callback, and
    // ExtendSlot enables the button again before it offers the retry.
    setEnabled(slotBuy_, false);
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvItemShopLayer::ExtendSlot), 0.1f);
}

void kvItemShopLayer::ExtendSlot(float) {
    const USER_INFO info = userInfo();
    bool ok = false;
    // Stays 0 when the call returns false without throwing, which is how requestFailed tells a
    // refusal from an exception.
    int exception = 0;
    try {
        ok = kvNetworkSender::Instance()->SendExtendCardSlot(info.accountId);
    } catch (kvException e) {
        exception = e;
    }
    hideProgress();
    if (!ok) {
        setEnabled(slotBuy_, true);
        requestFailed(exception, eng_callfunc_selector(kvItemShopLayer::TryToExtendSlot));
        return;
    }
    showPopupExtendSlotSuccess();
    kvUserStatus* user = kvUserStatus::Instance();
    const int price = ConfigNumber::readInt("CARD_SLOT_ADD_VOZ");
    // The new balance is worked out from the copy taken before the request: 120 Voz at a price of
    // 50 leaves 70. If the result would be negative, the local balance stays as it was.
    if (info.voz - price >= 0)
        user->voz() = info.voz - price;
    user->ExtendCardSlot();
    kvFiveRocks::instance()->Send5Rocks_UseGem("ExtendSlot", price);
    if (slotPrice_)
        slotPrice_->setString(priceText("CARD_SLOT_ADD_VOZ"));
    // Comes after ExtendCardSlot so that the count label shows the raised slot limit.
    updateVisibility();
}

// ---- purchase history and terms ----

void kvItemShopLayer::pressedShopPurchaseListBtn(eng::Ref*) {
    paymentQueryBalance();
}

void kvItemShopLayer::paymentQueryBalance() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // The callbacks hold this reference, so the layer stays alive until the payment library has
    // released them, even if the scene changes in the meantime.
    eng::RefPtr<kvItemShopLayer> self(this);
    tessel::Payment::getInstance()->queryBalance(
        [self](const tessel::Balance& balance) { self->onBalance(balance); },
        [self](int code, const std::string&) {
            hideProgress();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), self.get(),
                             eng_callfunc_selector(kvItemShopLayer::paymentQueryBalance), nullptr);
        });
}

// Starts a history run from scratch: the page index and the collected addresses are cleared, so
// pages from an earlier run are not mixed in. The two balances are kept because onHistory writes
// them into every page.
void kvItemShopLayer::onBalance(const tessel::Balance& balance) {
    paidBalance_ = balance.charge();
    freeBalance_ = balance.free();
    kvUserStatus* user = kvUserStatus::Instance();
    user->historyPage = 0;
    user->webPages.clear();
    hideProgress();
    scheduleOnce(eng_schedule_selector(kvItemShopLayer::historyStep), 0.1f);
}

void kvItemShopLayer::historyStep(float) {
    paymentQueryTransactionHistory();
}

// Asks for the page named by historyPage, which changes only after a page has been stored. A retry
// after an error therefore repeats the failed page and keeps the ones already collected. With a
// page size of 20, page 2 would start at offset 40.
void kvItemShopLayer::paymentQueryTransactionHistory() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    eng::RefPtr<kvItemShopLayer> self(this);
    const int page = kvUserStatus::Instance()->historyPage;
    tessel::Payment::getInstance()->queryTransactionHistory(
        page * kHistoryPageSize, kHistoryPageSize,
        [self](const tessel::TransactionHistory& history) { self->onHistory(history); },
        [self](int code, const std::string&) {
            hideProgress();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), self.get(),
                             eng_callfunc_selector(kvItemShopLayer::paymentQueryTransactionHistory), nullptr);
        });
}

// Packs one page of transactions and both balances into JSON, encodes it into an address, and then
// either schedules the next page or opens the web view.
void kvItemShopLayer::onHistory(const tessel::TransactionHistory& history) {
    Json::Value root(Json::objectValue);
    root["buy_total"] = unsignedText(paidBalance_);
    root["present_total"] = unsignedText(freeBalance_);
    root["AccountID"] = eng::Settings::getInstance()->getStringForKey("UniqueID", "0");
    Json::Value list(Json::arrayValue);
    for (const tessel::Transaction& t : history.transactions()) {
        // Each row is an array, not an object, so the order date, reason, paid balance, free
        // balance is part of the format.
        Json::Value row(Json::arrayValue);
        row.append(t.date());
        row.append(t.reason());
        row.append(unsignedText(t.balanceCharge()));
        row.append(unsignedText(t.balanceFree()));
        list.append(row);
    }
    root["List"] = list;
    Json::StreamWriterBuilder styled;
    styled["indentation"] = "   ";
    std::string encoded = Base64::encode(Json::writeString(styled, root));
    // A plus sign in a query string is commonly read as a space, which would corrupt the encoded
    // data.
    std::replace(encoded.begin(), encoded.end(), '+', '-');
    hideProgress();
    kvUserStatus* user = kvUserStatus::Instance();
    // The address carries the account id and the balances: it is kept, never logged.
    user->webPages.push_back(user->getGameServerBase() + "/Tessel/gem_use_list.php" + "?List=" + encoded);
    // Stops at the page cap even if the library has more: with a cap of 3, page index 2 is the
    // last, since 2 + 1 is not below 3. The web view opens only after the last page, when all
    // collected addresses are in place.
    if (history.hasMore() && user->historyPage + 1 < kMaxHistoryPages) {
        user->historyPage += 1;
        scheduleOnce(eng_schedule_selector(kvItemShopLayer::historyStep), 0.1f);
        return;
    }
    popupWebView(5, POPUP_VOZ_ITEMS);
}

void kvItemShopLayer::pressedShopTermsBtn(eng::Ref*) {
    // Set before the popup opens, as the terms view is given its address through the user status
    // and not as an argument.
    kvUserStatus::Instance()->webPageAddress = kvDeploymentConfig::instance()->getShopTermsPage();
    popupWebView(4, POPUP_WEB_VIEW);
}
