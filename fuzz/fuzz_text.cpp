// Text and image headers from downloaded files: the text metric, code-point stepping, bitmap-font
// metrics and PNG headers must take any bytes, and wrapped lines must fit their width.
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Utf8.h"
#include "eng/node/TextMetrics.h"
#include "eng/texture/BitmapFont.h"
#include "eng/texture/ImageInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PoolScope scope;
    if (size < 2)
        return 0;
    const float fontSize = static_cast<float>(data[0] % 64);
    const float width = static_cast<float>(data[1]) * 2;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const size_t n = eng::Utf8::length(text);
    if (eng::Utf8::length(eng::Utf8::truncate(text, n / 2)) != n / 2)
        std::abort();
    if (n > 0 && eng::Utf8::length(eng::Utf8::dropLast(text)) != n - 1)
        std::abort();

    for (const std::string& line : eng::TextMetrics::lines(text, fontSize, width)) {
        if (width > 0 && eng::Utf8::length(line) > 1 && eng::TextMetrics::lineWidth(line, fontSize) > width)
            std::abort(); // only a single code point may be wider than the line
        if (line.find('\n') != std::string::npos)
            std::abort();
    }
    const eng::Size size2 = eng::TextMetrics::contentSize(text, fontSize, eng::Size(width, 0));
    if (size2.width < 0 || size2.height < 0)
        std::abort();

    if (eng::BitmapFont* font = eng::BitmapFont::parse(text)) {
        if (font->getLineHeight() <= 0)
            std::abort();
        font->measure(text);
    }
    int w = 0, h = 0;
    if (eng::ImageInfo::readPngSize(data, size, w, h) && (w <= 0 || h <= 0))
        std::abort();
    return 0;
}
