/*
 * Fills the header bar's texts and ties its slider and sort buttons to the current card selector.
 * Layout loading binds the nodes through onAssignMember, then onNodeLoaded makes this the current
 * view, fills the texts and builds the slider. After that, didSelectionChanged refreshes the front
 * card's texts, slider events turn the carousel through jump, and the sort buttons reorder the
 * list and refresh the order's name. The selector is looked up anew on each use and may be absent.
 * The current view, the saved slider value and the time of the last jump are shared by all
 * instances.
 */
#include "cards/kvCardInfoView.h"

#include "cards/kvCardSelector.h"
#include "cards/kvControlSlider.h"
#include "data/USER_INFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSortDropMenuLayer.h"
#include "platform/kvJavaBridge.h"

#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/time/Clock.h"

#include <cmath>
#include <string>

namespace {

// Not an owning pointer: onNodeLoaded sets it and the destructor clears it.
kvCardInfoView* g_current = nullptr;
// Kept outside the view so that a later view can take up the place where an earlier one stood.
float s_prevSliderValue = 0.0f;
std::int64_t s_lastJump = 0;

// In the order of the Text enum: the index of a name here is its slot in texts_, so both must
// change together.
constexpr const char* kTextMembers[] = {
    "TXT_CARDCOUNT_CCL",         "TXT_CARDCOUNT_MAX_CCL", "TXT_CARDSCROLL_MAX_GSC",
    "TXT_CARDSCROLL_RECENT_GSC", "TXT_SORT_INFO_GCI",     "TXT_CARDLEVEL_GCI",
    "TXT_CARDNAME_GCI",          "LAB_CARDATTACK_GCI",    "TXT_CARDATTACK_GCI"};

// Entry i names sort method i + 1. Method 4, for instance, is LAB_HP_SORT at index 3, matching
// case 4 in didSelectionChanged.
constexpr const char* kSortLabels[] = {"LAB_GET_SORT",  "LAB_ATTRIBUTE_SORT", "LAB_ATTACK_SORT",
                                       "LAB_HP_SORT",   "LAB_HEAL_SORT",      "LAB_LEVEL_SORT",
                                       "LAB_COST_SORT", "LAB_RARE_SORT",      "LAB_TYPE_SORT"};

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

void set(eng::TextLabel* l, const std::string& text) {
    if (l)
        l->setString(text);
}

float widthOf(const eng::TextLabel* l) {
    return l ? l->getContentSize().width : 0.0f;
}

// The pair as one line centred on x = 320, 6.5 points apart (the first label is anchored at its
// right edge, the second at its left edge).
void centrePair(eng::TextLabel* first, eng::TextLabel* second) {
    const float lw = widthOf(first), nw = widthOf(second);
    // Half the width of the whole line. With widths 100 and 60, w is 83.25: the first label's
    // right edge lands at 336.75 and the second's left edge at 343.25, which leaves the 6.5 gap.
    const float w = (lw + nw + 6.5f) * 0.5f;
    if (first)
        first->setPosition(eng::Point(320.0f - w + lw, first->getPositionY()));
    if (second)
        second->setPosition(eng::Point(320.0f + w - nw, second->getPositionY()));
}

void takeOut(eng::Node* n) {
    if (n && n->getParent())
        n->removeFromParentAndCleanup(true);
}

} // namespace

kvCardInfoView::~kvCardInfoView() {
    // A newer view may already have taken the place, and its pointer must survive the end of this
    // one.
    if (g_current == this)
        g_current = nullptr;
}

kvCardInfoView* kvCardInfoView::getCardInfoView() {
    return g_current;
}

eng::TextLabel* kvCardInfoView::getLabel(const char* member) const {
    for (int i = 0; i < TEXT_COUNT; ++i) {
        if (LayoutBinding::sameName(member, kTextMembers[i]))
            return texts_[i];
    }
    return nullptr;
}

bool kvCardInfoView::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    for (int i = 0; i < TEXT_COUNT; ++i) {
        if (LayoutBinding::sameName(name, kTextMembers[i])) {
            // A node of another type leaves the slot null, yet the name still counts as bound;
            // code that uses the slots skips null labels.
            texts_[i] = dynamic_cast<eng::TextLabel*>(node);
            return true;
        }
    }
    auto is = [name](const char* member) { return LayoutBinding::sameName(name, member); };
    if (is("GRA_SCROLL_BG2"))
        track_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GRA_SCROLL_BG1"))
        progress_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GRA_BAR"))
        thumb_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GRA_BAR_PRESS"))
        pressedThumb_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GROUP_GEAR1"))
        gear1_ = node;
    else if (is("GROUP_GEAR2"))
        gear2_ = node;
    else
        return false;
    return true;
}

eng::SEL_MenuHandler kvCardInfoView::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (!name)
        return nullptr;
    if (std::string(name) == "SORT_LEFT_GCI")
        return eng_menu_selector(kvCardInfoView::pressedSortLeft);
    if (std::string(name) == "SORT_RIGHT_GCI")
        return eng_menu_selector(kvCardInfoView::pressedSortRight);
    if (std::string(name) == "SORT_DROP_GCI")
        return eng_menu_selector(kvCardInfoView::pressedSortDrop);
    return nullptr;
}

