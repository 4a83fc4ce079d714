#pragma once

#include "social/GAME_USER_INFO.h"

#include <cstdint>
#include <string>
#include <vector>

// The helper player's resume file "HelperInfo.dat": a 20-byte header, 32 bytes of numbers and the
// nickname, last-login text and unique id, each with its terminating 0.
struct GAME_USER_INFO_FILE_HEADER {
    static constexpr std::uint32_t kOne = 0x3F800000; // the float 1.0, written always, never checked
    std::uint32_t one = kOne;
    std::uint32_t zero = 0;
    std::uint32_t nickNameLength = 0; // bytes including the terminating 0
    std::uint32_t lastLoginLength = 0;
    std::uint32_t uniqueIdLength = 0;
};

struct GAME_USER_INFO_FILE_DATA {
    std::int32_t rank = 0, cardIndex = 0, cardLevel = 0, skillLevel = 0, hp = 0, attack = 0, heal = 0,
                 helperState = 0;
};

struct GAME_USER_INFO_FILE_EXT {
    std::vector<unsigned char> nickName, lastLogin, uniqueId;
};

class GAME_USER_INFO_FILE {
public:
    static constexpr std::size_t kFixedSize = 52;

    GAME_USER_INFO_FILE() = default;
    explicit GAME_USER_INFO_FILE(const GAME_USER_INFO& info);

    std::string WriteFile() const;
    // False, the record unchanged, unless the bytes are one whole file (string lengths 1 or more
    // and within the file, nothing left over).
    bool LoadFile(const std::vector<unsigned char>& bytes);
    // Each text is its bytes before the first 0.
    void copyTo(GAME_USER_INFO& info) const;
    // The field a failed load stopped at.
    const std::string& failedField() const { return failed_; }

    GAME_USER_INFO_FILE_HEADER header;
    GAME_USER_INFO_FILE_DATA data;
    GAME_USER_INFO_FILE_EXT ext;

private:
    std::string failed_;
};
