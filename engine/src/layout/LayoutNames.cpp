/*
 * Keeps node names in a side table keyed by address. A hook installed by the first set drops a
 * node's entry when it is destroyed, so a later object at the same address does not inherit the
 * name.
 */
#include "eng/layout/LayoutNames.h"

#include "eng/base/Ref.h"
#include "eng/node/Node.h"

#include <unordered_map>

namespace eng {

namespace {

std::unordered_map<const Ref*, std::string>& names() {
    static std::unordered_map<const Ref*, std::string> map;
    return map;
}

void forget(Ref* object) {
    auto& map = names();
    if (!map.empty())
        map.erase(object);
}

} // namespace

void LayoutNames::set(const Node* node, const std::string& name) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Ref::addDestroyHook(&forget);
    }
    if (node)
        names()[node] = name;
}

// The pointer leads into the table and is valid only while the node's entry exists.
const std::string* LayoutNames::get(const Node* node) {
    auto& map = names();
    auto it = map.find(node);
    return it == map.end() ? nullptr : &it->second;
}

size_t LayoutNames::size() {
    return names().size();
}

} // namespace eng
