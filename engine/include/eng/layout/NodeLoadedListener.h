#pragma once

namespace eng {

class Node;
class NodeLoader;

// Told when a layout node and all of its children have been read.
class NodeLoadedListener {
public:
    virtual ~NodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

} // namespace eng
