/*
 * Creates an Integer that the current autorelease pool will release.
 */
#include "eng/base/Integer.h"

namespace eng {

Integer* Integer::create(int value) {
    auto* v = new Integer(value);
    v->autorelease();
    return v;
}

} // namespace eng
