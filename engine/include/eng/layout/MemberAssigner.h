#pragma once

namespace eng {

class Node;
class Ref;

// Receives the layout nodes that carry a member name. The target is the file's root (or the
// reader's owner); answers whether it took the node.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;
    virtual bool onAssignMember(Ref* target, const char* memberName, Node* node) = 0;
};

} // namespace eng
