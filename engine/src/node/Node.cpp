/*
 * The base of the scene tree: a node owns its children, places them, passes colour and opacity
 * down to them and drives their life cycle. Adding a child retains it and, if the parent is
 * running, enters it; detaching runs the exit hooks, the optional cleanup and then the release.
 * Timers and actions live in the scheduler and the action manager, resumed by onEnter() and paused
 * by onExit(). Changes set dirty flags, which let visit() sort late and skip branches that draw
 * nothing.
 */
#include "eng/node/Node.h"

#include "eng/action/Action.h"
#include "eng/action/ActionManager.h"
#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/node/RGBAProtocol.h"
#include "eng/sched/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {
// Shared by all nodes and raised by each insertion and reorder, so that equal z orders have a
// definite order.
unsigned long g_arrival = 0;

Scheduler* scheduler() {
    return Director::instance()->getScheduler();
}
ActionManager* actions() {
    return Director::instance()->getActionManager();
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::~Node() {
    // Normally empty already (actions retain their target); this is the safety net for timers.
    scheduler()->unscheduleAllForTarget(this);
    // A child retained elsewhere outlives this node, so its parent pointer is cleared before the
    // release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_)
        userObject_->release();
}

// --- tree ---------------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z order the child already has, such as one set before it had a parent.
    if (child)
        insertChild(child, child->zOrder_, nullptr);
}

void Node::addChild(Node* child, int zOrder) {
    if (child)
        insertChild(child, zOrder, nullptr);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child)
        insertChild(child, zOrder, &tag);
}

void Node::insertChild(Node* child, int zOrder, const int* tag) {
    if (child == this)
        return;
    // A node has at most one parent, so moving it takes a removal first. The refused child keeps
    // its place, z order and tag.
    if (child->parent_) {
        Log::emit("engine", "addChild: the child already has a parent; ignored");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = ++g_arrival;
    // Only an explicit tag goes through the (virtual) setter.
    if (tag)
        child->setTag(*tag);
    children_.push_back(child);
    reorderDirty_ = true;
    markWalkNeeded();
    // The inherited opacity and colour are in place before onEnter() runs, so the hook sees the
    // displayed values.
    if (child->isRGBA()) {
        child->applyParentOpacity(parentCascadedOpacityFor());
        child->applyParentColor(parentCascadedColorFor());
    }
    if (running_) {
        child->onEnter();
        // onEnter() may have moved the child or stopped this node, in which case the second hook
        // no longer applies.
        if (child->parent_ == this && running_)
            child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Iterates over a copy, because detachChild() erases from children_ and exit hooks may change
    // it too.
    const std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot)
        if (child->parent_ == this)
            detachChild(child, cleanup);
}

// Detaches in a fixed order: exit hooks and cleanup run while the child still has its parent, and
// the list's reference goes last. Without cleanup, a running child's timers and actions are merely
// paused by onExit() and resume when it is added again.
void Node::detachChild(Node* child, bool cleanup) {
    child->retain(); // the exit hooks may drop other references
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // Searched for only now, since an exit hook may already have removed the child; then just the
    // guarding reference is left to release.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->getTag() == tag)
            return child;
    return nullptr;
}

// The fresh arrival number puts the child last among equals: with A and B both at 0, reordering A
// to 0 gives B, A.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = ++g_arrival;
    reorderDirty_ = true;
    markWalkNeeded();
}

void Node::markWalkNeeded() {
    // The climb ends at the first node already marked, so repeated changes in one branch don't
    // walk to the root each time.
    for (Node* n = this; n && !n->walkNeeded_; n = n->parent_)
        n->walkNeeded_ = true;
}

void Node::setVisitEveryFrame(bool on) {
    visitEveryFrame_ = on;
    // Switching off needs no marking, as the next visit works out walkNeeded_ anew.
    if (on)
        markWalkNeeded();
}

