/*
 * Builds complete card records by joining several tables and keeps them in memory. Lookups by
 * index go through find, which calls readCardInfo on a miss and stores the record with its found
 * flag. The free functions add lookups by owned-card handle, which are first turned into data
 * indexes, and icon names. Element icons bypass the kept records and are read from table 12
 * directly.
 */
#include "data/kvStaticCardDB.h"

#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"

#include <cstdlib>
#include <map>

namespace {

using Row = std::map<std::string, std::string>;

// Reads without inserting, unlike operator[]; a missing column and a missing row both come out as
// an empty text.
std::string cell(const Row& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

int number(const Row& row, const char* column) {
    // Lenient parsing: "12a" gives 12, and an empty text gives 0.
    return std::atoi(cell(row, column).c_str());
}

float decimal(const Row& row, const char* column) {
    return static_cast<float>(std::strtod(cell(row, column).c_str(), nullptr));
}

} // namespace

kvStaticCardDB* kvStaticCardDB::Instance() {
    static kvStaticCardDB instance;
    return &instance;
}

kvStaticCardDB::Kept& kvStaticCardDB::find(int dataIndex) {
    const unsigned long generation = kvSqlite3Mgr::sharedInstance()->generation();
    // Everything is dropped at once, when another database has been opened or when 4096 kinds are
    // held. The size test comes before the search, so at the limit even a kept kind is read again.
    // References handed out earlier end here.
    if (generation != m_generation || m_kept.size() >= kMaxKept) {
        m_kept.clear();
        m_generation = generation;
    }
    if (const auto it = m_kept.find(dataIndex); it != m_kept.end())
        return it->second;
    // The entry is stored even when rows are missing, so a failed lookup is not repeated until the
    // next clear. References to elements of an unordered_map survive rehashing, so adding more
    // kinds does not disturb them.
    Kept& kept = m_kept[dataIndex];
    kept.found = readCardInfo(dataIndex, kept.info);
    return kept;
}

bool kvStaticCardDB::getCardInfo(int dataIndex, STATIC_CARDINFO& info) {
    const Kept& kept = find(dataIndex);
    // The record is overwritten on failure too, with zeros and empty texts for what was not found.
    info = kept.info;
    return kept.found;
}

const STATIC_CARDINFO& kvStaticCardDB::cardInfo(int dataIndex) {
    return find(dataIndex).info;
}

// Reads on after a missing row, so the record is filled as far as the tables allow; found ends up
// as the conjunction of the row lookups made.
bool kvStaticCardDB::readCardInfo(int dataIndex, STATIC_CARDINFO& info) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    Row card;
    bool found = db->getRowTableDataByIndex(20, dataIndex, card);
    info.dataIndex = dataIndex;
    info.hpTable = number(card, "CardHpTable");
    info.cost = number(card, "CardCost");
    info.rank = number(card, "Rank");
    info.maxRank = number(card, "MaxRank");
    info.atkTable = number(card, "CardAtkTable");
    info.healTable = number(card, "CardHealTable");
    info.attribute = number(card, "Attr1");
    info.cardType = number(card, "CardType1");
    info.maxLevel = number(card, "MaxCardLevel");
    info.expTable = number(card, "CardExpTable");
    static const char* const materials[5] = {"EvolutionMaterial1", "EvolutionMaterial2", "EvolutionMaterial3",
                                             "EvolutionMaterial4", "EvolutionMaterial5"};
    for (int i = 0; i < 5; ++i) {
        info.evolutionMaterial[i] = number(card, materials[i]);
    }
    info.evolutionResult = number(card, "EvolutionResultsCardIndex");
    info.enhanceBaseExp = decimal(card, "EnhanceBaseExp");
    info.basePrice = decimal(card, "CardBasePrice");
    info.name = cell(card, "Name");
    info.eName = cell(card, "EName");
    info.leaderSkill = number(card, "LeaderSkillIndex");
    info.activeSkill = number(card, "ActiveSkillIndex");
    info.getInfo = cell(card, "GetInfo");
    info.getInfoLinkAttr = number(card, "GetInfoLinkAttr");
    info.getInfoLinkValue = number(card, "GetInfoLinkValue1");

    Row resource;
    // The call stands before && found so that it runs even when the card row was missing; the
    // other order would skip it.
    found = db->getRowTableDataByIndex(11, dataIndex, resource) && found;
    info.bigImage = cell(resource, "bigSize");
    info.smallImage = cell(resource, "smallSize");
    info.iconImage = cell(resource, "icon");

    // 0 means the card has no leader skill: the label text stands in for name and description, and
    // found is left as it was. A missing card row also lands here, since its index reads as 0.
    if (info.leaderSkill == 0) {
        info.leaderSkillName = info.leaderSkillDesc = db->getUILabelTable("LAB_NONE");
    } else {
        Row leader;
        found = db->getRowTableDataByIndex(22, info.leaderSkill, leader) && found;
        info.leaderSkillName = cell(leader, "Name");
        info.leaderSkillDesc = cell(leader, "SkillDesc");
    }

    if (info.activeSkill == 0) {
        info.activeSkillName = info.activeSkillDesc = db->getUILabelTable("LAB_NONE");
        // Without an active skill there is no row to fill the numbers from, so they are set here.
        info.firstSkillCoolTime = info.skillCoolTime = info.maxSkillLevel = info.skillLevelUpGroup = 0;
    } else {
        Row active;
        found = db->getRowTableDataByIndex(21, info.activeSkill, active) && found;
        info.activeSkillName = cell(active, "Name");
        info.activeSkillDesc = cell(active, "SkillDesc");
        info.firstSkillCoolTime = number(active, "FSkillCoolTime");
        info.skillCoolTime = number(active, "SkillCoolTime");
        info.maxSkillLevel = number(active, "MaxSkillLv");
        info.skillLevelUpGroup = number(active, "LvupAbleId");
    }

    // The category text has no part in the result; found depends on the card, resource and skill
    // rows alone.
    info.categoryName = db->getTableDataByTableNameAndIndex("CARD_CATEGORY_LABEL", info.cardType, "value");
    return found;
}

STATIC_CARDINFO GetCardInfoByIndex(int dataIndex) {
    STATIC_CARDINFO info;
    // The result is dropped, so a caller cannot tell an unknown card from its record alone except
    // by the empty fields.
    kvStaticCardDB::Instance()->getCardInfo(dataIndex, info);
    return info;
}

std::string GetIconNameByIndex(int dataIndex) {
    if (dataIndex == 0) {
        return "NO_SELECT_CARD.png";
    }
    return GetCardInfoByIndex(dataIndex).iconImage;
}

namespace {
int dataIndexOfHandle(int handle) {
    const kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    // A null card, meaning the handle is not owned, becomes 0. For GetIconNameByHandle that leads
    // to the "NO_SELECT_CARD.png" branch, while GetCardInfoByHandle still looks up index 0.
    return card ? card->getDataIndex().get() : 0;
}
} // namespace

STATIC_CARDINFO GetCardInfoByHandle(int handle) {
    return GetCardInfoByIndex(dataIndexOfHandle(handle));
}

std::string GetIconNameByHandle(int handle) {
    return GetIconNameByIndex(dataIndexOfHandle(handle));
}

std::string GetElementLargeIconName(int attribute) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(12, attribute, "large_image");
}

std::string GetElementSmallIconName(int attribute) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByIndex(12, attribute, "small_image");
}
