// The settings store's file: any bytes must load whole or be refused (the store then starts empty),
// and what loads must save and load again to the same values.
#include "eng/storage/FileSettingsBackend.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string& filePath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz_settings_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/settings.json";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = filePath();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::FileSettingsBackend store(path);
    eng::SettingsBackend::Values values;
    if (!store.load(values)) {
        if (!values.empty())
            std::abort(); // a refused file must not leave half its values behind
        return 0;
    }
    eng::SettingsBackend::Values again;
    if (!store.save(values) || !store.load(again) || again != values)
        std::abort();
    return 0;
}
