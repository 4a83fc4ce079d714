#pragma once

#include "eng/node/Node.h"

// The first node of kind T in a tree, the root itself first, then depth first; null when none.
template <class T> T* findInTree(eng::Node* node) {
    if (!node)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(node))
        return found;
    for (eng::Node* child : node->getChildren())
        if (T* found = findInTree<T>(child))
            return found;
    return nullptr;
}
