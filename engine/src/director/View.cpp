/*
 * Maps between window pixels and design coordinates and turns raw touch arrays into Touch objects
 * for the dispatcher. The frame and design sizes give one scale and a centred viewport, which both
 * conversions use. The four touch entry points share handle, which keeps a retained Touch for each
 * finger id from its begin until its end or cancel, so later events update the same object.
 */
#include "eng/director/View.h"

#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/input/TouchSet.h"

#include <algorithm>

namespace eng {

View::~View() {
    for (auto& [id, touch] : active_)
        touch->release();
}

void View::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // The viewport depends on the frame, so a known design size is fitted again.
    if (hasDesignResolution())
        setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::ShowAll);
    else
        viewPort_ = Rect(0, 0, width, height);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0)
        return;
    designSize_ = Size(width, height);
    // The smaller ratio keeps the whole design visible, and the rest becomes equal margins. A
    // 1920x1080 frame with a 960x640 design gives min(2, 1.6875), so the viewport is 1620x1080 at
    // x 150, y 0.
    const float scale = std::min(frameSize_.width / width, frameSize_.height / height);
    scaleX_ = scaleY_ = scale;
    const float w = width * scale;
    const float h = height * scale;
    viewPort_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size View::getVisibleSize() const {
    return hasDesignResolution() ? designSize_ : frameSize_;
}

Point View::pixelToDesign(const Point& pixel) const {
    const float height = hasDesignResolution() ? designSize_.height : frameSize_.height;
    // Pixel y grows downward and design y upward, so y is flipped after scaling. With a 960x640
    // design and a left margin of 150, pixel (150, 0) gives (0, 640) before the draw translation
    // is taken off.
    const Point ui((pixel.x - viewPort_.origin.x) / scaleX_, (pixel.y - viewPort_.origin.y) / scaleY_);
    // Touches are hit-tested against node coordinates, which do not include the centring margin.
    return Point(ui.x, height - ui.y) - Director::instance()->getDrawTranslation();
}

Point View::designToPixel(const Point& design) const {
    const float height = hasDesignResolution() ? designSize_.height : frameSize_.height;
    const Point screen = design + Director::instance()->getDrawTranslation();
    return {screen.x * scaleX_ + viewPort_.origin.x, (height - screen.y) * scaleY_ + viewPort_.origin.y};
}

void View::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handle(Kind::Begin, count, ids, xs, ys);
}

void View::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handle(Kind::Move, count, ids, xs, ys);
}

void View::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handle(Kind::End, count, ids, xs, ys);
}

void View::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handle(Kind::Cancel, count, ids, xs, ys);
}

void View::handle(Kind kind, int count, const int ids[], const float xs[], const float ys[]) {
    auto& active = active_;
    RefPtr<TouchSet> set(TouchSet::create());
    for (int i = 0; i < count; ++i) {
        const Point location = pixelToDesign(Point(xs[i], ys[i]));
        auto it = active.find(ids[i]);
        Touch* touch = nullptr;
        if (kind == Kind::Begin) {
            if (it != active.end())
                continue; // already down
            touch = Touch::create(ids[i], location);
            touch->retain();
            active[ids[i]] = touch;
        } else {
            if (it == active.end())
                continue; // never began (or began while input was off)
            touch = it->second;
            touch->setTouchInfo(ids[i], location);
        }
        // The set ignores a touch it already holds, so an id repeated in one call is dispatched
        // and later released once.
        set->addObject(touch);
    }
    if (set->count() == 0)
        return;
    TouchDispatcher* dispatcher = Director::instance()->getTouchDispatcher();
    switch (kind) {
    case Kind::Begin:
        dispatcher->touchesBegan(set.get());
        break;
    case Kind::Move:
        dispatcher->touchesMoved(set.get());
        break;
    case Kind::End:
        dispatcher->touchesEnded(set.get());
        break;
    case Kind::Cancel:
        dispatcher->touchesCancelled(set.get());
        break;
    }
    // The map's reference is given up only after dispatch, since the delegates still use the
    // touch.
    if (kind == Kind::End || kind == Kind::Cancel) {
        for (Touch* t : *set) {
            active.erase(t->getID());
            t->release();
        }
    }
}

} // namespace eng
