/*
 * Shared behaviour of the card-list screens: follows touches over the slots, filters and repaints
 * the carousel's cards and runs requests. The carousel is looked up through getCurrentSelector at
 * each use and not kept, so code that needs it returns early while there is none. Selections
 * arrive through the controller's callbacks and end in refreshCards or the detail popup. A request
 * is delayed by scheduleRequest, run and judged by requestForResult, and reported by
 * showRequestFailure when it fails.
 */
#include "cards/kvCardScreenView.h"

#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardSelector.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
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

#include <json/value.h>

#include <algorithm>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;
constexpr float kHitAbove = 60.0f;
// The failure number that opens the full-box popup instead of a network message, where the caller
// allows that popup.
constexpr int kCardBoxFull = 15;

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

kvCardScreenView::kvCardScreenView(MaterialFilter filter)
    : kvReloginMgr(this, this), filter_(std::move(filter)) {}

kvCardScreenView::~kvCardScreenView() = default;

void kvCardScreenView::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    setTouchEnabled(false);
}

void kvCardScreenView::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvCardScreenView::CheckRelogin), kStepDelay);
}

void kvCardScreenView::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvCardScreenView::restartApp() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, kFade, false);
}

// Passing false limits the repaint to the items that ask for an update, since this runs at every
// change of the front card.
void kvCardScreenView::didSelectionChanged(kvCardController*, int, int) {
    refreshCards(false);
}

void kvCardScreenView::didItemSelected(kvCardController*, int handle) {
    if (handle)
        showCardDetail(handle);
}

int kvCardScreenView::ctrlTouchEnded(eng::TouchSet*) {
    setStateEnd();
    // The touch is over, so no slot may count as dragged from. An override that still needs the
    // slot must read it before calling this.
    m_touchSlot = -1;
    return 0;
}

bool kvCardScreenView::trackTouch(eng::TouchSet* touches, eng::Point& at) {
    eng::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch)
        return false;
    at = touch->getLocation();
    updateCurrentState(at);
    return true;
}

// The slot is only returned; draggedSlot compares against m_touchSlot, which the caller has to
// fill from this result.
int kvCardScreenView::touchedSlot(eng::TouchSet* touches) {
    eng::Point at;
    if (!trackTouch(touches, at))
        return -1;
    return hasTouchResponse(nullptr, at);
}

int kvCardScreenView::draggedSlot(eng::TouchSet* touches) {
    eng::Point at;
    // The touch is tracked before the tests below, so isScrolling already takes this move into
    // account.
    if (!trackTouch(touches, at))
        return -1;
    if (!isScrolling() || m_touchSlot < 0 || hasTouchResponse(nullptr, at) != m_touchSlot)
        return -1;
    return m_touchSlot;
}

int kvCardScreenView::dragOutSlotCard(eng::TouchSet* touches, int firstSlot,
                                      const std::function<int&(int slot)>& held,
                                      const std::function<void()>& refresh) {
    const int slot = draggedSlot(touches);
    // With firstSlot at 0 or more, the -1 of draggedSlot ends here too. A firstSlot of 1 keeps the
    // card of slot 0 in place.
    if (slot < firstSlot)
        return 0;
    int& card = held(slot);
    const int removed = card;
    if (!removed)
        return 0;
    // The slot is emptied through the reference before refresh runs, so the repaint already sees
    // it empty; the handle was copied first for the return value.
    card = 0;
    refresh();
    return removed;
}

// A menu selector is a plain member pointer and cannot carry a slot number, so each slot has its
// own instance of pressedSlotIcon. The name must match exactly, case included: with the suffix
// "_SELECT", "CICON3_SELECT" stops at i = 2 and gives pressedSlotIcon<2>.
eng::SEL_MenuHandler kvCardScreenView::slotIconSelector(const std::string& name, const char* suffix,
                                                        int slots) {
    static const eng::SEL_MenuHandler kHandlers[kIconSlots] = {
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<0>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<1>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<2>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<3>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<4>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<5>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<6>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<7>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<8>),
        eng_menu_selector(kvCardScreenView::pressedSlotIcon<9>),
    };
    for (int i = 0; i < slots && i < kIconSlots; ++i)
        if (name == "CICON" + std::to_string(i + 1) + suffix)
            return kHandlers[i];
    return nullptr;
}

