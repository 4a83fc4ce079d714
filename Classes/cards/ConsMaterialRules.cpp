#include "cards/ConsMaterialRules.h"

#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace {

// Set only while the candidates are sorted.
int s_recommendTarget = 0;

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

// Read fresh at every use: a value the database or an update changes counts at once.
float factor(const char* key) {
    return static_cast<float>(static_cast<double>(ConfigNumber::readFloat(key)));
}

// Level x base experience x factor, in 32-bit float, multiplied in that order.
float materialGain(int level, float baseExp, float f) {
    return static_cast<float>(level) * baseExp * f;
}

// What the order needs of the target, read once per comparison or per recommendation.
struct TargetFacts {
    int element = 0;    // the owned target's attribute; 0 without a target
    int attribute = -1; // its record's attribute, for the bonus; none without a target
    float normal = 0.0f;
    float bonus = 0.0f;
};

TargetFacts targetFacts(int targetHandle) {
    TargetFacts t;
    t.normal = factor("CONS_TYPE_EXP_NORMAL");
    t.bonus = factor("CONS_TYPE_EXP_BONUS");
    if (kvUserCardData* target = kvUserCardMgr::Instance()->getCard(targetHandle)) {
        t.element = target->getElement();
        t.attribute = GetCardInfoByIndex(target->getDataIndex()).attribute;
    }
    return t;
}

// The order's two keys of one material; a gain that is not a finite number counts as 0, so the
// order stays a strict weak order.
struct OrderKey {
    bool sharesAttribute = false;
    float gain = 0.0f;
};

OrderKey orderKey(const TargetFacts& t, int attribute, float enhanceBaseExp, int level) {
    const float gain = materialGain(level, enhanceBaseExp, t.attribute == attribute ? t.bonus : t.normal);
    return {attribute == t.element, std::isfinite(gain) ? gain : 0.0f};
}

// The target's attribute first, then the greater gain.
bool inOrder(const OrderKey& a, const OrderKey& b) {
    if (a.sharesAttribute != b.sharesAttribute)
        return a.sharesAttribute;
    return a.gain > b.gain;
}

// One word that orders as inOrder does, ties by place: the attribute bit, then the gain's bits
// turned so that greater gains come first, then the place (below 2^31).
std::uint64_t orderWord(const OrderKey& k, std::uint32_t place) {
    const float gain = k.gain + 0.0f; // -0 and +0 are one gain
    std::uint32_t bits = std::bit_cast<std::uint32_t>(gain);
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u; // ascending as the floats are
    return (static_cast<std::uint64_t>(k.sharesAttribute ? 0 : 1) << 63) |
           (static_cast<std::uint64_t>(~bits) << 31) | place;
}

} // namespace

float calcConsMaterialExp(int targetHandle, int materialLevel, const int* materialAttr,
                          const float* baseExp) {
    float f = factor("CONS_TYPE_EXP_NORMAL");
    if (targetHandle != 0 && materialAttr && kvUserCardMgr::Instance()->getCard(targetHandle) &&
        GetCardInfoByHandle(targetHandle).attribute == *materialAttr)
        f = factor("CONS_TYPE_EXP_BONUS");
    return materialGain(materialLevel, baseExp ? *baseExp : 0.0f, f);
}

bool isConsFilterCard(kvUserCardData* card) {
    return card && !maximumRule(card);
}

bool _compareByExp(kvUserCardData* a, kvUserCardData* b) {
    const TargetFacts t = targetFacts(s_recommendTarget);
    const STATIC_CARDINFO ia = GetCardInfoByIndex(a->getDataIndex());
    const STATIC_CARDINFO ib = GetCardInfoByIndex(b->getDataIndex());
    return inOrder(orderKey(t, ia.attribute, ia.enhanceBaseExp, a->getLevel()),
                   orderKey(t, ib.attribute, ib.enhanceBaseExp, b->getLevel()));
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
    if (!cards->getCard(targetHandle))
        return picked;
    // The keys are read once before the sort, which compares each card many times, and each kind's
    // record once: a thousand cards are of few kinds, and nothing changes them in between.
    struct Kind {
        int attribute;
        float enhanceBaseExp;
        int evolutionResult;
    };
    // Small indexes (all of the shipped ones) through a table, any other through a map.
    constexpr int kTable = 4096;
    std::vector<int> slotOf(kTable, -1);
    std::vector<Kind> table;
    std::unordered_map<int, Kind> kinds;
    kvStaticCardDB* records = kvStaticCardDB::Instance();
    auto read = [records](int dataIndex) {
        const STATIC_CARDINFO& info = records->cardInfo(dataIndex);
        return Kind{info.attribute, info.enhanceBaseExp, info.evolutionResult};
    };
    auto kind = [&](int dataIndex) -> Kind {
        if (dataIndex >= 0 && dataIndex < kTable) {
            int& slot = slotOf[static_cast<size_t>(dataIndex)];
            if (slot < 0) {
                slot = static_cast<int>(table.size());
                table.push_back(read(dataIndex));
            }
            return table[static_cast<size_t>(slot)];
        }
        auto it = kinds.find(dataIndex);
        if (it == kinds.end())
            it = kinds.emplace(dataIndex, read(dataIndex)).first;
        return it->second;
    };
    const TargetFacts target = targetFacts(targetHandle);
    struct Candidate {
        int handle;
        OrderKey key;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(static_cast<size_t>(cards->getCardCount()));
    for (int handle : cards->getCardHandles()) {
        kvUserCardData* card = cards->getCard(handle);
        const int index = card->getDataIndex();
        const Kind k = kind(index);
        if (candidateRule(card->getCardType(), index, card->getRarity(), k.evolutionResult))
            candidates.push_back({handle, orderKey(target, k.attribute, k.enhanceBaseExp, card->getLevel())});
    }
    s_recommendTarget = targetHandle;
    // A stable sort by inOrder, as words: no two words tie, so a plain sort keeps ties in place.
    std::vector<std::uint64_t> words(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i)
        words[i] = orderWord(candidates[i].key, static_cast<std::uint32_t>(i));
    std::sort(words.begin(), words.end());
    std::vector<Candidate> sorted;
    sorted.reserve(candidates.size());
    for (const std::uint64_t w : words)
        sorted.push_back(candidates[static_cast<size_t>(w & 0x7fffffffu)]);
    candidates.swap(sorted);
    s_recommendTarget = 0;

    const float need = needToMaximum(targetHandle);
    const float limit = need + margin(need);
    kvCharStatus* hero = kvCharStatus::Instance();
    float sum = 0.0f;
    int count = 0;
    for (const Candidate& c : candidates) {
        if (count >= kMaterials)
            break;
        if (c.handle == targetHandle || (hero && hero->isDeckCard_Multi(c.handle)))
            continue;
        const float gain = c.key.gain;
        const float s = sum + gain;
        if (s <= limit || (s - need) / gain <= 0.25f) {
            picked[count++] = c.handle;
            sum = s;
        }
    }
    return picked;
}

int ConsMaterialRules::recommendTarget() {
    return s_recommendTarget;
}
