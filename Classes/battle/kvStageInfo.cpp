/*
 * Gathers one wave's state for saving and restoring: its own counters plus a party, a monster and
 * a board record that it owns. Saving writes the counters first and then passes down to those
 * records; loading reads everything into temporaries and swaps them in at the end. The accessors
 * forward to whichever record holds the value and tolerate its absence, so they can still be
 * called after ClearData. The battle's live buff list has to be handed over through
 * SetBuffSkillData before SaveData can succeed.
 */
#include "battle/kvStageInfo.h"

#include "battle/ResumeBytes.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"

namespace RECOVER_BATTLE {

namespace {
// The 64-bit parameter holds both signed and unsigned 32-bit values, so a damage of 4294967295
// prints as such and a missing value as -1.
std::string decimal(long long v) {
    return std::to_string(v);
}
} // namespace

// The text table is indexed by LOG_STAGE_INFO, so its entries must keep the enum's order:
// LOG_STAGE_MAX_CHAIN is 4 and picks the fifth entry. A new enum value needs its entry at the same
// place.
kvStageInfo::kvStageInfo(int number)
    : number_(number), user_(std::make_unique<kvUserInfo>(number)),
      monster_(std::make_unique<kvMonsterInfo>(number)), puzzle_(std::make_unique<kvPuzzleInfo>(number)),
      textForms_{&kvStageInfo::GetStageInfoHPString,        &kvStageInfo::GetStageInfoTurnString,
                 &kvStageInfo::GetStageInfoContinueString,  &kvStageInfo::GetStageInfoMaxComboString,
                 &kvStageInfo::GetStageInfoMaxChainString,  &kvStageInfo::GetStageInfoMaxChainAttrString,
                 &kvStageInfo::GetStageInfoMaxDamageString, &kvStageInfo::GetStageInfoMaxDamageAttrString} {}

std::string kvStageInfo::filePath() const {
    return recoverFilePath("StageInfo_", number_);
}

bool kvStageInfo::SaveStageData() {
    // The order here is the file format, and LoadData reads it back in the same order. Three plain
    // words of 4 bytes and four pairs of 8 make the 44 bytes of kFileSize.
    ResumeBytes out;
    out.putInt(number_);
    out.putPair(turns);
    out.putPair(continues);
    out.putWord(maxDamage);
    out.putInt(maxDamageAttribute);
    out.putPair(gold);
    out.putPair(runes);
    return out.writeFile(filePath());
}

bool kvStageInfo::SaveMonsterInfo() {
    return monster_ && monster_->SaveData();
}

bool kvStageInfo::SaveData() {
    return SaveStageData() && user_ && user_->SaveData() && SaveMonsterInfo() && puzzle_ &&
           puzzle_->SaveData();
}

bool kvStageInfo::LoadData() {
    ResumeBytes in;
    SecureInt t, c, g, r;
    std::uint32_t damage = 0;
    std::int32_t attribute = 0;
    // The number in the file must match this wave, and leftover bytes reject the file just as a
    // short one does.
    if (!in.readFile(filePath()) || !in.readNumber(number_) || !in.getPair(t, "turns") ||
        !in.getPair(c, "continues") || !in.getWord(damage, "max damage") ||
        !in.getInt(attribute, "max damage attribute") || !in.getPair(g, "gold") || !in.getPair(r, "runes") ||
        in.left() != 0)
        return in.reject(filePath());
    // Fresh records take the load, so a failure in the third one still leaves the current three
    // untouched.
    auto user = std::make_unique<kvUserInfo>(number_);
    auto monster = std::make_unique<kvMonsterInfo>(number_);
    auto puzzle = std::make_unique<kvPuzzleInfo>(number_);
    if (!user->LoadData() || !monster->LoadData() || !puzzle->LoadData())
        return false;
    // A new party record starts without a live buff list. Carrying the old pointer over keeps the
    // next SaveData from failing.
    if (user_)
        user->SetBuffSkillData(user_->liveBuffs());
    turns = t;
    continues = c;
    maxDamage = damage;
    maxDamageAttribute = attribute;
    gold = g;
    runes = r;
    // The old records are destroyed here, so pointers obtained earlier from userInfo,
    // GetMonsterData or AddCardInfo no longer hold after a successful load.
    user_ = std::move(user);
    monster_ = std::move(monster);
    puzzle_ = std::move(puzzle);
    return true;
}

// Without these records SaveData returns false until a LoadData succeeds. The counters of the wave
// itself keep their values.
void kvStageInfo::ClearData() {
    user_.reset();
    monster_.reset();
    puzzle_.reset();
}

// Each record removes its own file, so this has to run before ClearData; afterwards only the
// wave's own file would be removed.
void kvStageInfo::ClearFile() {
    if (user_)
        user_->ClearFile();
    if (monster_)
        monster_->ClearFile();
    if (puzzle_)
        puzzle_->ClearFile();
    GameFiles::removeFile(filePath());
}

void kvStageInfo::SetMaxCombo(int v) {
    if (puzzle_)
        puzzle_->maxCombo = v;
}
int kvStageInfo::GetMaxCombo() const {
    return puzzle_ ? puzzle_->maxCombo : -1;
}
void kvStageInfo::SetMaxChain(int v) {
    if (puzzle_)
        puzzle_->maxChain = v;
}
int kvStageInfo::GetMaxChain() const {
    return puzzle_ ? puzzle_->maxChain : -1;
}
void kvStageInfo::SetChainAttribute(int v) {
    if (puzzle_)
        puzzle_->chainAttribute = v;
}
int kvStageInfo::GetChainAttribute() const {
    return puzzle_ ? puzzle_->chainAttribute : -1;
}
void kvStageInfo::SetRestHp(long hp) {
    if (user_)
        user_->restHp = static_cast<int>(hp);
}
// Without a party record this gives 0, unlike the combo and chain getters, which give -1.
long kvStageInfo::GetRestHp() const {
    return user_ ? user_->restHp.get() : 0;
}

kvCardInfo* kvStageInfo::AddCardInfo() {
    return user_ ? user_->AddCardInfo() : nullptr;
}

// Changes an existing card only: a slot that AddCardInfo has not created yet is ignored without
// notice.
void kvStageInfo::SetCardInfo(int slot, int cardIndex, int skillTurn) {
    if (kvCardInfo* card = user_ ? user_->GetCardInfo(slot) : nullptr) {
        card->setCardIndex(cardIndex);
        card->setActiveSkillTurn(skillTurn);
    }
}

int kvStageInfo::GetCardIndex(int slot) const {
    const kvCardInfo* card = user_ ? user_->GetCardInfo(slot) : nullptr;
    return card ? card->getCardIndex() : -1;
}

int kvStageInfo::GetCardActiveSkillTurn(int slot) const {
    const kvCardInfo* card = user_ ? user_->GetCardInfo(slot) : nullptr;
    return card ? card->getActiveSkillTurn() : -1;
}

void kvStageInfo::SetCardActiveSkillTurn(int slot, int turn) {
    if (kvCardInfo* card = user_ ? user_->GetCardInfo(slot) : nullptr)
        card->setActiveSkillTurn(turn);
}

kvMonsterData* kvStageInfo::AddMonsterInfo() {
    return monster_ ? monster_->AddMonsterData(0) : nullptr;
}

kvMonsterData* kvStageInfo::GetMonsterData(int position) const {
    return monster_ ? monster_->GetMonsterDataWithArrayIndex(position) : nullptr;
}

int kvStageInfo::GetMonsterDataSize() const {
    return monster_ ? monster_->size() : 0;
}

void kvStageInfo::SetMonsterCurrentHp(int position, std::uint32_t hp) {
    if (kvMonsterData* m = GetMonsterData(position))
        m->hp = hp;
}

void kvStageInfo::SetMonsterAttackTurn(int position, int t) {
    if (kvMonsterData* m = GetMonsterData(position))
        m->attackTurn = t;
}

const kvPuzzleInfo::Blocks* kvStageInfo::GetBlockState() const {
    return puzzle_ ? &puzzle_->getBlockState() : nullptr;
}

void kvStageInfo::SetBlockState(const kvPuzzleInfo::Blocks& blocks) {
    if (puzzle_)
        puzzle_->SetBlockState(blocks);
}

void kvStageInfo::SetBuffSkillData(const std::vector<BUFF_SKILL_DATA*>* live) {
    if (user_)
        user_->SetBuffSkillData(live);
}

// These are the buffs read back by the last load, not the live list passed to SetBuffSkillData.
// The pointer leads into the party record and ends with it.
const std::vector<BUFF_SKILL_DATA*>* kvStageInfo::GetBuffSkillData() const {
    return user_ ? &user_->GetBuffSkillData() : nullptr;
}

std::string kvStageInfo::GetStageInfoString(LOG_STAGE_INFO kind) const {
    if (kind < 0 || kind >= LOG_STAGE_COUNT)
        return "";
    return (this->*textForms_[static_cast<std::size_t>(kind)])();
}

// HP and damage are unsigned 32-bit values.
std::string kvStageInfo::GetStageInfoHPString() const {
    // The cast turns the stored signed number back into its unsigned form: -1294967296 prints as
    // 3000000000.
    return decimal(static_cast<std::uint32_t>(GetRestHp()));
}
std::string kvStageInfo::GetStageInfoTurnString() const {
    return decimal(turns.get());
}
std::string kvStageInfo::GetStageInfoContinueString() const {
    return decimal(continues.get());
}
std::string kvStageInfo::GetStageInfoMaxComboString() const {
    return decimal(GetMaxCombo());
}
std::string kvStageInfo::GetStageInfoMaxChainString() const {
    return decimal(GetMaxChain());
}
std::string kvStageInfo::GetStageInfoMaxChainAttrString() const {
    return decimal(GetChainAttribute());
}
std::string kvStageInfo::GetStageInfoMaxDamageString() const {
    return decimal(maxDamage);
}
std::string kvStageInfo::GetStageInfoMaxDamageAttrString() const {
    return decimal(maxDamageAttribute);
}

} // namespace RECOVER_BATTLE
