#pragma once

#include "framework/kvCCBLayer.h"

#include <array>
#include <string>

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

enum CARD_TOOLTIP_INFO {
    CARD_TOOLTIP_NAME = 0,
    CARD_TOOLTIP_CATEGORY = 1,
    CARD_TOOLTIP_SKILL = 2,
    CARD_TOOLTIP_SKILLDESC = 3,
    CARD_TOOLTIP_TURN = 4,
    CARD_TOOLTIP_HP = 5,
    CARD_TOOLTIP_ATTACK = 6,
    CARD_TOOLTIP_HEAL = 7,
    CARD_TOOLTIP_COUNT = 8,
};

// A card-detail panel of the battle: its name, category, skill, turns and values, and its
// attribute icon.
class kvCardSkillToolTip : public kvCCBLayer {
public:
    static kvCardSkillToolTip* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char*) override {}

    // Indexes from 8 up are ignored; an empty skill name shows "LAB_NONE".
    void setText(int index, const std::string& text);
    // The "small_image" of the attribute's row of "Resource_battlecard_type".
    void setAttrIcon(int attribute);

    eng::TextLabel* text(int index) const;
    eng::Sprite* typeSprite() const { return type_; }

private:
    kvCardSkillToolTip() = default;
    eng::Sprite* type_ = nullptr;
    std::array<eng::TextLabel*, CARD_TOOLTIP_COUNT> texts_{};
};
