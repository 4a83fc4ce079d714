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
constexpr float kFade = 0.2f;
constexpr float kHitAbove = 60.0f;
constexpr const char* kFilterKey = "sellMaterialShow";
// The server result of a sale refused because the card box is full.
constexpr int kCardBoxFull = 15;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// The numbered member "<prefix><n><suffix>" for n = 1..10: the position, or -1.
int numbered(const char* name, const char* prefix, const char* suffix) {
    for (int i = 0; i < kvSellView::kTargets; ++i)
        if (boost::algorithm::iequals(name, prefix + std::to_string(i + 1) + suffix))
            return i;
    return -1;
}

template <class T>
bool bindNamed(const char* name, const char* prefix, const char* suffix, eng::Node* node,
               std::array<T*, kvSellView::kTargets>& out) {
    const int i = numbered(name, prefix, suffix);
    if (i < 0)
        return false;
    out[i] = dynamic_cast<T*>(node);
    return true;
}

template <class T> bool bind(const char* name, const char* member, eng::Node* node, T*& out) {
    if (!boost::algorithm::iequals(name, member))
        return false;
    out = dynamic_cast<T*>(node);
    return true;
}

void setText(eng::BitmapLabel* target, const std::string& text) {
    if (target)
        target->setString(text);
}

std::string whole(double value) {
    return std::to_string(static_cast<long long>(std::ceil(value)));
}

bool showsNonMaterial(kvUserCardData* card) {
    const int type = card->getCardType();
    return type != 8 && type != 7;
}

} // namespace

kvSellView* kvSellView::create() {
    auto* layer = new kvSellView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvSellView::kvSellView() : kvReloginMgr(this, this) {}

kvSellView::~kvSellView() = default;

bool kvSellView::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return false;
    for (const char* key : {"LAB_TITLE_SCSE", "LAB_SELL_CARD_SCSE", "LAB_GETMONEY_SCSE"})
        if (boost::algorithm::iequals(name, key)) {
            if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                text->setString(label(key));
            return true;
        }
    return bindNamed(name, "IMG_CICON", "_IMAGE_SCSE", node, m_icon) ||
           bindNamed(name, "SPR_CICON", "_TYPE_SCSE", node, m_type) ||
           bindNamed(name, "TXT_CICON", "_LEVEL_SCSE", node, m_level) ||
           bindNamed(name, "TXT_CICON", "_MONEY_SCSE", node, m_money) ||
           bindNamed(name, "BTN_CICON", "_SELECT_SCSE", node, m_iconBtn) ||
           bind(name, "BTN_CARDSELL_SCSE", node, m_sellBtn) ||
           bind(name, "TXT_GETMONEY_SCSE", node, m_getMoney) ||
           bind(name, "TXT_MYMONEY_SCSE", node, m_myMoney) ||
           bind(name, "LAB_OPTION2_SCSE", node, m_optionCaption) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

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
    for (int i = 0; i < kTargets; ++i)
        if (n == "CICON" + std::to_string(i + 1) + "_SELECT_SCSE")
            return eng_menu_selector(kvSellView::pressedCardIconBtn);
    return nullptr;
}

void kvSellView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    setTouchEnabled(false);
    m_targets.fill(0);
    refreshHideMaterialBtn();
    refreshTargetIcons();
    initializeSellTargets();
    refreshCards(false);
}

void kvSellView::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvSellView::CheckRelogin), kStepDelay);
}

void kvSellView::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

bool kvSellView::isTargetCard(int handle) const {
    return handle != 0 && std::find(m_targets.begin(), m_targets.end(), handle) != m_targets.end();
}

int kvSellView::getDeckIconIndexThatContainsPoint(const eng::Point& world) const {
    for (int i = 0; i < kTargets; ++i) {
        const eng::Sprite* icon = m_icon[i];
        if (!icon || !icon->getParent())
            continue;
        const eng::Point at = icon->getParent()->convertToWorldSpace(icon->getPosition());
        const eng::Size size = icon->getContentSize();
        if (eng::Rect(at.x - size.width / 2, at.y, size.width, size.height + kHitAbove).containsPoint(world))
            return i;
    }
    return -1;
}

float kvSellView::priceOf(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card)
        return 0.0f;
    return static_cast<float>(static_cast<int>(card->getLevel())) *
           GetCardInfoByIndex(card->getDataIndex()).basePrice;
}

