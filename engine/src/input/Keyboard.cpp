/*
 * Tracks the one edit box that has input and routes typed text, deletion and return to it, telling
 * its delegate when editing begins and ends. The box is retained while open, and each operation
 * holds its own reference because a callback may close the keyboard.
 */
#include "eng/input/Keyboard.h"

#include "eng/base/Reset.h"
#include "eng/base/Utf8.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"

namespace eng {

Keyboard& Keyboard::instance() {
    static Keyboard keyboard;
    // Registered once, on first use; a reset closes the keyboard without calling the delegate.
    static const bool hooked = [] {
        addResetHook([] { Keyboard::instance().close(true); });
        return true;
    }();
    (void)hooked;
    return keyboard;
}

void Keyboard::open(EditBox* box) {
    if (!box || box == box_)
        return;
    close();
    box->retain();
    box_ = box;
    RefPtr<EditBox> keep(box);
    if (EditBoxDelegate* d = box->getDelegate())
        d->editBoxEditingDidBegin(box);
}

void Keyboard::close(bool silent) {
    if (!box_)
        return;
    RefPtr<EditBox> box(box_);
    box_->release();
    // Cleared before the delegate is called, so a callback that opens another box finds the
    // keyboard closed.
    box_ = nullptr;
    if (!silent) {
        if (EditBoxDelegate* d = box->getDelegate())
            d->editBoxEditingDidEnd(box.get());
    }
}

bool Keyboard::type(const std::string& text) {
    if (!box_)
        return false;
    RefPtr<EditBox> box(box_);
    box->applyInput(box->getText() + text);
    return true;
}

bool Keyboard::deleteBackward() {
    if (!box_)
        return false;
    RefPtr<EditBox> box(box_);
    box->applyInput(Utf8::dropLast(box->getText()));
    return true;
}

bool Keyboard::pressReturn() {
    if (!box_)
        return false;
    RefPtr<EditBox> box(box_);
    if (EditBoxDelegate* d = box->getDelegate())
        d->editBoxReturn(box.get());
    // The return handler may already have closed the keyboard or opened it on another box.
    if (box_ == box.get())
        close();
    return true;
}

} // namespace eng
