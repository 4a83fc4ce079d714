#pragma once

#include "eng/base/Ref.h"

#include <cstddef>
#include <vector>

namespace eng {

class Touch;

// The touches of one event, in insertion order (retained).
class TouchSet : public Ref {
public:
    static TouchSet* create();
    ~TouchSet() override;

    void addObject(Touch* touch);
    void removeObject(Touch* touch);
    void removeAllObjects();
    bool containsObject(const Touch* touch) const;
    std::size_t count() const { return touches_.size(); }
    // The first inserted touch, or null.
    Touch* anyObject() const { return touches_.empty() ? nullptr : touches_.front(); }
    std::vector<Touch*>::const_iterator begin() const { return touches_.begin(); }
    std::vector<Touch*>::const_iterator end() const { return touches_.end(); }
    TouchSet* copy() const;

private:
    TouchSet() = default;

    std::vector<Touch*> touches_;
};

} // namespace eng
