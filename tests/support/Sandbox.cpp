/*
 * Keeps each test's files in a folder of its own, whose unique name mkdtemp() picks, and can
 * direct the engine's file utilities there.
 */
#include "support/Sandbox.h"

#include "eng/storage/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

Sandbox::Sandbox() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orv-sandbox-XXXXXX";
    // Fills in the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a sandbox folder");
    root_ = pattern + "/";
    writable_ = root_ + "writable/";
    cache_ = root_ + "cache/";
    fs::create_directories(writable_);
    fs::create_directories(cache_);
}

Sandbox::~Sandbox() {
    std::error_code ec;
    // With an error code remove_all() reports a failure there instead of throwing out of the
    // destructor.
    fs::remove_all(root_, ec);
}

void Sandbox::installFileUtils(bool separateCache) const {
    auto* fu = eng::FileUtils::getInstance();
    fu->setWritablePath(writable_);
    fu->setCachePath(separateCache ? cache_ : writable_);
}

void Sandbox::writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Sandbox::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file and an empty one both read as "".
    if (!in)
        return {};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
