#include "cards/ConsMaterialRules.h"

#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// Set only while the candidates are sorted.
int s_recommendTarget = 0;

float factor(const char* key) {
    return static_cast<float>(static_cast<double>(ConfigNumber::readFloat(key)));
}

float gainOf(int target, kvUserCardData* card) {
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    const float gain = calcConsMaterialExp(target, card->getLevel(), &info.attribute, &info.enhanceBaseExp);
    return std::isfinite(gain) ? gain : 0.0f;
}

} // namespace

float calcConsMaterialExp(int targetHandle, int materialLevel, const int* materialAttr,
                          const float* baseExp) {
    float f = factor("CONS_TYPE_EXP_NORMAL");
    if (targetHandle != 0 && materialAttr && kvUserCardMgr::Instance()->getCard(targetHandle) &&
        GetCardInfoByHandle(targetHandle).attribute == *materialAttr)
        f = factor("CONS_TYPE_EXP_BONUS");
    const float base = baseExp ? *baseExp : 0.0f;
    return static_cast<float>(materialLevel) * base * f;
}

bool isConsFilterCard(kvUserCardData* card) {
    const int handle = kvUserCardMgr::Instance()->getCardHandle(card);
    return handle != 0 && !ConsMaterialRules::isMaximum(handle);
}

bool _compareByExp(kvUserCardData* a, kvUserCardData* b) {
    const int target = s_recommendTarget;
    kvUserCardData* targetCard = kvUserCardMgr::Instance()->getCard(target);
    const int attribute = targetCard ? static_cast<int>(targetCard->getElement()) : 0;
    const bool aShares = GetCardInfoByIndex(a->getDataIndex()).attribute == attribute;
    const bool bShares = GetCardInfoByIndex(b->getDataIndex()).attribute == attribute;
    if (aShares != bShares)
        return aShares;
    return gainOf(target, a) > gainOf(target, b);
}

bool ConsMaterialRules::isMaximum(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card)
        return false;
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    if (info.cardType == 8)
        return true;
    if (card->getLevel() != info.maxLevel)
        return false;
    return card->getActiveSkillLv() >= info.maxSkillLevel || info.activeSkill == 0;
}

bool ConsMaterialRules::isSkillLevelMaterial(int targetHandle, int handle) {
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    if (targetHandle == 0 || handle == targetHandle || !cards->getCard(targetHandle) ||
        !cards->getCard(handle))
        return false;
    const int group = GetCardInfoByHandle(handle).skillLevelUpGroup;
    return group > 0 && group == GetCardInfoByHandle(targetHandle).skillLevelUpGroup;
}

int ConsMaterialRules::cost(int targetHandle, int filledSlots) {
    kvUserCardData* target = kvUserCardMgr::Instance()->getCard(targetHandle);
    if (!target || filledSlots <= 0)
        return 0;
    return ConfigNumber::readInt("CONS_DEFAULT_VALUE") * target->getLevel() * filledSlots;
}

float ConsMaterialRules::needToMaximum(int targetHandle) {
    kvUserCardData* target = kvUserCardMgr::Instance()->getCard(targetHandle);
    if (!target)
        return 0.0f;
    const STATIC_CARDINFO info = GetCardInfoByIndex(target->getDataIndex());
    return static_cast<float>(
               kvSqlite3Mgr::sharedInstance()->getCardExpByLevel(info.expTable, info.maxLevel)) -
           static_cast<float>(static_cast<int>(target->getExp()));
}

float ConsMaterialRules::margin(float need) {
    const double m = static_cast<double>(need) * 0.1;
    return m > 500.0 ? 500.0f : static_cast<float>(std::trunc(m));
}

bool ConsMaterialRules::isCandidate(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card)
        return false;
    const int type = card->getCardType();
    const int index = card->getDataIndex();
    if (type == 7)
        return GetCardInfoByIndex(index).evolutionResult == 0 && (index < 201 || index > 205);
    const int rarity = card->getRarity();
    return type != 8 && (rarity == 1 || rarity == 2);
}

std::array<int, ConsMaterialRules::kMaterials> ConsMaterialRules::recommend(int targetHandle) {
    std::array<int, kMaterials> picked{};
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    if (!cards->getCard(targetHandle))
        return picked;
    std::vector<kvUserCardData*> candidates;
    for (int handle : cards->getCardHandles())
        if (isCandidate(handle))
            candidates.push_back(cards->getCard(handle));
    s_recommendTarget = targetHandle;
    std::stable_sort(candidates.begin(), candidates.end(), _compareByExp);
    s_recommendTarget = 0;

    const float need = needToMaximum(targetHandle);
    const float limit = need + margin(need);
    kvCharStatus* hero = kvCharStatus::Instance();
    float sum = 0.0f;
    int count = 0;
    for (kvUserCardData* card : candidates) {
        if (count >= kMaterials)
            break;
        const int handle = cards->getCardHandle(card);
        if (handle == targetHandle || (hero && hero->isDeckCard_Multi(handle)))
            continue;
        const float gain = gainOf(targetHandle, card);
        const float s = sum + gain;
        if (s <= limit || (s - need) / gain <= 0.25f) {
            picked[count++] = handle;
            sum = s;
        }
    }
    return picked;
}

int ConsMaterialRules::recommendTarget() {
    return s_recommendTarget;
}
