/*
 * Describes a texture by key, pixel size, sampling parameters and optional RGBA bytes. The static
 * creators return autoreleased objects, or null for a negative dimension; zero is accepted.
 */
#include "eng/texture/Texture2D.h"

namespace eng {

Texture2D* Texture2D::create(const std::string& key, int pixelsWide, int pixelsHigh) {
    if (pixelsWide < 0 || pixelsHigh < 0)
        return nullptr;
    auto* t = new Texture2D(key, pixelsWide, pixelsHigh);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithData(const std::string& key, const std::vector<std::uint8_t>& rgba,
                                     int pixelsWide, int pixelsHigh) {
    // Size checking is left to create; the bytes are stored without comparing their count with the
    // dimensions.
    Texture2D* t = create(key, pixelsWide, pixelsHigh);
    if (t)
        t->data_ = rgba;
    return t;
}

Size Texture2D::getContentSizeInPixels() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
}

void Texture2D::setTexParameters(unsigned int minFilter, unsigned int magFilter, unsigned int wrapS,
                                 unsigned int wrapT) {
    params_ = TexParams{minFilter, magFilter, wrapS, wrapT};
}

void Texture2D::setAntiAliasTexParameters() {
    // Only the filters change, so wrap modes chosen through setTexParameters survive.
    params_.minFilter = kLinear;
    params_.magFilter = kLinear;
}

void Texture2D::setAliasTexParameters() {
    params_.minFilter = kNearest;
    params_.magFilter = kNearest;
}

} // namespace eng
