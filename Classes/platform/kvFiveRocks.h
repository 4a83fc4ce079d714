#pragma once

#include "framework/kvDateTime.h"

#include <functional>
#include <string>

class kvBattleLayer;
class kvBattleCard;

// What the analytics events read of the running quest.
struct kvQuestFacts {
    int stage = 0;
    bool clearedBefore = false;
    bool newestStage = false;
    kvDateTime startTime;
    int turns = 0;
    int maxCombo = 0;
};

// What the analytics events read of one battle card (plain values of its masked fields).
struct kvCardFacts {
    int cardIndex = 0;
    int attribute = 0;
    int level = 0;
    int activeSkillIndex = 0;
};

// Game moments as analytics events with fixed names and values. Stateless; nothing is answered.
class kvFiveRocks {
public:
    static kvFiveRocks* instance();

    // How the events read the battle's state; the battle installs these.
    using QuestSource = std::function<kvQuestFacts(const kvBattleLayer*)>;
    using CardSource = std::function<kvCardFacts(const kvBattleCard*)>;
    using PartySource = std::function<const kvBattleCard*(int partyIndex)>; // null when the slot is empty
    static void setSources(QuestSource quest, CardSource card, PartySource party);
    // The party's own sources, leaving the quest source as it is.
    static void setCardSources(CardSource card, PartySource party);
    // The battle's own source, leaving the card sources as they are.
    static void setQuestSource(QuestSource quest);

    void SendUserCohort(int index, const char* text);
    void SendUserLevel(int level);
    void SendPurchase(const char* product, const char* currency, double price, const char* campaign);
    void Send5Rocks_Tutorial(const char* step, int value);
    void Send5Rocks_UseGem(const char* item, int amount);
    void Send5Rocks_Start(const kvBattleLayer* layer);
    void Send5Rocks_End(const kvBattleLayer* layer, const char* result);
    void Send5Rocks_Fail(const kvBattleLayer* layer);
    void Send5Rocks_Continue(const kvBattleLayer* layer);
    void Send5Rocks_Leader(const kvBattleLayer* layer, const char* result);
    // Skipped when the party has no helper (slot 5 empty).
    void Send5Rocks_Friend(const kvBattleLayer* layer, const char* result);
    void Send5Rocks_UseSkill(const kvBattleLayer* layer, const kvBattleCard* card);
    void Send5Rocks_Reinforce(int a, int b, int levelAfter, int levelBefore);
    void Send5Rocks_Evolution(int a, int b);
    void Send5Rocks_Summon(int card, const char* kind, int amount, int count);

private:
    kvFiveRocks() = default;
    kvQuestFacts quest(const kvBattleLayer* layer) const;
    void questCard(const kvBattleLayer* layer, const char* result, int partyIndex, const char* name,
                   const char* levelName);
};
