#pragma once
// What the answer fuzz targets share: the input's first byte picks a reader, the rest is the answer
// body the transfer hands back to the request layer.
#include "data/kvException.h"
#include "data/kvNetworkMgr.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/storage/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace answer_fuzzing {

// The answer body of the current input.
inline std::string& answer() {
    static std::string body;
    return body;
}

// Once per process: a private writable folder (from a mkdtemp pattern), the package root when one is
// given, and every request answered with the current body.
inline void setUp(const char* folderPattern, const char* packageRoot) {
    static const bool done = [folderPattern, packageRoot] {
        std::string pattern = folderPattern;
        const char* made = ::mkdtemp(pattern.data());
        const std::string root = std::string(made ? made : "/tmp") + "/";
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setWritablePath(root);
        files->setCachePath(root);
        if (packageRoot)
            files->setPackageRoot(packageRoot);
        kvNetworkMgr::setAnswerSource(
            [](const std::string&, const std::string&) -> std::optional<std::string> { return answer(); });
        return true;
    }();
    (void)done;
}

// One input. A reader must take the answer or refuse it (false, or kvException, which the callers
// show as the server error), never crash or let another exception out.
inline int run(const uint8_t* data, size_t size, const std::vector<std::function<void()>>& readers) {
    if (size == 0 || readers.empty())
        return 0;
    eng::PoolScope scope;
    answer().assign(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        readers[data[0] % readers.size()]();
    } catch (kvException) {
    }
    return 0;
}

} // namespace answer_fuzzing
