#pragma once

#include <string>
#include <vector>

namespace eng {

class Ref;

// Engine-wide notifications. Nothing observes them here; posts are recorded and traced.
class NotificationCenter {
public:
    static NotificationCenter* instance();

    void postNotification(const std::string& name, Ref* object = nullptr);
    const std::vector<std::string>& getPosted() const { return posted_; }
    void reset() { posted_.clear(); }

private:
    NotificationCenter() = default;

    std::vector<std::string> posted_;
};

} // namespace eng
