#pragma once

#include "eng/node/LayerRGBA.h"

#include <initializer_list>

namespace eng {

class Array;
class MenuItem;

// A layer of menu items that takes touches one by one (priority −128, swallowing). A touch begins on
// an enabled, visible item under the finger while the menu and all its ancestors are visible and the
// menu is enabled; moving selects the item under the finger instead; the end activates the selected
// item and a cancel only unselects it. An item's handler may remove the menu.
class Menu : public LayerRGBA {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    // Items of the array that are not menu items are skipped.
    static Menu* createWithArray(Array* items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

    ~Menu() override;

protected:
    Menu();
    bool init() override;
    // The enabled, visible item under the touch, the topmost first; null when none.
    virtual MenuItem* itemForTouch(Touch* touch);
    // The menu and each ancestor are visible.
    bool isShownInTree() const;

private:
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr; // retained
};

} // namespace eng
