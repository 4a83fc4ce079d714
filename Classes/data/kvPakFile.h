#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One pak entry exactly as stored (80 bytes in the file).
struct PAK_FILEINFO {
    char name[64];
    std::uint32_t offset; // from the start of the content area
    std::uint32_t size;
    unsigned char reserved[8];
};

// Read-only reader of one pak archive. Every count, offset, size and name is checked against the
// file when it is opened; a pak that fails any check is not opened at all.
class kvPakFile {
public:
    struct CONTENT_INFO {
        std::string name;
        std::uint32_t size = 0;
    };

    // A new reader owned by the caller, or null when the file cannot be read or is not a sound pak.
    static kvPakFile* CreateFromFile(const std::string& path);
    // The same over bytes already in memory.
    static kvPakFile* CreateFromBytes(std::vector<unsigned char> bytes);

    int Size() const { return m_count; }
    bool getContentInfo(int index, PAK_FILEINFO& info) const;
    bool GetContentInfo(int index, CONTENT_INFO& info) const;
    std::uint32_t GetContentSize(int index) const;
    // A new array the caller frees with delete[]; null (length 0) for an index outside the pak.
    unsigned char* GetContentDataByIndex(int index, std::uint32_t& length) const;
    // The entry index of the name (letter case folded), -1 when it is not in the pak.
    int getContentIndex(const std::string& name) const;
    unsigned char* GetContentData(const std::string& name, std::uint32_t& length) const;
    // 0 for a name that is not in the pak.
    std::uint32_t GetContentSize(const std::string& name) const;

    // True for a name a pak may carry: 1 to 63 bytes, no "/", "\" or NUL, not "." or "..".
    static bool isPlainEntryName(const std::string& name);

private:
    kvPakFile() = default;
    bool validate();
    PAK_FILEINFO entryAt(int index) const;

    std::vector<unsigned char> m_bytes;
    std::uint64_t m_entryTable = 0;
    std::uint64_t m_contentStart = 0;
    int m_count = 0;
};
