/*
 * Runs one row of the Voz list, from filling its texts and mark to carrying a purchase through. A
 * press goes through TryToBuyVoz to BuyVoz 0.1 s later, which hands the item index and onBuyResult
 * to kvIapMgr; onBuyResult then reads the outcome back from that manager and picks a popup. The
 * list reloads from the success popup's callback, through the shop layer of the running scene. The
 * row keeps only the item's index and looks the item up again when it needs it.
 */
#include "shop/kvVozBtn.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "shop/kvIapMgr.h"
#include "shop/kvItemShopLayer.h"

#include "eng/base/Ref.h"
#include "eng/director/Director.h"
#include "eng/node/TextLabel.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

using LayoutBinding::bind;

// Takes the title first, while s_ShowPopup wants the contents first, so the two swap places here.
// The label strings are temporaries that live until the call returns.
void popup(eng::Ref* target, const char* title, const char* contents, eng::SEL_CallFunc ok) {
    s_ShowPopup(label(contents).c_str(), label(title).c_str(), target, ok, nullptr);
}

} // namespace

bool kvVozBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (kvListButtonLayer::onAssignMember(target, name, node))
        return true;
    return name &&
           (bind(name, "TXT_GOODS_NAME_LSR", node, name_) || bind(name, "TXT_PRICE_VOZ_LSR", node, price_) ||
            bind(name, "TXT_NOTE_LSR", node, note_) || bind(name, "MENU_BUY_VOZ_LSR", node, buyMenu_) ||
            bind(name, "GROUP_TYPE2", node, oneTimeMark_) || bind(name, "GROUP_TYPE3", node, firstMark_) ||
            bind(name, "GROUP_TYPE4", node, vipMark_));
}

eng::SEL_MenuHandler kvVozBtn::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // A null name has to be ruled out before the std::string is built from it, and the target test
    // leaves other objects' buttons alone.
    if (target == this && name && std::string(name) == "BUY_VOZ_LSR")
        return eng_menu_selector(kvVozBtn::pressedBuyVozBtn);
    return nullptr;
}

// Null for a type without a mark and also for a mark the layout did not bind, so callers test the
// result.
eng::Node* kvVozBtn::getMark(int productType) const {
    switch (productType) {
    case kvIapMgr::PRODUCT_ONE_TIME:
        return oneTimeMark_;
    case kvIapMgr::PRODUCT_FIRST_PURCHASE:
        return firstMark_;
    case kvIapMgr::PRODUCT_VIP:
        return vipMark_;
    default:
        return nullptr;
    }
}

void kvVozBtn::setItemData(const std::string& name, const std::string& price, int idx) {
    if (name_)
        name_->setString(name);
    if (price_)
        price_->setString(price);
    idx_ = idx;
    const kvIapMgr::IAP_ITEM* item = kvIapMgr::Instance()->getItem(idx);
    // An index with no item counts as type 0, and the name and price given by the caller are still
    // shown.
    const int type = item ? item->product_type : 0;
    // Each mark is set either way, so a row that is filled again does not keep the mark of its
    // former item: for PRODUCT_VIP the first two are hidden and the third is shown.
    for (int t : {kvIapMgr::PRODUCT_ONE_TIME, kvIapMgr::PRODUCT_FIRST_PURCHASE, kvIapMgr::PRODUCT_VIP})
        if (eng::Node* mark = getMark(t))
            mark->setVisible(t == type);
    // The label keys come from virtual methods, so a subclass can word the notes differently.
    // Other types, PRODUCT_ONE_TIME among them, clear the note.
    if (note_) {
        if (type == kvIapMgr::PRODUCT_FIRST_PURCHASE)
            note_->setString(label(firstNoteKey()));
        else if (type == kvIapMgr::PRODUCT_VIP)
            note_->setString(label(vipNoteKey()));
        else
            note_->setString("");
    }
}

void kvVozBtn::setTouchAccetableArea(const eng::Rect& rect) {
    kvListButtonLayer::setTouchAccetableArea(rect);
    // The buy menu keeps its own touch area, so it needs the same rect as the row.
    if (buyMenu_) {
        buyMenu_->setSwallowTouch(true);
        buyMenu_->setTouchAccetableArea(rect);
        buyMenu_->setUseDrag(false);
    }
}

void kvVozBtn::pressedBuyVozBtn(eng::Ref*) {
    if (buyMenu_)
        buyMenu_->setEnabled(false);
    TryToBuyVoz();
}

void kvVozBtn::TryToBuyVoz() {
    scheduleOnce(eng_schedule_selector(kvVozBtn::BuyVoz), 0.1f);
    if (buyMenu_)
        buyMenu_->setEnabled(true);
}

void kvVozBtn::BuyVoz(float) {
    kvIapMgr::Instance()->BuyVoz_Zelt(idx_, this, eng_schedule_selector(kvVozBtn::onBuyResult));
}

void kvVozBtn::onBuyResult(float) {
    kvIapMgr* iap = kvIapMgr::Instance();
    // The float carries no outcome; the result sits in the shared manager.
    switch (iap->getPurchaseResult()) {
    case kvIapMgr::RESULT_SUCCESS:
        // If the item is no longer found, only the record of the purchase is skipped; the success
        // popup still appears.
        if (const kvIapMgr::IAP_ITEM* item = iap->getItem(idx_))
            iap->AddPurchasedItem(item->aos_code, item->product_type);
        popup(this, "LAB_TITLE_BUYRUA", "LAB_CONTENTS_BUYRUA",
              eng_callfunc_selector(kvVozBtn::cbShowPopupSuccessBuyVoz));
        break;
    case kvIapMgr::RESULT_CANCELLED:
        popup(this, "LAB_TITLE_CANCELBUYRUA", "LAB_CONTENTS_CANCELBUYRUA", nullptr);
        break;
    case kvIapMgr::RESULT_GUEST:
        // A subclass can turn this popup off, and a guest's attempt then ends without a message.
        if (showsGuestLogin())
            popup(this, "LAB_GUESTLOGIN_PER_TITLE", "LAB_GUESTLOGIN_PER_DESC", nullptr);
        break;
    case kvIapMgr::RESULT_FAILURE:
        popup(this, "LAB_PURCHARGE_FAIL_TITLE", "LAB_PURCHARGE_FAIL_DESC", nullptr);
        break;
    default:
        break;
    }
}

void kvVozBtn::cbShowPopupSuccessBuyVoz() {
    // The reload replaces this row; it stays alive until this call returns.
    eng::RefPtr<kvVozBtn> keep(this);
    reloadList();
}

void kvVozBtn::reloadList() {
    // Either cast gives null when the running scene is of another kind or has no shop layer, and
    // the reload is then skipped.
    auto* scene = dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene());
    auto* shop = scene ? dynamic_cast<kvItemShopLayer*>(scene->getCCBILayer("SCENE_SHOP.ccbi", 0)) : nullptr;
    if (shop)
        shop->UpdateTableView();
}
