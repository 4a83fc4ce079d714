#pragma once

#include "eng/storage/SettingsBackend.h"

namespace eng {

// Stores the values as one JSON object of texts in a file, replaced atomically on every save.
class FileSettingsBackend : public SettingsBackend {
public:
    // A relative path is taken inside the file utilities' writable folder as it is now.
    explicit FileSettingsBackend(const std::string& path = "settings.json");

    // A missing file is an empty store. An unreadable one is moved aside to path + ".corrupt"
    // (so that the next save does not destroy it) and the store starts empty.
    bool load(Values& out) override;
    bool save(const Values& values) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace eng
