/*
 * Creates the scene node for a layout; this code adds no property handling of its own.
 */
#include "eng/layout/SceneLoader.h"

#include "eng/node/Scene.h"

namespace eng {

SceneLoader* SceneLoader::loader() {
    auto* loader = new SceneLoader();
    loader->autorelease();
    return loader;
}

Node* SceneLoader::createNode(Node* parent, LayoutReader* reader) {
    return Scene::create();
}

} // namespace eng
