/*
 * Does the type-independent half of loading a layout, while the header's templates check the class
 * of the root in between. readLayout builds the node graph and hands back its animation manager;
 * attach then configures the node and adds it to the parent.
 */
#include "framework/addLayerFromCCBIReader.h"

#include "eng/layout/AnimationManager.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"

namespace kvLayoutLoading {

eng::Node* readLayout(const std::string& file, const std::string& rootName,
                      const std::vector<std::string>* substitution, eng::AnimationManager*& manager) {
    eng::LayoutReader* reader = eng::LayoutReader::create(eng::NodeLoaderLibrary::shared());
    // Only the first pair counts; a shorter list changes nothing.
    if (substitution && substitution->size() >= 2)
        reader->setSubstitution((*substitution)[0], (*substitution)[1]);
    if (!rootName.empty())
        reader->setRootLoaderName(rootName);
    eng::Node* node = reader->readNodeGraphFromFile(file);
    // The manager is null whenever the node is, so callers never see a stale pointer.
    manager = node ? reader->getAnimationManager() : nullptr;
    return node;
}

// Neither node nor parent is checked for null here; the calling template does that first.
void attach(eng::Node* node, eng::AnimationManager* manager, eng::Node* parent, bool visible,
            eng::AnimationManagerDelegate* delegate, bool ignoreAnchor) {
    node->setVisible(visible);
    auto* layer = dynamic_cast<kvCCBLayer*>(node);
    if (layer)
        layer->setAnimationManager(manager);
    if (manager) {
        // A delegate passed in takes precedence over the layer itself.
        if (delegate)
            manager->setDelegate(delegate);
        else if (layer)
            manager->setDelegate(layer);
    }
    node->ignoreAnchorPointForPosition(ignoreAnchor);
    // Added last, so the node joins its parent fully configured.
    parent->addChild(node);
}

} // namespace kvLayoutLoading
