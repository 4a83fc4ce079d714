#pragma once

#include "eng/node/Menu.h"

// The menu of a list cell: it gives up a press once the finger has moved vertically further than
// the configured distance (the list is being dragged), and takes touches only while its cell lies
// inside the visible part of its list.
class kvListBtnMenu : public eng::Menu {
public:
    static kvListBtnMenu* create();
    kvListBtnMenu();
    bool init() override;

    virtual void setTouchAccetableArea(const eng::Rect& rect);
    virtual void setUseDrag(bool use) { useDrag_ = use; }
    void setSwallowTouch(bool swallow);
    void setTouchPriority(int priority) override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    float getDragThreshold() const { return threshold_; }
    bool isCancelled() const { return cancelled_; }
    bool hasAcceptableArea() const { return hasRect_; }
    const eng::Rect& getAcceptableArea() const { return rect_; }

private:
    float threshold_ = 0.0f;
    eng::Point lastTouch_;
    bool cancelled_ = false;
    bool useDrag_ = true;
    eng::Rect rect_;
    bool hasRect_ = false;
    bool swallow_ = false;
    int priority_ = kDefaultTouchPriority;
};
