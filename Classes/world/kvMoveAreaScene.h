#pragma once

#include "framework/kvCCBIScene.h"

class kvMoveAreaLayer;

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
    // The quest layer of the running scene, found by its layout's name; null elsewhere.
    using kvCCBIScene::getCCBILayer;
    static kvMoveAreaLayer* getCCBILayer();
    void gotoHome(float dt);

    // The preset this scene's build took.
    int getBuiltTargetArea() const { return builtTargetArea_; }

private:
    int builtTargetArea_ = -1;
};
