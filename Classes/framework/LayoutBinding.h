#pragma once

#include "eng/base/Selectors.h"

#include <span>
#include <string>

namespace eng {
class Node;
}

// The member and selector hooks of the layout-loaded layers: layout names matched the way the
// layout files spell them.
namespace LayoutBinding {

// True when a name given by a layout file (a member or a timeline) is the expected one, letter
// case aside.
bool sameName(const char* name, const char* member);
inline bool sameName(const char* name, const std::string& member) {
    return sameName(name, member.c_str());
}

// When name is member, out takes the node as a T (null when the node is of another kind) and the
// binding is done.
template <class T> bool bind(const char* name, const char* member, eng::Node* node, T*& out) {
    if (!sameName(name, member))
        return false;
    out = dynamic_cast<T*>(node);
    return true;
}

// The same for a member name put together at run time (numbered slots).
template <class T> bool bind(const char* name, const std::string& member, eng::Node* node, T*& out) {
    return bind(name, member.c_str(), node, out);
}

struct Selector {
    const char* name;
    eng::SEL_MenuHandler handler;
};

// The handler listed under the selector name (matched exactly), or null.
eng::SEL_MenuHandler findSelector(std::span<const Selector> table, const char* name);

} // namespace LayoutBinding
