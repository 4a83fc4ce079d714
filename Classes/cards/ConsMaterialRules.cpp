#include "cards/ConsMaterialRules.h"

#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Set only while the candidates are sorted.
int s_recommendTarget = 0;

// A candidate with the order's two keys, read once before the sort (the sort compares each card
// many times, and nothing changes the cards in between).
struct Candidate {
    int handle = 0;
    bool sharesAttribute = false;
    float gain = 0.0f;
};

bool candidateRule(int type, int dataIndex, int rarity, int evolutionResult) {
    if (type == 7)
        return evolutionResult == 0 && (dataIndex < 201 || dataIndex > 205);
    return type != 8 && (rarity == 1 || rarity == 2);
}

bool maximumRule(kvUserCardData* card) {
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    if (info.cardType == 8)
        return true;
    if (card->getLevel() != info.maxLevel)
        return false;
    return card->getActiveSkillLv() >= info.maxSkillLevel || info.activeSkill == 0;
}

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
    return card && !maximumRule(card);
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
    return card && maximumRule(card);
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
    const int index = card->getDataIndex();
    return candidateRule(card->getCardType(), index, card->getRarity(),
                         GetCardInfoByIndex(index).evolutionResult);
}

std::array<int, ConsMaterialRules::kMaterials> ConsMaterialRules::recommend(int targetHandle) {
    std::array<int, kMaterials> picked{};
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    kvUserCardData* target = cards->getCard(targetHandle);
    if (!target)
        return picked;
    // Each kind's record is read once per recommendation; a thousand cards are of few kinds.
    std::unordered_map<int, STATIC_CARDINFO> kinds;
    auto kind = [&kinds](int dataIndex) -> const STATIC_CARDINFO& {
        auto it = kinds.find(dataIndex);
        if (it == kinds.end())
            it = kinds.emplace(dataIndex, GetCardInfoByIndex(dataIndex)).first;
        return it->second;
    };
    const int attribute = target->getElement();
    const float normal = factor("CONS_TYPE_EXP_NORMAL");
    const float bonus = factor("CONS_TYPE_EXP_BONUS");
    const int targetAttribute = kind(target->getDataIndex()).attribute;

    std::vector<Candidate> candidates;
    for (int handle : cards->getCardHandles()) {
        kvUserCardData* card = cards->getCard(handle);
        const int index = card->getDataIndex();
        const STATIC_CARDINFO& info = kind(index);
        const int type = card->getCardType();
        const int rarity = card->getRarity();
        if (!candidateRule(type, index, rarity, info.evolutionResult))
            continue;
        const float gain = static_cast<float>(static_cast<int>(card->getLevel())) * info.enhanceBaseExp *
                           (targetAttribute == info.attribute ? bonus : normal);
        candidates.push_back({handle, info.attribute == attribute, std::isfinite(gain) ? gain : 0.0f});
    }
    // _compareByExp's order on the keys read above.
    s_recommendTarget = targetHandle;
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.sharesAttribute != b.sharesAttribute)
            return a.sharesAttribute;
        return a.gain > b.gain;
    });
    s_recommendTarget = 0;

    const float need = needToMaximum(targetHandle);
    const float limit = need + margin(need);
    kvCharStatus* hero = kvCharStatus::Instance();
    float sum = 0.0f;
    int count = 0;
    for (const Candidate& c : candidates) {
        if (count >= kMaterials)
            break;
        const int handle = c.handle;
        if (handle == targetHandle || (hero && hero->isDeckCard_Multi(handle)))
            continue;
        const float gain = c.gain;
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
