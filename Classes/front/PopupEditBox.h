#pragma once

#include "eng/base/Geometry.h"

namespace eng {
class EditBox;
class EditBoxDelegate;
class Node;
class Touch;
} // namespace eng

// The edit boxes of the input popups: one look (background, colour, font, return key) over a
// placeholder node of the layout.
namespace PopupEditBox {

struct Options {
    int maxLength = 0;
    bool password = false;
    bool decimal = false;
    bool centred = true; // anchor (0.5, 0.5) at the placeholder's centre; else (0, 0) at (0, 0)
    float height = 0;    // 0: the placeholder's height
};

// Null without a placeholder (or when the background image is missing).
eng::EditBox* create(eng::Node* placeholder, eng::EditBoxDelegate* delegate, const Options& options);
// The touch lies in the box's rectangle at its world-space origin.
bool hits(const eng::EditBox* box, const eng::Touch* touch);

} // namespace PopupEditBox
