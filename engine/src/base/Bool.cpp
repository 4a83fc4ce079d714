/*
 * Creates a Bool that the current autorelease pool will release.
 */
#include "eng/base/Bool.h"

namespace eng {

Bool* Bool::create(bool value) {
    auto* v = new Bool(value);
    v->autorelease();
    return v;
}

} // namespace eng
