/*
 * Declares a layer that is both a layout listener and its own relogin manager. The loader reaches
 * it through the overrides for members, menu selectors and the finished node, the scheduler
 * through CheckRelogin, and the menu items through the two pressed methods. Node pointers are
 * filled during loading and the getters hand them out unchecked, so callers must expect null.
 */
#pragma once

#include "data/kvReloginMgr.h"
#include "framework/kvCCBLayer.h"

namespace eng {
class BitmapLabel;
class ScrollView;
class TextLabel;
} // namespace eng

class kvCommonViewLayer;

// The summon menu: how many premium and friend-point summons the balances pay for, the running
// summon event's notice, and the ways to both summon screens.
class kvSummonMainLayer : public kvCCBLayer, public kvReloginMgr {
public:
    kvSummonMainLayer();
    ~kvSummonMainLayer() override;

    void onEnter() override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void CheckRelogin(float);
    void pressedVozSummonBtn(eng::Ref* sender);
    void pressedFpSummonBtn(eng::Ref* sender);

    eng::Node* getEventGroup() const { return eventGroup_; }
    eng::Node* getPremiumBadge() const { return premiumGroup_; }
    eng::Node* getFpBadge() const { return fpGroup_; }
    eng::BitmapLabel* getPremiumCount() const { return premiumCount_; }
    eng::BitmapLabel* getFpCount() const { return fpCount_; }
    eng::ScrollView* getNoticeScroll() const { return notice_; }
    kvCommonViewLayer* getNoticeView() const { return noticeView_; }

private:
    void fillNotice();
    void goToSummon(int scene);

    eng::ScrollView* notice_ = nullptr;
    // Set by fillNotice, and left null when the layout has no notice scroll.
    kvCommonViewLayer* noticeView_ = nullptr;
    eng::Node* eventGroup_ = nullptr;
    eng::Node* premiumGroup_ = nullptr;
    eng::BitmapLabel* premiumCount_ = nullptr;
    eng::Node* fpGroup_ = nullptr;
    eng::BitmapLabel* fpCount_ = nullptr;
};
