/*
 * Creates a Float that the current autorelease pool will release.
 */
#include "eng/base/Float.h"

namespace eng {

Float* Float::create(float value) {
    auto* v = new Float(value);
    v->autorelease();
    return v;
}

} // namespace eng
