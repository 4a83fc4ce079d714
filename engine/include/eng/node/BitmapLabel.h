#pragma once

#include "eng/node/NodeRGBA.h"

#include <string>

namespace eng {

// A label drawn with a bitmap font. Its content size comes from the font's advances and line height
// when the ".fnt" file is found, else from the text metric at size 32.
class BitmapLabel : public NodeRGBA {
public:
    static constexpr float kFallbackFontSize = 32;

    static BitmapLabel* create();
    static BitmapLabel* create(const std::string& text, const std::string& fntFile);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    // Whether the font file was found (else the fallback metric is in use).
    bool hasFont() const { return hasFont_; }

protected:
    BitmapLabel();

private:
    void updateContentSize();

    std::string text_;
    std::string fntFile_;
    bool hasFont_ = false;
};

} // namespace eng
