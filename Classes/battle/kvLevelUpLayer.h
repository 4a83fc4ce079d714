#pragma once

#include "framework/kvCCBLayer.h"

#include <cstdint>
#include <string>

namespace eng {
class MenuItem;
class TextLabel;
} // namespace eng

// The level-up popup of the result screen: the reward of a rank-up. Its OK slides it away and then
// hands over to whoever set the completion callback.
class kvLevelUpLayer : public kvCCBLayer {
public:
    static constexpr float kSlideSeconds = 0.8f;
    static constexpr float kCallbackDelay = 0.1f;

    static kvLevelUpLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    // Every visible child that has an opacity of its own takes it.
    void setOpacity(std::uint8_t opacity) override;

    void SetTextRewardUp(const std::string& text);
    void SetTextRewardRecent(const std::string& text);
    void SetTextStamina(const std::string& text);
    // The function runs once on the target, on the scheduler, after the popup has left.
    void setCompleteDelegate(eng::Ref* target, eng::SEL_SCHEDULE function);
    void pressedLevelUpOK(eng::Ref* sender);
    void callCompleteDelegate();

    eng::TextLabel* getRewardUpLabel() const { return rewardUp_; }
    eng::TextLabel* getRewardRecentLabel() const { return rewardRecent_; }
    eng::TextLabel* getStaminaLabel() const { return stamina_; }
    eng::MenuItem* getOkButton() const { return ok_; }

private:
    eng::TextLabel* rewardUp_ = nullptr;
    eng::TextLabel* rewardRecent_ = nullptr;
    eng::TextLabel* stamina_ = nullptr;
    eng::MenuItem* ok_ = nullptr;
    eng::Ref* target_ = nullptr; // not retained: the result screen is this popup's parent
    eng::SEL_SCHEDULE function_ = nullptr;
};
