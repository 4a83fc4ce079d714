/*
 * Turns raw touches into presses, drags and drops for the registered delegates. A press is stored
 * in pressedCard_ when a delegate claims it; a later move that reports the same card creates the
 * drag icon, and the release looks for a drop target and tells the delegates. Selections from the
 * carousel take a shorter path: a sound, then a notification. Pressed card, dragged card and icon
 * form one shared state, which release and cancel both reset.
 */
#include "cards/kvCardController.h"

#include "cards/kvCardImage.h"
#include "cards/kvCardSelector.h"
#include "data/kvStaticCardDB.h"
#include "framework/kvSoundMgr.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/Sprite.h"

namespace {

constexpr int kSelectSound = 6;

} // namespace

kvCardController* kvCardController::create() {
    auto* c = new kvCardController();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

// A null or empty set is treated as a touch at the location (0, 0), which is still converted to
// this layer's space.
eng::Point kvCardController::nodePoint(eng::TouchSet* touches) const {
    eng::Touch* t = touches ? touches->anyObject() : nullptr;
    return convertToNodeSpace(t ? t->getLocation() : eng::Point());
}

bool kvCardController::isDefault(kvCardControllDelegate* delegate) {
    return dynamic_cast<kvCardSelectorLayer*>(delegate) != nullptr;
}

void kvCardController::touchesBegan(eng::TouchSet* touches) {
    if (dragIcon_)
        return; // a second finger during a drag
    pressedCard_ = 0;
    // The first nonzero handle claims the press, and delegates registered earlier are then not
    // asked.
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
        const int handle = (*it)->ctrlTouchBegan(touches);
        if (handle != 0) {
            pressedCard_ = handle;
            break;
        }
    }
}

void kvCardController::touchesMoved(eng::TouchSet* touches) {
    const eng::Point p = nodePoint(touches);
    if (!dragIcon_ && pressedCard_ != 0) {
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
            const int handle = (*it)->ctrlTouchMoved(touches);
            if (handle == 0)
                continue;
            // A drag starts only when the claimed card is the one first pressed. A different
            // handle ends the search without starting one.
            if (handle == pressedCard_ && !dragIcon_)
                setSlideIcon(this, handle);
            break;
        }
    }
    updateSlideIcon(this, p);
}

void kvCardController::touchesEnded(eng::TouchSet* touches) {
    const eng::Point p = nodePoint(touches);
    if (dragIcon_) {
        int target = -1;
        // The loop has no early exit because each delegate must see the touch end, even after a
        // target is found. The first target other than -1 wins.
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
            (*it)->ctrlTouchEnded(touches);
            if (target == -1)
                target = (*it)->hasTouchResponse(this, p);
        }
        if (target != -1 && dragIcon_) {
            // The handle is copied so that each delegate receives the same card, even if one of
            // them clears the drag during the loop.
            const int dragged = draggedCard_;
            for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
                if (!isDefault(*it))
                    (*it)->didSelectionDecided(this, dragged, target);
        }
        cleanUpSlideIcon(this);
    } else if (pressedCard_ != 0) {
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
            (*it)->ctrlTouchEnded(touches);
    }
    pressedCard_ = 0;
}

void kvCardController::touchesCancelled(eng::TouchSet* touches) {
    // The system took the touch: it ends like a release that drops nothing.
    if (pressedCard_ != 0 || dragIcon_) {
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
            (*it)->ctrlTouchEnded(touches);
    }
    cleanUpSlideIcon(this);
    pressedCard_ = 0;
}

void kvCardController::selectionDidChange(int cardHandle, int index) {
    kvSoundMgr::instance()->playSE(kSelectSound, false);
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
        if (!isDefault(*it))
            (*it)->didSelectionChanged(this, index, cardHandle);
}

void kvCardController::selectionDidDecide(int cardHandle, int index) {
    (void)index;
    kvSoundMgr::instance()->playSE(kSelectSound, false);
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
        if (!isDefault(*it))
            (*it)->didItemSelected(this, cardHandle);
}

// Starts at most one drag: with an icon already present or no node, nothing changes. When called
// from touchesMoved, the opacity and scale set here are replaced at once by updateSlideIcon.
void kvCardController::setSlideIcon(eng::Node* node, int cardHandle) {
    if (dragIcon_ || !node)
        return;
    kvSoundMgr::instance()->playSE(kSelectSound, false);
    draggedCard_ = cardHandle;
    eng::Sprite* sprite = kvCardImage::fromFile(GetIconNameByHandle(cardHandle));
    if (!sprite)
        sprite = eng::Sprite::create(); // a card without an icon file still drags
    dragIcon_ = sprite;
    node->addChild(dragIcon_, kDragIconZ);
    dragIcon_->setOpacity(200);
    dragIcon_->setScale(1.2f);
}

void kvCardController::updateSlideIcon(eng::Node* node, const eng::Point& point) {
    if (!dragIcon_ || !node)
        return;
    const eng::Point o = node->getPosition();
    bool over = false;
    for (auto it = delegates_.rbegin(); it != delegates_.rend() && !over; ++it)
        over = (*it)->hasTouchResponse(this, point) != -1;
    dragIcon_->setOpacity(over ? 255 : 200);
    dragIcon_->setScale(over ? 1.0f : 0.8f);
    // The icon is a child of the node, so the node's position is subtracted, and the lift raises
    // it above the finger. Point (300, 200) with the node at (100, 50) gives (200, 210).
    dragIcon_->setPosition(eng::Point(point.x - o.x, point.y - o.y + kDragLift));
}

// Can be called with no drag running. Removal from the parent comes before the pointer is dropped,
// as the icon is reached only through it.
void kvCardController::cleanUpSlideIcon(eng::Node*) {
    if (dragIcon_)
        dragIcon_->removeFromParentAndCleanup(true);
    dragIcon_ = nullptr;
    draggedCard_ = 0;
}
