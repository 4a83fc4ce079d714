/*
 * Turns one touch at a time into the choice of a menu item. touchBegan() accepts a touch that
 * lands on an item and sets tracking_; touchMoved() shifts the highlight to the item now under the
 * touch, or to none; touchEnded() activates the item highlighted last. A cancelled touch or
 * onExit() clears the highlight without activating. The highlighted item is retained in
 * selectedItem_.
 */
#include "eng/node/Menu.h"

#include "eng/base/Array.h"
#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"

#include <algorithm>

namespace eng {

Menu::Menu() = default;

Menu::~Menu() {
    if (selectedItem_)
        selectedItem_->release();
}

bool Menu::init() {
    LayerRGBA::init();
    // Placed at the middle of the window, like every menu made in code.
    const Size win = Director::instance()->getWinSize();
    setPosition(Point(win.width / 2, win.height / 2));
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultTouchPriority);
    // The menu isn't running yet, so this stores the flag and onEnter() does the registering.
    setTouchEnabled(true);
    return true;
}

Menu* Menu::create() {
    auto* menu = new Menu();
    menu->init();
    menu->autorelease();
    return menu;
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        if (item)
            menu->addChild(item);
    }
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create({item});
}

Menu* Menu::createWithArray(Array* items) {
    Menu* menu = create();
    if (items) {
        for (Ref* object : *items) {
            if (auto* item = dynamic_cast<MenuItem*>(object))
                menu->addChild(item);
        }
    }
    return menu;
}

// Registers as a targeted delegate without looking at the touch mode.
void Menu::registerWithTouchDispatcher() {
    Director::instance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// One hidden ancestor hides the menu, so the whole parent chain is checked.
bool Menu::isShownInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    const Point local = convertTouchToNodeSpace(touch);
    // Visiting draws later children over earlier ones: ask them in reverse drawing order.
    std::vector<Node*> order(getChildren().begin(), getChildren().end());
    // The child list is sorted lazily and may be out of order here, so a copy is sorted. Z orders
    // 1, 0, 0 are asked as 1, second 0, first 0.
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getZOrder() < b->getZOrder(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selectedItem_)
        return;
    MenuItem* old = selectedItem_;
    // Stored and retained before the old item is told, so a nested select() from unselected() sees
    // the new state.
    selectedItem_ = item;
    if (item)
        item->retain();
    if (old) {
        old->unselected();
        old->release();
    }
    if (item)
        item->selected();
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isShownInTree())
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_)
        return;
    select(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_)
        return;
    tracking_ = false;
    // The handler may drop the menu or the item, so both are held. The touch state is cleared
    // before activate(), so an onExit() inside it finds nothing to undo.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item(selectedItem_);
    if (selectedItem_) {
        selectedItem_->release();
        selectedItem_ = nullptr;
    }
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch* touch) {
    if (!tracking_)
        return;
    tracking_ = false;
    select(nullptr);
}

void Menu::onExit() {
    if (tracking_) {
        tracking_ = false;
        select(nullptr);
    }
    LayerRGBA::onExit();
}

} // namespace eng
