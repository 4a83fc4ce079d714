#pragma once

#include "eng/base/Ref.h"

namespace eng {
class TargetedTouchDelegate;
}

// The 04:00 game-day rule for the screens that hold it: tells whether a relogin is needed and
// shows the popup that leads back to the title.
class kvReloginMgr {
public:
    kvReloginMgr(eng::Ref* owner, eng::TargetedTouchDelegate* touchDelegate);
    virtual ~kvReloginMgr();

    // The game day changed since the last login, and the hero is not in the tutorial.
    bool NeedRelogin() const;
    void ShowReloginPopup();
    // The popup's OK: the title with a true boolean, then the popup closes.
    bool cbGotoLogin();

    eng::Ref* getOwner() const { return owner_; }
    eng::TargetedTouchDelegate* getTouchDelegate() const { return touchDelegate_; }

private:
    class Button;

    eng::Ref* owner_;
    eng::TargetedTouchDelegate* touchDelegate_;
    eng::RefPtr<Button> button_;
};
