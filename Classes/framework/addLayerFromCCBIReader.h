#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/layout/AnimationManagerDelegate.h"
#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Node.h"

#include <string>
#include <vector>

namespace kvLayoutLoading {
// Reads the file on the shared loader registry; null when nothing could be read. The node is
// autoreleased and not yet added anywhere.
eng::Node* readLayout(const std::string& file, const std::string& rootName,
                      const std::vector<std::string>* substitution, eng::AnimationManager*& manager);
// Visibility, animation manager, delegate, anchor flag, then added to parent.
void attach(eng::Node* node, eng::AnimationManager* manager, eng::Node* parent, bool visible,
            eng::AnimationManagerDelegate* delegate, bool ignoreAnchor);
} // namespace kvLayoutLoading

// Reads a layout file as a layer of class T under parent. A root that is not a T (or derived
// from it) is a failed load: null, and nothing is added.
template <class T>
T* addLayerFromCCBIReader(const std::string& file, eng::Node* parent, const std::string& rootName,
                          bool visible, eng::AnimationManagerDelegate* delegate, bool ignoreAnchor,
                          const std::vector<std::string>* substitution) {
    if (!parent)
        return nullptr;
    eng::AnimationManager* manager = nullptr;
    T* layer = dynamic_cast<T*>(kvLayoutLoading::readLayout(file, rootName, substitution, manager));
    if (!layer)
        return nullptr;
    kvLayoutLoading::attach(layer, manager, parent, visible, delegate, ignoreAnchor);
    return layer;
}

// Plain form with fixed flags: anchor point ignored, no substitution list.
template <class T>
T* addLayerFromCCBIReader(const std::string& file, eng::Node* parent, const std::string& rootName,
                          bool visible, eng::AnimationManagerDelegate* delegate) {
    return addLayerFromCCBIReader<T>(file, parent, rootName, visible, delegate, true, nullptr);
}

// Area-button form: always visible, the layer's own completion interface, anchor point ignored.
template <class T>
T* addLayerFromCCBIReader(const std::string& file, eng::Node* parent, const std::string& rootName) {
    return addLayerFromCCBIReader<T>(file, parent, rootName, true, nullptr, true, nullptr);
}
