/*
 * Runs a popup from layout reading to closing. The reader first binds nodes through
 * onAssignMember, which keeps the buttons disabled, and onNodeLoaded then adds the nickname field
 * and takes the touches. When "OPEN" ends, the buttons get the state kept in enableMap_. A press
 * plays its sound, runs the registered callback and asks the popup manager to clean up. Text typed
 * into the field is cut to length and written to the string that the owner supplied.
 */
#include "framework/kvCommonPopupLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <utf8.h>

namespace {
void enableItem(eng::MenuItem* item, bool enable) {
    if (item)
        item->setEnabled(enable);
}
} // namespace

kvCommonPopupLayer* kvCommonPopupLayer::create() {
    auto* layer = new kvCommonPopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The touch handler is removed here as well, because a popup destroyed with its scene may not have
// passed through cleanupPopup. After a cleanup this call does nothing.
kvCommonPopupLayer::~kvCommonPopupLayer() {
    unregisterTouch();
    // A popup that goes with its scene, not through the manager, must not stay the current one.
    kvPopUpMgr::instance()->forget(this);
}

void kvCommonPopupLayer::editBoxEditingDidBegin(eng::EditBox*) {}
void kvCommonPopupLayer::editBoxEditingDidEnd(eng::EditBox*) {}
void kvCommonPopupLayer::editBoxReturn(eng::EditBox*) {}

// Stores at most ten code points in the caller's string. With 12 typed, the first 10 are stored
// and written back into the box; with exactly 10, the text is stored as it is and the box is left
// alone.
void kvCommonPopupLayer::editBoxTextChanged(eng::EditBox* box, const std::string& text) {
    if (!editTarget_)
        return;
    // A malformed sequence ends the text: what follows it is dropped, nothing throws.
    auto validEnd = utf8::find_invalid(text.begin(), text.end());
    std::string valid(text.begin(), validEnd);
    // The unchecked count is allowed because the text has already been cut at the first malformed
    // sequence.
    auto count = utf8::unchecked::distance(valid.begin(), valid.end());
    if (count > kNicknameLength) {
        *editTarget_ = substr(valid, kNicknameLength);
        if (box)
            box->setText(*editTarget_);
    } else {
        *editTarget_ = valid;
        // The box is rewritten only when a malformed tail was cut off, so ordinary typing does not
        // disturb it.
        if (box && validEnd != text.end())
            box->setText(valid);
    }
}

// Counts lead bytes and skips continuation bytes (10xxxxxx), cutting just before lead byte n + 1.
// For "aéb" (61 C3 A9 62) with n = 2, the count reaches 3 at index 3, so the three bytes of "aé"
// are returned. A shorter text comes back whole.
std::string kvCommonPopupLayer::substr(std::string text, int n) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0)
            return text.substr(0, i);
        if ((byte & 0xC0) != 0x80 && ++count > n)
            return text.substr(0, i);
    }
    return text;
}

// A layout may leave out any of the labels; text for a missing label or an unknown type is
// dropped.
void kvCommonPopupLayer::setText(int type, std::string text) {
    switch (type) {
    case POPUP_LABEL_TITLE:
        if (titleLabel_)
            titleLabel_->setString(text);
        break;
    case POPUP_LABEL_CONTENTS:
        if (contentsLabel_)
            contentsLabel_->setString(text);
        break;
    case POPUP_LABEL_YES:
        if (yesLabel_)
            setLabelWithStrokeText(yesLabel_, text);
        break;
    case POPUP_LABEL_NO:
        if (noLabel_)
            setLabelWithStrokeText(noLabel_, text);
        break;
    default:
        break;
    }
}

// A second registration for the same button replaces the first. The target is not retained, so it
// must live as long as the popup can be pressed.
void kvCommonPopupLayer::registerDelegate(int button, eng::Ref* target, eng::SEL_CallFunc selector) {
    callbacks_[button] = {target, selector};
}