void kvSellView::refreshTargetIcons() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist");
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    double total = 0.0;
    bool any = false;
    for (int i = 0; i < kTargets; ++i) {
        kvUserCardData* card = m_targets[i] ? cards->getCard(m_targets[i]) : nullptr;
        if (m_icon[i] &&
            !_ExchangeSprite(m_icon[i], card ? GetIconNameByHandle(m_targets[i]) : "NO_SELECT_CARD.png",
                             false))
            _ExchangeSprite(m_icon[i], "NO_SELECT_CARD.png", false);
        if (!card) {
            if (m_level[i]) {
                m_level[i]->setVisible(false);
                m_level[i]->setString("");
            }
            if (m_type[i])
                m_type[i]->setVisible(false);
            setText(m_money[i], "0");
            continue;
        }
        any = true;
        const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
        const int level = card->getLevel();
        const float price = priceOf(m_targets[i]);
        total += price;
        if (m_level[i]) {
            m_level[i]->setVisible(true);
            m_level[i]->setString(label("LAB_LEVEL_E") +
                                  (level == info.maxLevel ? label("LAB_MAX_LEVEL") : std::to_string(level)));
        }
        setText(m_money[i], whole(price));
        if (m_type[i]) {
            m_type[i]->setVisible(true);
            _ExchangeSprite(m_type[i], GetElementSmallIconName(info.attribute), true);
        }
    }
    m_totalPrice = static_cast<int>(std::ceil(total));
    setText(m_getMoney, std::to_string(m_totalPrice));
    if (m_sellBtn)
        m_sellBtn->setEnabled(any);
}

void kvSellView::refreshCards(bool force) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    kvCharStatus* hero = kvCharStatus::Instance();
    for (kvUserCardUI* item : selector->getCurrentItems()) {
        const int handle = item ? item->getCardHandle() : 0;
        if (!handle || (!force && !item->isNeedStateUpdate()))
            continue;
        if (kvSmallCardFrame* frame = item->getCardImageFrame()) {
            if (hero->isDeckCard_Multi(handle))
                frame->setCardState(true, CARD_STATE_USE, false, LABEL_NO_SELL, false);
            else if (isTargetCard(handle))
                frame->setCardState(true, CARD_STATE_SELL, false, LABEL_NONE, false);
            else
                frame->setCardState(false, CARD_STATE_NONE, false, LABEL_NONE, false);
        }
        item->setStateUpdate();
    }
}

void kvSellView::refreshGoldLabel() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    const int max = ConfigNumber::readInt("MAX_GOLD_POINT");
    setText(m_myMoney, info.gold > max ? kvSqlite3Mgr::sharedInstance()->getConfigTable("MAX_GOLD_POINT")
                                       : std::to_string(info.gold));
}

void kvSellView::initializeSellTargets() {
    refreshGoldLabel();
    m_targets.fill(0);
}

void kvSellView::refreshHideMaterialBtn() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!m_optionCaption || !selector)
        return;
    eng::StrokeLabel* caption = m_optionCaption;
    setLabelWithStrokeText(
        caption, label(selector->isUsingFiltering() ? "LAB_CARD_OPTION_ON" : "LAB_CARD_OPTION_OFF"));
    m_optionCaption = caption;
}

void kvSellView::initMaterialVisibleState() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    selector->setFilteringMethod({showsNonMaterial});
    selector->setFiltering(eng::Settings::getInstance()->getBoolForKey(kFilterKey, true));
    refreshHideMaterialBtn();
    refreshCards(true);
}

void kvSellView::pressedHideMaterialBtn(eng::Ref*) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    selector->setFiltering(!selector->isUsingFiltering());
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setBoolForKey(kFilterKey, selector->isUsingFiltering());
    settings->flush();
    refreshHideMaterialBtn();
    refreshCards(true);
}

void kvSellView::didSelectionChanged(kvCardController*, int, int) {
    refreshCards(false);
}

int kvSellView::hasTouchResponse(kvCardController*, const eng::Point& point) {
    return getDeckIconIndexThatContainsPoint(point);
}

void kvSellView::didSelectionDecided(kvCardController*, int handle, int position) {
    if (position < 0 || position >= kTargets || !kvUserCardMgr::Instance()->getCard(handle))
        return;
    if (kvCharStatus::Instance()->isDeckCard_Multi(handle))
        return;
    for (int& target : m_targets)
        if (target == handle)
            target = 0;
    m_targets[position] = handle;
    runAnimation(("SELECTDECK" + std::to_string(position + 1)).c_str());
    refreshTargetIcons();
    refreshCards(true);
}

void kvSellView::didItemSelected(kvCardController*, int handle) {
    if (handle)
        showCardDetail(handle);
}

int kvSellView::ctrlTouchBegan(eng::TouchSet* touches) {
    eng::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch)
        return 0;
    updateCurrentState(touch->getLocation());
    const int hit = getDeckIconIndexThatContainsPoint(touch->getLocation());
    if (hit < 0)
        return 0;
    m_dragSlot = hit;
    return m_targets[hit];
}

