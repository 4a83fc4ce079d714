#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

#include <string>
#include <unordered_map>

namespace eng {

// The metrics of a bitmap font in the text ".fnt" format: "common lineHeight=N" and one
// "char id=C ... xadvance=A" line per glyph. Nothing else of the file is needed headless.
class BitmapFont : public Ref {
public:
    // The font of a file, read once and cached by its resolved path; null when the file is missing or
    // has no line height.
    static BitmapFont* load(const std::string& fntFile);
    // Autoreleased; null when the text has no line height.
    static BitmapFont* parse(const std::string& text);
    static void purgeCache();

    int getLineHeight() const { return lineHeight_; }
    bool hasGlyph(char32_t codePoint) const { return advances_.count(codePoint) != 0; }
    // A code point the font lacks advances nothing.
    int advance(char32_t codePoint) const;
    // (widest line, lines × line height); "\n" breaks a line and an empty text has no lines.
    Size measure(const std::string& text) const;

private:
    BitmapFont() = default;

    int lineHeight_ = 0;
    std::unordered_map<char32_t, int> advances_;
};

} // namespace eng
