/*
 * Fills, moves and clips a vertical list. reloadData rebuilds the rows of the current page, stacks
 * them from the top and restores an offset; every later move goes through setContentOffset, which
 * clamps the container, records the offset and refreshes the scroll bar. A drag feeds touchMoved,
 * its release schedules deaccelerateScrolling, and when that stops, replaceContainer aligns the
 * nearest row with the view's edge. The offset is kept both in the list and in kvSceneChangeMgr,
 * so it can carry over to a rebuilt list.
 */
#include "framework/kvTableView.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvListButtonLayer.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvTableViewBtnLayer.h"
#include "framework/kvTableView_ScrollBar.h"

#include "eng/director/Device.h"
#include "eng/director/Director.h"
#include "eng/director/View.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/Layer.h"
#include "eng/node/MenuItem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFriendsScene = 17;
// Start value of the nearest-row search, larger than any distance expected there.
constexpr float kNoRow = 9999.0f;
constexpr float kStopSpeed = 1.0f;

// Rectangles that do not overlap give a width or height of 0, not a negative one.
eng::Rect intersection(const eng::Rect& a, const eng::Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    return eng::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// When low exceeds high, low wins: clampTo(v, 100, 0) is 100. A container of height 300 in a view
// of 400 has just these limits, and so sits against the top.
float clampTo(float v, float low, float high) {
    return std::max(low, std::min(high, v));
}

} // namespace

// Its clip is set around every frame's walk of its rows.
kvTableView::kvTableView() {
    setVisitEveryFrame(true);
}

kvTableView::~kvTableView() {
    if (trackedTouch_)
        trackedTouch_->release();
    if (scrollBar_)
        scrollBar_->release();
}

bool kvTableView::initWithViewSize(const eng::Size& size) {
    if (!init())
        return false;
    container_ = eng::Layer::create();
    // With the anchor at the lower left corner and respected, the container's position is the
    // scroll offset itself.
    container_->setAnchorPoint(eng::Point(0, 0));
    container_->ignoreAnchorPointForPosition(false);
    container_->setPosition(eng::Point(0, 0));
    viewSize_ = size;
    // Called on the base class because container_ is set by now and the override would size the
    // container instead of the list.
    eng::Node::setContentSize(size);
    container_->setContentSize(size);
    setTouchEnabled(true);
    addChild(container_);
    return true;
}

void kvTableView::setContentSize(const eng::Size& size) {
    if (container_)
        container_->setContentSize(size);
    else
        eng::Node::setContentSize(size);
}

const eng::Size& kvTableView::getContentSize() const {
    return container_ ? container_->getContentSize() : eng::Node::getContentSize();
}

void kvTableView::setVisible(bool visible) {
    kvCCBLayer::setVisible(visible);
    // The bar is a sibling of the list, not a child, so it has to be hidden and shown separately.
    if (scrollBar_)
        scrollBar_->setVisible(visible);
}

void kvTableView::onEnter() {
    kvCCBLayer::onEnter();
    // A bar made before the list was placed joins the list's parent now.
    if (scrollBar_ && !scrollBar_->getParent() && getParent())
        getParent()->addChild(scrollBar_, 10);
}

// --- rows ---------------------------------------------------------------------------------------------

void kvTableView::clearData() {
    // rows_ holds plain pointers and the removal may destroy the rows, so the vector is emptied
    // straight after.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        (*it)->removeFromParentAndCleanup(true);
    rows_.clear();
}

void kvTableView::giveAcceptableArea(eng::Node* row) {
    if (auto* cell = dynamic_cast<kvListButtonLayer*>(row)) {
        eng::Point at = worldPosition();
        cell->setTouchAccetableArea(eng::Rect(at.x, at.y, viewSize_.width, viewSize_.height));
    }
}

// The areas are world rectangles taken at the time of the call. Call this again after the list is
// moved, or after it gets a parent, since reloadData skips the step for a list without one.
void kvTableView::updateAcceptableTouchArea() {
    for (eng::Node* child : container_->getChildren())
        giveAcceptableArea(child);
}

