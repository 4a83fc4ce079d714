/*
 * Creates requests on the heap and returns them autoreleased, so a caller retains what it keeps.
 */
#include "eng/net/HttpRequest.h"

namespace eng {

HttpRequest* HttpRequest::create() {
    auto* r = new HttpRequest();
    r->autorelease();
    return r;
}

} // namespace eng
