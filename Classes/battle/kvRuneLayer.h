#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

// The rune icon: a rune that turns into a card ("ANI_CHANGE_ON", then "ANI_CHANGE_OFF"), with the
// card's icon, type icon and level.
class kvRuneLayer : public kvCCBLayer {
public:
    static kvRuneLayer* create();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setCardIndex(int index) { cardIndex_ = index; }
    int getCardIndex() const { return cardIndex_; }
    // An empty rune image keeps the layout's rune; the icons are image files.
    void SetRuneIcon(const std::string& runeImage, const std::string& cardIcon, const std::string& typeIcon);
    void SetRuneLevel(int level, bool isMax);
    int getRuneLevel() const { return level_; }
    eng::TextLabel* getLevelLabel() const { return levelLabel_; }

private:
    int cardIndex_ = 0;
    int level_ = 1;
    eng::Sprite* rune_ = nullptr;
    eng::Sprite* cardIcon_ = nullptr;
    eng::Sprite* typeIcon_ = nullptr;
    eng::TextLabel* levelLabel_ = nullptr;
};
