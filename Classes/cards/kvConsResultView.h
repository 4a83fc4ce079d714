#pragma once

#include "cards/kvCardResultBase.h"

#include <json/value.h>

#include <array>
#include <string>

// The consolidation result: the card before and after from the kept reinforce answer, its
// materials and grade; OK refreshes the player state and goes back with the same card.
class kvConsResultView : public kvCardResultBase {
public:
    // The kept reinforce answer, position by position: the card before, after, and the materials.
    struct Answer {
        int handle = 0;
        int dataIndex = 0;
        int levelBefore = 0, expBefore = 0, hpBefore = 0, attackBefore = 0, healBefore = 0, skillBefore = 0;
        int levelAfter = 0, expAfter = 0, hpAfter = 0, attackAfter = 0, healAfter = 0, skillAfter = 0;
        std::array<int, kMaterials> materials{};
        std::string grade;
    };
    static Answer readAnswer(const Json::Value& d);

    static kvConsResultView* create();
    kvConsResultView();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void readyEvolAnimation(int dataIndex, const std::array<int, kMaterials>& materials);
    void pressedShowDetailBtn(eng::Ref* sender);

    int getCardHandle() const { return m_handle; }

protected:
    // Back to consolidation with the same card.
    void leaveAfterRefresh() override;

private:
    int m_handle = 0;
    int m_dataIndex = 0;
    int m_level = 0;
    int m_skillLevel = 0;
};
