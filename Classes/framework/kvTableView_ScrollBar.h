#pragma once

#include "eng/node/LayerColor.h"

namespace eng {
class NineSliceSprite;
} // namespace eng
class kvTableView;

// The scroll bar beside a paged list: a transparent strip holding a stretched bar sprite whose
// length and place follow the list's content and offset.
class kvTableView_ScrollBar : public eng::LayerColor {
public:
    static kvTableView_ScrollBar* creatScrollbar(kvTableView* table);
    void setBarRefresh(kvTableView* table);
    void setBarScale();
    void setBarPosition(float offsetY);

    eng::NineSliceSprite* getBar() const { return bar_; }
    float getBarLength() const { return barLength_; }

    static constexpr float kBarWidth = 16.0f;
    static constexpr float kMinBarLength = 47.0f;

private:
    kvTableView_ScrollBar() = default;

    float viewHeight_ = 0;
    float contentHeight_ = 0;
    float scaledContentHeight_ = 0;
    float barLength_ = 0;
    eng::NineSliceSprite* bar_ = nullptr; // a child
};
