#pragma once

namespace eng {
class Ref;
}

// A button that starts something that cannot be undone switches itself off first, so that a
// second press in the same frame does nothing.
namespace PopupPress {

// False when the pressed button is already off.
bool take(eng::Ref* sender);

} // namespace PopupPress
