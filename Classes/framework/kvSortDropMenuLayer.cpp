/*
 * Fills a popup with up to nine sort choices and reports the chosen id. The opening screen leaves
 * keys, disabled index and receiver in class-wide fields; loading the layout binds the widgets,
 * then onNodeLoaded fills them. A press only records its index and schedules resultStep, which
 * closes the popup before calling the receiver. Closing through the close button calls nobody.
 */
#include "framework/kvSortDropMenuLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <cstring>

std::vector<kvSortDropMenuLayer::SortKey> kvSortDropMenuLayer::mSortkeys;
// A plain pointer that holds no reference, so the receiver must stay alive until the result step
// has called it.
eng::Ref* kvSortDropMenuLayer::mTarget = nullptr;
SEL_SortMenuHandler kvSortDropMenuLayer::mCallback = nullptr;
// -1 matches no button index and so disables none.
int kvSortDropMenuLayer::mDisableItem = -1;

namespace {

struct ButtonNames {
    const char* selector;
    const char* button;
    const char* label;
};

// Button order; button i always shows and returns the i-th choice, whatever its name says.
constexpr ButtonNames kNames[kvSortDropMenuLayer::kButtons] = {
    {"GET_PCDR", "BTN_GET_PCDR", "LAB_GET_PCDR"},
    {"ATTACK_PCDR", "BTN_ATTACK_PCDR", "LAB_ATTACK_PCDR"},
    {"COST_PCDR", "BTN_COST_PCDR", "LAB_COST_PCDR"},
    {"LEVEL_PCDR", "BTN_LEVEL_PCDR", "LAB_LEVEL_PCDR"},
    {"ATTRIBUTE_PCDR", "BTN_ATTRIBUTE_PCDR", "LAB_ATTRIBUTE_PCDR"},
    {"RARE_PCDR", "BTN_RARE_PCDR", "LAB_RARE_PCDR"},
    {"HP_PCDR", "BTN_HP_PCDR", "LAB_HP_PCDR"},
    {"HEAL_PCDR", "BTN_HEAL_PCDR", "LAB_HEAL_PCDR"},
    {"TYPE_PCDR", "BTN_TYPE_PCDR", "LAB_TYPE_PCDR"},
};

// A menu handler is given only its sender, not an index, so each button gets its own instantiation
// of pressedSortButton with the index built in.
template <int... I>
constexpr std::array<eng::SEL_MenuHandler, sizeof...(I)> pressHandlers(std::integer_sequence<int, I...>) {
    return {eng_menu_selector(kvSortDropMenuLayer::pressedSortButton<I>)...};
}

} // namespace

kvSortDropMenuLayer* kvSortDropMenuLayer::create() {
    auto* layer = new kvSortDropMenuLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The receiver and the disabled index last for one popup and must be set again for the next; the
// sort keys are kept.
kvSortDropMenuLayer::~kvSortDropMenuLayer() {
    unregisterOwnTouch();
    mTarget = nullptr;
    mCallback = nullptr;
    mDisableItem = -1;
}

void kvSortDropMenuLayer::setReturnCallBack(eng::Ref* target, SEL_SortMenuHandler callback) {
    mTarget = target;
    mCallback = callback;
}

// Ignored, since the texts come from the sort keys and the label table.
void kvSortDropMenuLayer::setText(int, std::string) {}

// Needs the widgets already bound and the class-wide fields already set. The ownTouch_ flag keeps
// a repeated call from registering the delegate twice, while the labels and buttons are simply
// filled again.
void kvSortDropMenuLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    if (!ownTouch_) {
        // Modal like every popup, one step earlier than the base: its own menus, registered when
        // it enters the scene, still come first among handlers of this priority.
        eng::Director::instance()->getTouchDispatcher()->addTargetedDelegate(
            static_cast<eng::TargetedTouchDelegate*>(this), kTouchPriority, true);
        ownTouch_ = true;
    }
    for (int i = 0; i < kButtons; ++i) {
        eng::TextLabel* label = labels_[static_cast<size_t>(i)];
        eng::MenuItem* button = buttons_[static_cast<size_t>(i)];
        // With five keys and disabled index 2, buttons 0, 1, 3 and 4 can be pressed, button 2
        // shows its text but is disabled, and 5 to 8 are blank and disabled.
        bool present = static_cast<size_t>(i) < mSortkeys.size();
        if (label)
            label->setString(present ? mSortkeys[static_cast<size_t>(i)].second : std::string());
        if (button)
            button->setEnabled(present && i != mDisableItem);
    }
}

