/*
 * Lets the player put owned cards into ten slots and sell them in one request. m_targets holds the
 * chosen handles, and the icons, prices, total and carousel marks are drawn from it, so a change
 * to it is followed by refreshTargetIcons and refreshCards. The sell button leads through the gold
 * cap check and a confirmation to confirmSell, which schedules the request. After a successful
 * sale the cards leave the local card manager first, and the views are then rebuilt from it.
 */
#include "cards/kvSellView.h"

#include "cards/kvCardController.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardSelector.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

constexpr float kStepDelay = 0.1f;
// Given to the base class together with the filter function showsNonMaterial.
constexpr const char* kFilterKey = "sellMaterialShow";

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

void setText(eng::BitmapLabel* target, const std::string& text) {
    if (target)
        target->setString(text);
}

// Rounds up, so 12.1 becomes "13" while 12.0 stays "12".
std::string whole(double value) {
    return std::to_string(static_cast<long long>(std::ceil(value)));
}

} // namespace

kvSellView* kvSellView::create() {
    return createView<kvSellView>();
}

kvSellView::kvSellView() : kvCardScreenView({kFilterKey, true, showsNonMaterial}) {}

kvSellView::~kvSellView() = default;

bool kvSellView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Level and money labels share the prefix TXT_CICON and differ in the suffix alone, so both
    // parts matter for the match.
    return bindCaption(name, node, {"LAB_TITLE_SCSE", "LAB_SELL_CARD_SCSE", "LAB_GETMONEY_SCSE"}) ||
           bindNumbered(name, "IMG_CICON", "_IMAGE_SCSE", node, m_icon) ||
           bindNumbered(name, "SPR_CICON", "_TYPE_SCSE", node, m_type) ||
           bindNumbered(name, "TXT_CICON", "_LEVEL_SCSE", node, m_level) ||
           bindNumbered(name, "TXT_CICON", "_MONEY_SCSE", node, m_money) ||
           bindMember(name, "BTN_CARDSELL_SCSE", node, m_sellBtn) ||
           bindMember(name, "TXT_GETMONEY_SCSE", node, m_getMoney) ||
           bindMember(name, "TXT_MYMONEY_SCSE", node, m_myMoney) ||
           bindMember(name, "LAB_OPTION2_SCSE", node, m_optionCaption) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

// Answers for this view alone; another target or a null name gives no handler. A name that is not
// one of the four buttons is tried as a slot icon.
eng::SEL_MenuHandler kvSellView::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    const std::string n(name);
    if (n == "BACK_SCSE")
        return eng_menu_selector(kvSellView::pressedCloseBtn);
    if (n == "DETAILINFO_SCSE")
        return eng_menu_selector(kvSellView::pressedDetailBtn);
    if (n == "CARDSELL_SCSE")
        return eng_menu_selector(kvSellView::pressedCardSellBtn);
    if (n == "OPTION_SCSE")
        return eng_menu_selector(kvSellView::pressedHideMaterialBtn);
    return slotIconSelector(n, "_SELECT_SCSE", kTargets);
}

// The slots are emptied before the first refreshTargetIcons, which therefore draws them blank,
// sets the total to 0 and disables the sell button. refreshCards comes last because its marks
// depend on m_targets.
void kvSellView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCardScreenView::onNodeLoaded(node, loader);
    m_targets.fill(0);
    refreshHideMaterialBtn();
    refreshTargetIcons();
    initializeSellTargets();
    refreshCards(false);
}

// Handle 0 is ruled out first, because an empty slot holds 0 and would otherwise match.
bool kvSellView::isTargetCard(int handle) const {
    return handle != 0 && std::find(m_targets.begin(), m_targets.end(), handle) != m_targets.end();
}

int kvSellView::getDeckIconIndexThatContainsPoint(const eng::Point& world) const {
    return iconIndexAt(m_icon, world);
}

// A level 3 card with a basePrice of 10.5 is worth 31.5. A handle without a card is worth 0.
float kvSellView::priceOf(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card)
        return 0.0f;
    return static_cast<float>(static_cast<int>(card->getLevel())) *
           GetCardInfoByIndex(card->getDataIndex()).basePrice;
}

