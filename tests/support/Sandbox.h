#pragma once

#include <string>

// A fresh temporary folder per test with "writable/" and "cache/" inside, removed at the end.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Every path ends with "/".
    const std::string& root() const { return root_; }
    const std::string& writable() const { return writable_; }
    const std::string& cache() const { return cache_; }

    // Points the engine's file utilities at this sandbox (the cache folder separate, so that tests
    // catch a mix-up, unless asked otherwise).
    void installFileUtils(bool separateCache = true) const;

    // Test helpers: write a file (creating its folders) and read one back ("" when missing).
    static void writeFile(const std::string& path, const std::string& bytes);
    static std::string readFile(const std::string& path);

private:
    std::string root_, writable_, cache_;
};
