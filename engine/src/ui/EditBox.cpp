/*
 * A text field drawn with up to three background sprites, edited through the shared Keyboard. A
 * touch released inside opens the keyboard for this box, and applyInput limits the text and
 * reports changes to the delegate. Whether the box is being edited is not stored here but asked of
 * Keyboard. State changes reach needsLayout, which shows a single background.
 */
#include "eng/ui/EditBox.h"

#include "eng/base/Utf8.h"
#include "eng/input/Keyboard.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/ui/EditBoxDelegate.h"

namespace eng {

EditBox* EditBox::create(const Size& size, NineSliceSprite* normalBackground, NineSliceSprite* pressed,
                         NineSliceSprite* disabled) {
    if (!normalBackground)
        return nullptr;
    auto* box = new EditBox();
    box->init();
    box->setContentSize(size);
    NineSliceSprite* const backgrounds[] = {normalBackground, pressed, disabled};
    NineSliceSprite** const slots[] = {&box->normal_, &box->pressed_, &box->disabled_};
    for (int i = 0; i < 3; ++i) {
        NineSliceSprite* bg = backgrounds[i];
        if (!bg)
            continue;
        // The slot holds a reference besides the one from being a child, so the pointers remain
        // usable until the destructor releases them.
        bg->retain();
        *slots[i] = bg;
        bg->setContentSize(size);
        bg->setAnchorPoint(Point(0, 0));
        bg->setPosition(Point(0, 0));
        // Placed below children of order zero, so they draw over the background.
        box->addChild(bg, -1);
    }
    // The slots were empty when init ran, so the visible background is chosen now.
    box->needsLayout();
    box->autorelease();
    return box;
}

EditBox::~EditBox() {
    for (NineSliceSprite* bg : {normal_, pressed_, disabled_}) {
        if (bg)
            bg->release();
    }
}

std::string EditBox::getDisplayText() const {
    if (!isPassword())
        return text_;
    std::string masked;
    // One mark per character, not per byte, so a multi-byte letter does not lengthen the mask.
    for (size_t i = 0, n = Utf8::length(text_); i < n; ++i)
        masked += "\xe2\x97\x8f"; // U+25CF
    return masked;
}

void EditBox::openKeyboard() {
    if (isEnabled())
        Keyboard::instance().open(this);
}

void EditBox::closeKeyboard() {
    if (isKeyboardOpen())
        Keyboard::instance().close();
}

bool EditBox::isKeyboardOpen() const {
    return Keyboard::instance().getOpenBox() == this;
}

void EditBox::applyInput(const std::string& text) {
    // A limit of zero or less means no limit. With a limit of 3 and "abc" in the box, input "abcd"
    // is cut back to "abc", matches the current text and reports nothing.
    const std::string cut = maxLength_ > 0 ? Utf8::truncate(text, static_cast<size_t>(maxLength_)) : text;
    if (cut == text_)
        return;
    text_ = cut;
    if (delegate_)
        delegate_->editBoxTextChanged(this, text_);
}

void EditBox::setEnabled(bool enabled) {
    // The flag changes first, so anything run by closing the keyboard already sees the box
    // disabled.
    Control::setEnabled(enabled);
    if (!enabled && isKeyboardOpen())
        Keyboard::instance().close();
}

void EditBox::needsLayout() {
    // The normal background stands in when the one for the current state was not supplied.
    NineSliceSprite* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isHighlighted() && pressed_)
        shown = pressed_;
    for (NineSliceSprite* bg : {normal_, pressed_, disabled_}) {
        if (bg)
            bg->setVisible(bg == shown);
    }
}

bool EditBox::touchBegan(Touch* touch) {
    if (!isEnabled() || !hasVisibleParents() || !isTouchInside(touch))
        return false;
    setHighlighted(true);
    return true;
}

void EditBox::touchEnded(Touch* touch) {
    // The highlight ends wherever the finger lifts, but the keyboard opens only if it lifts
    // inside.
    setHighlighted(false);
    if (isTouchInside(touch))
        openKeyboard();
}

void EditBox::touchCancelled(Touch* touch) {
    setHighlighted(false);
}

void EditBox::onExit() {
    // A box leaving the stage stops being edited without reporting to its (possibly dying) owner.
    if (isKeyboardOpen())
        Keyboard::instance().close(true);
    Control::onExit();
}

} // namespace eng
