#pragma once

#include "eng/base/Geometry.h"

namespace eng {
class TouchSet;
}
class kvCardController;

// One of the cooperating layers of a card-list screen (carousel, screen view, header); the card
// controller asks them from the last registered to the first.
class kvCardControllDelegate {
public:
    virtual ~kvCardControllDelegate() = default;
    // The drop target under the point (in the controller's space), or -1 for none.
    virtual int hasTouchResponse(kvCardController* controller, const eng::Point& point) = 0;
    virtual void didSelectionChanged(kvCardController* controller, int index, int cardHandle) = 0;
    virtual void didSelectionDecided(kvCardController* controller, int cardHandle, int target) = 0;
    virtual void didItemSelected(kvCardController* controller, int cardHandle) = 0;
    // A card handle when the delegate claims the touch for that card, else 0.
    virtual int ctrlTouchBegan(eng::TouchSet* touches) = 0;
    virtual int ctrlTouchMoved(eng::TouchSet* touches) = 0;
    virtual int ctrlTouchEnded(eng::TouchSet* touches) = 0;
};
