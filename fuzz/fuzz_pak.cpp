// Pak archives from the network: any bytes must either open as a sound pak or be refused.
#include "data/kvPakFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void put32(std::vector<unsigned char>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// A well-formed pak of three entries, so that mutations start from a readable archive.
std::vector<unsigned char> templatePak() {
    const char* names[] = {"_a.txt", "B.png", "c.wav"};
    const char* contents[] = {"x", "image", "sound!"};
    std::vector<unsigned char> b(64 + 32 + 3 * 80 + 32, 0);
    put32(b, 16, 64);
    put32(b, 20, 64 + 32 + 3 * 80);
    put32(b, 24, 3);
    put32(b, 64 + 8, 32);
    put32(b, 64 + 32 + 3 * 80 + 8, 32);
    std::uint32_t offset = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t at = 64 + 32 + 80 * static_cast<size_t>(i);
        std::memcpy(b.data() + at, names[i], std::strlen(names[i]));
        put32(b, at + 64, offset);
        put32(b, at + 68, static_cast<std::uint32_t>(std::strlen(contents[i])));
        b.insert(b.end(), contents[i], contents[i] + std::strlen(contents[i]));
        offset += static_cast<std::uint32_t>(std::strlen(contents[i]));
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    if (size > 0 && (data[0] & 1) != 0) {
        // Odd first byte: the rest are (position, value) pairs laid over the template.
        bytes = templatePak();
        for (size_t i = 1; i + 1 < size; i += 2) {
            bytes[data[i] % bytes.size()] = data[i + 1];
        }
        if (size % 2 == 0) {
            bytes.resize(bytes.size() - data[size - 1] % 16);
        }
    }
    std::unique_ptr<kvPakFile> pak(kvPakFile::CreateFromBytes(std::move(bytes)));
    if (!pak) {
        return 0;
    }
    for (int i = 0; i < pak->Size(); ++i) {
        kvPakFile::CONTENT_INFO info;
        pak->GetContentInfo(i, info);
        std::uint32_t length = 0;
        std::unique_ptr<unsigned char[]> bytes(pak->GetContentDataByIndex(i, length));
        if (length != info.size) {
            __builtin_trap();
        }
        pak->getContentIndex(info.name);
    }
    pak->getContentIndex(std::string(reinterpret_cast<const char*>(data), size < 80 ? size : 80));
    return 0;
}
