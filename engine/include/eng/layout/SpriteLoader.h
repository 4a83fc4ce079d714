#pragma once

#include "eng/layout/NodeLoader.h"

#include <string>

namespace eng {

class Sprite;

// Sprites: "image" (a file) or "frame" (a frame name, with an optional atlas "sheet"), "flip"
// [x, y] and "blend". A missing image leaves an empty sprite of size 0 x 0 and a note; the read goes on.
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

    // Shows an image file, or a frame (of the given atlas, loaded when needed); false when missing.
    static bool showImage(Sprite* sprite, const std::string& image, const std::string& sheet);

protected:
    SpriteLoader() = default;
};

} // namespace eng
