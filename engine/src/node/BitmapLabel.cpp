/*
 * Keeps a label's content size in step with its text and font. A change of either measures the
 * text again, with the bitmap font if one loads and with TextMetrics at a fallback size otherwise.
 */
#include "eng/node/BitmapLabel.h"

#include "eng/node/TextMetrics.h"
#include "eng/texture/BitmapFont.h"

namespace eng {

BitmapLabel::BitmapLabel() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

BitmapLabel* BitmapLabel::create() {
    return create("", "");
}

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    auto* label = new BitmapLabel();
    // Assigned directly, so the text is measured once, by setFntFile() below.
    label->text_ = text;
    label->setFntFile(fntFile);
    label->autorelease();
    return label;
}

void BitmapLabel::setString(const std::string& text) {
    text_ = text;
    updateContentSize();
}

void BitmapLabel::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    updateContentSize();
}

void BitmapLabel::updateContentSize() {
    // Looked up on each change: the font cache may have been purged in between.
    BitmapFont* font = fntFile_.empty() ? nullptr : BitmapFont::load(fntFile_);
    hasFont_ = font != nullptr;
    setContentSize(font ? font->measure(text_) : TextMetrics::contentSize(text_, kFallbackFontSize));
}

} // namespace eng
