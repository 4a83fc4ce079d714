#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

namespace eng {
class MenuItem;
class StrokeLabel;
class TextLabel;
} // namespace eng

// Popup 6: a party card's name, HP, attack and heal, its active skill, the turns it still needs and
// whether it can be used now; yes fires the skill.
class kvPopupUseSkillLayer : public kvCommonPopupLayer {
public:
    static kvPopupUseSkillLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref*, const char*) override { return nullptr; }
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void pressedContinueYes(eng::Ref* sender);
    void pressedContinueNo(eng::Ref* sender);

    void SetCardName(const std::string& name);
    // "LAB_SKILL_REUSE_TURN" (ready) or "LAB_SKILL_USE_TURN" with the turns; hidden below 0.
    void SetSkillTurn(int turns, bool ready);
    // Code 1 shows the usable text; any other code the text of "LAB_SKILLSTATE_<code>".
    void SetUseSkillLimit(int code);
    void SetCardHP(unsigned long value, bool unchanged);
    void SetCardAttack(int value, bool unchanged);
    void SetCardHeal(int value, bool unchanged);

    eng::TextLabel* turnLabel() const { return turn_; }
    eng::TextLabel* usableLabel() const { return usable_; }
    eng::TextLabel* blockedLabel() const { return blocked_; }
    eng::TextLabel* nameLabel() const { return name_; }
    eng::TextLabel* hpLabel() const { return hp_; }
    eng::TextLabel* attackLabel() const { return attack_; }
    eng::TextLabel* healLabel() const { return heal_; }

private:
    kvPopupUseSkillLayer() = default;
    static void showValue(eng::TextLabel* label, const std::string& text, bool unchanged);

    eng::TextLabel* turn_ = nullptr;
    eng::TextLabel* usable_ = nullptr;
    eng::TextLabel* blocked_ = nullptr;
    eng::StrokeLabel* yesCaption_ = nullptr;
    eng::StrokeLabel* noCaption_ = nullptr;
    eng::TextLabel* hpCaption_ = nullptr;
    eng::TextLabel* attackCaption_ = nullptr;
    eng::TextLabel* healCaption_ = nullptr;
    eng::TextLabel* skillCaption_ = nullptr;
    eng::TextLabel* name_ = nullptr;
    eng::TextLabel* hp_ = nullptr;
    eng::TextLabel* attack_ = nullptr;
    eng::TextLabel* heal_ = nullptr;
};
