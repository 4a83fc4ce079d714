#pragma once

#include "eng/node/Layer.h"

#include <vector>

namespace eng {

class ScrollViewDelegate;
class Touch;

// A view rectangle onto a larger container. The container's position is the content offset; the
// largest offset is (0, 0) and the smallest (view − content × zoom), so that offset (0, min y) shows the
// top of the content. A drag moves the container by the touch delta (per axis by direction) within the
// inset points, which widen those offsets by 20 % of the view size. On release the container goes on by
// the last drag step, shrinking by 0.95 each frame, until the step is under one point or the container
// is past an edge; then it returns inside the offsets (over 0.15 s when bounceable, else at once).
// Touches are taken one by one at priority 0 without swallowing; the children are clipped to the view
// rectangle while visiting.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };
    static constexpr float kBounceMarginRatio = 0.2f;
    static constexpr float kDeceleration = 0.95f;
    static constexpr float kMinDecelerationStep = 1.0f;
    static constexpr float kBounceDuration = 0.15f;

    // With a new plain layer as the container when none is given; null for a negative size.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // The container's content size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);

    void setContentOffset(const Point& offset, bool animated = false);
    // Moves the container there over the duration, reporting the scroll on every frame.
    void setContentOffsetInDuration(const Point& offset, float duration);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;
    // The limits of touch scrolling, bounce margin included.
    Point minInsetPoint() const;
    Point maxInsetPoint() const;
    // Brings the container back inside the offsets.
    void relocateContainer(bool animated);

    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // Not retained.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // The container's scale, clamped to [min scale, max scale]; the middle of the view stays put.
    void setZoomScale(float scale, bool animated = false);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // The view rectangle in world coordinates.
    Rect getViewRect() const;
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }

    // Children go into the container.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void visit() override;
    void onExit() override;

protected:
    ScrollView();
    bool initWithViewSize(const Size& viewSize, Node* container);
    // Runs after every offset or zoom change, before the delegate hears of it.
    virtual void onScrolled() {}
    bool hasVisibleParents() const;
    bool holdsTouch(const Touch* touch) const;
    void addTouch(Touch* touch);
    void removeTouch(Touch* touch);
    Point clampToInsets(const Point& offset) const;
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* container);
    void stopAnimatedScroll();
    void notifyScroll();

    Node* container_ = nullptr; // retained, also a child
    Size viewSize_;
    std::vector<Touch*> touches_; // held touches, retained
    Point touchPoint_;            // in the view's space
    Point scrollDistance_;        // the last drag step
    float touchLength_ = 0;       // the distance between two held touches, in the container's space
    bool touchMoved_ = false;
    bool dragging_ = false;

private:
    bool bounceable_ = true;
    Direction direction_ = Direction::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    float minScale_ = 1;
    float maxScale_ = 1;
    bool clipping_ = true;
};

} // namespace eng
