#pragma once

#include "data/SecureType.h"
#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class Sprite;
} // namespace eng

// One buff or debuff icon: its picture and the remaining turns as up to two digit pictures.
class kvSkillDebuffIconLayer : public kvCCBLayer {
public:
    static kvSkillDebuffIconLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void SetIcon(const std::string& image);
    void SetTurn(unsigned int n);
    unsigned int getShownTurns() const { return static_cast<unsigned int>(shownTurns_.get()); }
    eng::Sprite* getIconSprite() const { return icon_; }
    eng::Sprite* getTurnSprite() const { return turn_; }
    eng::Sprite* getTurn2Sprite() const { return turn2_; }

private:
    eng::Sprite* icon_ = nullptr;
    eng::Sprite* turn_ = nullptr;
    eng::Sprite* turn2_ = nullptr;
    SecureInt shownTurns_ = 0;
};
