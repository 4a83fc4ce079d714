#pragma once

#include "data/SecureType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The byte form of the battle-resume files: 32-bit little-endian words and masked pairs (the stored
// masked word, then the key). Writing appends to a buffer; reading walks a file's bytes and fails,
// naming the field, as soon as a field would run past the end.
class ResumeBytes {
public:
    ResumeBytes() = default;
    explicit ResumeBytes(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    void putWord(std::uint32_t v);
    void putInt(std::int32_t v) { putWord(static_cast<std::uint32_t>(v)); }
    void putPair(const SecureInt& v);
    void putRaw(const unsigned char* p, std::size_t n);
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    std::string text() const { return {bytes_.begin(), bytes_.end()}; }

    // Each read answers false (and records the field) when fewer bytes are left than it needs.
    bool getWord(std::uint32_t& v, const char* field);
    bool getInt(std::int32_t& v, const char* field);
    bool getPair(SecureInt& v, const char* field);
    bool getRaw(unsigned char* p, std::size_t n, const char* field);
    // A count from 0 to max whose items of itemSize bytes each still fit in what is left.
    bool getCount(std::int32_t& v, std::int32_t max, std::size_t itemSize, const char* field);
    std::size_t left() const { return bytes_.size() - pos_; }
    // The field that failed, "" while none did.
    const std::string& failedField() const { return failed_; }
    bool fail(const char* field);

    // Whole files, through the game's file access; a write replaces the file atomically, flushed and
    // renamed on the resume manager's flush worker (kvBattleRecoverMgr::pollSaves tells when).
    bool readFile(const std::string& path);
    bool writeFile(const std::string& path) const;
    // Reads the first word and checks it is the record's number.
    bool readNumber(std::int32_t number);
    // Logs why a load of the file failed ("recover" channel) and answers false.
    bool reject(const std::string& path) const;

private:
    std::vector<unsigned char> bytes_;
    std::size_t pos_ = 0;
    std::string failed_;
};
