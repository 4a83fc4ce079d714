#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

namespace eng {
class TextLabel;
} // namespace eng

// The card menu: the ways on to deck organisation, consolidation, evolution, selling and the card
// book, and during the tutorial to the tutorial's own card screens.
class kvTeamMenuLayer : public kvCCBLayer, public kvReloginMgr {
public:
    kvTeamMenuLayer();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;
    void completedAnimationSequenceNamed(const char* name) override;

    void goToOrganizing(eng::Ref* sender);
    void goToCardReinforce(eng::Ref* sender);
    void goToCardEvolution(eng::Ref* sender);
    void goToCardSell(eng::Ref* sender);
    void goToCardBook(eng::Ref* sender);

    void TryToUpdateCardInfo();
    void TryToUpdateCardBookInfo();
    void cbGoBackScreen();

    int getTargetScene() const { return m_targetScene; }

private:
    void CheckRelogin(float);
    void network_updateCardInfo(float);
    void network_updateCardBookInfo(float);
    // The tutorial scene when the hero is at that tutorial step and the tutorial runs, else plain.
    static int tutorialOr(int step, int tutorialScene, int plainScene);

    int m_targetScene = 0;
};
