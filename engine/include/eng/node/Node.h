#pragma once

#include "eng/base/Color.h"
#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace eng {

class Action;
class Touch;

// Base of everything placed on screen. Children are retained and kept in insertion order; visiting
// sorts them by z (ties in insertion order). Actions and node timers are paused while the node is not
// part of the running scene and start when it enters.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static Node* create();
    ~Node() override;

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    unsigned int getChildrenCount() const { return static_cast<unsigned int>(children_.size()); }
    Node* getParent() const { return parent_; }
    virtual void reorderChild(Node* child, int zOrder);
    virtual void sortAllChildren();
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    virtual void setTag(int tag) { tag_ = tag; }
    virtual int getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // Geometry
    virtual void setPosition(const Point& position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchorPoint_; }
    const Point& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    virtual void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX) { scaleX_ = scaleX; }
    virtual void setScaleY(float scaleY) { scaleY_ = scaleY; }
    // The x scale; callers use it on uniformly scaled nodes.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) {
        visible_ = visible;
        // A subtree that changed while hidden is walked again once shown.
        if (visible && walkNeeded_ && parent_)
            parent_->markWalkNeeded();
    }
    virtual bool isVisible() const { return visible_; }
    Rect boundingBox() const;

    // Colour and opacity. A plain node only stores the values; nodes that have an opacity of their own
    // implement RGBAProtocol, and cascading reaches them through RGBA parents that turn it on.
    virtual void setOpacity(std::uint8_t opacity);
    virtual std::uint8_t getOpacity() const { return realOpacity_; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return realColor_; }

    // Transforms
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and node timer of the subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Drawing (headless): visit sorts, visits children below zero, draws itself, then the rest.
    // A frame's walk leaves out the subtrees where nothing changed since their last walk (no child
    // added, reordered or shown) and where every node draws nothing: a class that replaces visit()
    // calls setVisitEveryFrame(true); one that replaces draw() without calling Node::draw() is drawn
    // every frame.
    virtual void visit();
    virtual void draw() { drawsNothing_ = true; }

    // Actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned int numberOfRunningActions() const;

    // Node timers (paused while the node is not running)
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllSelectors();
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    Node();
    virtual bool init() { return true; }
    // For the classes whose own visit() does work of its own each frame.
    void setVisitEveryFrame(bool on);

    // Cascade helpers shared by the RGBA node kinds.
    // True for the nodes that implement RGBAProtocol (answered without a cast: opacity changes run
    // every frame of a fade).
    virtual bool isRGBA() const { return false; }
    std::uint8_t displayedOpacity() const { return displayedOpacity_; }
    const Color3B& displayedColor() const { return displayedColor_; }
    void applyParentOpacity(std::uint8_t parentOpacity);
    void applyParentColor(const Color3B& parentColor);
    void setCascadeOpacity(bool on);
    void setCascadeColor(bool on);
    bool cascadeOpacity() const { return cascadeOpacity_; }
    bool cascadeColor() const { return cascadeColor_; }

    std::vector<Node*> children_;

private:
    void insertChild(Node* child, int zOrder, const int* tag);
    // This node and its ancestors are walked at the next frame.
    void markWalkNeeded();
    void detachChild(Node* child, bool cleanup);
    std::uint8_t parentCascadedOpacityFor() const;
    Color3B parentCascadedColorFor() const;

    Node* parent_ = nullptr;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    bool reorderDirty_ = false;
    int tag_ = kInvalidTag;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Point position_;
    Point anchorPoint_;
    Point anchorPointInPoints_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool running_ = false;
    // The next walk must reach this node: it or a shown descendant changed, or draws or visits on its
    // own. A shown node that needs it has a parent that needs it too.
    bool walkNeeded_ = true;
    bool drawsNothing_ = false;
    bool visitEveryFrame_ = false;

    std::uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
};

} // namespace eng
