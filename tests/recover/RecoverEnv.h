#pragma once

#include "HostActivity.h"
#include "support/Sandbox.h"

#include "eng/base/Log.h"

#include <cstdint>
#include <string>
#include <vector>

// A fresh cache folder, settings store and desktop platform (whose file deletion the manager uses),
// an empty resume manager and the key generator on a fixed seed.
class RecoverEnv {
public:
    explicit RecoverEnv(long seed = 7);
    ~RecoverEnv();

    std::string folder() const { return box.cache() + "RECOVER/"; }
    std::string file(const std::string& name) const { return Sandbox::readFile(folder() + name); }
    bool exists(const std::string& name) const;
    // The "recover" lines logged so far.
    std::vector<std::string> reasons() const { return log.texts("recover"); }

    Sandbox box;
    host::HostActivity& activity = host::HostActivity::instance();
    eng::Log::Capture log;
};

// Expected file bytes written out field by field.
class Bytes {
public:
    Bytes& word(std::uint32_t v);
    Bytes& pair(std::int32_t masked, std::int32_t key) {
        return word(static_cast<std::uint32_t>(masked)).word(static_cast<std::uint32_t>(key));
    }
    template <class S> Bytes& pair(const S& secure) { return pair(secure.maskedWord(), secure.keyWord()); }
    Bytes& text(const std::string& t);
    const std::string& str() const { return s_; }

private:
    std::string s_;
};