void kvCommonPopupLayer::runDelegate(int button) {
    auto it = callbacks_.find(button);
    // An entry without a selector (an error popup's empty confirm) calls nothing.
    if (it == callbacks_.end() || !it->second.first || !it->second.second)
        return;
    (it->second.first->*it->second.second)();
}

void kvCommonPopupLayer::pressedConfirmBtn(eng::Ref* sender) {
    // The callback or the cleanup may release the last other reference to this popup; this one
    // keeps it alive until the method returns.
    eng::RefPtr<kvCommonPopupLayer> keep(this);
    // The button is disabled before anything else, so a second tap cannot run the callback twice.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // The callback runs before the cleanup, so it can still read the popup's state.
    runDelegate(POPUP_BTN_CONFIRM);
    kvPopUpMgr::instance()->cleanupPopup();
}

void kvCommonPopupLayer::pressedCancelBtn(eng::Ref* sender) {
    eng::RefPtr<kvCommonPopupLayer> keep(this);
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    runDelegate(POPUP_BTN_CANCEL);
    kvPopUpMgr::instance()->cleanupPopup();
}

// The state takes effect at once and is also stored for the end of "OPEN". Call it after the
// layout has been read, because onAssignMember sets the stored value back to true. Other button
// numbers are ignored.
void kvCommonPopupLayer::SetButtonEnable(int button, bool enable) {
    if (button == POPUP_BTN_CONFIRM) {
        enableMap_[button] = enable;
        enableItem(yesButton_, enable);
    } else if (button == POPUP_BTN_CANCEL) {
        enableMap_[button] = enable;
        enableItem(noButton_, enable);
    }
}

// With a no button, closing counts as pressing it, including sound and callback. With only a yes
// button the popup goes away and no callback runs.
void kvCommonPopupLayer::Close() {
    if (noButton_)
        pressedCancelBtn(noButton_);
    else
        kvPopUpMgr::instance()->cleanupPopup();
}

void kvCommonPopupLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // The field is made only when the layout has bound its anchor node, so this hook depends on
    // the members having been assigned before it.
    if (nicknameAnchor_) {
        eng::Size size = nicknameAnchor_->getContentSize();
        eng::NineSliceSprite* background = eng::NineSliceSprite::create("CM_INPUT_BG.png");
        nicknameBox_ = eng::EditBox::create(size, background);
        if (nicknameBox_) {
            nicknameBox_->setContentSize(size);
            nicknameBox_->setAnchorPoint(eng::Point(0.5f, 0.5f));
            // The anchor point is the middle of the box, so half the size centres it: a 300x60
            // anchor puts it at (150, 30).
            nicknameBox_->setPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
            nicknameBox_->setFontColor(eng::Color3B(233, 170, 140));
            nicknameBox_->setFontName(kvSqlite3Mgr::sharedInstance()->getConfigTable("BOLD_FONT"));
            nicknameBox_->setFontSize(26);
            // This limit of 20 is the box's own; the stored name is held to kNicknameLength by
            // editBoxTextChanged.
            nicknameBox_->setMaxLength(20);
            nicknameBox_->setReturnType(eng::EditBox::KeyboardReturnType::Done);
            nicknameBox_->setDelegate(this);
            nicknameBox_->setEnabled(true);
            nicknameAnchor_->addChild(nicknameBox_);
            nicknameBox_->openKeyboard();
        }
    }
    // The flag keeps a repeated hook call from registering the popup twice.
    if (!touchRegistered_) {
        eng::Director::instance()->getTouchDispatcher()->addTargetedDelegate(
            static_cast<eng::TargetedTouchDelegate*>(this), kTouchPriority, true);
        touchRegistered_ = true;
    }
}

