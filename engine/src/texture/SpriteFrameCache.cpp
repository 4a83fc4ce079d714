/*
 * Maps names to sprite frames and remembers which atlas file supplied them. A load resolves the
 * atlas's texture, parses the entries into frames and passes them to put, which records the owning
 * file; files_ keeps the list of names per atlas. The two maps may disagree on purpose: a frame
 * can be dropped or taken over by another atlas while the old list still names it, so
 * isAtlasLoaded checks the list against frames_ before a load is skipped. The cache holds one
 * reference on each stored frame, and lookups hand out borrowed pointers.
 */
#include "eng/texture/SpriteFrameCache.h"

#include "eng/base/Bool.h"
#include "eng/base/Dictionary.h"
#include "eng/base/Double.h"
#include "eng/base/Integer.h"
#include "eng/base/Reset.h"
#include "eng/base/String.h"
#include "eng/storage/Plist.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/texture/TextureCache.h"

#include <cstdio>

namespace eng {

namespace {

SpriteFrameCache* g_instance = nullptr;

// The pointer refers to the string inside value, so it is good only while that object lives. A
// missing value or one of another type gives null.
const std::string* textOf(Ref* value) {
    auto* s = dynamic_cast<String*>(value);
    return s ? &s->getString() : nullptr;
}

// Accepts a Bool, an Integer or a String, as the flag may be stored as any of these. An absent key
// counts as false.
bool boolOf(Ref* value) {
    if (auto* b = dynamic_cast<Bool*>(value))
        return b->getValue();
    if (auto* i = dynamic_cast<Integer*>(value))
        return i->getValue() != 0;
    if (auto* s = dynamic_cast<String*>(value))
        return s->boolValue();
    return false;
}

// "{a,b}" with optional spaces.
bool parsePair(const std::string& text, float& a, float& b) {
    // Receives the first non-blank character after the pair; if there is one, sscanf returns 3 and
    // the text is rejected.
    char tail = 0;
    return std::sscanf(text.c_str(), " { %f , %f } %c", &a, &b, &tail) == 2;
}

// "{{x,y},{w,h}}"
bool parseRect(const std::string& text, Rect& out) {
    // Parsed into locals so that out stays untouched on failure. "{{2,4},{30,20}}" gives origin
    // 2,4 and size 30 by 20; a negative width or height is refused.
    float x = 0, y = 0, w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } } %c", &x, &y, &w, &h, &tail) != 4)
        return false;
    if (w < 0 || h < 0)
        return false;
    out = Rect(x, y, w, h);
    return true;
}

// Keeps the slash so that a file name can be appended directly: "ui/hud.plist" gives "ui/", and
// "hud.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts as an extension only after the last slash: "ui/hud.plist" becomes "ui/hud.png",
// while "a.b/hud" becomes "a.b/hud.png".
std::string withPngExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) {
        g_instance = new SpriteFrameCache();
        addResetHook(&SpriteFrameCache::destroyInstance);
    }
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

// Takes one reference of the frame's.
void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& file) {
    // With a name already present, the later frame wins and its file becomes the owner. If a.plist
    // and then b.plist both supply "coin", removing a.plist leaves "coin" in place, and adding
    // a.plist again reloads it.
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second.frame->release();
        it->second = Entry{frame, file};
    } else {
        frames_.emplace(name, Entry{frame, file});
    }
}

// An atlas counts as loaded only while all its listed names are present and still owned by it. One
// that produced no usable frames has an empty list and counts as loaded.
bool SpriteFrameCache::isAtlasLoaded(const std::string& plist) const {
    auto file = files_.find(plist);
    if (file == files_.end())
        return false;
    for (const auto& name : file->second) {
        auto it = frames_.find(name);
        if (it == frames_.end() || it->second.file != plist)
            return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return load(plist, &textureFile);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string* textureFile) {
    // This comes before textureFile is looked at, so a different image name has no effect on an
    // atlas that is fully loaded.
    if (isAtlasLoaded(plist))
        return true;
    Dictionary* root = Plist::readDictionary(plist);
    if (!root)
        return false;
    auto* frames = dynamic_cast<Dictionary*>(root->objectForKey("frames"));
    if (!frames)
        return false;

    std::string imageName;
    if (textureFile) {
        imageName = *textureFile;
    } else if (auto* meta = dynamic_cast<Dictionary*>(root->objectForKey("metadata"))) {
        if (const std::string* name = textOf(meta->objectForKey("textureFileName")))
            imageName = *name;
    }
    Texture2D* texture = nullptr;
    TextureCache* textures = TextureCache::getInstance();
    if (imageName.empty()) {
        texture = textures->addImage(withPngExtension(plist));
    } else {
        // The image sits beside the atlas; a bare name found through the search paths also does.
        const std::string dir = directoryOf(plist);
        if (!dir.empty())
            texture = textures->addImage(dir + imageName);
        if (!texture)
            texture = textures->addImage(imageName);
    }
    if (!texture)
        return false;

    std::vector<std::string> names;
    for (const auto& [name, value] : *frames) {
        auto* entry = dynamic_cast<Dictionary*>(value);
        const std::string* frameText = entry ? textOf(entry->objectForKey("frame")) : nullptr;
        Rect rect;
        // A malformed entry is skipped and the rest of the atlas still loads.
        if (!frameText || !parseRect(*frameText, rect))
            continue;
        Point offset;
        if (const std::string* text = textOf(entry->objectForKey("offset")))
            parsePair(*text, offset.x, offset.y);
        // Without a usable sourceSize the frame is treated as untrimmed, with the size of its
        // rect.
        Size source = rect.size;
        if (const std::string* text = textOf(entry->objectForKey("sourceSize"))) {
            float w = 0, h = 0;
            if (parsePair(*text, w, h) && w >= 0 && h >= 0)
                source = Size(w, h);
        }
        const bool rotated = boolOf(entry->objectForKey("rotated"));
        // The reference that comes with new passes to the cache, so the frame is neither
        // autoreleased nor retained here.
        put(name, new SpriteFrame(texture, rect, rotated, offset, source), plist);
        names.push_back(name);
    }
    files_[plist] = std::move(names);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // Retained before put releases the old entry: adding the same frame again under its name goes
    // from one reference to two and back, never through zero.
    frame->retain();
    put(name, frame, std::string());
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end())
        return;
    // files_ still lists the name, which makes isAtlasLoaded fail and lets the next add of that
    // atlas restore the frame.
    it->second.frame->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto file = files_.find(plist);
    if (file == files_.end())
        return;
    for (const auto& name : file->second) {
        auto it = frames_.find(name);
        // Frames that another atlas or addSpriteFrame has since put under this name stay.
        if (it != frames_.end() && it->second.file == plist) {
            it->second.frame->release();
            frames_.erase(it);
        }
    }
    files_.erase(file);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means the cache is the last holder. Dropping the frame also drops its
        // reference on the texture, so this has to run before TextureCache::removeUnusedTextures
        // for such textures to go.
        if (it->second.frame->retainCount() == 1) {
            it->second.frame->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are emptied before the first release, so code run by a frame's destruction finds
    // an empty cache.
    auto frames = std::move(frames_);
    frames_.clear();
    files_.clear();
    for (auto& entry : frames)
        entry.second.frame->release();
}

} // namespace eng
