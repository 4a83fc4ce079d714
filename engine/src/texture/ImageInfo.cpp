/*
 * Finds an image's pixel size without decoding it. A name is resolved to a file whose PNG header
 * is read; if that gives no size, the images.json manifest under the package root is searched
 * instead. The manifest is parsed once and kept with the root it came from, until the root changes
 * or a purge or reset hook drops it.
 */
#include "eng/texture/ImageInfo.h"

#include "eng/base/JsonParse.h"
#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/storage/FileUtils.h"

#include <fstream>
#include <json/json.h>
#include <memory>
#include <sstream>
#include <vector>

namespace eng {

namespace {

struct ManifestCache {
    // Means that a read was attempted, not that it succeeded.
    bool loaded = false;
    std::string root; // the resource root it was read from
    std::map<std::string, std::pair<int, int>> sizes;
};

ManifestCache& cache() {
    static ManifestCache c;
    static const bool hooked = [] {
        Director::instance()->addPurgeHook(&ImageInfo::purgeManifest);
        addResetHook(&ImageInfo::purgeManifest);
        return true;
    }();
    (void)hooked;
    return c;
}

// Widening before the shift keeps a first byte of 0x80 or more from overflowing a signed int. The
// bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

// Writes width and height only on success.
bool ImageInfo::readPngSize(const unsigned char* b, size_t length, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    if (length < 24)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (b[i] != kSignature[i])
            return false;
    }
    // The chunk length is at offset 8, its type at 12, the width at 16 and the height at 20, hence
    // the minimum of 24 bytes.
    if (bigEndian32(b + 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
        return false;
    const std::uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
    // The format allows up to 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return false;
    // The upper limit checked above also makes these casts to int exact.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The reference points into the cache, whose contents change on a purge or after a change of root.
const std::map<std::string, std::pair<int, int>>& ImageInfo::manifest() {
    ManifestCache& c = cache();
    const std::string root = FileUtils::getInstance()->getPackageRoot();
    if (c.loaded && c.root == root)
        return c.sizes;
    // Set before reading, so a missing or malformed manifest is remembered as empty and not read
    // again on each lookup.
    c.loaded = true;
    c.root = root;
    c.sizes.clear();

    // Joined without a separator, so the root has to end with its own.
    std::ifstream in(root + "images.json", std::ios::binary);
    if (!in)
        return c.sizes;
    std::stringstream text;
    text << in.rdbuf();
    Json::Value value;
    if (!parseJson(text.str(), value) || !value.isObject())
        return c.sizes;
    for (const auto& name : value.getMemberNames()) {
        const Json::Value& entry = value[name];
        // A bad entry is skipped and the others still load.
        if (!entry.isArray() || entry.size() != 2 || !entry[0].isNumeric() || !entry[1].isNumeric())
            continue;
        const double w = entry[0].asDouble(), h = entry[1].asDouble();
        if (w < 0 || h < 0 || w > 1e6 || h > 1e6)
            continue;
        // The bounds keep the casts in range, and fractions are cut off: [64, 32.9] is stored as
        // 64 by 32.
        c.sizes[name] = {static_cast<int>(w), static_cast<int>(h)};
    }
    return c.sizes;
}

bool ImageInfo::manifestEntry(const std::string& name, std::string& key, int& width, int& height) {
    const auto& sizes = manifest();
    if (sizes.empty())
        return false;
    // Entries stand for files under the resource root and are found the way the search paths find
    // files there: "X.png" matches an entry "images/X.png" when "images/" is searched.
    FileUtils* fu = FileUtils::getInstance();
    const std::string root = fu->getPackageRoot();
    std::vector<std::string> prefixes;
    for (const auto& dir : fu->getSearchPaths()) {
        // Turns a search path under the root into a manifest prefix: with root "res/",
        // "res/images/" becomes "images/". Paths elsewhere cannot match an entry and are left out.
        if (dir.compare(0, root.size(), root) == 0)
            prefixes.push_back(dir.substr(root.size()));
    }
    // With no search path under the root, the name is still tried directly beneath it.
    if (prefixes.empty())
        prefixes.emplace_back();
    // The first match wins, so an earlier search path takes precedence over a later one, whatever
    // the resolution folder.
    for (const auto& prefix : prefixes) {
        for (const auto& resolution : fu->getSearchResolutionsOrder()) {
            std::string candidate = prefix;
            candidate += resolution;
            candidate += name;
            auto it = sizes.find(candidate);
            if (it != sizes.end()) {
                key = it->first;
                width = it->second.first;
                height = it->second.second;
                return true;
            }
        }
    }
    return false;
}

void ImageInfo::purgeManifest() {
    // Clearing the flag is enough to force a new read; the stored root is overwritten then.
    cache().loaded = false;
    cache().sizes.clear();
}

// Gives an absolute path, or an empty string when the name is refused or nothing is found.
std::string ImageInfo::resolvedFile(const std::string& name) {
    FileUtils* fu = FileUtils::getInstance();
    if (name.empty() || !(fu->isAbsolutePath(name) || FileUtils::isSafeRelativeName(name)))
        return {};
    if (fu->isAbsolutePath(name))
        return fu->isFileExist(name) ? name : std::string();
    // A relative name is looked up once; the path found was checked by that lookup.
    const std::string full = fu->fullPathForFilename(name);
    // A result that is not absolute is treated as not found.
    return fu->isAbsolutePath(full) ? full : std::string();
}

bool ImageInfo::find(const std::string& name, Found& out) {
    return findResolved(name, resolvedFile(name), out);
}

// Takes the path from resolvedFile() so that a caller who already has it avoids a second lookup.
// An empty file goes straight to the manifest.
bool ImageInfo::findResolved(const std::string& name, const std::string& file, Found& out) {
    if (name.empty())
        return false;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        int w = 0, h = 0;
        // gcount() is 0 if the file did not open and below 24 if it is short; both fail the check
        // and fall through to the manifest, as does a file that is not PNG.
        if (readPngSize(header, static_cast<size_t>(in.gcount()), w, h)) {
            out.key = file;
            out.pixelsWide = w;
            out.pixelsHigh = h;
            return true;
        }
    }
    if (!FileUtils::isSafeRelativeName(name))
        return false;
    int w = 0, h = 0;
    std::string key;
    if (!manifestEntry(name, key, w, h))
        return false;
    // Here the key is the manifest's entry name, whereas a hit on disk reports the file path.
    out.key = key;
    out.pixelsWide = w;
    out.pixelsHigh = h;
    return true;
}

} // namespace eng
