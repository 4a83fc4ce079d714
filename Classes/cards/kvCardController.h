#pragma once

#include "cards/kvCardControllDelegate.h"
#include "cards/kvCardSelectorDelegate.h"

#include "eng/node/Layer.h"

#include <vector>

namespace eng {
class Sprite;
}

// Routes the touches and selections of a card-list screen between its delegates, and drags a
// card's icon from the carousel to a drop target.
class kvCardController : public eng::Layer, public kvCardSelectorDelegate {
public:
    static kvCardController* create();

    void addDelegate(kvCardControllDelegate* delegate) { delegates_.push_back(delegate); }
    const std::vector<kvCardControllDelegate*>& getDelegates() const { return delegates_; }

    void touchesBegan(eng::TouchSet* touches) override;
    void touchesMoved(eng::TouchSet* touches) override;
    void touchesEnded(eng::TouchSet* touches) override;
    void touchesCancelled(eng::TouchSet* touches) override;

    void selectionDidChange(int cardHandle, int index) override;
    void selectionDidDecide(int cardHandle, int index) override;

    eng::Sprite* getDragIcon() const { return dragIcon_; }
    int getPressedCard() const { return pressedCard_; }

    static constexpr int kDragIconZ = 101;
    static constexpr float kDragLift = 60.0f;

private:
    void startDrag(int handle, const eng::Point& world);
    void moveDrag(const eng::Point& world);
    void endDrag();
    // The first answer other than -1, asking from the last delegate to the first.
    int dropTargetAt(const eng::Point& world);

    std::vector<kvCardControllDelegate*> delegates_;
    eng::Sprite* dragIcon_ = nullptr; // a child
    int pressedCard_ = 0;
    int draggedCard_ = 0;
};
