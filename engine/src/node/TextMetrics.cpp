/*
 * Measures and wraps text with a fixed width table instead of real font data, so results depend
 * only on the text, size and box. Widths are summed as whole units and turned into points at the
 * end, which avoids rounding per character. contentSize asks lines to split the text at newlines,
 * and lines calls wrapParagraph for each paragraph when a wrap width is given.
 */
#include "eng/node/TextMetrics.h"

#include "eng/base/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool isSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t';
}

// A negative size measures like size 0.
double toPoints(long units, float fontSize) {
    // A unit is a twentieth of the font size: 11 units are 11 points at size 20 and 22 points at
    // size 40.
    return static_cast<double>(std::max(fontSize, 0.0f)) * units / 20.0;
}

} // namespace

// Control characters take no room, printable ASCII takes 11 units and everything above the control
// ranges takes 20. A tab is tested first because it would otherwise count as a control character;
// it is as wide as four ASCII characters.
int TextMetrics::units(char32_t cp) {
    if (cp == U'\t')
        return 4 * 11;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return 0;
    if (cp <= 0x7E)
        return 11;
    return 20;
}

double TextMetrics::advance(char32_t codePoint, float fontSize) {
    return toPoints(units(codePoint), fontSize);
}

float TextMetrics::lineHeight(float fontSize) {
    // Rounded up to whole points: size 12 gives 15, size 10 gives 13 from 12.5.
    return std::ceil(1.25f * std::max(fontSize, 0.0f));
}

double TextMetrics::lineWidth(const std::string& text, float fontSize) {
    long total = 0;
    for (char32_t cp : Utf8::decode(text))
        total += units(cp);
    return toPoints(total, fontSize);
}

// Fills lines greedily, token by token. At size 20 and width 50, "ab cd" needs 22 + 11 + 22 = 55
// points, so it becomes "ab" and "cd", and the space between them is dropped.
void TextMetrics::wrapParagraph(const std::vector<char32_t>& cps, float fontSize, float wrapWidth,
                                std::vector<std::string>& out) {
    const auto fits = [&](long u) { return toPoints(u, fontSize) <= wrapWidth; };
    std::vector<char32_t> line;
    long lineUnits = 0; // without the pending spaces
    std::vector<char32_t> spaces;
    long spaceUnits = 0;
    bool wrapped = false; // spaces at the start of a wrapped line are dropped

    const auto flush = [&] {
        out.push_back(Utf8::encode(line));
        line.clear();
        lineUnits = 0;
        spaces.clear();
        spaceUnits = 0;
        wrapped = true;
    };
    // A token that does not fit even on a line of its own breaks between code points.
    const auto placeOnFreshLine = [&](const std::vector<char32_t>& token) {
        for (char32_t cp : token) {
            const int u = units(cp);
            // The empty-line test lets one code point through even if it is wider than the wrap
            // width, so every line makes progress.
            if (!line.empty() && !fits(lineUnits + u))
                flush();
            line.push_back(cp);
            lineUnits += u;
        }
    };

    size_t i = 0;
    while (i < cps.size()) {
        if (isSpace(cps[i])) {
            // Spaces wait here until a token follows on the same line, so trailing spaces never
            // reach the output.
            if (!line.empty() || !wrapped) {
                spaces.push_back(cps[i]);
                spaceUnits += units(cps[i]);
            }
            ++i;
            continue;
        }
        std::vector<char32_t> token;
        // A 20-unit code point is a token by itself, so a line may break on either side of it;
        // narrower ones stay together as a word.
        if (units(cps[i]) == 20) {
            token.push_back(cps[i++]);
        } else {
            while (i < cps.size() && !isSpace(cps[i]) && units(cps[i]) != 20)
                token.push_back(cps[i++]);
        }
        long tokenUnits = 0;
        for (char32_t cp : token)
            tokenUnits += units(cp);

        if (fits(lineUnits + spaceUnits + tokenUnits)) {
            line.insert(line.end(), spaces.begin(), spaces.end());
            lineUnits += spaceUnits;
            spaces.clear();
            spaceUnits = 0;
            line.insert(line.end(), token.begin(), token.end());
            lineUnits += tokenUnits;
            continue;
        }
        // The line is empty when leading spaces alone push the first token out. They are then
        // dropped without emitting a blank line.
        if (!line.empty())
            flush();
        spaces.clear();
        spaceUnits = 0;
        placeOnFreshLine(token);
    }
    // A paragraph that is empty or only spaces still yields one empty line, which keeps its
    // height.
    if (!line.empty() || !wrapped)
        out.push_back(Utf8::encode(line));
}

// Empty text has no lines, but a trailing newline counts: "a\n" gives "a" and an empty line. A
// wrap width of zero or less turns wrapping off.
std::vector<std::string> TextMetrics::lines(const std::string& text, float fontSize, float wrapWidth) {
    std::vector<std::string> out;
    if (text.empty())
        return out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapWidth > 0)
            wrapParagraph(Utf8::decode(paragraph), fontSize, wrapWidth, out);
        else
            out.push_back(paragraph);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// With a positive width the box keeps that width, and its height if positive, else the height of
// the wrapped lines. Without a width the height in dimensions is ignored: "abc" at size 20
// measures 33x25.
Size TextMetrics::contentSize(const std::string& text, float fontSize, const Size& dimensions) {
    const float lh = lineHeight(fontSize);
    if (dimensions.width > 0) {
        const auto n = lines(text, fontSize, dimensions.width).size();
        return {dimensions.width, dimensions.height > 0 ? dimensions.height : lh * static_cast<float>(n)};
    }
    const auto all = lines(text, fontSize);
    double widest = 0;
    for (const auto& line : all)
        widest = std::max(widest, lineWidth(line, fontSize));
    return {static_cast<float>(std::ceil(widest)), lh * static_cast<float>(all.size())};
}

} // namespace eng
