#pragma once

#include <string>

namespace eng {

class Node;

// The member name each layout node was read with, so that tests and the host can find nodes by
// their layout name. Entries go away with their nodes.
class LayoutNames {
public:
    static void set(const Node* node, const std::string& name);
    // Null when the node carries no member name.
    static const std::string* get(const Node* node);
    static size_t size();
};

} // namespace eng
