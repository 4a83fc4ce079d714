#pragma once

#include "cards/kvCardResultBase.h"

// The evolution result: the card before with its record's materials and the evolved card, from
// the kept evolution answer; OK refreshes the player state, then deck organisation when the
// current deck is now over its cost, else the evolution screen.
class kvEvolResultView : public kvCardResultBase {
public:
    static kvEvolResultView* create();
    kvEvolResultView();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void readyEvolAnimation(int before, int after);
    void pressedShowDetailBtn(eng::Ref* sender);
    // The current deck costs more than the hero may field (a card not owned costs 0).
    static bool checkCostOver();
    void showPopupCostOver();
    void GoToOrgaScene();

protected:
    // Deck organisation when the current deck is now over its cost, else the evolution screen.
    void leaveAfterRefresh() override;

private:
    int m_dataIndex = 0;
    int m_level = 0;
    int m_skillLevel = 0;
};
