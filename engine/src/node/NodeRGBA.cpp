/*
 * Creates an initialised node owned by the autorelease pool until retained.
 */
#include "eng/node/NodeRGBA.h"

namespace eng {

NodeRGBA* NodeRGBA::create() {
    auto* n = new NodeRGBA();
    n->init();
    n->autorelease();
    return n;
}

} // namespace eng