// Redraws the slots and works out the total anew. Prices are added unrounded and rounded up once
// at the end, so two cards worth 10.5 each show "11" twice but a total of 21.
void kvSellView::refreshTargetIcons() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist");
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    double total = 0.0;
    bool any = false;
    for (int i = 0; i < kTargets; ++i) {
        // Null for an empty slot as well as for a handle the card manager does not know; both show
        // "0" and add nothing.
        kvUserCardData* card = m_targets[i] ? cards->getCard(m_targets[i]) : nullptr;
        showSlotCard(m_icon[i], m_level[i], m_type[i], m_targets[i], card);
        if (!card) {
            setText(m_money[i], "0");
            continue;
        }
        any = true;
        const float price = priceOf(m_targets[i]);
        total += price;
        setText(m_money[i], whole(price));
    }
    // pressedCardSellBtn checks this stored value against the gold cap, so it has to be brought up
    // to date after a change to m_targets.
    m_totalPrice = static_cast<int>(std::ceil(total));
    setText(m_getMoney, std::to_string(m_totalPrice));
    // Enabled when at least one slot holds a card that was found.
    if (m_sellBtn)
        m_sellBtn->setEnabled(any);
}

// The deck test comes first, so a card in a deck is marked as in use and not for sale, whatever
// the slots hold.
void kvSellView::refreshCards(bool force) {
    refreshCardStates(force, [this](kvSmallCardFrame* frame, int handle) {
        if (isDeckCard(handle))
            frame->setCardState(true, CARD_STATE_USE, false, LABEL_NO_SELL, false);
        else if (isTargetCard(handle))
            frame->setCardState(true, CARD_STATE_SELL, false, LABEL_NONE, false);
        else
            frame->setCardState(false, CARD_STATE_NONE, false, LABEL_NONE, false);
    });
}

void kvSellView::refreshGoldLabel() {
    setText(m_myMoney, goldText());
}

// Clears the handles without redrawing. Icons, total and button keep their state until
// refreshTargetIcons runs.
void kvSellView::initializeSellTargets() {
    refreshGoldLabel();
    m_targets.fill(0);
}

void kvSellView::refreshHideMaterialBtn() {
    setFilterCaption(m_optionCaption);
}

int kvSellView::slotIconCard(int slot) const {
    return m_targets[slot];
}

int kvSellView::hasTouchResponse(kvCardController*, const eng::Point& point) {
    return getDeckIconIndexThatContainsPoint(point);
}

// Puts a dropped card into a slot. A position outside 0 to 9, an unknown card or a card in a deck
// is ignored.
void kvSellView::didSelectionDecided(kvCardController*, int handle, int position) {
    if (position < 0 || position >= kTargets || !kvUserCardMgr::Instance()->getCard(handle))
        return;
    if (isDeckCard(handle))
        return;
    // Moves a card that already has a slot instead of listing it twice: dropping the card of slot
    // 2 onto slot 5 empties slot 2. A different card that was in slot 5 is overwritten and so is
    // no longer for sale.
    for (int& target : m_targets)
        if (target == handle)
            target = 0;
    m_targets[position] = handle;
    // The animations count from 1, so position 0 plays SELECTDECK1.
    runAnimation(("SELECTDECK" + std::to_string(position + 1)).c_str());
    refreshTargetIcons();
    refreshCards(true);
}

// Returns the handle in the touched slot, or 0 if no slot was hit or the slot is empty. The slot
// is remembered in m_touchSlot even when it is empty.
int kvSellView::ctrlTouchBegan(eng::TouchSet* touches) {
    const int hit = touchedSlot(touches);
    if (hit < 0)
        return 0;
    m_touchSlot = hit;
    return m_targets[hit];
}

int kvSellView::ctrlTouchMoved(eng::TouchSet* touches) {
    // The first lambda returns a reference so that the base class can change the slot itself; a
    // plain int would give it a copy. The second redraws the carousel marks and the slots
    // afterwards.
    return dragOutSlotCard(
        touches, 0, [this](int slot) -> int& { return m_targets[slot]; },
        [this] {
            refreshCards(true);
            refreshTargetIcons();
        });
}