int kvSellView::ctrlTouchMoved(eng::TouchSet* touches) {
    eng::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch)
        return 0;
    updateCurrentState(touch->getLocation());
    if (!isScrolling() || m_dragSlot < 0 ||
        getDeckIconIndexThatContainsPoint(touch->getLocation()) != m_dragSlot)
        return 0;
    const int removed = m_targets[m_dragSlot];
    if (!removed)
        return 0;
    m_targets[m_dragSlot] = 0;
    refreshCards(true);
    refreshTargetIcons();
    return removed;
}

int kvSellView::ctrlTouchEnded(eng::TouchSet*) {
    setStateEnd();
    m_dragSlot = -1;
    return 0;
}

void kvSellView::showCardDetail(int handle) {
    if (!kvUserCardMgr::Instance()->getCard(handle))
        return;
    kvCardDetailLayer::setTargetCardByHandle(handle, true);
    ShowCardDetail();
}

void kvSellView::pressedDetailBtn(eng::Ref*) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    kvUserCardUI* front = selector ? selector->getCurrentSelectedItem() : nullptr;
    if (front && front->getCardHandle())
        showCardDetail(front->getCardHandle());
}

void kvSellView::pressedCardIconBtn(eng::Ref* sender) {
    for (int i = 0; i < kTargets; ++i)
        if (sender && sender == m_iconBtn[i] && m_targets[i])
            showCardDetail(m_targets[i]);
}

void kvSellView::pressedCloseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvCardInfoView::resetPrevSliderValue();
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, true, kFade, false);
}

void kvSellView::pressedCardSellBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    if (kvCardInfoView* header = kvCardInfoView::getCardInfoView())
        header->savePrevSliderValue();
    if (isScrolling())
        return;
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // In 64 bits: gold near the cap plus a large total must not wrap.
    const std::int64_t max = ConfigNumber::readInt("MAX_GOLD_POINT");
    if (static_cast<std::int64_t>(info.gold) + m_totalPrice > max) {
        s_ShowPopup(label("LAB_REWARD_MAX_DESC").c_str(), label("LAB_REWARD_MAX_TITLE").c_str(), nullptr,
                    nullptr, nullptr);
        return;
    }
    if (std::all_of(m_targets.begin(), m_targets.end(), [](int h) { return h == 0; }))
        return;
    for (int handle : m_targets) {
        kvUserCardData* card = handle ? kvUserCardMgr::Instance()->getCard(handle) : nullptr;
        if (card && card->getRarity() > 2) {
            s_ShowPopup(label("LAB_ALARM_RAREDESC").c_str(), label("LAB_ALARM_RARETITLE").c_str(), this,
                        eng_callfunc_selector(kvSellView::confirmSell),
                        eng_callfunc_selector(kvSellView::closePopupMenu));
            return;
        }
    }
    confirmSell();
}

void kvSellView::confirmSell() {
    showProgress("");
    if (m_sellBtn)
        m_sellBtn->setEnabled(false);
    scheduleOnce(eng_schedule_selector(kvSellView::sendSellInfoToServer), kStepDelay);
}

void kvSellView::sendSellInfoToServer(float) {
    std::array<int, kTargets> handles = m_targets;
    std::sort(handles.begin(), handles.end(), std::greater<int>());
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    int failure = 0;
    bool sold = false;
    try {
        sold = kvNetworkSender::Instance()->SendSellCard(info.accountId, handles);
    } catch (kvException e) {
        failure = e;
    }
    if (sold) {
        kvUserCardMgr* cards = kvUserCardMgr::Instance();
        for (int& target : m_targets)
            if (target) {
                cards->removeCard(target);
                target = 0;
            }
        if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
            selector->initCardsFromCardMgr();
        kvCardInfoView* header = kvCardInfoView::getCardInfoView();
        if (header)
            header->reloadData();
        refreshGoldLabel();
        refreshCards(false);
        refreshTargetIcons();
        if (header)
            header->restorePrevSliderValue();
        scheduleOnce(eng_schedule_selector(kvSellView::showPopupSellResult), kStepDelay);
    }
    hideProgress();
    if (!failure)
        return;
    if (failure == kCardBoxFull) {
        kvPopUpMgr::instance()->cleanupPopup();
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    } else if (failure == kvException_NETWORK_FAIL) {
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvSellView::confirmSell),
                    eng_callfunc_selector(kvSellView::closePopupMenu));
    } else {
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvSellView::restartApp), nullptr);
    }
}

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

void kvSellView::restartApp() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, kFade, false);
}

void kvSellView::closePopupMenu() {}
