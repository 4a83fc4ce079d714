#pragma once

#include <string>

// A private writable and cache folder for one benchmark program, removed at its end, and the
// resource folder the game reads. The game database is closed on entry and on exit.
class BenchSandbox {
public:
    enum class Resources {
        Built, // the build's resource folder: the fixture database only
        Game,  // the game's own folder (layouts, image list, atlases), the built database found first
    };

    explicit BenchSandbox(Resources resources);
    ~BenchSandbox();
    BenchSandbox(const BenchSandbox&) = delete;
    BenchSandbox& operator=(const BenchSandbox&) = delete;

    const std::string& root() const { return root_; }

    // The build's resource folder, with a trailing slash.
    static std::string builtResources();

private:
    std::string root_;
};