void Node::sortAllChildren() {
    if (!reorderDirty_)
        return;
    // Lower z orders come first and ties go by arrival: (z 1, arrival 3), (0, 5), (0, 4) becomes
    // (0, 4), (0, 5), (1, 3).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_)
            return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

void Node::setZOrder(int zOrder) {
    // With a parent, the change has to go through it so that its child list is marked for sorting.
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else
        zOrder_ = zOrder;
}

void Node::setUserObject(Ref* object) {
    // Retained before the release below, in case the same object is set again.
    if (object)
        object->retain();
    if (userObject_)
        userObject_->release();
    userObject_ = object;
}

// --- geometry -----------------------------------------------------------------------------------------

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    anchorPointInPoints_ = Point(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
}

// The anchor in points depends on both size and anchor, so each setter recomputes it: a 100 by 50
// node anchored at (0.5, 0.5) gets (50, 25).
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    anchorPointInPoints_ = Point(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Maps node coordinates to the parent's by scaling, then rotating, then moving. The anchor lands
// on position_: a 100 by 50 node at (200, 100) anchored at its centre has its origin at (150, 75),
// or at (100, 50) when scaled by 2.
AffineTransform Node::nodeToParentTransform() const {
    float x = position_.x;
    float y = position_.y;
    // Adds the anchor offset that is subtracted below. At scale 1 without rotation the two cancel,
    // so position_ names the origin corner instead of the anchor.
    if (ignoreAnchor_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    // The angle is in degrees and negated, so a positive rotation turns the x axis towards
    // negative y.
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float c = rotation_ == 0 ? 1.0f : std::cos(radians);
    const float s = rotation_ == 0 ? 0.0f : std::sin(radians);
    const float ax = anchorPointInPoints_.x;
    const float ay = anchorPointInPoints_.y;
    if (ax != 0 || ay != 0) {
        x += c * -ax * scaleX_ + -s * -ay * scaleY_;
        y += s * -ax * scaleX_ + c * -ay * scaleY_;
    }
    return AffineTransform::make(c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y);
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Concatenated from the node outwards; matrix products don't commute, so the parent's
    // transform has to follow the child's.
    for (const Node* p = parent_; p; p = p->parent_)
        t = t.concat(p->nodeToParentTransform());
    return t;
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the origin corner: with the anchor at (50, 25), node point
// (60, 30) becomes (10, 5).
Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- colour and opacity -------------------------------------------------------------------------------

std::uint8_t Node::parentCascadedOpacityFor() const {
    // The opacity this node passes to an RGBA child: its displayed one when it is an RGBA node that
    // cascades, full otherwise.
    if (cascadeOpacity_ && isRGBA())
        return displayedOpacity_;
    return 255;
}

// White is the neutral colour, as 255 is for opacity: multiplying by it leaves the child's own
// colour unchanged.
Color3B Node::parentCascadedColorFor() const {
    if (cascadeColor_ && isRGBA())
        return displayedColor_;
    return Color3B::white();
}

// Stores the node's own opacity and derives the displayed one from it. A node that isn't RGBA
// takes the value as it is and passes nothing on; a node without a parent is treated as having a
// fully opaque one.
void Node::setOpacity(std::uint8_t opacity) {
    realOpacity_ = opacity;
    if (!isRGBA()) {
        displayedOpacity_ = opacity;
        return;
    }
    applyParentOpacity(parent_ ? parent_->parentCascadedOpacityFor() : 255);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    if (!isRGBA()) {
        displayedColor_ = color;
        return;
    }
    applyParentColor(parent_ ? parent_->parentCascadedColorFor() : Color3B::white());
}

void Node::applyParentOpacity(std::uint8_t parentOpacity) {
    // Computed from the node's own value, so repeated calls don't compound. Own 128 under a
    // parent's 128 gives 128 * 128 / 255 = 64, rounded down.
    displayedOpacity_ = static_cast<std::uint8_t>(realOpacity_ * parentOpacity / 255);
    if (!cascadeOpacity_)
        return;
    for (Node* child : children_)
        if (child->isRGBA())
            child->applyParentOpacity(displayedOpacity_);
}

void Node::applyParentColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's: red 200 under red 128 gives 200 * 128 / 255 = 100.
    displayedColor_ = Color3B(static_cast<std::uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<std::uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<std::uint8_t>(realColor_.b * parentColor.b / 255));
    if (!cascadeColor_)
        return;
    for (Node* child : children_)
        if (child->isRGBA())
            child->applyParentColor(displayedColor_);
}

void Node::setCascadeOpacity(bool on) {
    cascadeOpacity_ = on;
    // Switching off passes full opacity, which gives the children their own values back.
    const std::uint8_t pass = on ? displayedOpacity_ : 255;
    for (Node* child : children_)
        if (child->isRGBA())
            child->applyParentOpacity(pass);
}

void Node::setCascadeColor(bool on) {
    cascadeColor_ = on;
    const Color3B pass = on ? displayedColor_ : Color3B::white();
    for (Node* child : children_)
        if (child->isRGBA())
            child->applyParentColor(pass);
}

// --- life cycle ---------------------------------------------------------------------------------------

namespace {
// Children are walked over a retained snapshot: hooks may add or remove nodes.
template <class F> void forEachChild(Node* parent, std::vector<Node*>& children, F f) {
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    // A child that an earlier hook moved away is skipped, though the snapshot still keeps it
    // alive.
    for (const RefPtr<Node>& child : snapshot)
        if (child->getParent() == parent)
            f(child.get());
}
} // namespace

void Node::onEnter() {
    // Set before the children enter, so a child added by a hook is entered by insertChild(). The
    // running_ test below then keeps it from entering twice, and stops the walk if a hook makes
    // this node exit.
    running_ = true;
    resumeSchedulerAndActions();
    sortAllChildren();
    forEachChild(this, children_, [this](Node* child) {
        if (running_ && !child->running_)
            child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(this, children_, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(this, children_, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by one of their hooks isn't entered into
    // a tree that is leaving.
    running_ = false;
    forEachChild(this, children_, [](Node* child) {
        if (child->running_)
            child->onExit();
    });
}

// Stops the actions and timers of the whole subtree for good, unlike the pause in onExit(). It
// doesn't depend on whether the node is running.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(this, children_, [](Node* child) { child->cleanup(); });
}

namespace {
// The retained children of every visit in progress, one stretch per level: a frame's walk
// allocates nothing once the stack has grown to the tree's size.
std::vector<Node*> g_visitStack;
std::vector<Node*>& visitStack() {
    return g_visitStack;
}

// Releases a visit's stretch of the stack, also when a child's visit throws.
struct VisitStretch {
    // Positions instead of pointers, because nested visits may grow the vector and move its
    // storage.
    std::size_t begin, end;
    ~VisitStretch() {
        auto& stack = visitStack();
        for (std::size_t i = begin; i < end; ++i)
            stack[i]->release();
        // Nested visits have already trimmed their own stretches, so this brings the stack back to
        // where the visit found it.
        stack.resize(begin);
    }
};
} // namespace

// Draws the subtree in z order, with the node itself between its negative and its other children:
// z orders -1, 0, 2 give child -1, this node, child 0, child 2. Afterwards it records whether the
// next walk has to come here again.
void Node::visit() {
    if (!isVisible())
        return;
    sortAllChildren();
    if (children_.empty()) {
        draw();
        // A leaf that draws has to be visited each time; one that draws nothing can be left out
        // until something marks it again.
        walkNeeded_ = visitEveryFrame_ || !drawsNothing_;
        return;
    }
    // Children are walked over a retained snapshot: a visit may add or remove nodes. A hidden child
    // would return at once, and an unchanged one whose subtree draws nothing would do nothing: both
    // are left out (no visit changes another node's visibility).
    auto& stack = visitStack();
    const std::size_t begin = stack.size();
    for (Node* child : children_) {
        if (!child->walkNeeded_ || !child->isVisible())
            continue;
        child->retain();
        stack.push_back(child);
    }
    {
        // The end is fixed here, so children added during the walk wait for a later visit.
        const VisitStretch stretch{begin, stack.size()};
        std::size_t i = begin;
        // The children are sorted, so the negative ones come first and i stops where the node's
        // own drawing belongs. The parent test skips a child that an earlier visit removed.
        for (; i < stretch.end && stack[i]->zOrder_ < 0; ++i)
            if (stack[i]->parent_ == this)
                stack[i]->visit();
        draw();
        for (; i < stretch.end; ++i)
            if (stack[i]->parent_ == this)
                stack[i]->visit();
    }
    // Worked out after the children's visits, which update their own flags. A visit that added or
    // reordered children leaves reorderDirty_ set, and that also asks for another walk. Hidden
    // children don't count.
    bool needed = visitEveryFrame_ || !drawsNothing_ || reorderDirty_;
    for (std::size_t k = 0; !needed && k < children_.size(); ++k)
        needed = children_[k]->walkNeeded_ && children_[k]->visible_;
    walkNeeded_ = needed;
}

// --- actions ------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // The action starts paused on a node that isn't running, and onEnter() resumes it.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actions()->removeAction(action);
}

void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, this);
}

unsigned int Node::numberOfRunningActions() const {
    return actions()->numberOfRunningActionsInTarget(this);
}

// --- timers -------------------------------------------------------------------------------------------

void Node::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0, Scheduler::kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::kRepeatForever, 0);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    // Like an action, the timer starts paused until the node enters.
    scheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // Interval 0 and repeat 0 ask for a single call after the delay.
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler()->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(selector, this);
}

void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

// Pauses timers and actions together, so that a node out of the running tree keeps both and
// continues them in resumeSchedulerAndActions().
void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

} // namespace eng
