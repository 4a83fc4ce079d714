#pragma once

#include "eng/node/Node.h"
#include "eng/node/RGBAOver.h"

namespace eng {

// A node with an opacity and colour of its own (sprites, labels and bars derive from it).
class NodeRGBA : public RGBAOver<Node> {
public:
    static NodeRGBA* create();

protected:
    NodeRGBA() = default;
};

} // namespace eng
