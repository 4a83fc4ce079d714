// Property-list reading must fail cleanly on any input, and what it reads must write back.
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Dictionary.h"
#include "eng/storage/Plist.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PoolScope scope;
    eng::Dictionary* d = eng::Plist::parseDictionary(std::string(reinterpret_cast<const char*>(data), size));
    if (d) {
        const std::string text = eng::Plist::serialize(d);
        eng::Dictionary* again = eng::Plist::parseDictionary(text);
        if (!again || eng::Plist::serialize(again) != text)
            std::abort(); // a written file must read back the same
    }
    return 0;
}
