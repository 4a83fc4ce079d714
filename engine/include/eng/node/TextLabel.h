#pragma once

#include "eng/node/NodeRGBA.h"
#include "eng/node/TextAlignment.h"

#include <string>
#include <vector>

namespace eng {

// A plain text label. Its content size comes from the text metric (TextMetrics): measured without a
// dimensions width, wrapped at it otherwise. The font name is kept but does not change the size.
class TextLabel : public NodeRGBA {
public:
    static TextLabel* create();
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment,
                             TextVAlignment vAlignment = TextVAlignment::Top);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setFontName(const std::string& fontName) { fontName_ = fontName; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // The lines as shown (wrapped at the dimensions width).
    std::vector<std::string> getLines() const;

protected:
    TextLabel();
    void initLabel(const std::string& text, const std::string& fontName, float fontSize,
                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    void updateContentSize();

private:
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
};

} // namespace eng
