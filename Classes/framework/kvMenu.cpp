/*
 * A menu that registers for touches at a fixed, nearly lowest priority number and swallows those
 * it claims; it is created autoreleased, and its node-loaded hook does nothing.
 */
#include "framework/kvMenu.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"

kvMenu* kvMenu::create() {
    auto* menu = new kvMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

void kvMenu::registerWithTouchDispatcher() {
    eng::Director::instance()->getTouchDispatcher()->addTargetedDelegate(
        static_cast<eng::TargetedTouchDelegate*>(this), kTouchPriority, true);
}

void kvMenu::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}
