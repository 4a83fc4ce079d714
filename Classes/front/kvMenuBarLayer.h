#pragma once

#include "front/kvMenuBarBase.h"

namespace Json {
class Value;
}

// The main menu bar under most screens between battles: the shared gauges, the number of summons
// the player can afford, the summon-event badge and the buttons to every main screen. It refreshes
// its numbers once a second.
class kvMenuBarLayer : public kvMenuBarBase {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedCardButton(eng::Ref* sender) override;
    void pressedQuestButton(eng::Ref* sender) override;
    void pressedSummonButton(eng::Ref* sender) override;
    void pressedShopButton(eng::Ref* sender) override;
    // The summon-event refresh answer into the event manager; false when it holds no readable list.
    static bool readSummonEvents(const Json::Value& data);

    void onSchedule(float dt);
    void updateSummonCount();

    // Voz / the premium cost plus friend points / the friend-point cost; a cost of 0 or below drops
    // its term.
    static int summonCount(int voz, int friendPoint, int vozCost, int pointCost);
    // "99+" above 99.
    static std::string summonCountText(int n);

    eng::Node* getSummonGroup() const { return summonGroup_; }
    eng::Node* getEventBadge() const { return eventBadge_; }
    bool hasEventMark() const { return eventMark_; }
    int summonCountUpdates() const { return summonCountUpdates_; }

    static constexpr float kRefreshSeconds = 1.0f;

private:
    eng::Node* summonGroup_ = nullptr;
    eng::Node* summonText_ = nullptr;
    eng::Node* eventBadge_ = nullptr;
    bool eventMark_ = false;
    int seenFriendPoint_ = -1;
    int summonCountUpdates_ = 0;
};