void kvCardInfoView::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // Only one view stays current. The old one goes before g_current is set, because its
    // destructor may run here and clear the pointer.
    if (g_current && g_current != this)
        g_current->removeFromParentAndCleanup(true);
    g_current = this;
    // Done before the slider is built, so a layout without slider pictures still gets its texts.
    reloadData();

    if (!track_ || !progress_ || !thumb_)
        return; // a layout without the slider's pictures gets no slider
    // The slider holds its pictures; they leave the layout's tree.
    for (eng::Sprite* s : {track_, progress_, thumb_}) {
        // Leaving the tree could free the pictures, since the parent may hold the only reference.
        // This one bridges the gap until the slider has been created and is dropped right after.
        s->retain();
        takeOut(s);
    }
    thumb_->setAnchorPoint(eng::Point(0.5f, 0.5f));
    slider_ = kvControlSlider::create(track_, progress_, thumb_, pressedThumb_);
    for (eng::Sprite* s : {track_, progress_, thumb_})
        s->release();
    if (!slider_)
        return;
    slider_->setAnchorPoint(eng::Point(0.5f, 1.0f));
    // The slider works in fractions from 0 to 1; jump turns them into percent.
    slider_->setMaximumValue(1.0f);
    slider_->setMinimumValue(0.0f);
    slider_->setPosition(eng::Point(320.0f, 546.0f));
    slider_->addTargetWithActionForControlEvents(this, eng_control_selector(kvCardInfoView::valueChanged),
                                                 eng::Control::kValueChanged);
    // The end of a drag has its own handler, which settles the carousel on a card, while
    // valueChanged only follows the movement.
    slider_->addTargetWithActionForControlEventsEnded(this,
                                                      eng_control_selector(kvCardInfoView::sliderMoveEnded));
    addChild(slider_);
}

void kvCardInfoView::reloadData() {
    // Without a selector the list counts as empty and the total shows 0.
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    set(texts_[SCROLL_MAX], std::to_string(selector ? selector->getCardHandles().size() : 0));
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    set(texts_[COUNT_MAX], std::to_string(info.cardSlot));
    set(texts_[COUNT], std::to_string(kvUserCardMgr::Instance()->getCardCount()));
    updateCurrentSortMethod();
}

void kvCardInfoView::updateCurrentSortMethod() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    // Method 1 stands in when there is no selector, here as well as in didSelectionChanged and
    // pressedSortDrop.
    const int method = selector ? selector->getCurrentSortMethod() : 1;
    set(texts_[SORT_INFO],
        kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("Sort_Card_Info", method, "name"));
}

void kvCardInfoView::didSelectionChanged(kvCardController*, int index, int cardHandle) {
    // Handle 0 means no card; a handle that is no longer owned gives null as well, and both take
    // the empty branch.
    kvUserCardData* card = cardHandle != 0 ? kvUserCardMgr::Instance()->getCard(cardHandle) : nullptr;
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    const bool listed = selector && !selector->getCardHandles().empty();
    if (!card) {
        // No card (an empty list, or one no longer owned) shows empty texts.
        for (Text t : {LEVEL, NAME, CAPTION, VALUE})
            set(texts_[t], "");
    } else {
        const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
        // At the card's maximum level a label replaces the number.
        const int level = card->getLevel();
        set(texts_[LEVEL],
            label("LAB_LEVEL_E") + (level == info.maxLevel ? label("LAB_MAX_LEVEL") : std::to_string(level)));
        set(texts_[NAME], info.name);
        int value = card->getAttack();
        const char* caption = "LAB_ATTACK";
        // The shown value follows the sort order. Orders without a case here, such as 1 (get) or 6
        // (level), keep the attack value and caption set above.
        switch (selector ? selector->getCurrentSortMethod() : 1) {
        case 4:
            value = card->getHP();
            caption = "LAB_HP";
            break;
        case 5:
            value = card->getHeal();
            caption = "LAB_HEAL";
            break;
        case 7:
            value = card->getCost();
            caption = "LAB_CARD_COST";
            break;
        case 8:
            value = card->getRarity();
            caption = "LAB_RARE_INDEX";
            break;
        default:
            break;
        }
        set(texts_[VALUE], std::to_string(value));
        set(texts_[CAPTION], label(caption));
    }
    set(texts_[SCROLL_RECENT], std::to_string(listed ? index + 1 : 0));
    // Centring comes after the texts are set, because it measures the labels' new widths.
    centrePair(texts_[LEVEL], texts_[NAME]);
    centrePair(texts_[CAPTION], texts_[VALUE]);
    // One step means one swap of the gear pictures for each selection change.
    gearSteps_ = 1;
    updateGearVisiblity(0.0f);
}

