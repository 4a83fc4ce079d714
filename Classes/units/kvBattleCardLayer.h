#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class Sprite;
} // namespace eng

// The on-screen icon of one party card ("BATTLE_CARD_ICON.ccbi"): the card image, which is also the
// touch area holding the number and chain counter, the attribute icon and the select node of the
// skill-idle effect.
class kvBattleCardLayer : public kvCCBLayer {
public:
    static kvBattleCardLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    // An empty name hides the sprite; nothing without it.
    void SetIcon(const std::string& image);
    void SetTypeIcon(const std::string& image);

    eng::Sprite* GetTouchAreaNode() const { return image_; }
    eng::Sprite* GetIconTypeSprite() const { return typeIcon_; }
    eng::Node* GetIconLayer() const { return select_; }
    eng::Node* GetSkillEffectGroup() const { return skillEffect_; }

private:
    eng::Sprite* image_ = nullptr;
    eng::Sprite* typeIcon_ = nullptr;
    eng::Node* skillEffect_ = nullptr;
    eng::Node* select_ = nullptr;
};
