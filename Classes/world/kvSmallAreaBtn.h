#pragma once

#include "framework/kvListButtonLayer.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

// One stage of the quest map's stage list: name, battles, stamina cost, boss picture and the new
// or cleared mark. Pressing it checks the stamina (offering a refill with Voz when it is short),
// records the stage and opens the helper list; its information button opens the stage's rewards.
class kvSmallAreaBtn : public kvListButtonLayer {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void setTouchAccetableArea(const eng::Rect& rect) override;

    void setAreaData(const char* name, int battles, int stamina, const char* image);
    void showNewIcon();
    void showClearIcon();
    bool isNew() const { return new_; }
    bool isCleared() const { return cleared_; }
    void SetSareaPageNum(int page) { page_ = page; }
    int GetSareaPageNum() const { return page_; }

    // The stage of the row pressed last (a process-wide choice).
    static int getPressedSArea() { return s_pressed; }
    static void setPressedSArea(int idx) { s_pressed = idx; }

    void pressedSmallAreaBtn(eng::Ref* sender);
    // The stamina check, the stage recorded in the player state and the helper list opened; the
    // row's press and the reward popup's choice both run it for the pressed stage.
    void chooseStage();
    // Whether the pressed stage may start now; popups tell why not. Nothing is deducted.
    bool checkStamina();
    void openHelperSelectLayer();

    void pressedRewardInfoBtn(eng::Ref* sender);
    // The card detail of the card the reward popup chose; the reward popup comes back after it.
    void ShowCardDetailPopup() const;
    void SmallAreaDetailDelay();
    void SmallAreaDetail(float dt);

    // The refill with Voz offered by the stamina popup.
    void cbStaminaUse();
    void chargeStamina(float dt);
    void cbPopupLessVoz(float dt);
    void cbGotoVozShop();
    void showLessStaminaPopup();
    void showLessMaxStaminaPopup();
    void showPopupChargeStaminaSuccess();
    void LessMaxStaminaPopupSuccess() {}
    void cbGoBackScreen();
    void closePopupMenu() {}

    eng::TextLabel* getNameLabel() const { return name_; }
    eng::TextLabel* getBattlesLabel() const { return battles_; }
    eng::TextLabel* getStaminaLabel() const { return stamina_; }
    eng::Node* getNewMark() const { return newMark_; }
    eng::Node* getClearMark() const { return clearMark_; }
    eng::Sprite* getBossImage() const { return boss_; }

private:
    void setRowTouches(bool on);
    void okPopup(const char* title, const char* contents, eng::SEL_CallFunc ok);
    void failurePopup(bool retryable);

    static int s_pressed;
    bool new_ = false;
    bool cleared_ = false;
    int page_ = 0;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* battles_ = nullptr;
    eng::TextLabel* stamina_ = nullptr;
    eng::Node* newMark_ = nullptr;
    eng::Node* clearMark_ = nullptr;
    eng::Sprite* boss_ = nullptr;
    kvListBtnMenu* rewardMenu_ = nullptr;
};
