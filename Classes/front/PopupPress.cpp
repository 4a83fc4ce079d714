#include "front/PopupPress.h"

#include "eng/node/MenuItem.h"

namespace PopupPress {

bool take(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (item && !item->isEnabled())
        return false;
    if (item)
        item->setEnabled(false);
    return true;
}

} // namespace PopupPress