// Empty slots hold 0 as well, so without the first test a handle of 0 would be found in a
// half-filled row.
bool kvCardScreenView::holdsCard(std::span<const int> handles, int handle) {
    return handle != 0 && std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// Hit areas reach above their icons and may overlap; the lowest index then wins.
int kvCardScreenView::iconIndexAt(std::span<eng::Sprite* const> icons, const eng::Point& world) {
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (iconContains(icons[i], world))
            return static_cast<int>(i);
    return -1;
}

bool kvCardScreenView::iconContains(const eng::Sprite* icon, const eng::Point& world) {
    if (!icon || !icon->getParent())
        return false;
    const eng::Point at = icon->getParent()->convertToWorldSpace(icon->getPosition());
    const eng::Size size = icon->getContentSize();
    // The position is taken as the middle of the icon's bottom edge. An icon of 100 x 100 at (200,
    // 300) answers from 150 to 250 across and from 300 to 460 upwards.
    return eng::Rect(at.x - size.width / 2, at.y, size.width, size.height + kHitAbove).containsPoint(world);
}

void kvCardScreenView::initMaterialVisibleState() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    // The rule has to be in place before the filter is switched, because switching rebuilds the
    // card list at once.
    selector->setFilteringMethod({filter_.shows});
    applyFiltering(selector,
                   eng::Settings::getInstance()->getBoolForKey(filter_.settingsKey, filter_.onByDefault));
    // The caption is refreshed after the switch, since the carousel turns the filter off again
    // when no card passes. In that case the stored choice stays as it was, because nothing is
    // written here.
    refreshHideMaterialBtn();
    refreshCards(true);
}

void kvCardScreenView::applyFiltering(kvCardSelectorLayer* selector, bool on) {
    selector->setFiltering(on);
}

void kvCardScreenView::pressedHideMaterialBtn(eng::Ref*) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    applyFiltering(selector, !selector->isUsingFiltering());
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setBoolForKey(filter_.settingsKey, selector->isUsingFiltering());
    settings->flush();
    refreshHideMaterialBtn();
    // Switching the filter replaced the carousel's nodes, so every item has to be painted again,
    // not just those asking for it.
    refreshCards(true);
}

bool kvCardScreenView::bindCaption(const char* name, eng::Node* node,
                                   std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (LayoutBinding::sameName(name, key)) {
            // A node of another type gets no text, but the name still counts as handled and true
            // is returned.
            if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                text->setString(label(key));
            return true;
        }
    return false;
}

void kvCardScreenView::setFilterCaption(eng::StrokeLabel*& caption) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!caption || !selector)
        return;
    setLabelWithStrokeText(
        caption, label(selector->isUsingFiltering() ? "LAB_CARD_OPTION_ON" : "LAB_CARD_OPTION_OFF"));
}

void kvCardScreenView::setFilterCaption(kvLayoutMembers& members, const std::string& name) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    members.setStrokeText(name, [selector] {
        return label(selector->isUsingFiltering() ? "LAB_CARD_OPTION_ON" : "LAB_CARD_OPTION_OFF");
    });
}

void kvCardScreenView::refreshCardStates(
    bool all, const std::function<void(kvSmallCardFrame* frame, int handle)>& show) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    if (!selector)
        return;
    for (kvUserCardUI* item : selector->getCurrentItems()) {
        const int handle = item ? item->getCardHandle() : 0;
        // Items of the pool without a card have handle 0 and are passed over even when all are
        // asked for.
        if (!handle || (!all && !item->isNeedStateUpdate()))
            continue;
        if (kvSmallCardFrame* frame = item->getCardImageFrame())
            show(frame, handle);
        item->setStateUpdate();
    }
}

void kvCardScreenView::pressedCloseBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    // Leaving by this button drops the kept slider place, while playOkKeepingSlider saves it for a
    // return from a result.
    kvCardInfoView::resetPrevSliderValue();
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, true, kFade, false);
}

void kvCardScreenView::showCardDetail(int handle) {
    if (!kvUserCardMgr::Instance()->getCard(handle))
        return;
    // ShowCardDetail takes no handle, so the target has to be set before it.
    kvCardDetailLayer::setTargetCardByHandle(handle, true);
    ShowCardDetail();
}

void kvCardScreenView::pressedDetailBtn(eng::Ref*) {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    kvUserCardUI* front = selector ? selector->getCurrentSelectedItem() : nullptr;
    if (front && front->getCardHandle())
        showCardDetail(front->getCardHandle());
}

std::string kvCardScreenView::goldText() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    // Only gold above the cap is replaced: with a cap of 999, 999 is written as a number and 1000
    // shows the configured text.
    return info.gold > ConfigNumber::readInt("MAX_GOLD_POINT")
               ? kvSqlite3Mgr::sharedInstance()->getConfigTable("MAX_GOLD_POINT")
               : std::to_string(info.gold);
}

std::string kvCardScreenView::levelText(int level, int maxLevel) {
    // The maximum label needs an exact match: level 40 of 40 shows it, 39 of 40 shows the number.
    return label("LAB_LEVEL_E") + (level == maxLevel ? label("LAB_MAX_LEVEL") : std::to_string(level));
}

// The card must not be null; the carousel drops handles without a record before it calls a filter.
bool kvCardScreenView::showsNonMaterial(kvUserCardData* card) {
    const int type = card->getCardType();
    return type != 8 && type != 7;
}

