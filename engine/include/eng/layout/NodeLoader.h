#pragma once

#include "eng/base/Ref.h"

namespace eng {

class LayoutProperties;
class LayoutReader;
class Node;

// Builds and sets up the nodes of one class for the layout reader. This one builds plain nodes; each
// engine kind has a loader derived from it, and game classes derive from the loader of the kind they
// extend, overriding createNode (and the custom-property hooks where they take any).
class NodeLoader : public Ref {
public:
    static NodeLoader* loader();

    // A new (autoreleased) node of the loader's class, or null when its initialisation fails.
    virtual Node* createNode(Node* parent, LayoutReader* reader);
    // Sets the node's properties from the file through its virtual setters. Kinds read their own keys
    // first and then call their base, so that the common keys (position, size, ...) come last.
    virtual void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                                 LayoutReader* reader);
    // Attaches a child read from the file; index counts the children read so far.
    virtual void addChildNode(Node* node, Node* child, int zOrder, unsigned int index);

    // Custom properties of the file; unknown names are ignored.
    virtual void onHandlePropString(Node* node, const char* name, const char* value) {}
    virtual void onHandlePropInteger(Node* node, const char* name, int value) {}
    virtual void onHandlePropCheck(Node* node, const char* name, bool value) {}

protected:
    NodeLoader() = default;
};

} // namespace eng
