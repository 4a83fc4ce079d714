#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes pak archives for tests: header, entry section, entry table, data section and contents.
// Fields can be overridden to build broken archives.
class PakWriter {
public:
    struct Entry {
        std::string name; // written into the 64-byte field as is (no NUL when 64 bytes or more)
        std::string content;
        std::optional<std::uint32_t> offset; // default: where the content is placed
        std::optional<std::uint32_t> size;   // default: the content's length
    };

    PakWriter& add(const std::string& name, const std::string& content);
    std::vector<Entry>& entries() { return entries_; }

    // Payload offset written into both section headers (at least 32).
    std::uint32_t payloadOffset = 32;
    // Entries are written sorted by their names with letters folded, as the reader expects.
    bool sortNames = true;
    std::optional<std::int32_t> countOverride;

    std::string build() const;
    std::vector<unsigned char> buildBytes() const;

private:
    std::vector<Entry> entries_;
};
