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

    // The drag icon: the card's icon on node at z 101; it follows updateSlideIcon and goes with
    // cleanUpSlideIcon.
    void setSlideIcon(eng::Node* node, int cardHandle);
    void updateSlideIcon(eng::Node* node, const eng::Point& point);
    void cleanUpSlideIcon(eng::Node* layer);

    eng::Sprite* getDragIcon() const { return dragIcon_; }
    int getPressedCard() const { return pressedCard_; }
    int getDraggedCard() const { return draggedCard_; }

    static constexpr int kDragIconZ = 101;
    static constexpr float kDragLift = 60.0f;

private:
    // The point of the set's touch in this layer's space.
    eng::Point nodePoint(eng::TouchSet* touches) const;
    // The carousel answers the three notifications with defaults that are never called.
    static bool isDefault(kvCardControllDelegate* delegate);

    std::vector<kvCardControllDelegate*> delegates_;
    eng::Sprite* dragIcon_ = nullptr; // a child
    int pressedCard_ = 0;
    int draggedCard_ = 0;
};
