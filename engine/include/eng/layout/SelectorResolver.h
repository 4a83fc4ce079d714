#pragma once

#include "eng/base/Selectors.h"

namespace eng {

class Ref;

// Turns the selector names of a layout's buttons into member functions of the target.
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;
    // Null when the name resolves to nothing.
    virtual SEL_MenuHandler onResolveMenuItemSelector(Ref* target, const char* selectorName) = 0;
    virtual SEL_Control onResolveControlSelector(Ref* target, const char* selectorName) = 0;
};

} // namespace eng
