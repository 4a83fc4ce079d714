#pragma once

#include "eng/node/NineSliceSprite.h"

#include <string>

namespace eng {

// The nine-slice sprite a layout builds: made empty by its loader, then given its image once the
// file's keys are read. A missing image leaves it empty, of size 0 x 0.
class LayoutNineSliceSprite : public NineSliceSprite {
public:
    static LayoutNineSliceSprite* create();
    // The whole image when rect is null; the middle thirds when insets is null. False when missing.
    bool loadImage(const std::string& file, const Rect* rect, const Rect* insets);
    bool loadFrame(const std::string& frameName, const Rect* insets);

protected:
    LayoutNineSliceSprite() = default;
};

} // namespace eng
