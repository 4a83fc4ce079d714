#pragma once

#include "front/kvMenuBarBase.h"

// The menu bar while the current hero's tutorial runs: the shared gauges and buttons, the guidance
// timelines "<n>_FIRST" to "<n>_SIXTH" of the tutorial's animation number n, stepped by "NEXT_STB"
// and the local step counter "TutorialStep", which the card, summon and quest buttons move on.
class kvTutoMenuBarLayer : public kvMenuBarBase {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void pressedCardButton(eng::Ref* sender) override;
    void pressedQuestButton(eng::Ref* sender) override;
    void pressedSummonButton(eng::Ref* sender) override;
    void pressedShopButton(eng::Ref* sender) override;
    void pressedTutoAniButton(eng::Ref* sender);

    void onSchedule(float dt);

    // The animation number of a tutorial number (-3 to 1 give 1 to 5), 0 outside the table.
    static int animationNumber(int tutorialNum);
    // "<n>_FIRST" .. "<n>_SIXTH" for ordinal 0 to 5; "" otherwise.
    static std::string guidanceName(int n, int ordinal);

    static constexpr float kRefreshSeconds = 1.0f;
};
