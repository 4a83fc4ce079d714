/*
 * Creates a Double that the current autorelease pool will release.
 */
#include "eng/base/Double.h"

namespace eng {

Double* Double::create(double value) {
    auto* v = new Double(value);
    v->autorelease();
    return v;
}

} // namespace eng
