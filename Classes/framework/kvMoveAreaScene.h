#pragma once

#include "framework/kvCCBIScene.h"

// The quest map: the quest layer, the menu bar and the map in a scroll view; the stories fetched
// for the last stage are dropped here.
class kvMoveAreaScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    // Back home when the owned cards no longer fit the card slots.
    void onEnterTransitionDidFinish() override;

    static void setTargetScene(int largeAreaIndex) { s_TargetAreaIndex = largeAreaIndex; }
    // A preset from another screen: the tab by its area kind code (1 scenario, 3 special,
    // 5 technical; other codes keep the tab) and the area to open.
    static void setTargetScene(int tabCode, int largeAreaIndex);
    static int s_TargetAreaIndex;
    // The tab the next build shows: 0 scenario, 1 special, 2 technical.
    static int s_LastAreaType;
    // The preset this scene's build took.
    int getBuiltTargetArea() const { return builtTargetArea_; }

private:
    void goHome(float dt);

    int builtTargetArea_ = -1;
};
