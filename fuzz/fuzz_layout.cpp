// Layout files: any text given to the reader, with every game loader registered, must build a node
// tree or be refused with a diagnostic, never crash.
#include "framework/kvLoaderRegistry.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/layout/LayoutReader.h"
#include "eng/layout/NodeLoaderLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        kvLoaderRegistry::registerAll();
        return true;
    }();
    (void)registered;
    eng::PoolScope scope;
    eng::LayoutReader* reader = eng::LayoutReader::create(eng::NodeLoaderLibrary::shared());
    reader->readNodeGraphFromString(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
