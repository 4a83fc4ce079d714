/*
 * Holds a whole archive in memory and hands out its entries by index or by name. Both factories
 * end in validate(), which checks the layout once and stores where the entry table and the content
 * area start and how many entries there are. The accessors then do plain pointer arithmetic on
 * those stored positions and check only the index range. A lookup by name first becomes an index
 * and then takes the same route.
 */
#include "data/kvPakFile.h"

#include "data/GameFiles.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr std::uint64_t kHeaderSize = 64;
constexpr std::uint64_t kSectionHeaderSize = 32;
constexpr std::uint64_t kEntrySize = 80;
constexpr size_t kNameField = 64;

// Builds the value byte by byte, so it works at any alignment and on any host byte order: the
// bytes 40 01 00 00 (hex) give 0x140, or 320.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

kvPakFile* kvPakFile::CreateFromFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!GameFiles::readFile(path, bytes)) {
        return nullptr;
    }
    return CreateFromBytes(std::move(bytes));
}

kvPakFile* kvPakFile::CreateFromBytes(std::vector<unsigned char> bytes) {
    // The smart pointer frees the reader when validation fails; ownership passes to the caller
    // only through release().
    std::unique_ptr<kvPakFile> pak(new kvPakFile());
    pak->m_bytes = std::move(bytes);
    if (!pak->validate()) {
        return nullptr;
    }
    return pak.release();
}

bool kvPakFile::isPlainEntryName(const std::string& name) {
    // The name field keeps its NUL, so the format's limit is stricter than the folder's.
    return GameFiles::isPlainFileName(name, kNameField - 1);
}

bool kvPakFile::validate() {
    const std::uint64_t size = m_bytes.size();
    if (size < kHeaderSize) {
        return false;
    }
    const unsigned char* base = m_bytes.data();
    // Widened to 64 bits so that the sums below cannot wrap around and slip past the size checks.
    const std::uint64_t entrySection = le32(base + 16);
    const std::uint64_t dataSection = le32(base + 20);
    const auto count = static_cast<std::int32_t>(le32(base + 24));
    if (entrySection + kSectionHeaderSize > size || dataSection + kSectionHeaderSize > size) {
        return false;
    }
    // Byte 8 of a section header holds the distance from that section's own start to its payload.
    // A section at 64 that stores 32 there has its payload at 96.
    m_entryTable = entrySection + le32(base + entrySection + 8);
    m_contentStart = dataSection + le32(base + dataSection + 8);
    if (m_entryTable > size || m_contentStart > size) {
        return false;
    }
    // A zero or negative count opens as an empty pak, in which no index is in range.
    if (count <= 0) {
        m_count = 0;
        return true;
    }
    // Compares by division, so a huge count cannot overflow a product. With 250 bytes left, 250 /
    // 80 is 3, and a count of 4 is refused.
    if (static_cast<std::uint64_t>(count) > (size - m_entryTable) / kEntrySize) {
        return false;
    }
    const std::uint64_t contentSize = size - m_contentStart;
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = base + m_entryTable + kEntrySize * static_cast<std::uint64_t>(i);
        const void* nul = std::memchr(entry, 0, kNameField);
        if (nul == nullptr) {
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(entry),
                               static_cast<size_t>(static_cast<const unsigned char*>(nul) - entry));
        if (!isPlainEntryName(name)) {
            return false;
        }
        const std::uint64_t offset = le32(entry + 64);
        const std::uint64_t length = le32(entry + 68);
        // The offset is tested first, which keeps the subtraction from going below zero. With 100
        // content bytes and offset 90, a length of 10 passes and 11 fails.
        if (offset > contentSize || length > contentSize - offset) {
            return false;
        }
    }
    m_count = count;
    return true;
}

// Does no range check itself: the index must lie in 0 to m_count - 1, which the callers ensure.
PAK_FILEINFO kvPakFile::entryAt(int index) const {
    PAK_FILEINFO info{};
    const unsigned char* entry =
        m_bytes.data() + m_entryTable + kEntrySize * static_cast<std::uint64_t>(index);
    std::memcpy(info.name, entry, kNameField);
    info.offset = le32(entry + 64);
    info.size = le32(entry + 68);
    std::memcpy(info.reserved, entry + 72, sizeof info.reserved);
    return info;
}

bool kvPakFile::getContentInfo(int index, PAK_FILEINFO& info) const {
    if (index < 0 || index >= m_count) {
        return false;
    }
    info = entryAt(index);
    return true;
}

bool kvPakFile::GetContentInfo(int index, CONTENT_INFO& info) const {
    if (index < 0 || index >= m_count) {
        return false;
    }
    const PAK_FILEINFO entry = entryAt(index);
    info.name.assign(entry.name, strnlen(entry.name, kNameField));
    info.size = entry.size;
    return true;
}

std::uint32_t kvPakFile::GetContentSize(int index) const {
    return index < 0 || index >= m_count ? 0 : entryAt(index).size;
}

unsigned char* kvPakFile::GetContentDataByIndex(int index, std::uint32_t& length) const {
    length = 0;
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    const PAK_FILEINFO entry = entryAt(index);
    // An empty entry still gets a one-byte array, so its result differs from the null of a bad
    // index and can be freed in the same way.
    auto* data = new unsigned char[entry.size == 0 ? 1 : entry.size];
    std::memcpy(data, m_bytes.data() + m_contentStart + entry.offset, entry.size);
    length = entry.size;
    return data;
}

// Binary search, which relies on the table being sorted by name with letter case ignored. With 5
// entries the first probe is 2; a greater name continues at lo 3 with n = (5 - 1) / 2 = 2, leaving
// entries 3 and 4.
int kvPakFile::getContentIndex(const std::string& name) const {
    int lo = 0;
    int n = m_count;
    while (n > 0) {
        const int half = n / 2;
        const int mid = lo + half;
        const PAK_FILEINFO entry = entryAt(mid);
        const int cmp = ::strncasecmp(name.c_str(), entry.name, kNameField);
        if (cmp == 0) {
            return mid;
        }
        if (cmp < 0) {
            n = half;
        } else {
            lo = mid + 1;
            n = (n - 1) / 2;
        }
    }
    return -1;
}

unsigned char* kvPakFile::GetContentData(const std::string& name, std::uint32_t& length) const {
    const int index = getContentIndex(name);
    if (index < 0) {
        return nullptr;
    }
    return GetContentDataByIndex(index, length);
}

std::uint32_t kvPakFile::GetContentSize(const std::string& name) const {
    const int index = getContentIndex(name);
    return index < 0 ? 0 : GetContentSize(index);
}