void kvTableView::reloadData() {
    clearData();
    // Back to the view size first: the final size below is never smaller than the current one, so
    // a long page would otherwise leave its height to a shorter one.
    container_->setContentSize(viewSize_);

    // Example: 25 cells at 10 per page make (25 + 9) / 10 = 3 pages. A requested page 5 becomes
    // page 2, first is 20, last is 25 and count is 5; with the "previous" row six rows are shown.
    const int n = static_cast<int>(numberOfCellsInTableView());
    const int per = cellsPerPage_;
    // After rows were removed the page may lie past the data: show the last page that exists.
    const int pages = per > 0 ? (n + per - 1) / per : 1;
    currentPage_ = std::max(0, std::min(currentPage_, std::max(0, pages - 1)));
    const int first = per > 0 ? per * currentPage_ : 0;

    int last = n;
    int count = n;
    bool prevRow = false;
    bool nextRow = false;
    if (paging_) {
        last = std::min(n, first + per);
        count = std::max(0, std::min(n - first, per));
        prevRow = currentPage_ > 0;
        nextRow = n - last > 0;
    }
    const int rowsShown = count + (prevRow ? 1 : 0) + (nextRow ? 1 : 0);
    const double viewHeight = viewSize_.height;

    float contentWidth = 0;
    float contentHeight = 0;
    int r = 0;
    auto place = [&](eng::Node* row) {
        if (!row)
            return;
        // Rows are taken to share one height. In a view of 400, six rows of 100 get y = 500, 400
        // and so on down to 0, while two rows get 300 and 200 and so hang from the top of the
        // view.
        double h = row->getContentSize().height;
        double y = std::max(viewHeight, rowsShown * h) - h * (r + 1);
        row->setPosition(eng::Point(0, static_cast<float>(y)));
        contentWidth = std::max(contentWidth, row->getContentSize().width);
        contentHeight += row->getContentSize().height;
        if (getParent())
            giveAcceptableArea(row);
        ++r;
    };

    // The order of these calls is the order from top to bottom, both on screen and in rows_, which
    // replaceContainer depends on.
    if (prevRow)
        place(getPrevPageBtn());
    for (int i = paging_ ? first : 0; i < last; ++i)
        place(tableCellAtIndex(static_cast<unsigned int>(i)));
    if (nextRow)
        place(getNextPageBtn());

    const eng::Size& current = container_->getContentSize();
    container_->setContentSize(
        eng::Size(std::max(contentWidth, current.width), std::max(contentHeight, current.height)));

    // Lists in this scene do not take over the shared offset; it is cleared before being consulted
    // below.
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    if (scenes->getCurrentSceneType() == kFriendsScene)
        scenes->setListOffset(eng::Point(0, 0));

    // A zero offset stands for "nothing saved". With topStart_ and a content height of 600 in a
    // view of 400 the start is y = -200, which puts the first row at the top edge; otherwise the
    // bottom of the content shows.
    if (savedOffset_ == eng::Point(0, 0)) {
        eng::Point start(0, 0);
        float height = container_->getContentSize().height;
        if (topStart_ && height > viewSize_.height)
            start = eng::Point(0, viewSize_.height - height);
        container_->setPosition(start);
    } else {
        container_->setPosition(savedOffset_);
    }
    // The list offset the last moved list was left at wins over both.
    if (!(scenes->getListOffset() == eng::Point(0, 0)))
        container_->setPosition(scenes->getListOffset());

    // Passes the chosen position through the clamp, since an offset saved for a longer list can
    // lie outside the new range, and records it.
    setContentOffset(container_->getPosition());
}

eng::Node* kvTableView::addPageRow(const char* layoutFile, const char* rootName, const char* labelKey,
                                   eng::SEL_MenuHandler step) {
    auto* row = addLayerFromCCBIReader<kvTableViewBtnLayer>(layoutFile, container_, rootName, true, nullptr,
                                                            true, nullptr);
    if (!row)
        return nullptr;
    row->setText(kvSqlite3Mgr::sharedInstance()->getUILabelTable(labelKey));
    row->setCallBack(this, step);
    // Being in rows_ lets clearData remove the row and replaceContainer align to it.
    rows_.push_back(row);
    Listposinit();
    return row;
}

eng::Node* kvTableView::getPrevPageBtn() {
    return addPageRow("LIST_KAKAO_MORE.ccbi", "", "LAB_PRE_LIST",
                      eng_menu_selector(kvTableView::gotoPrevPage));
}

eng::Node* kvTableView::getNextPageBtn() {
    return addPageRow("LIST_KAKAO_MORE.ccbi", "", "LAB_NEXT_LIST",
                      eng_menu_selector(kvTableView::gotoNextPage));
}

// The tapped item is disabled so that it cannot step a second page; the reload then removes its
// row. The limit used here is the cell count, not the page count, because reloadData clamps to the
// last real page. With no cells the page becomes -1 and is raised to 0 there.
void kvTableView::gotoNextPage(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    currentPage_ = std::min(currentPage_ + 1, static_cast<int>(numberOfCellsInTableView()) - 1);
    Listposinit();
    reloadData();
}

void kvTableView::gotoPrevPage(eng::Ref* sender) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    currentPage_ = std::max(currentPage_ - 1, 0);
    Listposinit();
    reloadData();
}

// --- offsets ------------------------------------------------------------------------------------------

