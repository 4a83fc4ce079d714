/*
 * Shares one texture per key, so repeated requests for an image return the same object. The cache
 * owns the reference that comes with new and hands out borrowed pointers; a caller that keeps one
 * must retain it. Removal gives up the cache's reference, and a texture held elsewhere lives on
 * without being found here. The placeholder from getNotFoundTexture is held apart from the map and
 * lasts until the cache is destroyed.
 */
#include "eng/texture/TextureCache.h"

#include "eng/base/Reset.h"
#include "eng/director/Director.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/ImageInfo.h"
#include "eng/texture/Texture2D.h"

namespace eng {

namespace {
TextureCache* g_instance = nullptr;
} // namespace

const char* const TextureCache::kNotFoundKey = "/engine/not-found.png";

TextureCache* TextureCache::getInstance() {
    if (!g_instance) {
        g_instance = new TextureCache();
        // The director's purge drops what nothing holds; a reset drops the whole cache.
        Director::instance()->addPurgeHook([] {
            // The hook can run after destroyInstance, which leaves the pointer null.
            if (g_instance)
                g_instance->removeUnusedTextures();
        });
        addResetHook(&TextureCache::destroyInstance);
    }
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
    if (notFound_)
        notFound_->release();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // A file already loaded is handed out without reading its header again.
    const std::string file = ImageInfo::resolvedFile(path);
    if (!file.empty()) {
        const auto loaded = textures_.find(file);
        if (loaded != textures_.end())
            return loaded->second;
    }
    ImageInfo::Found found;
    if (!ImageInfo::findResolved(path, file, found))
        return nullptr;
    // The key found may differ from the resolved file tried above, so the map is searched again
    // before a second texture is made for one key.
    auto it = textures_.find(found.key);
    if (it != textures_.end())
        return it->second;
    auto* texture = new Texture2D(found.key, found.pixelsWide, found.pixelsHigh);
    textures_[found.key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageFromData(const std::string& key, const std::vector<std::uint8_t>& rgba,
                                          int pixelsWide, int pixelsHigh) {
    // An existing key wins and the new pixels are ignored, even if their size differs.
    auto it = textures_.find(key);
    if (it != textures_.end())
        return it->second;
    // Four bytes per pixel are required, so a 2 by 2 image needs at least 16; extra bytes are
    // accepted. The sign tests come first because a negative size cast to size_t would become
    // huge.
    if (key.empty() || pixelsWide < 0 || pixelsHigh < 0 ||
        rgba.size() < static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh) * 4)
        return nullptr;
    auto* texture = new Texture2D(key, pixelsWide, pixelsHigh);
    texture->data_ = rgba;
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end())
        return it->second;
    // An image name: the key it resolves to now, without loading anything.
    ImageInfo::Found found;
    if (!ImageInfo::find(key, found))
        return nullptr;
    it = textures_.find(found.key);
    return it != textures_.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture)
        return;
    // Searches by pointer, as the caller may not know the key. A texture that is not in the map is
    // left alone, so a reference the cache does not own is never released.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    Texture2D* texture = textureForKey(key);
    if (texture)
        removeTexture(texture);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One remaining reference is the cache's own. Sprite frames retain their texture, so it
        // stays while any of its frames lives.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Moved out first so that the map is already empty while textures are being destroyed.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& entry : textures)
        entry.second->release();
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : textures_)
        out.push_back(entry.first);
    return out;
}

Texture2D* TextureCache::getNotFoundTexture() {
    if (!notFound_) {
        // 8 by 8 opaque magenta, so that a missing frame is easy to spot in a dump.
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 64; ++i)
            rgba.insert(rgba.end(), {255, 0, 255, 255});
        notFound_ = new Texture2D(kNotFoundKey, 8, 8);
        notFound_->data_ = std::move(rgba);
    }
    return notFound_;
}

} // namespace eng
