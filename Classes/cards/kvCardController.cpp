#include "cards/kvCardController.h"

#include "data/kvStaticCardDB.h"
#include "framework/kvSoundMgr.h"

#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/node/Sprite.h"
#include "eng/storage/FileUtils.h"

namespace {

constexpr int kSelectSound = 6;

eng::Point worldOf(eng::TouchSet* touches) {
    eng::Touch* t = touches ? touches->anyObject() : nullptr;
    return t ? t->getLocation() : eng::Point();
}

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

void kvCardController::touchesBegan(eng::TouchSet* touches) {
    pressedCard_ = 0;
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
        const int handle = (*it)->ctrlTouchBegan(touches);
        if (handle != 0) {
            pressedCard_ = handle;
            break;
        }
    }
}

void kvCardController::touchesMoved(eng::TouchSet* touches) {
    if (dragIcon_) {
        moveDrag(worldOf(touches));
        return;
    }
    if (pressedCard_ == 0)
        return;
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
        const int handle = (*it)->ctrlTouchMoved(touches);
        if (handle == 0)
            continue;
        if (handle == pressedCard_)
            startDrag(handle, worldOf(touches));
        break;
    }
}

void kvCardController::touchesEnded(eng::TouchSet* touches) {
    if (dragIcon_) {
        const eng::Point world = worldOf(touches);
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
            (*it)->ctrlTouchEnded(touches);
        const int target = dropTargetAt(world);
        const int dragged = draggedCard_;
        endDrag();
        if (target != -1) {
            for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
                (*it)->didSelectionDecided(this, dragged, target);
        }
    } else if (pressedCard_ != 0) {
        for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
            (*it)->ctrlTouchEnded(touches);
    }
    pressedCard_ = 0;
}

void kvCardController::touchesCancelled(eng::TouchSet* touches) {
    touchesEnded(touches);
}

void kvCardController::selectionDidChange(int cardHandle, int index) {
    kvSoundMgr::instance()->playSE(kSelectSound, false);
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
        (*it)->didSelectionChanged(this, index, cardHandle);
}

void kvCardController::selectionDidDecide(int cardHandle, int index) {
    (void)index;
    kvSoundMgr::instance()->playSE(kSelectSound, false);
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it)
        (*it)->didItemSelected(this, cardHandle);
}

void kvCardController::startDrag(int handle, const eng::Point& world) {
    const std::string icon = GetIconNameByHandle(handle);
    eng::Sprite* sprite = nullptr;
    if (eng::FileUtils::isSafeRelativeName(icon) && icon.find('\\') == std::string::npos)
        sprite = eng::Sprite::create(icon);
    if (!sprite)
        sprite = eng::Sprite::create(); // a card without an icon still drags
    draggedCard_ = handle;
    dragIcon_ = sprite;
    dragIcon_->setOpacity(200);
    dragIcon_->setScale(1.2f);
    addChild(dragIcon_, kDragIconZ);
    dragIcon_->setPosition(convertToNodeSpace(world + eng::Point(0, kDragLift)));
    kvSoundMgr::instance()->playSE(kSelectSound, false);
}

void kvCardController::moveDrag(const eng::Point& world) {
    dragIcon_->setPosition(convertToNodeSpace(world + eng::Point(0, kDragLift)));
    bool over = false;
    for (auto it = delegates_.rbegin(); it != delegates_.rend() && !over; ++it)
        over = (*it)->hasTouchResponse(this, world) != -1;
    dragIcon_->setOpacity(over ? 255 : 200);
    dragIcon_->setScale(over ? 1.0f : 0.8f);
}

void kvCardController::endDrag() {
    if (dragIcon_)
        dragIcon_->removeFromParentAndCleanup(true);
    dragIcon_ = nullptr;
    draggedCard_ = 0;
}

int kvCardController::dropTargetAt(const eng::Point& world) {
    for (auto it = delegates_.rbegin(); it != delegates_.rend(); ++it) {
        const int target = (*it)->hasTouchResponse(this, world);
        if (target != -1)
            return target;
    }
    return -1;
}