eng::Point kvTableView::minContainerOffset() const {
    // The offset at which the content's top meets the view's top: 400 - 600 = -200 for an unscaled
    // container, so y runs from -200 to 0.
    const eng::Size& content = container_->getContentSize();
    return eng::Point(viewSize_.width - content.width * container_->getScaleX(),
                      viewSize_.height - content.height * container_->getScaleY());
}

eng::Point kvTableView::getContentOffset() const {
    return container_->getPosition();
}

// The offset is recorded as passed in, before clamping; only the container gets the clamped value.
// The second argument has no effect, and the move is immediate.
void kvTableView::setContentOffset(const eng::Point& offset, bool) {
    kvSceneChangeMgr::instance()->setListOffset(offset);
    savedOffset_ = offset;
    eng::Point low = minContainerOffset();
    eng::Point high = maxContainerOffset();
    eng::Point clamped(clampTo(offset.x, low.x, high.x), clampTo(offset.y, low.y, high.y));
    container_->setPosition(clamped);
    refreshScrollBar();
}

void kvTableView::relocateContainer(bool animated) {
    // Clamped here as well so that the recorded offset is in range too. The x offset goes back to
    // 0.
    float y = clampTo(container_->getPositionY(), minContainerOffset().y, maxContainerOffset().y);
    setContentOffset(eng::Point(0, y), animated);
}

void kvTableView::replaceContainer() {
    const float h = viewSize_.height;
    if (container_->getContentSize().height < h)
        return;
    eng::Point top = worldPosition();
    float best = kNoRow;
    for (eng::Node* row : rows_) {
        eng::Point at = container_->convertToWorldSpace(row->getPosition());
        // Signed distance from a row's edge to the view's, at the top for topStart_ and at the
        // bottom otherwise. With the view's top at 400 and row tops at 530, 430 and 330, d is
        // -130, -30 and 70: the search stops at the third and the container moves by -30. Stopping
        // early relies on rows_ running from top to bottom.
        float d = topStart_ ? (top.y + h) - (at.y + row->getContentSize().height) : top.y - at.y;
        if (std::fabs(d) < std::fabs(best))
            best = d;
        else
            break;
    }
    // Still the start value when there are no rows, and then nothing moves.
    if (best < kNoRow - 1)
        setContentOffset(eng::Point(container_->getPositionX(), container_->getPositionY() + best));
}

bool kvTableView::isDecelerating() const {
    return isScheduled(eng_schedule_selector(kvTableView::deaccelerateScrolling));
}

void kvTableView::deaccelerateScrolling(float) {
    // A new touch takes over from the running fling.
    if (touching_) {
        unschedule(eng_schedule_selector(kvTableView::deaccelerateScrolling));
        return;
    }
    container_->setPosition(container_->getPosition() + scrollDistance_);
    // Read before setContentOffset clamps the container, so the stop test below can still see that
    // the step went past a limit.
    eng::Point now = container_->getPosition();
    scrollDistance_ = scrollDistance_ * kDeceleration;
    setContentOffset(now);

    eng::Point high = maxContainerOffset();
    eng::Point low = minContainerOffset();
    // The x offset is always the largest, so a vertical list stops after this one step.
    bool stop = (std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed) ||
                now.y > high.y || now.y < low.y || now.x > high.x || now.x < low.x || now.y == low.y ||
                now.y == high.y || now.x == high.x || now.x == low.x;
    if (!stop)
        return;
    unschedule(eng_schedule_selector(kvTableView::deaccelerateScrolling));
    // Brings the offset into range first, so that the row search measures from a valid position.
    relocateContainer(false);
    replaceContainer();
}

// --- scroll bar ---------------------------------------------------------------------------------------

void kvTableView::addScrollBar() {
    if (scrollBar_)
        return;
    scrollBar_ = kvTableView_ScrollBar::creatScrollbar(this);
    if (!scrollBar_)
        return;
    // Kept alive by this reference, since the bar may have no parent until onEnter and afterwards
    // belongs to the list's parent. The destructor gives the reference back.
    scrollBar_->retain();
    scrollBar_->setVisible(isVisible() && scrollBar_->isVisible());
    if (getParent())
        getParent()->addChild(scrollBar_, 10);
}

void kvTableView::refreshScrollBar() {
    if (!scrollBar_)
        return;
    scrollBar_->setBarRefresh(this);
    // Comes after setBarRefresh, so the bar of a hidden list ends up hidden whatever the refresh
    // did.
    if (!isVisible())
        scrollBar_->setVisible(false);
}

// --- geometry and clipping ----------------------------------------------------------------------------

