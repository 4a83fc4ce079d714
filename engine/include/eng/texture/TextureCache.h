#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Texture2D;

// Textures by key: images by their resolved path (or manifest name), textures made from data by the
// key they were given. The cache holds one reference; a texture nothing else holds is "unused".
class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops the cache and its textures (they live on while others hold them); for tests and resets.
    static void destroyInstance();

    // The texture of an image file, loaded once; null when the image is missing.
    Texture2D* addImage(const std::string& path);
    // A texture from RGBA bytes (4 per pixel) kept under the key; an existing key keeps its texture.
    // Null when the bytes are fewer than the size needs.
    Texture2D* addImageFromData(const std::string& key, const std::vector<std::uint8_t>& rgba, int pixelsWide,
                                int pixelsHigh);
    // By key, or by an image name that resolves to a cached path; null when not cached.
    Texture2D* textureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Headless there is nothing to re-upload after a lost context; the calls are counted.
    void reloadAllTextures() { ++reloads_; }
    int reloadCount() const { return reloads_; }

    size_t count() const { return textures_.size(); }
    std::vector<std::string> keys() const;

    // A fixed small texture shown where a named frame does not exist; never purged.
    Texture2D* getNotFoundTexture();
    static const char* const kNotFoundKey;

private:
    TextureCache() = default;
    ~TextureCache();

    std::map<std::string, Texture2D*> textures_;
    Texture2D* notFound_ = nullptr;
    int reloads_ = 0;
};

} // namespace eng