// May be called repeatedly: the flag lets only the first call after a registration reach the
// dispatcher. The cast matches the one used when registering, so the dispatcher is given the same
// pointer.
void kvCommonPopupLayer::unregisterTouch() {
    if (!touchRegistered_)
        return;
    touchRegistered_ = false;
    eng::Director::instance()->getTouchDispatcher()->removeDelegate(
        static_cast<eng::TargetedTouchDelegate*>(this));
}

// Resolves only selectors aimed at the popup itself. "YES_POPUP" and "OK_POPUP" share one handler,
// so one-button and two-button layouts confirm in the same way.
eng::SEL_MenuHandler kvCommonPopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    std::string n(name);
    if (n == "YES_POPUP" || n == "OK_POPUP")
        return eng_menu_selector(kvCommonPopupLayer::pressedConfirmBtn);
    if (n == "NO_POPUP")
        return eng_menu_selector(kvCommonPopupLayer::pressedCancelBtn);
    return nullptr;
}

eng::SEL_Control kvCommonPopupLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

// A node of an unexpected type leaves its member null, which the users of these members check for.
// Buttons start disabled but are marked as enabled in the map, so by default they become pressable
// when "OPEN" ends. Unknown names are accepted too.
bool kvCommonPopupLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (LayoutBinding::sameName(name, "BTN_YES_POPUP")) {
        yesButton_ = dynamic_cast<eng::MenuItem*>(node);
        enableItem(yesButton_, false);
        enableMap_[POPUP_BTN_CONFIRM] = true;
    } else if (LayoutBinding::sameName(name, "BTN_NO_POPUP")) {
        noButton_ = dynamic_cast<eng::MenuItem*>(node);
        enableItem(noButton_, false);
        enableMap_[POPUP_BTN_CANCEL] = true;
    } else if (LayoutBinding::sameName(name, "TXT_TITLE_POPUP")) {
        titleLabel_ = dynamic_cast<eng::TextLabel*>(node);
    } else if (LayoutBinding::sameName(name, "TXT_CONTENTS_POPUP")) {
        contentsLabel_ = dynamic_cast<eng::TextLabel*>(node);
    } else if (LayoutBinding::sameName(name, "LAB_YES_POPUP")) {
        yesLabel_ = dynamic_cast<eng::StrokeLabel*>(node);
    } else if (LayoutBinding::sameName(name, "LAB_NO_POPUP")) {
        noLabel_ = dynamic_cast<eng::StrokeLabel*>(node);
    } else if (LayoutBinding::sameName(name, "TXT_INPUT_NICKNAME_SNIC")) {
        nicknameAnchor_ = node;
    }
    return true;
}

void kvCommonPopupLayer::completedAnimationSequenceNamed(const char* name) {
    if (!LayoutBinding::sameName(name, "OPEN"))
        return;
    eng::Log::emit("popup", "OPEN ended, buttons enabled as set");
    // Binding a button also creates its map entry, so the lookup finds the stored choice and not a
    // default false.
    if (yesButton_)
        yesButton_->setEnabled(enableMap_[POPUP_BTN_CONFIRM]);
    if (noButton_)
        noButton_->setEnabled(enableMap_[POPUP_BTN_CANCEL]);
}

// Returning true claims the touch wherever it lands, which keeps it from what lies below. A touch
// inside the nickname box also opens the keyboard again: with the box at (170, 500) and 300x60 in
// size, (200, 520) hits it.
bool kvCommonPopupLayer::touchBegan(eng::Touch* touch) {
    if (nicknameBox_ && touch) {
        eng::Point origin = nicknameBox_->convertToWorldSpace(eng::Point(0, 0));
        eng::Size size = nicknameBox_->getContentSize();
        eng::Rect box(origin.x, origin.y, size.width, size.height);
        if (box.containsPoint(touch->getLocation()))
            nicknameBox_->openKeyboard();
    }
    return true;
}

void kvCommonPopupLayer::touchMoved(eng::Touch*) {}
void kvCommonPopupLayer::touchEnded(eng::Touch*) {}
