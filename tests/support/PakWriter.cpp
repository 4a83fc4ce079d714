/*
 * Turns the entries collected by add() into one archive image in memory. build() sorts a copy of
 * the list, so the order seen through entries() stays as it was, and it can be called again after
 * changes.
 */
#include "support/PakWriter.h"

#include <algorithm>
#include <strings.h>

namespace {

void put32(std::string& out, size_t pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[pos + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

} // namespace

PakWriter& PakWriter::add(const std::string& name, const std::string& content) {
    entries_.push_back({name, content, std::nullopt, std::nullopt});
    return *this;
}

std::string PakWriter::build() const {
    std::vector<Entry> list = entries_;
    // Stable, so names equal in their first 64 bytes stay in the order they were added.
    if (sortNames) {
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
            return ::strncasecmp(a.name.c_str(), b.name.c_str(), 64) < 0;
        });
    }
    const size_t entrySection = 64;
    const size_t entryTable = entrySection + payloadOffset;
    const size_t dataSection = entryTable + 80 * list.size();
    // Two entries with the default payload offset of 32 give a table at 96, a data section at 256
    // and contents from 288.
    const size_t contentStart = dataSection + payloadOffset;

    std::string contents;
    std::string out(contentStart, '\0');
    put32(out, 16, static_cast<std::uint32_t>(entrySection));
    put32(out, 20, static_cast<std::uint32_t>(dataSection));
    put32(out, 24,
          static_cast<std::uint32_t>(countOverride.value_or(static_cast<std::int32_t>(list.size()))));
    put32(out, entrySection + 8, payloadOffset);
    put32(out, dataSection + 8, payloadOffset);
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry& e = list[i];
        const size_t at = entryTable + 80 * i;
        // Replaces as many bytes as it inserts, so later positions hold and the rest of the field
        // stays zero.
        out.replace(at, std::min<size_t>(e.name.size(), 64), e.name.substr(0, 64));
        // Counted from the start of the contents: pieces of 5 and 7 bytes get 0 and 5. An override
        // changes the field alone; the content is still appended whole.
        put32(out, at + 64, e.offset.value_or(static_cast<std::uint32_t>(contents.size())));
        put32(out, at + 68, e.size.value_or(static_cast<std::uint32_t>(e.content.size())));
        contents += e.content;
    }
    return out + contents;
}

std::vector<unsigned char> PakWriter::buildBytes() const {
    const std::string bytes = build();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
