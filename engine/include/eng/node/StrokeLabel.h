#pragma once

#include "eng/node/TextLabel.h"

namespace eng {

// A text label drawn with an outline of its own colour and width. The outline does not change the
// size; the label's horizontal alignment is also the outline's.
class StrokeLabel : public TextLabel {
public:
    static StrokeLabel* create();
    static StrokeLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    static StrokeLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment,
                               TextVAlignment vAlignment = TextVAlignment::Top);

    void setStrokeColor(const Color3B& color) { strokeColor_ = color; }
    const Color3B& getStrokeColor() const { return strokeColor_; }
    void setStrokeSize(float size) { strokeSize_ = size < 0 ? 0 : size; }
    float getStrokeSize() const { return strokeSize_; }

protected:
    StrokeLabel() = default;

private:
    Color3B strokeColor_ = Color3B::black();
    float strokeSize_ = 1;
};

} // namespace eng