// Does nothing more than play the sound while the carousel is scrolling. The cap is tested before
// the empty selection, and confirmSell runs just by way of confirmUnlessRare.
void kvSellView::pressedCardSellBtn(eng::Ref*) {
    playOkKeepingSlider();
    if (isScrolling())
        return;
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // In 64 bits: gold near the cap plus a large total must not wrap.
    const std::int64_t max = ConfigNumber::readInt("MAX_GOLD_POINT");
    // Reaching the cap exactly is allowed. Gold of 2,000,000,000 plus a total of 200,000,000 would
    // not fit in a 32-bit int, hence the cast before the addition.
    if (static_cast<std::int64_t>(info.gold) + m_totalPrice > max) {
        s_ShowPopup(label("LAB_REWARD_MAX_DESC").c_str(), label("LAB_REWARD_MAX_TITLE").c_str(), nullptr,
                    nullptr, nullptr);
        return;
    }
    if (std::all_of(m_targets.begin(), m_targets.end(), [](int h) { return h == 0; }))
        return;
    confirmUnlessRare(m_targets, eng_callfunc_selector(kvSellView::confirmSell));
}

// Also serves as the callback given to showRequestFailure, so a further attempt goes through the
// same scheduling as the first.
void kvSellView::confirmSell() {
    scheduleRequest(m_sellBtn, eng_schedule_selector(kvSellView::sendSellInfoToServer));
}

void kvSellView::sendSellInfoToServer(float) {
    // Sorts a copy, because m_targets must keep its order by slot.
    std::array<int, kTargets> handles = m_targets;
    // Descending order moves the empty slots to the end: 0, 7, 0, 12 becomes 12, 7, 0, 0.
    std::sort(handles.begin(), handles.end(), std::greater<int>());
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    int failure = 0;
    bool sold = false;
    // If the call throws, sold stays false and the exception's number is kept for the popup below.
    try {
        sold = kvNetworkSender::Instance()->SendSellCard(info.accountId, handles);
    } catch (kvException e) {
        failure = e;
    }
    if (sold) {
        kvUserCardMgr* cards = kvUserCardMgr::Instance();
        // Cards and slots are cleared together, so no slot is left pointing at a card that has
        // been removed.
        for (int& target : m_targets)
            if (target) {
                cards->removeCard(target);
                target = 0;
            }
        // Must follow the removal, since the selector is filled again from the card manager.
        if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
            selector->initCardsFromCardMgr();
        kvCardInfoView* header = kvCardInfoView::getCardInfoView();
        if (header)
            header->reloadData();
        refreshGoldLabel();
        refreshCards(false);
        // With the slots now 0, this resets the total to 0 and disables the sell button.
        refreshTargetIcons();
        // Comes after reloadData and the refreshes, so that the old slider value is applied to the
        // rebuilt view.
        if (header)
            header->restorePrevSliderValue();
        // Delayed, so the popup appears after hideProgress below has run.
        scheduleOnce(eng_schedule_selector(kvSellView::showPopupSellResult), kStepDelay);
    }
    // Runs on success and on failure alike, and before a failure popup is shown.
    hideProgress();
    if (failure)
        showRequestFailure(failure, eng_callfunc_selector(kvSellView::confirmSell), true);
}

// Closes earlier popups first. The texts can be set just after showPopUp, when getCurrentPopup has
// a popup to give.
void kvSellView::showPopupSellResult(float) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->cleanupPopup();
    popups->showPopUp(POPUP_CONTENTS_OK2);
    if (kvCommonPopupLayer* popup = popups->getCurrentPopup()) {
        popup->setText(POPUP_LABEL_TITLE, label("LAB_SELL_SUCCESS_TITLE"));
        popup->setText(POPUP_LABEL_CONTENTS, label("LAB_SELL_SUCCESS"));
        popup->setText(POPUP_LABEL_YES, label("LAB_OK_BTN"));
    }
}
