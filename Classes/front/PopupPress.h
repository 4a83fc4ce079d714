#pragma once

#include <functional>

namespace eng {
class Ref;
}

// A button that starts something that cannot be undone switches itself off first, so that a
// second press in the same frame does nothing.
namespace PopupPress {

// False when the pressed button is already off.
bool take(eng::Ref* sender);

// Takes the press, plays the OK sound, closes the popup on top and then runs next. The popup is
// gone by then, so next must carry what it needs (the owner) by value.
void closeThen(eng::Ref* sender, const std::function<void()>& next);

// closeThen with one of the owner's steps next, when the popup has an owner.
template <class Owner> void closeThenCall(eng::Ref* sender, Owner* owner, void (Owner::*step)()) {
    closeThen(sender, [owner, step] {
        if (owner)
            (owner->*step)();
    });
}

} // namespace PopupPress