// Called from both onExit and the destructor; the flag makes the second call do nothing.
void kvSortDropMenuLayer::unregisterOwnTouch() {
    if (!ownTouch_)
        return;
    ownTouch_ = false;
    eng::Director::instance()->getTouchDispatcher()->removeDelegate(
        static_cast<eng::TargetedTouchDelegate*>(this));
}

void kvSortDropMenuLayer::onExit() {
    // Off stage it must not keep swallowing the screen's touches.
    unregisterOwnTouch();
    kvCommonPopupLayer::onExit();
}

// Names are matched exactly, and only for this popup as target; anything else yields null.
eng::SEL_MenuHandler kvSortDropMenuLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    static constexpr auto handlers = pressHandlers(std::make_integer_sequence<int, kButtons>());
    for (int i = 0; i < kButtons; ++i)
        if (std::strcmp(name, kNames[i].selector) == 0)
            return handlers[static_cast<size_t>(i)];
    if (std::strcmp(name, "CLOSE_PCDR") == 0)
        return eng_menu_selector(kvSortDropMenuLayer::pressedClose);
    return nullptr;
}

// Returns true for unknown names too. A node of the wrong type is stored as null, which
// onNodeLoaded skips.
bool kvSortDropMenuLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return true;
    if (LayoutBinding::sameName(name, "TXT_TITLE_PCDR")) {
        if (auto* title = dynamic_cast<eng::TextLabel*>(node))
            title->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CARDDROP_TITLE"));
        return true;
    }
    for (int i = 0; i < kButtons; ++i) {
        if (LayoutBinding::sameName(name, kNames[i].button))
            buttons_[static_cast<size_t>(i)] = dynamic_cast<eng::MenuItem*>(node);
        else if (LayoutBinding::sameName(name, kNames[i].label))
            labels_[static_cast<size_t>(i)] = dynamic_cast<eng::TextLabel*>(node);
    }
    return true;
}

void kvSortDropMenuLayer::pressButton(int index) {
    // The overlay turns touches off, so no second press gets in before the result step.
    showProgress("");
    chosen_ = index;
    // The index is kept in chosen_ because the scheduled step receives only a time.
    scheduleOnce(eng_schedule_selector(kvSortDropMenuLayer::resultStep), kResultDelay);
}

void kvSortDropMenuLayer::resultStep(float) {
    // Closing releases the popup and clears the class-wide receiver: take what the call needs
    // first and keep this object alive until the step is over.
    eng::RefPtr<kvSortDropMenuLayer> keep(this);
    // The keys are class-wide and could have been replaced during the delay, so the index is
    // checked again. If it no longer fits, the popup still closes but no id is reported.
    bool chosen = chosen_ >= 0 && static_cast<size_t>(chosen_) < mSortkeys.size();
    int id = chosen ? mSortkeys[static_cast<size_t>(chosen_)].first : 0;
    eng::Ref* target = mTarget;
    SEL_SortMenuHandler callback = mCallback;

    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr::instance()->cleanupPopup();
    // Called after the cleanup, so the receiver runs with this popup already closed.
    if (chosen && target && callback)
        (target->*callback)(id);
    hideProgress();
}

void kvSortDropMenuLayer::pressedClose(eng::Ref*) {
    kvPopUpMgr::instance()->cleanupPopup();
}

void ShowSortMenu() {
    kvPopUpMgr::instance()->showPopUp(POPUP_CARD_DROPMENU);
}
