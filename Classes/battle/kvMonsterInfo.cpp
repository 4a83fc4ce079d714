/*
 * Saves and loads the monsters of one wave as a file holding the wave number, the entry count and
 * then the entries, each of which encodes itself.
 */
#include "battle/kvMonsterInfo.h"

#include "battle/ResumeBytes.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"

namespace RECOVER_BATTLE {

std::string kvMonsterInfo::filePath() const {
    return recoverFilePath("MonsterInfo_", number_);
}

// The entry stays owned by this object; the pointer survives later additions, since the vector
// holds pointers, but not ClearData or a successful LoadData.
kvMonsterData* kvMonsterInfo::AddMonsterData(SecureInt id) {
    entries_.push_back(std::make_unique<kvMonsterData>(id));
    return entries_.back().get();
}

kvMonsterData* kvMonsterInfo::GetMonsterData(int id) const {
    for (const auto& e : entries_)
        if (e->id.get() == id)
            return e.get();
    return nullptr;
}

kvMonsterData* kvMonsterInfo::GetMonsterDataWithArrayIndex(int position) const {
    return position >= 0 && position < size() ? entries_[static_cast<std::size_t>(position)].get() : nullptr;
}

bool kvMonsterInfo::SaveData() {
    ResumeBytes out;
    out.putInt(number_);
    out.putInt(static_cast<std::int32_t>(entries_.size()));
    for (const auto& e : entries_)
        e->write(out);
    return out.writeFile(filePath());
}

bool kvMonsterInfo::LoadData() {
    ResumeBytes in;
    std::int32_t count = 0;
    if (!in.readFile(filePath()) || !in.readNumber(number_) ||
        !in.getCount(count, kMaxMonsters, kvMonsterData::kEntrySize, "monster count"))
        return in.reject(filePath());
    // Entries gather in a local list, so a bad entry or bytes left over after the last one leave
    // the current monsters in place.
    std::vector<std::unique_ptr<kvMonsterData>> read;
    for (std::int32_t i = 0; i < count; ++i) {
        auto e = std::make_unique<kvMonsterData>();
        if (!e->read(in))
            return in.reject(filePath());
        read.push_back(std::move(e));
    }
    if (in.left() != 0)
        return in.reject(filePath());
    entries_ = std::move(read);
    return true;
}

// Only the file goes; the entries in memory stay.
void kvMonsterInfo::ClearFile() {
    GameFiles::removeFile(filePath());
}

} // namespace RECOVER_BATTLE
