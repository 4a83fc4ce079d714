#pragma once

#include "cards/kvCardResultBase.h"

// The consolidation result: the card before and after from the kept reinforce answer, its
// materials and grade; OK refreshes the player state and goes back with the same card.
class kvConsResultView : public kvCardResultBase {
public:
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
