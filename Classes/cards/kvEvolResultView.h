#pragma once

#include "cards/kvCardResultBase.h"

#include <json/value.h>

// The evolution result: the card before with its record's materials and the evolved card, from
// the kept evolution answer; OK refreshes the player state, then deck organisation when the
// current deck is now over its cost, else the evolution screen.
class kvEvolResultView : public kvCardResultBase {
public:
    // The kept evolution answer: the card before (its data index) and the evolved card.
    struct Answer {
        int before = 0;
        int dataIndex = 0;
        int level = 0;
        int skillLevel = 0;
        int reported = 0; // position 7, passed on to analytics as it stands
    };
    static Answer readAnswer(const Json::Value& d);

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
