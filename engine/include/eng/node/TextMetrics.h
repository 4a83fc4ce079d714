#pragma once

#include "eng/base/Geometry.h"

#include <string>
#include <vector>

namespace eng {

// The text metric of every label (there are no fonts headless; the font name is recorded and ignored).
// At font size S a code point from U+0020 to U+007E advances 0.55·S, any other printable code point
// 1.0·S, a tab four spaces, and control characters nothing. A line is ceil(1.25·S) high.
// Without a wrap width a label is (ceil(widest line), lines × line height). With a wrap width w > 0
// lines wrap greedily at spaces; a word wider than w breaks between code points, and a wide (non-ASCII)
// code point may break anywhere. "\n" always breaks. An empty text has no lines.
class TextMetrics {
public:
    static double advance(char32_t codePoint, float fontSize);
    static float lineHeight(float fontSize);
    // Width of the text as one line.
    static double lineWidth(const std::string& text, float fontSize);
    // The lines the text is shown in (wrapWidth <= 0: split at "\n" only).
    static std::vector<std::string> lines(const std::string& text, float fontSize, float wrapWidth = 0);
    // The content size of a label with these dimensions: a zero width measures the text; a width w > 0
    // wraps at w and gives (w, dimensions height when above 0, else lines × line height).
    static Size contentSize(const std::string& text, float fontSize, const Size& dimensions = Size());

private:
    // Advance in twentieths of the font size (exact integers, so sums do not drift).
    static int units(char32_t codePoint);
    static void wrapParagraph(const std::vector<char32_t>& paragraph, float fontSize, float wrapWidth,
                              std::vector<std::string>& out);
};

} // namespace eng
