#pragma once

#include <string>

namespace eng {
class Node;
class TextLabel;
} // namespace eng

// A layout may lack a node its screen fills in; these do nothing for a missing (null) one.
namespace OptionalNode {

void setLabel(eng::TextLabel* target, const std::string& text);
void setShown(eng::Node* node, bool shown);

} // namespace OptionalNode
