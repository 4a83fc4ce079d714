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

    // The tab by its "Attr1" code, then the large area opened right after the next build.
    static void setTargetScene(int tab, int largeAreaIndex);
    static int s_TargetAreaIndex;
    // The preset this scene's build took.
    int getBuiltTargetArea() const { return builtTargetArea_; }

private:
    void goHome(float dt);

    int builtTargetArea_ = -1;
};
