#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItemSprite;
class Sprite;
} // namespace eng
class kvListBtnMenu;

// Base of the list cells: the cell's whole area is one menu item (made of the layout's normal and
// selected sprites) in a menu that gives up a press when the list is dragged.
class kvListButtonLayer : public kvCCBLayer {
public:
    static kvListButtonLayer* create();
    using kvCCBLayer::init;

    virtual void setTouchAccetableArea(const eng::Rect& rect) { acceptableArea_ = rect; }
    const eng::Rect& getTouchAccetableArea() const { return acceptableArea_; }
    // The pressed item carries the row's tag.
    void setTag(int tag) override;
    void setCallBack(eng::Ref* target, eng::SEL_MenuHandler selector);

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;

    eng::MenuItemSprite* getMenuItem() const { return menuItem_; }
    kvListBtnMenu* getMenu() const { return menu_; }

protected:
    eng::Rect acceptableArea_;

private:
    eng::MenuItemSprite* menuItem_ = nullptr;
    kvListBtnMenu* menu_ = nullptr;
    eng::Sprite* normalSprite_ = nullptr;
    eng::Sprite* selectSprite_ = nullptr;
    eng::Node* touchArea_ = nullptr;
};
