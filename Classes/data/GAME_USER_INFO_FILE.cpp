/*
 * Converts a helper player's record to and from its file form. The constructor copies the record
 * and derives the text lengths, WriteFile puts out header, numbers and texts, and LoadFile reads
 * them back in the same order. Any change to the field order has to be made in both. copyTo hands
 * the loaded values to the game's own record.
 */
#include "data/GAME_USER_INFO_FILE.h"

#include "battle/ResumeBytes.h"

#include <algorithm>

namespace {
// An empty text still yields one byte, which is why readText can refuse a length of 0.
std::vector<unsigned char> terminated(const std::string& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// If there is no 0, find returns the end and the whole content is used.
std::string beforeZero(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

bool readText(ResumeBytes& in, std::uint32_t length, std::vector<unsigned char>& out, const char* field) {
    // The length comes from the file, so it is checked against the bytes left before any memory is
    // allocated for it.
    if (length < 1 || length > in.left())
        return in.fail(field);
    out.assign(length, 0);
    return in.getRaw(out.data(), length, field);
}
} // namespace

GAME_USER_INFO_FILE::GAME_USER_INFO_FILE(const GAME_USER_INFO& info) {
    ext.nickName = terminated(info.nickName);
    ext.lastLogin = terminated(info.lastLogin);
    ext.uniqueId = terminated(info.uniqueId);
    // Taken after termination: the nickname "Ann" is stored with length 4.
    header.nickNameLength = static_cast<std::uint32_t>(ext.nickName.size());
    header.lastLoginLength = static_cast<std::uint32_t>(ext.lastLogin.size());
    header.uniqueIdLength = static_cast<std::uint32_t>(ext.uniqueId.size());
    data = {info.rank, info.cardIndex, info.cardLevel, info.skillLevel,
            info.hp,   info.attack,    info.heal,      info.helperState};
}

// Five words and eight numbers make 20 + 32 = 52 bytes, followed by the texts. With three empty
// texts the result is 55 bytes.
std::string GAME_USER_INFO_FILE::WriteFile() const {
    ResumeBytes out;
    for (std::uint32_t w :
         {header.one, header.zero, header.nickNameLength, header.lastLoginLength, header.uniqueIdLength})
        out.putWord(w);
    for (std::int32_t v : {data.rank, data.cardIndex, data.cardLevel, data.skillLevel, data.hp, data.attack,
                           data.heal, data.helperState})
        out.putInt(v);
    for (const auto* text : {&ext.nickName, &ext.lastLogin, &ext.uniqueId})
        out.putRaw(text->data(), text->size());
    return out.text();
}

bool GAME_USER_INFO_FILE::LoadFile(const std::vector<unsigned char>& bytes) {
    ResumeBytes in(bytes);
    // Everything is read into a local record, so a failure halfway leaves this object's header,
    // data and texts as they were.
    GAME_USER_INFO_FILE f;
    // The && chain ends at the first failed read, so no later field is read from a wrong position.
    bool ok = in.getWord(f.header.one, "header") && in.getWord(f.header.zero, "header") &&
              in.getWord(f.header.nickNameLength, "nickname length") &&
              in.getWord(f.header.lastLoginLength, "last-login length") &&
              in.getWord(f.header.uniqueIdLength, "unique id length");
    for (std::int32_t* v : {&f.data.rank, &f.data.cardIndex, &f.data.cardLevel, &f.data.skillLevel,
                            &f.data.hp, &f.data.attack, &f.data.heal, &f.data.helperState})
        ok = ok && in.getInt(*v, "helper numbers");
    ok = ok && readText(in, f.header.nickNameLength, f.ext.nickName, "nickname") &&
         readText(in, f.header.lastLoginLength, f.ext.lastLogin, "last-login text") &&
         readText(in, f.header.uniqueIdLength, f.ext.uniqueId, "unique id");
    // Leftover bytes mean that the lengths do not describe this file, so it is refused although
    // every field was read.
    if (ok && in.left() != 0)
        ok = in.fail("bytes left over");
    if (!ok) {
        failed_ = in.failedField();
        return false;
    }
    header = f.header;
    data = f.data;
    ext = std::move(f.ext);
    // Clears the field name left by an earlier failed load.
    failed_.clear();
    return true;
}

void GAME_USER_INFO_FILE::copyTo(GAME_USER_INFO& info) const {
    info.nickName = beforeZero(ext.nickName);
    info.lastLogin = beforeZero(ext.lastLogin);
    info.uniqueId = beforeZero(ext.uniqueId);
    info.rank = data.rank;
    info.cardIndex = data.cardIndex;
    info.cardLevel = data.cardLevel;
    info.skillLevel = data.skillLevel;
    info.hp = data.hp;
    info.attack = data.attack;
    info.heal = data.heal;
    info.helperState = data.helperState;
}
