/*
 * Forwards text and visibility changes to layout nodes after a null check, sparing callers their
 * own.
 */
#include "framework/OptionalNode.h"

#include "eng/node/Node.h"
#include "eng/node/TextLabel.h"

namespace OptionalNode {

void setLabel(eng::TextLabel* target, const std::string& text) {
    if (target)
        target->setString(text);
}

void setShown(eng::Node* node, bool shown) {
    if (node)
        node->setVisible(shown);
}

} // namespace OptionalNode
