#pragma once

#include "eng/layout/NodeLoader.h"

namespace eng {

// Builds plain scenes; the base of the game's scene loaders.
class SceneLoader : public NodeLoader {
public:
    static SceneLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;

protected:
    SceneLoader() = default;
};

} // namespace eng
