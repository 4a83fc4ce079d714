#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// An image as the engine knows it headless: a key, a pixel size and the sampling parameters. Pixels
// are kept only for images made from data in memory.
class Texture2D : public Ref {
public:
    // Sampling constants with their usual graphics-library values.
    static constexpr unsigned int kNearest = 0x2600;
    static constexpr unsigned int kLinear = 0x2601;
    static constexpr unsigned int kRepeat = 0x2901;
    static constexpr unsigned int kClampToEdge = 0x812F;

    struct TexParams {
        unsigned int minFilter = kLinear;
        unsigned int magFilter = kLinear;
        unsigned int wrapS = kClampToEdge;
        unsigned int wrapT = kClampToEdge;
        bool operator==(const TexParams& o) const {
            return minFilter == o.minFilter && magFilter == o.magFilter && wrapS == o.wrapS &&
                   wrapT == o.wrapT;
        }
    };

    // Autoreleased; null for a negative size.
    static Texture2D* create(const std::string& key, int pixelsWide, int pixelsHigh);
    static Texture2D* createWithData(const std::string& key, const std::vector<std::uint8_t>& rgba,
                                     int pixelsWide, int pixelsHigh);

    const std::string& getKey() const { return key_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const;
    // In points (the content scale is 1).
    Size getContentSize() const { return getContentSizeInPixels(); }
    const std::vector<std::uint8_t>& getData() const { return data_; }

    void setTexParameters(const TexParams& params) { params_ = params; }
    void setTexParameters(unsigned int minFilter, unsigned int magFilter, unsigned int wrapS,
                          unsigned int wrapT);
    const TexParams& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return params_.minFilter == kLinear && params_.magFilter == kLinear; }
    bool hasPremultipliedAlpha() const { return true; }

private:
    friend class TextureCache; // makes the textures it owns without the pool
    Texture2D(std::string key, int pixelsWide, int pixelsHigh)
        : key_(std::move(key)), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh) {}

    std::string key_;
    int pixelsWide_;
    int pixelsHigh_;
    TexParams params_;
    std::vector<std::uint8_t> data_;
};

} // namespace eng
