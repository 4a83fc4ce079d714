#pragma once

#include "framework/kvCommonPopupLayer.h"

// The battle's menu popup: chapter and small-area names, the wave, the music and effects switches,
// and giving up (after a confirmation) back to the quest map.
class kvBattleMenuLayer : public kvCommonPopupLayer {
public:
    static kvBattleMenuLayer* create();
    kvBattleMenuLayer();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;

    void SetStageInfo(int current, int count);
    void SetStageInfo(int current);
    void SetAreaInfo(int smallArea);
    void updateBgSoundBtn();
    void updateEfSoundBtn();
    void pressedBgSoundOn(eng::Ref* sender);
    void pressedBgSoundOff(eng::Ref* sender);
    void pressedEfSoundOn(eng::Ref* sender);
    void pressedEfSoundOff(eng::Ref* sender);
    // Give-up: the menu goes and the confirmation asks; its yes leaves for the quest map.
    void pressedConfirmBtn(eng::Ref* sender) override;

private:
    eng::Node* areaName_ = nullptr;
    eng::Node* smallAreaName_ = nullptr;
    eng::Node* recentStage_ = nullptr;
    eng::Node* maxStage_ = nullptr;
    eng::Node* bgOn_ = nullptr;
    eng::Node* bgOff_ = nullptr;
    eng::Node* efOn_ = nullptr;
    eng::Node* efOff_ = nullptr;
    bool music_ = true;
    bool effects_ = true;
};
