/*
 * Builds a nine-slice sprite from layout properties. The image, sheet and inset properties are
 * read first, then either an image file or a sheet's frame is loaded into the sprite. The insets
 * follow once the loaded size is known, and the general node properties come last. A failed load
 * leaves a note with the reader and does not stop the node from being set up.
 */
#include "eng/layout/NineSliceSpriteLoader.h"

#include "eng/layout/LayoutNineSliceSprite.h"
#include "eng/layout/LayoutProperties.h"
#include "eng/layout/LayoutReader.h"
#include "eng/texture/SpriteFrameCache.h"

namespace eng {

NineSliceSpriteLoader* NineSliceSpriteLoader::loader() {
    auto* loader = new NineSliceSpriteLoader();
    loader->autorelease();
    return loader;
}

Node* NineSliceSpriteLoader::createNode(Node* parent, LayoutReader* reader) {
    return LayoutNineSliceSprite::create();
}

void NineSliceSpriteLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p,
                                            LayoutReader* reader) {
    std::string image, frame, sheet;
    bool hasImage = p.getString("image", image);
    bool hasFrame = p.getString("frame", frame);
    p.getString("sheet", sheet);
    Rect rect, borders;
    bool hasRect = p.getRect("rect", rect);
    bool hasInsets = p.getRect("insets", borders);
    if (hasImage && hasFrame)
        p.report("give \"image\" or \"frame\", not both");

    auto* sprite = dynamic_cast<LayoutNineSliceSprite*>(node);
    if (sprite && (hasImage || hasFrame)) {
        bool loaded = false;
        // An image of 100 x 60 with insets of origin (10, 8) and size (20, 12) gives a centre at
        // (10, 8) of 70 x 40.
        auto centre = [&](const Size& image) {
            // The file gives border widths; the sprite keeps the centre slice's rectangle.
            return Rect(borders.origin.x, borders.origin.y,
                        image.width - borders.origin.x - borders.size.width,
                        image.height - borders.origin.y - borders.size.height);
        };
        // When both names are given, the image wins. The "rect" applies to an image alone.
        if (hasImage) {
            loaded = sprite->loadImage(image, hasRect ? &rect : nullptr, nullptr);
        } else {
            // The sheet is loaded only when the cache does not know the frame yet.
            if (!sheet.empty() && !SpriteFrameCache::getInstance()->spriteFrameByName(frame))
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
            loaded = sprite->loadFrame(frame, nullptr);
        }
        if (!loaded)
            reader->note("image \"" + (hasImage ? image : frame) +
                         "\" is missing; the nine-slice sprite stays empty");
        else if (hasInsets)
            sprite->setCapInsets(centre(sprite->getImageRect().size));
    }
    NodeLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
