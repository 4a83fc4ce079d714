#pragma once

#include "eng/base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

// Text keys to retained objects. Iteration runs in key order, so that written files are stable.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;

    // Replaces any object under the key; a null object removes the key.
    void setObject(Ref* object, const std::string& key);
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    unsigned int count() const { return static_cast<unsigned int>(items_.size()); }
    std::vector<std::string> allKeys() const;

    using const_iterator = std::map<std::string, Ref*>::const_iterator;
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    Dictionary() = default;
    std::map<std::string, Ref*> items_;
};

} // namespace eng
