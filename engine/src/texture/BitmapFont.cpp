/*
 * Reads line height and character advances from a text font description and uses them to measure
 * strings. load() resolves the name to a full path, parses on a cache miss and keeps the font in a
 * shared map that owns one reference to it. Purge and reset hooks empty that map.
 */
#include "eng/texture/BitmapFont.h"

#include "eng/base/Reset.h"
#include "eng/base/Utf8.h"
#include "eng/director/Director.h"
#include "eng/storage/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace eng {

namespace {

std::map<std::string, BitmapFont*>& fonts() {
    static std::map<std::string, BitmapFont*> cache;
    // The initializer runs once, so the hooks are registered a single time, on first use of the
    // cache.
    static const bool hooked = [] {
        Director::instance()->addPurgeHook(&BitmapFont::purgeCache);
        addResetHook(&BitmapFont::purgeCache);
        return true;
    }();
    (void)hooked;
    return cache;
}

// The key=value pairs of one line after its tag; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        ++i;
    tag = line.substr(tagStart, i - tagStart);
    while (true) {
        skipSpace();
        if (i >= line.size())
            break;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // Quoted values may hold spaces: face="My Font" gives My Font. Without a closing
                // quote the rest of the line is taken.
                const size_t close = line.find('"', i + 1);
                const size_t end = close == std::string::npos ? line.size() : close;
                value = line.substr(i + 1, end - i - 1);
                i = close == std::string::npos ? line.size() : close + 1;
            } else {
                const size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    ++i;
                value = line.substr(start, i - start);
            }
        }
        // A stray '=' yields an empty key, which is dropped after its value has been consumed. A
        // repeated key keeps its last value.
        if (!key.empty())
            out[key] = value;
    }
    return out;
}

// The whole value must be a number, so "12px" fails. out may be changed even then and counts only
// on true; strtol saturates on overflow, which the callers' range checks reject.
bool toInt(const std::map<std::string, std::string>& fields, const char* key, long& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(it->second.c_str(), &end, 10);
    return end && *end == '\0';
}

} // namespace

BitmapFont* BitmapFont::parse(const std::string& text) {
    auto* font = new BitmapFont();
    // Autoreleasing at once means the null return at the end needs no cleanup.
    font->autorelease();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string tag;
        const auto fields = fieldsOf(line, tag);
        long v = 0;
        if (tag == "common") {
            if (toInt(fields, "lineHeight", v) && v > 0 && v < 100000)
                font->lineHeight_ = static_cast<int>(v);
        } else if (tag == "char") {
            long id = 0;
            // Both ranges are checked before the narrowing casts. Negative advances are allowed,
            // and a character that fails is skipped without rejecting the font.
            if (toInt(fields, "id", id) && id >= 0 && id <= 0x10FFFF && toInt(fields, "xadvance", v) &&
                v > -100000 && v < 100000)
                font->advances_[static_cast<char32_t>(id)] = static_cast<int>(v);
        }
    }
    // A positive line height is the one thing required; a font with no characters is still
    // returned.
    return font->lineHeight_ > 0 ? font : nullptr;
}

BitmapFont* BitmapFont::load(const std::string& fntFile) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string full = fu->fullPathForFilename(fntFile);
    auto it = fonts().find(full);
    // The cache owns this pointer, so a caller that keeps it beyond a purge must retain it.
    if (it != fonts().end())
        return it->second;
    std::vector<unsigned char> bytes;
    // Failures are not cached, so a later call tries the file again.
    if (!fu->getFileData(full, bytes))
        return nullptr;
    BitmapFont* font = parse(std::string(bytes.begin(), bytes.end()));
    if (!font)
        return nullptr;
    // The font from parse() is only autoreleased; this reference is the cache's own, given back in
    // purgeCache().
    font->retain();
    fonts()[full] = font;
    return font;
}

void BitmapFont::purgeCache() {
    // The map is emptied before anything is released, so code run by a release cannot find a dying
    // font in it. The clear() is needed because a moved-from map has unspecified contents.
    auto cache = std::move(fonts());
    fonts().clear();
    for (auto& entry : cache)
        entry.second->release();
}

// A character the font does not list takes no width.
int BitmapFont::advance(char32_t codePoint) const {
    auto it = advances_.find(codePoint);
    return it == advances_.end() ? 0 : it->second;
}

// The width is that of the widest line. With line height 20 and advances a=10, b=12, c=9, "ab\nc"
// measures 22 by 40. A trailing newline counts as another line.
Size BitmapFont::measure(const std::string& text) const {
    if (text.empty())
        return {};
    long widest = 0, current = 0;
    int lines = 1;
    for (char32_t cp : Utf8::decode(text)) {
        if (cp == U'\n') {
            widest = std::max(widest, current);
            current = 0;
            ++lines;
            continue;
        }
        current += advance(cp);
    }
    // The last line has no newline after it to trigger the comparison in the loop.
    widest = std::max(widest, current);
    return {static_cast<float>(widest), static_cast<float>(lines * lineHeight_)};
}

} // namespace eng
