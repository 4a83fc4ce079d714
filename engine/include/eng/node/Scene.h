#pragma once

#include "eng/node/Node.h"

namespace eng {

// The root of what the director shows; window sized, positioned by its corner.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
    bool init() override;
};

} // namespace eng
