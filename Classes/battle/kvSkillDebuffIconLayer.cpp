/*
 * Binds three named layout sprites to an icon layer, then swaps their images: one for the effect,
 * up to two for the digits of the turns left. Sprites the layout did not supply stay null, and the
 * setters skip them.
 */
#include "battle/kvSkillDebuffIconLayer.h"

#include "eng/node/Sprite.h"

#include <algorithm>
#include <cstring>
#include <string>

kvSkillDebuffIconLayer* kvSkillDebuffIconLayer::create() {
    auto* layer = new kvSkillDebuffIconLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvSkillDebuffIconLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // A node of another type gives null here, yet its name still counts as handled.
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (std::strcmp(name, "SPR_BICON_BBR") == 0)
        icon_ = sprite;
    else if (std::strcmp(name, "SPR_TURN_BBR") == 0)
        turn_ = sprite;
    else if (std::strcmp(name, "SPR_TURN2_BBR") == 0)
        turn2_ = sprite;
    else
        return false;
    return true;
}

void kvSkillDebuffIconLayer::SetIcon(const std::string& image) {
    if (icon_ && !image.empty())
        icon_->initWithFile(image);
}

namespace {
std::string digitImage(unsigned int digit) {
    return "NUM_COMMON_" + std::to_string(digit) + ".png";
}
} // namespace

// Two digit pictures exist: a larger number shows as 99.
void kvSkillDebuffIconLayer::SetTurn(unsigned int n) {
    n = std::min(n, 99u);
    if (n == getShownTurns())
        return;
    shownTurns_ = static_cast<int>(n);
    if (turn_)
        turn_->initWithFile(digitImage(n % 10));
    // For 12 the ones sprite loads digit 2 and this one digit 1; for 7 this one is hidden.
    if (turn2_) {
        turn2_->setVisible(n / 10 > 0);
        if (n / 10 > 0)
            turn2_->initWithFile(digitImage(n / 10));
    }
}
