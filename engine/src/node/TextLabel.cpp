/*
 * Keeps a text with its font and box settings, and holds the node's content size in step with
 * them. Each setter here that can change the measurements ends in updateContentSize, which asks
 * TextMetrics for the new size. Lines are not stored but computed on request.
 */
#include "eng/node/TextLabel.h"

#include "eng/node/TextMetrics.h"

namespace eng {

TextLabel::TextLabel() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

TextLabel* TextLabel::create() {
    return create("", "", 12);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    // A zero Size means no wrapping: the label is then as wide as its widest line.
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new TextLabel();
    label->initLabel(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

void TextLabel::initLabel(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateContentSize();
}

// Must run after any change to the text, font size or dimensions; otherwise layout works with the
// old size.
void TextLabel::updateContentSize() {
    setContentSize(TextMetrics::contentSize(text_, fontSize_, dimensions_));
}

void TextLabel::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

void TextLabel::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateContentSize();
}

void TextLabel::setFontSize(float fontSize) {
    fontSize_ = fontSize;
    updateContentSize();
}

std::vector<std::string> TextLabel::getLines() const {
    // Uses the same width as the size calculation, so the number of lines agrees with the height
    // when that is not fixed.
    return TextMetrics::lines(text_, fontSize_, dimensions_.width);
}

} // namespace eng
