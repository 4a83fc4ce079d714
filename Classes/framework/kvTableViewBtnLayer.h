/*
 * Declares a list row with one label and one menu, whose tap calls a method on an object chosen by
 * the list.
 */
#pragma once

#include "framework/kvListButtonLayer.h"

#include <string>

namespace eng {
class TextLabel;
} // namespace eng

// The "previous page" and "next page" rows of a paged list.
class kvTableViewBtnLayer : public kvListButtonLayer {
public:
    static kvTableViewBtnLayer* create();
    using kvListButtonLayer::init;

    void setText(const std::string& text);
    void setCallBack(eng::Ref* target, eng::SEL_MenuHandler selector);
    void setTouchAccetableArea(const eng::Rect& rect) override;
    void pressedMore(eng::Ref* sender);

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    eng::TextLabel* getLabel() const { return label_; }
    kvListBtnMenu* getMoreMenu() const { return moreMenu_; }

private:
    // Stored without a reference, so the target has to outlive the row's taps; a list that owns
    // the row does.
    eng::Ref* target_ = nullptr;
    eng::SEL_MenuHandler selector_ = nullptr;
    // Null until the layout assigns it, as is moreMenu_.
    eng::TextLabel* label_ = nullptr;
    kvListBtnMenu* moreMenu_ = nullptr;
};