void kvCardScreenView::showSlotCard(eng::Sprite*& icon, eng::BitmapLabel* level, eng::Sprite*& type,
                                    int handle, kvUserCardData* card) {
    // Handle and card must belong together, as the picture comes from the handle and the level and
    // attribute from the card. A picture that cannot be set falls back to the empty-slot one.
    if (icon && !_ExchangeSprite(icon, card ? GetIconNameByHandle(handle) : "NO_SELECT_CARD.png", false))
        _ExchangeSprite(icon, "NO_SELECT_CARD.png", false);
    if (!card) {
        if (level) {
            level->setVisible(false);
            level->setString("");
        }
        if (type)
            type->setVisible(false);
        return;
    }
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    if (level) {
        level->setVisible(true);
        level->setString(levelText(card->getLevel(), info.maxLevel));
    }
    if (type) {
        type->setVisible(true);
        _ExchangeSprite(type, GetElementSmallIconName(info.attribute), true);
    }
}

bool kvCardScreenView::isDeckCard(int handle) {
    kvCharStatus* hero = kvCharStatus::Instance();
    return hero && hero->isDeckCard_Multi(handle);
}

// The stored step moves from 2 to 3 and in no other case, so a repeated call changes nothing.
void kvCardScreenView::passTutorialStep(int tutorialNum) {
    kvCharStatus* hero = kvCharStatus::Instance();
    eng::Settings* settings = eng::Settings::getInstance();
    if (hero && hero->getTutorialNum() == tutorialNum && settings->getIntegerForKey("TutorialStep", 0) == 2) {
        settings->setIntegerForKey("TutorialStep", 3);
        settings->flush();
    }
}

void kvCardScreenView::playOkKeepingSlider() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    if (kvCardInfoView* header = kvCardInfoView::getCardInfoView())
        header->savePrevSliderValue();
}

// The first card of rarity 3 or more opens one popup and ends the search, however many follow;
// confirm then waits for the player's answer. Empty slots and handles without a record are passed
// over, so an empty list confirms directly.
void kvCardScreenView::confirmUnlessRare(std::span<const int> handles, eng::SEL_CallFunc confirm) {
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    for (int handle : handles) {
        kvUserCardData* card = handle ? cards->getCard(handle) : nullptr;
        if (card && card->getRarity() > 2) {
            s_ShowPopup(label("LAB_ALARM_RAREDESC").c_str(), label("LAB_ALARM_RARETITLE").c_str(), this,
                        confirm, eng_callfunc_selector(kvCardScreenView::closePopupMenu));
            return;
        }
    }
    (this->*confirm)();
}

void kvCardScreenView::showRequestFailure(int failure, eng::SEL_CallFunc retry, bool boxFullPopup) {
    // Without boxFullPopup a full box falls through to the last branch, whose popup leads to the
    // title scene. Other popups are cleared before the full-box one opens.
    if (boxFullPopup && failure == kCardBoxFull) {
        kvPopUpMgr::instance()->cleanupPopup();
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    } else if (failure == kvException_NETWORK_FAIL) {
        s_ShowPopup(label("LAB_ERROR_TO_REQUEST").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    retry, eng_callfunc_selector(kvCardScreenView::closePopupMenu));
    } else {
        s_ShowPopup(label("LAB_NETWORK_RELOGIN_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvCardScreenView::restartApp), nullptr);
    }
}

// The send runs synchronously once it is called, so the short delay gives the overlay time to
// appear. The button is disabled first, which keeps a second tap from queuing another request.
void kvCardScreenView::scheduleRequest(eng::MenuItem* button, eng::SEL_SCHEDULE send) {
    showProgress("");
    if (button)
        button->setEnabled(false);
    scheduleOnce(send, kStepDelay);
}

// There are three outcomes: sent with a readable answer leads to the result scene, a failure
// number leads to a popup, and a send that returns false without throwing just frees the button
// again.
void kvCardScreenView::requestForResult(const std::function<bool()>& send,
                                        bool (*answerReadable)(const Json::Value&), int resultScene,
                                        eng::MenuItem* button, eng::SEL_CallFunc retry) {
    int failure = 0;
    bool sent = false;
    try {
        // The answer is fetched and checked inside the try, so a kvException from either step is
        // handled like one from the send itself.
        sent = send();
        const Json::Value& answer = kvNetworkMgr::Instance()->getResponseData();
        if (sent && !answerReadable(answer))
            failure = kvException_UNREADABLE_ANSWER;
    } catch (kvException e) {
        failure = e;
    }
    // An exception can come after sent was set, so both values are tested. The button stays
    // disabled on this path because the scene is being left.
    if (sent && !failure) {
        kvSceneChangeMgr::instance()->changeScene(resultScene, nullptr, true, kFade, false);
        hideProgress();
        return;
    }
    if (button)
        button->setEnabled(true);
    hideProgress();
    if (failure)
        showRequestFailure(failure, retry, true);
}
