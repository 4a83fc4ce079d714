/*
 * Lets a button press through once by disabling the button, then closes the popup and runs the
 * follow-up step.
 */
#include "front/PopupPress.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/MenuItem.h"

namespace PopupPress {

bool take(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItem*>(sender);
    if (item && !item->isEnabled())
        return false;
    // A sender that is null or no menu item cannot be disabled, so its press is accepted every
    // time.
    if (item)
        item->setEnabled(false);
    return true;
}

void closeThen(eng::Ref* sender, const std::function<void()>& next) {
    if (!take(sender))
        return;
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr::instance()->cleanupPopup();
    if (next)
        next();
}

} // namespace PopupPress
