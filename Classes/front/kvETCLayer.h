#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

namespace eng {
class TextLabel;
}

// Scene 26: the hub to the notices, friends, options, the review lists, the licence page and
// the community page; the shop, help and collection buttons only say they are not available.
class kvETCLayer : public kvCCBLayer, public kvReloginMgr {
public:
    static kvETCLayer* create();
    kvETCLayer();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void CheckRelogin(float dt = 0);
    void pressedNoticeBtn(eng::Ref* sender = nullptr);
    void pressedFriendBtn(eng::Ref* sender = nullptr);
    void pressedOptionBtn(eng::Ref* sender = nullptr);
    void pressedStoryBtn(eng::Ref* sender = nullptr);
    void pressedTutorialReviewBtn(eng::Ref* sender = nullptr);
    void pressedBackBtn(eng::Ref* sender = nullptr);
    void pressedLicenseBtn(eng::Ref* sender = nullptr);
    void pressedCreditBtn(eng::Ref* sender = nullptr);
    void pressedCashShopBtn(eng::Ref* sender = nullptr);
    void pressedHelpBtn(eng::Ref* sender = nullptr);
    void pressedCardCBtn(eng::Ref* sender = nullptr);

private:
    void changeTo(int scene, int effect);
    void showNotAvailable();

    eng::TextLabel* title_ = nullptr;
};
