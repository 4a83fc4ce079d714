/*
 * Writes and reads the resume records field by field, in the same order on both sides, since the
 * bytes carry no tags. The first failed read is remembered and makes the later ones fail too, so a
 * loader can stop at once or check at the end, then report through reject.
 */
#include "battle/ResumeBytes.h"

#include "battle/kvBattleRecoverMgr.h"
#include "data/GameFiles.h"
#include "eng/base/Log.h"

void ResumeBytes::putWord(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void ResumeBytes::putPair(const SecureInt& v) {
    putInt(v.maskedWord());
    putInt(v.keyWord());
}

void ResumeBytes::putRaw(const unsigned char* p, std::size_t n) {
    bytes_.insert(bytes_.end(), p, p + n);
}

// Keeps only the first field name, so failures that follow from it do not hide where the data went
// wrong.
bool ResumeBytes::fail(const char* field) {
    if (failed_.empty())
        failed_ = field;
    return false;
}

bool ResumeBytes::getWord(std::uint32_t& v, const char* field) {
    if (!failed_.empty() || left() < 4)
        return fail(field);
    // The lowest byte comes first: 01 02 00 00 reads as 513.
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(bytes_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += 4;
    return true;
}

bool ResumeBytes::getInt(std::int32_t& v, const char* field) {
    std::uint32_t w = 0;
    if (!getWord(w, field))
        return false;
    v = static_cast<std::int32_t>(w);
    return true;
}

bool ResumeBytes::getPair(SecureInt& v, const char* field) {
    std::int32_t masked = 0, key = 0;
    // Checking for all 8 bytes up front means a cut-off pair consumes nothing, and v changes only
    // once both words are read.
    if (left() < 8 || !getInt(masked, field) || !getInt(key, field))
        return fail(field);
    v = SecureInt::fromWords(masked, key);
    return true;
}

bool ResumeBytes::getRaw(unsigned char* p, std::size_t n, const char* field) {
    if (!failed_.empty() || left() < n)
        return fail(field);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = bytes_[pos_ + i];
    pos_ += n;
    return true;
}

bool ResumeBytes::getCount(std::int32_t& v, std::int32_t max, std::size_t itemSize, const char* field) {
    if (!getInt(v, field))
        return false;
    // The sign is tested before the cast to an unsigned size. With 40 bytes left and 8-byte items,
    // a count of 6 needs 48 and is refused even when max allows it.
    if (v < 0 || v > max || static_cast<std::size_t>(v) * itemSize > left())
        return fail(field);
    return true;
}

bool ResumeBytes::readFile(const std::string& path) {
    bytes_.clear();
    pos_ = 0;
    failed_.clear();
    if (!GameFiles::readFile(path, bytes_))
        return fail("file");
    return true;
}

bool ResumeBytes::writeFile(const std::string& path) const {
    return GameFiles::writeFileAtomically(path, text(), &kvBattleRecoverMgr::sharedInstance()->flushes());
}

bool ResumeBytes::readNumber(std::int32_t number) {
    std::int32_t first = 0;
    if (!getInt(first, "record number"))
        return false;
    return first == number || fail("record number");
}

bool ResumeBytes::reject(const std::string& path) const {
    const std::size_t slash = path.find_last_of('/');
    // An empty failed_ here means that every read succeeded but the file was longer than its
    // record, hence the "bytes left over" text.
    eng::Log::emit("recover", "cannot load " + (slash == std::string::npos ? path : path.substr(slash + 1)) +
                                  ": " + (failed_.empty() ? std::string("bytes left over") : failed_));
    return false;
}
