#pragma once

#include "eng/base/Geometry.h"

#include <map>

namespace eng {

class Touch;

enum class ResolutionPolicy { ShowAll };

// The window-less drawing surface: its frame size in pixels and the design size it shows. Platform
// touches arrive here in frame pixels (y down) and leave in design-box coordinates.
class View {
public:
    View() = default;
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // Show all: one scale on both axes, the whole design size visible, letterboxed and centred.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    bool hasDesignResolution() const { return designSize_.width > 0 && designSize_.height > 0; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    const Rect& getViewPortRect() const { return viewPort_; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const { return {}; }

    // Frame pixels (y down) to the design coordinates the director uses (y up), and back.
    Point pixelToDesign(const Point& pixel) const;
    Point designToPixel(const Point& design) const;

    // Platform entries; queued by the caller for the frame's input step.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

private:
    enum class Kind { Begin, Move, End, Cancel };
    void handle(Kind kind, int count, const int ids[], const float xs[], const float ys[]);

    Size frameSize_;
    Size designSize_;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewPort_;
    std::map<int, Touch*> active_; // touches in flight by platform id (retained)
};

} // namespace eng
