/*
 * Turns the owned cards like a wheel using a fixed pool of nodes: card i is shown by pool node i %
 * kPoolSize while it lies near the front. The wheel's state rests on angle_; positionCards places
 * the nodes from it and derives frontIndex_, and updateCardHandle then gives the nodes their
 * cards. A drag changes angle_, decelerate lets the wheel run out and rotateToTargetAngle settles
 * it on a card. A new front card is reported to the delegate, the place in the list to the
 * header's slider. Changing the filter rebuilds pool and list and starts again at the first card.
 */
#include "cards/kvCardSelector.h"

#include "cards/kvCardInfoView.h"
#include "cards/kvCardSelectorDelegate.h"
#include "cards/kvCardSort.h"
#include "cards/kvSmallCardFrame.h"
#include "cards/kvUserCardUI.h"
#include "data/kvUserCardMgr.h"

#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchSet.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <cmath>

namespace {

kvCardSelectorLayer* g_current = nullptr;

constexpr double kPi = 3.141592653589793;
constexpr const char* kSortKey = "cardSort";

} // namespace

kvCardSelectorLayer* kvCardSelectorLayer::create() {
    auto* layer = new kvCardSelectorLayer();
    if (!layer->initSelector()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvCardSelectorLayer* kvCardSelectorLayer::getCurrentSelector() {
    return g_current;
}

// Its clip is set around every frame's walk of the wheel.
kvCardSelectorLayer::kvCardSelectorLayer() {
    setVisitEveryFrame(true);
}

bool kvCardSelectorLayer::initSelector() {
    if (!eng::Layer::init())
        return false;
    // One carousel is current at a time, so a new one takes the old one off its parent. If that
    // destroys the old one, its destructor stores the sort order before it is read below.
    if (g_current) {
        g_current->removeFromParentAndCleanup(true);
        g_current = nullptr;
    }
    const float margin = eng::Director::instance()->getCenterMargin().y;
    // The area is in world coordinates. With a margin of 0 it starts at 1136 / 2 + 20 = 588 and
    // reaches up to 1188.
    dragArea_ = eng::Rect(0.0f, (margin + 1136.0f) / 2.0f + 20.0f, 640.0f, 600.0f);
    sortMethod_ = eng::Settings::getInstance()->getIntegerForKey(kSortKey, 1);
    // A stored value outside the known methods would break the wrap-around of the next and
    // previous buttons, so it falls back to the first method.
    if (sortMethod_ < SORT_BY_ORDER || sortMethod_ > SORT_BY_CARD_TYPE)
        sortMethod_ = SORT_BY_ORDER;
    initCardsFromCardMgr();
    setPosition(eng::Point(320.0f, 476.0f));
    g_current = this;
    return true;
}

kvCardSelectorLayer::~kvCardSelectorLayer() {
    // A newer carousel may already be current when this one dies, and its pointer must stay.
    if (g_current == this)
        g_current = nullptr;
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey(kSortKey, sortMethod_);
    settings->flush();
    for (kvUserCardUI* node : pool_)
        node->removeFromParentAndCleanup(true);
    pool_.clear();
}

// Pool nodes are added with their pool index as tag, so the front card's node is found by the
// remainder. The result is null while the pool is empty.
kvUserCardUI* kvCardSelectorLayer::getCurrentSelectedItem() const {
    return dynamic_cast<kvUserCardUI*>(getChildByTag(frontIndex_ % kPoolSize));
}

// Uses the same angle window as updateCardHandle, so the list matches the nodes that hold cards.
// It stays empty until the pool is complete.
std::vector<kvUserCardUI*> kvCardSelectorLayer::getCurrentItems() const {
    std::vector<kvUserCardUI*> items;
    const float front = getAngleForChoice(frontIndex_);
    for (size_t i = 0; i < cardHandles_.size() && pool_.size() == kPoolSize; ++i) {
        const float a = getAngleForChoice(static_cast<int>(i));
        if (a > front - kBindWindow && a < front + kBindWindow)
            items.push_back(pool_[i % kPoolSize]);
    }
    return items;
}

// --- order and filters --------------------------------------------------------------------------------

void kvCardSelectorLayer::sortCardUI_ByType(int method) {
    // The wheel does not turn: the front index stays and another card takes its place, which
    // replaceSortedCards reports. The pictures come last, once the nodes have their new handles.
    sortMethod_ = method;
    sortCardHandles();
    replaceSortedCards();
    showCardImages();
}

void kvCardSelectorLayer::sortCardUI_NextType() {
    sortCardUI_ByType(sortMethod_ >= SORT_BY_CARD_TYPE ? SORT_BY_ORDER : sortMethod_ + 1);
}

void kvCardSelectorLayer::sortCardUI_PrevType() {
    sortCardUI_ByType(sortMethod_ <= SORT_BY_ORDER ? SORT_BY_CARD_TYPE : sortMethod_ - 1);
}

// The flag can be false again after the rebuild, when no card passed the filters; callers should
// ask isUsingFiltering for the outcome.
void kvCardSelectorLayer::setFiltering(bool on) {
    usingFiltering_ = on;
    initCardsFromCardMgr();
    if (kvCardInfoView* header = kvCardInfoView::getCardInfoView())
        header->reloadData();
}

void kvCardSelectorLayer::refreshCardHandlesWithMaterialItem(bool filtered) {
    cardHandles_ = kvUserCardMgr::Instance()->getCardHandles();
    if (!filtered)
        return;
    kvUserCardMgr* mgr = kvUserCardMgr::Instance();
    // The passes run one after another, so a card must satisfy every filter to stay. A handle
    // without a record is dropped by the first pass.
    for (const Filter& pass : filters_) {
        std::erase_if(cardHandles_, [&](int h) {
            kvUserCardData* card = mgr->getCard(h);
            return !card || !pass(card);
        });
    }
    // Thrown only for a filtered list; an unfiltered one may be empty. initCardsFromCardMgr
    // catches it and loads all cards instead.
    if (cardHandles_.empty())
        throw CARD_EXCEPTION_NO_CARD;
}

void kvCardSelectorLayer::initCardsFromCardMgr() {
    angle_ = 0.0f;
    frontIndex_ = 0;
    kvSmallCardFrame::LookupScope lookups;
    // The new nodes show the old nodes' frames: reading the frame layout is most of a rebuild.
    std::vector<eng::RefPtr<kvSmallCardFrame>> frames;
    frames.reserve(pool_.size());
    for (kvUserCardUI* node : pool_) {
        // The frame is taken out before its node is removed, and the reference in the vector keeps
        // it alive until a new node has it.
        frames.push_back(node->takeCardImageFrame());
        node->removeFromParentAndCleanup(true);
    }
    pool_.clear();
    try {
        refreshCardHandlesWithMaterialItem(usingFiltering_);
    } catch (CARD_EXCEPTION) {
        usingFiltering_ = false;
        refreshCardHandlesWithMaterialItem(false);
    }
    for (int i = 0; i < kPoolSize; ++i) {
        kvUserCardUI* node =
            kvUserCardUI::create(0, i < static_cast<int>(frames.size()) ? frames[i].get() : nullptr);
        // The tag i must equal the pool index, because getCurrentSelectedItem looks the node up by
        // it.
        addChild(node, 0, i);
        pool_.push_back(node);
    }
    // Sorting also binds handles to the nodes, so it has to come before the pictures are shown.
    // The selection is reported after both, when the delegate can find finished items.
    sortCardHandles();
    showCardImages();
    replaceSortedCards();
    notifyAngleChange();
}

void kvCardSelectorLayer::sortCardHandles() {
    GetSortedCardHandle(cardHandles_, sortMethod_);
    updateCardHandle();
}

void kvCardSelectorLayer::replaceSortedCards() {
    positionCards();
    // An empty list reports nothing.
    if (delegate_ && !cardHandles_.empty())
        delegate_->selectionDidChange(cardHandles_[static_cast<size_t>(frontIndex_)], frontIndex_);
    // This change came from a rebuild or a sort, not from the finger, so it must not block
    // dragging a card out.
    frontChanged_ = false;
}

void kvCardSelectorLayer::showCardImages() {
    kvSmallCardFrame::LookupScope lookups;
    for (kvUserCardUI* node : pool_)
        node->showImage();
}

void kvCardSelectorLayer::showCardImagesStep(float) {
    showCardImages();
}

// --- geometry -----------------------------------------------------------------------------------------

float kvCardSelectorLayer::getAngleForPosition(const eng::Point& centre, const eng::Point& p) {
    const double u = (p.x - centre.x) / kRadiusX;
    const double v = (p.y - centre.y) / kRadiusY;
    // Rounding the wheel, atan covers just half a turn; the other half is reached by adding 180.
    // For a card 18 degrees from the front this gives -18 + 180 = 162, and positionCards turns
    // that into a rotation of 18.
    double a = std::atan(-u / v) * 180.0 / kPi;
    if (v >= 0)
        a += 180.0;
    return static_cast<float>(a);
}

// The scale falls evenly from 1.12 at the centre to 0.55 at a distance of 160 and stays there: at
// 80 it is 0.55 + 0.57 * 0.5 = 0.835.
float kvCardSelectorLayer::getScaleFromX(float centreX, float x) {
    const float d = std::fabs(centreX - x);
    return d < 160.0f ? 0.55f + 0.57f * (1.0f - d / 160.0f) : 0.55f;
}

// The anchor sinks from the card's middle to its bottom edge over the same 160: at a distance of
// 80 its height is 0.25.
eng::Point kvCardSelectorLayer::getAnchorFromX(float centreX, float x) {
    const float d = std::fabs(centreX - x);
    return d < 160.0f ? eng::Point(0.5f, 0.5f * (1.0f - d / 160.0f)) : eng::Point(0.5f, 0.0f);
}

void kvCardSelectorLayer::positionCards() {
    if (pool_.size() != kPoolSize)
        return;
    sinTheta_.assign(kPoolSize, 0.0f);
    for (int i = 0; i < kPoolSize; ++i) {
        const float a = getAngleForChoice(i);
        // The offset of 270 degrees puts angle 0 at the top of the ellipse, where sin θ is -1. The
        // front card is therefore the one with the smallest sin θ.
        const auto theta = static_cast<float>((a + 90.0f + 180.0f) / 180.0f * kPi);
        const eng::Point p(centre_.x + std::cos(theta) * kRadiusX, centre_.y - std::sin(theta) * kRadiusY);
        kvUserCardUI* node = pool_[static_cast<size_t>(i)];
        node->setPosition(p);
        float rotation = 180.0f - getAngleForPosition(centre_, p);
        while (rotation < 0.0f)
            rotation += 360.0f;
        while (rotation >= 360.0f)
            rotation -= 360.0f;
        node->setRotation(rotation);
        node->setScale(getScaleFromX(centre_.x, p.x));
        node->setAnchorPoint(getAnchorFromX(centre_.x, p.x));
        sinTheta_[static_cast<size_t>(i)] = std::sin(theta);
    }

    // Depth: by sin θ descending, equal values in pool order; the front node comes last.
    std::vector<int> sorted;
    sorted.reserve(kPoolSize);
    int above = 0;
    for (int i = 0; i < kPoolSize; ++i) {
        const float s = sinTheta_[static_cast<size_t>(i)];
        auto at = sorted.begin();
        // With >=, a node is placed behind those of equal value, which keeps pool order among
        // equals.
        while (at != sorted.end() && sinTheta_[static_cast<size_t>(*at)] >= s)
            ++at;
        sorted.insert(at, i);
        if (s > 0.0f)
            ++above;
    }
    // Nodes with a positive sin θ, in the lower half, get negative depths. With 10 of them the
    // first gets -10, and the front node gets the highest depth of all.
    for (int k = 0; k < kPoolSize; ++k)
        reorderChild(pool_[static_cast<size_t>(sorted[static_cast<size_t>(k)])], k - above);

    const int f = sorted.back();
    // The pool index alone does not tell the turn. At -360 the quotient is 369 / 360, cut to 1, so
    // node 0 in front means card 20. The 9 is half the distance between two cards and lets the
    // turn count change at -351, just when node 0 comes to the front.
    const int newFront = 20 * static_cast<int>(std::trunc(std::fabs(angle_ - 9.0f) / 360.0f)) + f;
    // Nodes beyond the list's end can reach the front, and so can others when the wheel is pulled
    // past its start; neither may become the selection.
    if (newFront != frontIndex_ && newFront >= 0 && newFront < static_cast<int>(cardHandles_.size()) &&
        angle_ <= 0.0f) {
        // Each change of the front card restarts the wait, so a fast spin does not load pictures
        // for cards that are passing by.
        unschedule(eng_schedule_selector(kvCardSelectorLayer::showCardImagesStep));
        scheduleOnce(eng_schedule_selector(kvCardSelectorLayer::showCardImagesStep), kImageDelay);
        frontIndex_ = newFront;
        // The nodes get their cards before the delegate is told, because its refresh reads them
        // through getCurrentItems.
        updateCardHandle();
        if (delegate_)
            delegate_->selectionDidChange(cardHandles_[static_cast<size_t>(frontIndex_)], frontIndex_);
        frontChanged_ = true;
    }
}

// Binds the cards within the window around the front to their nodes and hides the rest. It works
// from frontIndex_, so that must be up to date first.
void kvCardSelectorLayer::updateCardHandle() {
    if (pool_.size() != kPoolSize)
        return;
    bool used[kPoolSize] = {};
    const float front = getAngleForChoice(frontIndex_);
    int first = 100000;
    const int count = static_cast<int>(cardHandles_.size());
    // At most 19 cards in a row are bound, from first to first + 18, so no two of them share a
    // node of the pool. Until a card is found, the large start value leaves the loop bounded by
    // the count.
    for (int i = 0; i < count && i <= first + 18; ++i) {
        const float a = getAngleForChoice(i);
        if (a > front - kBindWindow && a < front + kBindWindow) {
            kvUserCardUI* node = pool_[static_cast<size_t>(i % kPoolSize)];
            node->setCardData(cardHandles_[static_cast<size_t>(i)]);
            node->setVisible(true);
            used[i % kPoolSize] = true;
            if (first == 100000)
                first = i;
        }
    }
    for (int n = 0; n < kPoolSize; ++n) {
        if (used[n])
            continue;
        // A node out of the window may still hold the card of an earlier turn, so it is emptied as
        // well as hidden.
        pool_[static_cast<size_t>(n)]->setCardData(0);
        pool_[static_cast<size_t>(n)]->setVisible(false);
    }
}

// --- limits ---------------------------------------------------------------------------------------------

float kvCardSelectorLayer::getMaxAngle() const {
    // An empty list has nowhere to turn.
    if (cardHandles_.empty())
        return 0.0f;
    return static_cast<float>(cardHandles_.size() - 1) * -kStep;
}

// Angles run from 0 at the first card down to getMaxAngle at the last; a pull may go past either
// end by kOverPull.
float kvCardSelectorLayer::correctAccepableAngle(float angle) const {
    if (angle > kOverPull)
        angle = kOverPull;
    const float lowest = getMaxAngle() - kOverPull;
    if (angle < lowest)
        angle = lowest;
    return angle;
}

void kvCardSelectorLayer::notifyAngleChange() {
    kvCardInfoView* header = kvCardInfoView::getCardInfoView();
    if (!header)
        return;
    const float max = getMaxAngle();
    // With no card or a single one the range is 0, and dividing by it must be avoided. During a
    // pull past an end the value lies outside 0 to 1.
    header->setSliderValue(max == 0.0f ? 0.0f : angle_ / max);
}

void kvCardSelectorLayer::setAngle(float angle) {
    angle_ = angle;
    positionCards();
    notifyAngleChange();
}

// --- touches ----------------------------------------------------------------------------------------------

double kvCardSelectorLayer::now() {
    // One unit is 110000 microseconds, so 0.22 s counts as 2.0. Drag speeds are measured as angle
    // per this unit.
    return static_cast<double>(eng::Clock::elapsedNanos() / 1000) / 110000.0;
}

void kvCardSelectorLayer::stopInertia() {
    unschedule(eng_schedule_selector(kvCardSelectorLayer::decelerate));
    unschedule(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
    speed_ = 0.0f;
}

kvUserCardUI* kvCardSelectorLayer::getCardByPosition(const eng::Point& local) const {
    kvUserCardUI* best = nullptr;
    for (kvUserCardUI* node : pool_) {
        // Cards overlap, so the search keeps the hit with the highest depth; at equal depth the
        // later node wins.
        if (best && node->getZOrder() < best->getZOrder())
            continue;
        kvSmallCardFrame* frame = node->getCardImageFrame();
        if (!frame)
            continue;
        const eng::Size size(frame->getContentSize().width * frame->getScaleX(),
                             frame->getContentSize().height * frame->getScaleY());
        // The box lies upright around the frame's centre in the layer's coordinates; the node's
        // own rotation and scale do not enter.
        const eng::Point c = node->getPosition() + frame->getPosition();
        const eng::Rect rect(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
        if (rect.containsPoint(local))
            best = node;
    }
    return best;
}

// Returns the handle of the card under the finger, 0 for none. A touch below the limit is not
// taken up, and without touchActive_ its end does nothing either.
int kvCardSelectorLayer::ctrlTouchBegan(eng::TouchSet* touches) {
    eng::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch)
        return 0;
    const eng::Point local = convertTouchToNodeSpace(touch);
    const eng::Point world = convertToWorldSpace(local);
    if (local.y < kBelowLimit)
        return 0;
    touchActive_ = true;
    if (dragArea_.containsPoint(world)) {
        // A finger on the wheel stops it where it is. Angle and time are noted as the starting
        // point for the drag speed.
        stopInertia();
        lastAngle_ = angle_;
        lastTime_ = now();
    }
    updateCurrentState(world);
    kvUserCardUI* node = getCardByPosition(local);
    return node ? node->getCardHandle() : 0;
}

int kvCardSelectorLayer::ctrlTouchMoved(eng::TouchSet* touches) {
    eng::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch)
        return 0;
    const eng::Point local = convertTouchToNodeSpace(touch);
    const eng::Point world = convertToWorldSpace(local);
    updateCurrentState(world);
    // Once a card is being pulled out, the wheel stands still until the touch ends.
    if (cardDragStarted_ || !dragArea_.containsPoint(world))
        return 0;
    const int type = getCurrentTouchType();
    if (type == TOUCH_DOWN) {
        // If the front card changed during this touch, the finger was turning the wheel, and a
        // downward move must not pull out a card by accident.
        if (frontChanged_)
            return 0;
        kvUserCardUI* node = getCardByPosition(local);
        if (!node)
            return 0;
        cardDragStarted_ = true;
        // The handle is returned once per touch, since the flag set above makes later moves return
        // 0.
        return node->getCardHandle();
    }
    if (type < TOUCH_RIGHT || type > TOUCH_DOWN_LEFT)
        return 0;
    const float dx = local.x - convertToNodeSpace(touch->getPreviousLocation()).x;
    // A move of 100 across turns the wheel by 12 degrees, kept within the range and its overpull.
    angle_ = correctAccepableAngle(angle_ + dx * 0.12f);
    positionCards();
    const double t = now();
    // Two moves at one instant keep the speed measured before.
    if (t > lastTime_) {
        float speed = static_cast<float>((angle_ - lastAngle_) / (t - lastTime_));
        // A jerky move over a very short time would give a huge speed, so it is capped in both
        // directions.
        if (std::fabs(speed) > kMaxDragSpeed)
            speed = speed < 0 ? -kMaxDragSpeed : kMaxDragSpeed;
        speed_ = speed;
    }
    positionCards();
    lastAngle_ = angle_;
    lastTime_ = t;
    rotated_ = true;
    notifyAngleChange();
    return 0;
}

int kvCardSelectorLayer::ctrlTouchEnded(eng::TouchSet* touches) {
    eng::Touch* touch = touches ? touches->anyObject() : nullptr;
    setStateEnd();
    if (touchActive_ && touch) {
        if (rotated_) {
            // The speed from the last move carries the wheel on. A touch that turned it does not
            // count as a tap.
            schedule(eng_schedule_selector(kvCardSelectorLayer::decelerate));
            rotated_ = false;
        } else if (!cardDragStarted_ && convertTouchToNodeSpace(touch).y > kBelowLimit) {
            tapped(touch);
        }
    }
    touchActive_ = false;
    cardDragStarted_ = false;
    frontChanged_ = false;
    return 0;
}

void kvCardSelectorLayer::tapped(eng::Touch* touch) {
    if (cardHandles_.empty() || pool_.size() != kPoolSize)
        return;
    kvSmallCardFrame* frame = pool_[static_cast<size_t>(frontIndex_ % kPoolSize)]->getCardImageFrame();
    if (!frame || !delegate_)
        return;
    // Going through the frame's own space takes its position on the wheel into account. Only the
    // front card can be tapped; a tap on a card beside it does nothing.
    const eng::Point p = frame->convertTouchToNodeSpace(touch);
    const eng::Size size = frame->getContentSize();
    if (eng::Rect(0, 0, size.width, size.height).containsPoint(p))
        delegate_->selectionDidDecide(cardHandles_[static_cast<size_t>(frontIndex_)], frontIndex_);
}

// --- motion
// -------------------------------------------------------------------------------------------------

void kvCardSelectorLayer::decelerate(float dt) {
    if (dt <= 0.0f) {
        notifyAngleChange();
        return;
    }
    // The loss per frame is taken off without crossing zero: a speed smaller than the loss becomes
    // 0 and does not turn the wheel back.
    const float s = dt * kDeceleration;
    if (speed_ > s)
        speed_ -= s;
    else if (speed_ < -s)
        speed_ += s;
    else
        speed_ = 0.0f;

    const int last = static_cast<int>(cardHandles_.size()) - 1;
    // At either end there is nothing to run towards, so the wheel snaps to that card at once. This
    // also brings it back from a pull past the end.
    if (frontIndex_ == 0 || frontIndex_ == last) {
        unschedule(eng_schedule_selector(kvCardSelectorLayer::decelerate));
        rotateToIndex(frontIndex_);
        notifyAngleChange();
        return;
    }
    if (std::fabs(speed_) < kMinimumSpeed) {
        // The speed may already be 0 here, and rotateToTargetAngle would then not move; the
        // minimum keeps it going.
        speed_ = kMinimumSpeed;
        // The target is the nearest card: from -2.6 steps the wheel goes to -3 steps. The limits
        // below keep it on the list's first or last card.
        float target = std::round(angle_ / kStep) * kStep; // halves away from zero
        if (target > 0.0f)
            target = 0.0f;
        if (target < getMaxAngle())
            target = getMaxAngle();
        targetAngle_ = target;
        unschedule(eng_schedule_selector(kvCardSelectorLayer::decelerate));
        schedule(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
        notifyAngleChange();
        return;
    }
    angle_ = correctAccepableAngle(angle_ + dt * speed_);
    positionCards();
    notifyAngleChange();
}

void kvCardSelectorLayer::rotateToTargetAngle(float dt) {
    // Only the size of the speed is kept; its sign follows the side the target is on, so callers
    // need not care about direction.
    speed_ = targetAngle_ > angle_ ? std::fabs(speed_) : -std::fabs(speed_);
    const float step = speed_ * dt;
    // If this step would reach or pass the target, the angle is set to it exactly, which prevents
    // swinging around it. The pictures are then shown without waiting for the delay.
    if (std::fabs(targetAngle_ - angle_) <= std::fabs(step)) {
        angle_ = targetAngle_;
        speed_ = 0.0f;
        unschedule(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
        showCardImages();
        frontChanged_ = false;
    } else {
        angle_ = correctAccepableAngle(angle_ + step);
    }
    positionCards();
    notifyAngleChange();
}

void kvCardSelectorLayer::rotateToIndex(int index) {
    speed_ = kSnapSpeed;
    targetAngle_ = static_cast<float>(index) * -kStep;
    // A turn already under way is taken off the schedule first, so the new target starts with one
    // scheduled step function.
    unschedule(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
    schedule(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle));
}

void kvCardSelectorLayer::rotateToTopCard() {
    // frontIndex_ is derived from the current angle first, so the wheel settles on the card that
    // is in front now.
    positionCards();
    rotateToIndex(frontIndex_);
}

void kvCardSelectorLayer::rotateToPercent(float percent) {
    // Written as a negated test so that a value that is not a number also becomes 0.
    if (!(percent > 0.0f))
        percent = 0.0f;
    if (percent >= 100.0f)
        percent = 100.0f;
    speed_ = kSnapSpeed;
    // Percent 50 is half the range, which can lie between two cards, as no rounding happens here;
    // rotateToTopCard settles the wheel on one.
    const float target = getMaxAngle() * percent / 100.0f;
    // After a jump of more than a full turn the nodes hold cards from a distant part of the list.
    // They are emptied first, and positionCards then binds those around the new front.
    if (std::fabs(target - angle_) > 360.0f) {
        for (kvUserCardUI* node : pool_)
            node->setCardData(0);
    }
    angle_ = target;
    positionCards();
    frontChanged_ = false;
}

// --- drawing
// -------------------------------------------------------------------------------------------------

void kvCardSelectorLayer::visit() {
    if (!isVisible()) {
        eng::Layer::visit();
        return;
    }
    // The far half of the wheel stays hidden below the header.
    eng::Director* director = eng::Director::instance();
    // The clip starts 78 below the window's middle: at a height of 1136 that is 568 - 78 = 490. It
    // reaches up to the layer's top edge in world coordinates.
    const float bottom = director->getWinSize().height / 2.0f - 78.0f;
    const eng::Point topRight =
        convertToWorldSpace(eng::Point(getContentSize().width, getContentSize().height));
    director->pushScissor(eng::Rect(0.0f, bottom, topRight.x, topRight.y - bottom));
    eng::Layer::visit();
    // The clip must be taken off again after the children are drawn, or it would also cut whatever
    // is drawn next.
    director->popScissor();
}
