/*
 * Builds sprites from an image file or a sprite frame. The picture and blend mode are set first,
 * then NodeLoader applies the general properties, and the flip comes last because it changes the
 * scale they set. A picture that cannot be loaded is noted with the reader and the remaining
 * properties still apply.
 */
#include "eng/layout/SpriteLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/layout/LayoutReader.h"
#include "eng/node/Sprite.h"
#include "eng/texture/SpriteFrameCache.h"

namespace eng {

SpriteLoader* SpriteLoader::loader() {
    auto* loader = new SpriteLoader();
    loader->autorelease();
    return loader;
}

Node* SpriteLoader::createNode(Node* parent, LayoutReader* reader) {
    return Sprite::create();
}

// With a sheet, the name must be a frame: the sheet is loaded if the cache lacks the frame, and
// there is no fallback to a file. Without one, a cached frame is preferred and the name is
// otherwise taken as an image file. False means that nothing could be shown.
bool SpriteLoader::showImage(Sprite* sprite, const std::string& image, const std::string& sheet) {
    if (!sheet.empty()) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        if (!cache->spriteFrameByName(image))
            cache->addSpriteFramesWithFile(sheet);
        return sprite->initWithSpriteFrameName(image);
    }
    if (SpriteFrameCache::getInstance()->spriteFrameByName(image))
        return sprite->initWithSpriteFrameName(image);
    return sprite->initWithFile(image);
}

void SpriteLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    std::string image, frame, sheet, blend;
    bool hasImage = p.getString("image", image);
    bool hasFrame = p.getString("frame", frame);
    p.getString("sheet", sheet);
    if (hasImage && hasFrame)
        p.report("give \"image\" or \"frame\", not both");
    // If both names are given, the image is used and the frame is not tried, even when the image
    // fails.
    if (sprite && hasImage && !sprite->initWithFile(image))
        reader->note("image \"" + image + "\" is missing; the sprite stays empty");
    else if (sprite && hasFrame && !hasImage && !showImage(sprite, frame, sheet))
        reader->note("frame \"" + frame + "\"" + (sheet.empty() ? "" : " of \"" + sheet + "\"") +
                     " is missing; the sprite stays empty");
    if (p.getEnum("blend", {"normal", "additive"}, blend) && sprite)
        sprite->setBlendFunc(blend == "additive" ? BlendFunc::additive() : BlendFunc::alphaPremultiplied());
    NodeLoader::parseProperties(node, parent, p, reader);

    // A flip is a negative scale, applied over the file's scale.
    const Json::Value& flip = p.raw("flip");
    if (!flip.isNull()) {
        // A malformed flip is reported and changes neither axis.
        if (!flip.isArray() || flip.size() != 2 || !flip[0].isBool() || !flip[1].isBool()) {
            p.report("\"flip\" must be [bool, bool]");
        } else {
            // A scale of 2 with a flip of [true, false] ends as -2 across and 2 down.
            if (flip[0].asBool())
                node->setScaleX(-node->getScaleX());
            if (flip[1].asBool())
                node->setScaleY(-node->getScaleY());
        }
    }
}

} // namespace eng
