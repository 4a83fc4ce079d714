/*
 * Stores a wave's party: rest HP and buffs in one file, each card in a file of its own. Two buff
 * lists are kept apart: saving reads the battle's live list, which is only borrowed, while loading
 * fills a list this record owns. A load replaces the held state only after the buffs and cards
 * have all been read.
 */
#include "battle/kvUserInfo.h"

#include "battle/ResumeBytes.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"

namespace RECOVER_BATTLE {

namespace {
// The smallest buff entry: kind word and three pairs.
constexpr std::size_t kSmallestBuff = 28;
} // namespace

kvUserInfo::~kvUserInfo() {
    dropLoaded();
}

std::string kvUserInfo::filePath() const {
    return recoverFilePath("UserInfo_", number_);
}

void kvUserInfo::dropLoaded() {
    // Each entry in the list stands for one reference, given back here.
    for (BUFF_SKILL_DATA* b : loaded_)
        b->release();
    loaded_.clear();
}

BUFF_SKILL_DATA* kvUserInfo::CreateBuff(std::uint32_t kind) {
    switch (kind) {
    case BUFF_SKILL_DATA::kReduceDamage:
        return new BUFF_REDUCE_DAMAGE();
    case BUFF_SKILL_DATA::kReduceExplosionTime:
        return new BUFF_REDUCE_EXPLOSION_TIME();
    case BUFF_SKILL_DATA::kIncreasePuzzleTime:
        return new BUFF_INCREASE_PUZZLE_TIME();
    case BUFF_SKILL_DATA::kHeal:
        return new BUFF_HEAL();
    case BUFF_SKILL_DATA::kAttackUp:
        return new BUFF_ATTACK_UP();
    default:
        return nullptr;
    }
}

kvCardInfo* kvUserInfo::AddCardInfo() {
    // The new card's slot is the count before the insert, so the first card gets 0 and slots match
    // positions.
    cards_.push_back(std::make_unique<kvCardInfo>(static_cast<int>(cards_.size())));
    return cards_.back().get();
}

kvCardInfo* kvUserInfo::GetCardInfo(int slot) const {
    return slot >= 0 && slot < cardCount() ? cards_[static_cast<std::size_t>(slot)].get() : nullptr;
}

bool kvUserInfo::SaveData() {
    if (!live_)
        return false;
    ResumeBytes out;
    out.putInt(number_);
    out.putInt(static_cast<std::int32_t>(cards_.size()));
    out.putPair(restHp);
    out.putInt(static_cast<std::int32_t>(live_->size()));
    for (const BUFF_SKILL_DATA* b : *live_) {
        // The kind goes first because LoadData needs it to create the right class before reading
        // the rest.
        out.putInt(b->getKind());
        b->SaveData(out);
    }
    bool ok = out.writeFile(filePath());
    // SaveData stands before ok in the expression, so the remaining cards are still written after
    // one write fails.
    for (const auto& card : cards_)
        ok = card->SaveData() && ok;
    return ok;
}

bool kvUserInfo::LoadData() {
    ResumeBytes in;
    std::int32_t cards = 0, buffs = 0;
    SecureInt hp;
    // Cards sit in their own files, hence the 0 where the buff count passes its 28-byte smallest
    // entry.
    if (!in.readFile(filePath()) || !in.readNumber(number_) ||
        !in.getCount(cards, kMaxCards, 0, "card record count") || !in.getPair(hp, "rest HP") ||
        !in.getCount(buffs, kMaxBuffs, kSmallestBuff, "buff count"))
        return in.reject(filePath());
    std::vector<eng::RefPtr<BUFF_SKILL_DATA>> read;
    for (std::int32_t i = 0; i < buffs; ++i) {
        std::uint32_t kind = 0;
        if (!in.getWord(kind, "buff kind"))
            return in.reject(filePath());
        BUFF_SKILL_DATA* buff = CreateBuff(kind);
        if (!buff) {
            in.fail("buff kind");
            return in.reject(filePath());
        }
        read.emplace_back(buff);
        // The smart pointer now holds the only reference, so an early return frees this buff.
        buff->release();
        if (!buff->LoadData(in))
            return in.reject(filePath());
    }
    if (in.left() != 0)
        return in.reject(filePath());
    std::vector<std::unique_ptr<kvCardInfo>> cardRecords;
    for (int slot = 0; slot < cards; ++slot) {
        auto card = std::make_unique<kvCardInfo>(slot);
        if (!card->LoadData())
            return false;
        cardRecords.push_back(std::move(card));
    }
    dropLoaded();
    for (auto& b : read) {
        // The smart pointers drop their references when the function ends; this extra one keeps
        // the buff alive for the raw list.
        b->retain();
        loaded_.push_back(b.get());
    }
    restHp = hp;
    cards_ = std::move(cardRecords);
    return true;
}

void kvUserInfo::ClearData() {
    cards_.clear();
}

// The card files are found through the cards held, so call this before ClearData empties them.
void kvUserInfo::ClearFile() {
    for (const auto& card : cards_)
        card->ClearFile();
    GameFiles::removeFile(filePath());
}

} // namespace RECOVER_BATTLE