void kvCardInfoView::updateGearVisiblity(float) {
    if (gearSteps_ < 1)
        return;
    --gearSteps_;
    // The two gears are shown in turn. The state starts true, so the first change makes it false
    // and shows gear 2, and the next change shows gear 1.
    gearState_ = !gearState_;
    if (gear1_)
        gear1_->setVisible(gearState_);
    if (gear2_)
        gear2_->setVisible(!gearState_);
    // Removing a waiting run first leaves just one pending when selections change quickly. That
    // run finds gearSteps_ at 0 and returns, which ends the chain.
    unschedule(eng_schedule_selector(kvCardInfoView::updateGearVisiblity));
    scheduleOnce(eng_schedule_selector(kvCardInfoView::updateGearVisiblity), kStepDelay);
}

// --- slider -------------------------------------------------------------------------------------------

void kvCardInfoView::setSliderValue(float value) {
    // Raises no change event, so placing the thumb to follow the carousel does not make
    // valueChanged turn the carousel in response.
    if (slider_)
        slider_->setValueWithoutEvent(value);
}

void kvCardInfoView::savePrevSliderValue() {
    const float v = slider_ ? slider_->getValue() : 0.0f;
    // NaN is stored as 0, since a restored value goes back into the slider and from there into a
    // rotation.
    s_prevSliderValue = std::isnan(v) ? 0.0f : v;
}

void kvCardInfoView::resetPrevSliderValue() {
    s_prevSliderValue = 0.0f;
}

float kvCardInfoView::getPrevSliderValue() {
    return s_prevSliderValue;
}

void kvCardInfoView::restorePrevSliderValue() {
    // Uses the setter that raises events, unlike setSliderValue, so the carousel can follow the
    // restored value; rotateToTopCard then settles it on a card.
    if (slider_)
        slider_->setValue(s_prevSliderValue);
    if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
        selector->rotateToTopCard();
}

void kvCardInfoView::jump() {
    // The time is noted for direct and delayed jumps alike, so both hold back the changes that
    // follow.
    s_lastJump = eng::Clock::monotonicMilliseconds();
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    // The selector expects percent: a slider value of 0.25 turns the carousel to 25.
    if (selector && slider_)
        selector->rotateToPercent(slider_->getValue() * 100.0f);
}

void kvCardInfoView::valueChanged(eng::Ref*, unsigned int) {
    const std::int64_t now = eng::Clock::monotonicMilliseconds();
    // A clock that went back (a new run of the virtual clock) does not hold the jumps back.
    if (now > s_lastJump + kJumpInterval || now < s_lastJump) {
        jump();
        return;
    }
    // Each held-back change restarts the delay, so the last one in a burst still gets its jump.
    // The step reads the slider when it runs, not the value that scheduled it.
    unschedule(eng_schedule_selector(kvCardInfoView::valueChangedStep));
    scheduleOnce(eng_schedule_selector(kvCardInfoView::valueChangedStep), kStepDelay);
}

void kvCardInfoView::valueChangedStep(float) {
    jump();
}

void kvCardInfoView::sliderMoveEnded(eng::Ref*, unsigned int) {
    if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
        selector->rotateToTopCard();
}

// --- sort buttons ---------------------------------------------------------------------------------------

void kvCardInfoView::pressedSortLeft(eng::Ref*) {
    // The sort waits one step so that the progress can appear first; sortPrevStep and sortNextStep
    // hide it again, even when there is no selector.
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvCardInfoView::sortPrevStep), kStepDelay);
}

void kvCardInfoView::pressedSortRight(eng::Ref*) {
    showProgress("");
    scheduleOnce(eng_schedule_selector(kvCardInfoView::sortNextStep), kStepDelay);
}

void kvCardInfoView::sortPrevStep(float) {
    if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
        selector->sortCardUI_PrevType();
    updateCurrentSortMethod();
    hideProgress();
}

void kvCardInfoView::sortNextStep(float) {
    if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
        selector->sortCardUI_NextType();
    updateCurrentSortMethod();
    hideProgress();
}

void kvCardInfoView::pressedSortDrop(eng::Ref*) {
    std::vector<kvSortDropMenuLayer::SortKey> keys;
    // Keys start at 1 like the sort methods, while the disabled item below is counted from 0: with
    // method 4 in force, item 3 is disabled.
    for (int i = 0; i < 9; ++i)
        keys.emplace_back(i + 1, label(kSortLabels[i]));
    kvSortDropMenuLayer::setDropMenuKeys(keys);
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    kvSortDropMenuLayer::setDropMenuDisableItem((selector ? selector->getCurrentSortMethod() : 1) - 1);
    // Keys, disabled item and callback are all set before ShowSortMenu opens the menu.
    kvSortDropMenuLayer::setReturnCallBack(this, kv_sortmenu_selector(kvCardInfoView::DropMenuCallback));
    ShowSortMenu();
}

void kvCardInfoView::DropMenuCallback(int key) {
    // The key is passed on as the sort type, and the order's name is read back only after the sort
    // has been applied.
    if (kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector())
        selector->sortCardUI_ByType(key);
    updateCurrentSortMethod();
}
