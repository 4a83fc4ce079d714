/*
 * Creates autoreleased labels. The shorter overloads fill in defaults and pass on to the longest
 * one, which sets all text properties through initLabel before handing the label over, so a caller
 * never receives one that is only partly set up.
 */
#include "eng/node/StrokeLabel.h"

namespace eng {

StrokeLabel* StrokeLabel::create() {
    return create("", "", 12);
}

StrokeLabel* StrokeLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

StrokeLabel* StrokeLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                                 const Size& dimensions, TextHAlignment hAlignment,
                                 TextVAlignment vAlignment) {
    auto* label = new StrokeLabel();
    label->initLabel(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

} // namespace eng
