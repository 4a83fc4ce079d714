#include "battle/kvBattleRecoverMgr.h"

#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"
#include "eng/storage/Settings.h"
#include "platform/kvJavaBridge.h"

#include <algorithm>
#include <cstdint>

namespace {
kvBattleRecoverMgr* g_recover = nullptr;
constexpr const char* kSavedCountKey = "SaveBattleStageInfo";
} // namespace

kvBattleRecoverMgr* kvBattleRecoverMgr::sharedInstance() {
    if (!g_recover)
        g_recover = new kvBattleRecoverMgr();
    return g_recover;
}

void kvBattleRecoverMgr::DeleteInstance() {
    if (g_recover)
        g_recover->release();
    g_recover = nullptr;
}

void kvBattleRecoverMgr::setSavedCount(int n) {
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey(kSavedCountKey, n);
    settings->flush();
}

RECOVER_BATTLE::kvStageInfo* kvBattleRecoverMgr::AddStageInfo(int wave) {
    records_.push_back(std::make_unique<RECOVER_BATTLE::kvStageInfo>(wave < 0 ? count() : wave));
    return records_.back().get();
}

RECOVER_BATTLE::kvStageInfo* kvBattleRecoverMgr::numbered(int i) const {
    auto it =
        std::find_if(records_.begin(), records_.end(), [i](const auto& r) { return r->getNumber() == i; });
    return it == records_.end() ? nullptr : it->get();
}

RECOVER_BATTLE::kvStageInfo* kvBattleRecoverMgr::GetStageInfo(int i) const {
    if (records_.empty() || i >= count())
        return nullptr;
    return i < 0 ? records_.back().get() : records_[static_cast<std::size_t>(i)].get();
}

void kvBattleRecoverMgr::LogSingleDamage(unsigned long damage, int attribute) {
    RECOVER_BATTLE::kvStageInfo* record = GetStageInfo(-1);
    if (!record)
        return;
    const auto logged = static_cast<std::uint32_t>(std::min<unsigned long>(damage, UINT32_MAX));
    if (logged > record->maxDamage) {
        record->maxDamage = logged;
        record->maxDamageAttribute = attribute;
    }
}

bool kvBattleRecoverMgr::SaveStageInfo(int i) {
    RECOVER_BATTLE::kvStageInfo* record = i >= 0 ? numbered(i) : nullptr;
    if (!record)
        return false;
    if (record == records_.back().get())
        setSavedCount(i + 1);
    return record->SaveData();
}

bool kvBattleRecoverMgr::LoadStageInfo(int i) {
    RECOVER_BATTLE::kvStageInfo* record = i >= 0 ? GetStageInfo(i) : nullptr;
    return record && record->LoadData();
}

void kvBattleRecoverMgr::RemoveStageInfo(int i) {
    auto it =
        std::find_if(records_.begin(), records_.end(), [i](const auto& r) { return r->getNumber() == i; });
    if (i < 0 || it == records_.end())
        return;
    const bool last = it + 1 == records_.end();
    (*it)->ClearFile();
    records_.erase(it);
    if (last)
        setSavedCount(i);
}

void kvBattleRecoverMgr::dropWaveFiles(int savedCount) {
    for (auto& r : records_)
        r->ClearFile();
    records_.clear();
    for (int i = 0; i < savedCount; ++i) {
        for (const char* stem : {"StageInfo_", "UserInfo_", "MonsterInfo_", "PuzzleInfo_"})
            GameFiles::removeFile(recoverFilePath(stem, i));
    }
    for (int slot = 0; slot < RECOVER_BATTLE::kvUserInfo::kMaxCards; ++slot)
        GameFiles::removeFile(recoverFilePath("CardInfo_", slot));
    setSavedCount(0);
}

bool kvBattleRecoverMgr::LoadFullStageInfo() {
    const int saved = eng::Settings::getInstance()->getIntegerForKey(kSavedCountKey, 0);
    const int held = count();
    for (int i = 0; i < saved; ++i) {
        RECOVER_BATTLE::kvStageInfo* record = i < held ? GetStageInfo(i) : AddStageInfo();
        if (!record->LoadData()) {
            // A part of the battle cannot come back: start as without saved waves.
            dropWaveFiles(std::max(saved, held));
            return false;
        }
    }
    return true;
}

std::string kvBattleRecoverMgr::GetStageInfoString(RECOVER_BATTLE::kvStageInfo::LOG_STAGE_INFO kind) const {
    if (records_.empty())
        return "";
    std::string text = "[";
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (i)
            text += ",";
        text += "\"" + records_[i]->GetStageInfoString(kind) + "\"";
    }
    return text + "]";
}

void kvBattleRecoverMgr::ClearData() {
    for (auto& r : records_)
        r->ClearData();
    records_.clear();
}

void kvBattleRecoverMgr::ForgetSavedStageInfo() {
    ClearData();
    setSavedCount(0);
}

void kvBattleRecoverMgr::ClearFile() {
    for (auto& r : records_)
        r->ClearFile();
    records_.clear();
    setSavedCount(0);
    deleteFolder(getRecoverDirPath());
}
