#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class MenuItem;
class StrokeLabel;
class TextLabel;
} // namespace eng

// Scene 28: the four switches (music, effects, alarms, push), the game id and data version, the
// help, terms, inquiry and coupon pages, sharing the game id, and the export of the account to
// another device.
class kvOptionLayer : public kvCCBLayer {
public:
    static kvOptionLayer* create();
    kvOptionLayer();
    ~kvOptionLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedBgSoundOn(eng::Ref* sender = nullptr);
    void pressedBgSoundOff(eng::Ref* sender = nullptr);
    void pressedEfSoundOn(eng::Ref* sender = nullptr);
    void pressedEfSoundOff(eng::Ref* sender = nullptr);
    void pressedBattleInfoOn(eng::Ref* sender = nullptr);
    void pressedBattleInfoOff(eng::Ref* sender = nullptr);
    void pressedPushOn(eng::Ref* sender = nullptr);
    void pressedPushOff(eng::Ref* sender = nullptr);
    void updateBgSoundBtn();
    void updateEfSoundBtn();
    void updateBattleInfoBtn();
    void updatePushBtn();

    void pressedFAQ(eng::Ref* sender = nullptr);
    void pressedTerm(eng::Ref* sender = nullptr);
    void pressedInquiry(eng::Ref* sender = nullptr);
    void pressedCoupon(eng::Ref* sender = nullptr);
    void pressedSend(eng::Ref* sender = nullptr);
    void pressedBackBtn(eng::Ref* sender = nullptr);
    void popupWebView(int kind);
    void checkPopup(float dt = 0);

    // The export of this account (popups 25, 26 and 27).
    void pressedTransferInfo(eng::Ref* sender = nullptr);
    void pressedTransferSetup();
    void paymentRequestMigrationCode();
    void showMigrationSetup();
    void showMigrationAdvice();
    void retryMigrationSetup();
    void paymentRegisterMigrationPassword(const std::string& password);

    // The addresses the pages open (for the screen's tests).
    static std::string inquiryAddress();

private:
    enum Switch { MUSIC, EFFECTS, ALARM, PUSH, SWITCH_COUNT };
    void pressedSwitch(Switch which, bool on);
    void updatePair(Switch which);
    void showMigrationSetupLater(float dt);
    void showMigrationAdviceLater(float dt);

    bool flags_[SWITCH_COUNT] = {};
    eng::MenuItem* onButtons_[SWITCH_COUNT] = {};
    eng::MenuItem* offButtons_[SWITCH_COUNT] = {};
    eng::MenuItem* couponButton_ = nullptr;
    eng::StrokeLabel* couponCaption_ = nullptr;
    eng::TextLabel* gameId_ = nullptr;
    eng::TextLabel* version_ = nullptr;
};
