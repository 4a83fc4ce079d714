#pragma once

namespace eng {

class ScrollView;

// Told about every offset and zoom change of a scroll view. Implementers are Ref subclasses.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

} // namespace eng
