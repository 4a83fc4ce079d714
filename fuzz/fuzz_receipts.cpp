// The purchase-receipt queue file: a new manager reads it at start; any bytes must load whole or be
// set aside (the queue then starts empty), never crash and never lose the file.
#include "shop/kvIapMgr.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/storage/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void setUpFolders() {
    static const bool done = [] {
        char pattern[] = "/tmp/fuzz_receipts_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        const std::string root = std::string(made ? made : "/tmp") + "/";
        eng::FileUtils::getInstance()->setWritablePath(root);
        eng::FileUtils::getInstance()->setCachePath(root);
        return true;
    }();
    (void)done;
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFolders();
    eng::PoolScope scope;
    const std::string path = kvIapMgr::queueFilePath();
    const std::string aside = path + ".bad-1";
    ::unlink(aside.c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    kvIapMgr::DeleteInstance();
    const bool empty = kvIapMgr::Instance()->receipts().empty();
    if (!exists(path)) {
        if (!empty || !exists(aside))
            std::abort(); // a refused queue must start empty, its file kept aside
        kvIapMgr::DeleteInstance();
        return 0;
    }
    // Taken: one more receipt (with an empty bill text) is saved with the rest,
    // and a restart reads them all back.
    const size_t count = kvIapMgr::Instance()->receipts().size();
    kvIapMgr::Instance()->AddReceipt(-1, "voz", "", "info");
    kvIapMgr::DeleteInstance();
    if (kvIapMgr::Instance()->receipts().size() != count + 1)
        std::abort();
    kvIapMgr::DeleteInstance();
    return 0;
}
