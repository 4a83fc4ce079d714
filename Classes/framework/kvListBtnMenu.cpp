/*
 * Filters touches before handing them to eng::Menu. A press is admitted or refused in touchBegan,
 * each move is compared with the stored last point, and a drag sets cancelled_, which silences
 * further moves and turns the final touchEnded into a cancel. Priority and swallow flag are kept
 * here because registration passes both.
 */
#include "framework/kvListBtnMenu.h"

#include "data/ConfigNumber.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"

#include <cmath>
#include <cstdlib>
#include <string>

kvListBtnMenu* kvListBtnMenu::create() {
    auto* menu = new kvListBtnMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

kvListBtnMenu::kvListBtnMenu() : threshold_(ConfigNumber::readFloat("TOUCH_SCROLL_DISTANCE")) {}

bool kvListBtnMenu::init() {
    return eng::Menu::init();
}

void kvListBtnMenu::setTouchAccetableArea(const eng::Rect& rect) {
    rect_ = rect;
    hasRect_ = true;
}

void kvListBtnMenu::setSwallowTouch(bool swallow) {
    swallow_ = swallow;
    eng::TouchDispatcher* dispatcher = eng::Director::instance()->getTouchDispatcher();
    // Removed first so that the delegate is registered once, with the new flag.
    dispatcher->removeDelegate(static_cast<eng::TargetedTouchDelegate*>(this));
    dispatcher->addTargetedDelegate(static_cast<eng::TargetedTouchDelegate*>(this), priority_, swallow_);
}

void kvListBtnMenu::setTouchPriority(int priority) {
    priority_ = priority;
    eng::Menu::setTouchPriority(priority);
}

void kvListBtnMenu::registerWithTouchDispatcher() {
    eng::Director::instance()->getTouchDispatcher()->addTargetedDelegate(
        static_cast<eng::TargetedTouchDelegate*>(this), priority_, swallow_);
}

bool kvListBtnMenu::touchBegan(eng::Touch* touch) {
    lastTouch_ = convertTouchToNodeSpace(touch);
    if (hasRect_) {
        // Tests the menu's own position, not the finger's, so rect_ must be in world coordinates.
        eng::Point world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
        if (!rect_.containsPoint(world))
            return false;
    }
    return eng::Menu::touchBegan(touch);
}

void kvListBtnMenu::touchMoved(eng::Touch* touch) {
    if (cancelled_)
        return;
    eng::Point point = convertTouchToNodeSpace(touch);
    // Measured from the previous event of this touch, not from where it began.
    float distance = std::fabs(point.y - lastTouch_.y);
    // With a threshold of 10, moves at y 100, 108 and 120 give distances of 8, which passes, and
    // 12, which cancels. Horizontal movement is not counted.
    if (distance > threshold_ && useDrag_) {
        cancelled_ = true;
        if (eng::MenuItem* item = getSelectedItem())
            item->unselected();
        return;
    }
    lastTouch_ = point;
    eng::Menu::touchMoved(touch);
}

void kvListBtnMenu::touchEnded(eng::Touch* touch) {
    if (cancelled_) {
        // Cleared here so the next touch starts fresh; the base gets a cancel instead of an end.
        cancelled_ = false;
        eng::Menu::touchCancelled(touch);
        return;
    }
    eng::Menu::touchEnded(touch);
}

void kvListBtnMenu::touchCancelled(eng::Touch* touch) {
    cancelled_ = false;
    eng::Menu::touchCancelled(touch);
}