eng::Point kvTableView::worldPosition() const {
    return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

eng::Point kvTableView::touchWorld(eng::Touch* touch) const {
    return touch->getLocation();
}

// The view in world coordinates, with its size multiplied by the scale of the list and of every
// ancestor. Rotation is not considered.
eng::Rect kvTableView::getViewRect() const {
    eng::Point origin = convertToWorldSpace(eng::Point(0, 0));
    float sx = getScaleX();
    float sy = getScaleY();
    for (const eng::Node* p = getParent(); p; p = p->getParent()) {
        sx *= p->getScaleX();
        sy *= p->getScaleY();
    }
    // A mirrored list extends to the left of its origin: with origin x 300, width 200 and scale -1
    // the rectangle starts at 100 and is 200 wide.
    if (sx < 0) {
        origin.x += viewSize_.width * sx;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += viewSize_.height * sy;
        sy = -sy;
    }
    return eng::Rect(origin.x, origin.y, viewSize_.width * sx, viewSize_.height * sy);
}

void kvTableView::visit() {
    if (!isVisible())
        return;
    eng::Director* director = eng::Director::instance();
    eng::Rect view = getViewRect();
    // A list nested in another clipped node must not draw outside that node's clip, so the two are
    // intersected. Each push here is matched by the one popScissor after the walk.
    if (director->isScissorActive()) {
        eng::Rect outer = director->getScissorRect();
        // Outside the enclosing clip the enclosing clip stays.
        director->pushScissor(view.intersectsRect(outer) ? intersection(view, outer) : outer);
    } else {
        director->pushScissor(view);
    }
    kvCCBLayer::visit();
    director->popScissor();
}

// --- touches ------------------------------------------------------------------------------------------

void kvTableView::registerWithTouchDispatcher() {
    eng::Director::instance()->getTouchDispatcher()->addTargetedDelegate(
        static_cast<eng::TargetedTouchDelegate*>(this), kTouchPriority, false);
}

// Accepts a touch anywhere while visible; touchMoved checks whether it is over the view. The point
// is kept in the list's space, not the container's, so scrolling does not shift it.
bool kvTableView::touchBegan(eng::Touch* touch) {
    if (!isVisible())
        return false;
    touchPoint_ = convertTouchToNodeSpace(touch);
    moved_ = false;
    touching_ = true;
    scrollDistance_ = eng::Point(0, 0);
    // A touch can still be held here, because touchEnded returns early for a hidden list.
    if (trackedTouch_)
        trackedTouch_->release();
    trackedTouch_ = touch;
    trackedTouch_->retain();
    return true;
}

void kvTableView::touchMoved(eng::Touch*) {
    if (!isVisible() || !touching_ || !trackedTouch_)
        return;
    eng::Point point = convertTouchToNodeSpace(trackedTouch_);
    eng::Point step = point - touchPoint_;
    if (!moved_) {
        // The first accepted step must be at least 7 device pixels and does not move the list.
        float factor = 1.0f;
        if (eng::View* view = eng::Director::instance()->getOpenGLView())
            factor = (view->getScaleX() + view->getScaleY()) / 2;
        float dpi = static_cast<float>(eng::Device::getDPI());
        if (dpi <= 0)
            dpi = 1;
        float distance = std::fabs(step.y * factor / dpi);
        // The dpi cancels out, leaving |step.y * factor| < 7: at factor 2 a step of 3 is too short
        // and one of 4 counts. Returning without updating touchPoint_ lets slow movement add up.
        if (distance < kDragThresholdPixels / dpi)
            return;
        step = eng::Point(0, 0);
    }
    // Updated even when the finger is outside the view, so the list does not jump when it comes
    // back.
    touchPoint_ = point;
    moved_ = true;
    if (getViewRect().containsPoint(touchWorld(trackedTouch_))) {
        step = eng::Point(0, step.y);
        // The last step becomes the starting speed of the fling.
        scrollDistance_ = step;
        setContentOffset(container_->getPosition() + step);
    }
}

void kvTableView::touchEnded(eng::Touch*) {
    if (!isVisible())
        return;
    // Only a drag starts the fling. touching_ has to be cleared below before the first scheduled
    // step, which would otherwise end it at once.
    if (moved_)
        schedule(eng_schedule_selector(kvTableView::deaccelerateScrolling));
    if (trackedTouch_) {
        trackedTouch_->release();
        trackedTouch_ = nullptr;
    }
    touching_ = false;
    moved_ = false;
}

// Unlike touchEnded, starts no fling, so the list stays where the drag left it, without aligning
// to a row.
void kvTableView::touchCancelled(eng::Touch*) {
    if (!isVisible())
        return;
    if (trackedTouch_) {
        trackedTouch_->release();
        trackedTouch_ = nullptr;
    }
    touching_ = false;
    moved_ = false;
}
