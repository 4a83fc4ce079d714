#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

namespace eng {
class MenuItem;
class Sprite;
class TextLabel;
} // namespace eng

// The rune icon: a rune dropped in a stage that turns into the card it stands for ("ANI_CHANGE_ON",
// then "ANI_CHANGE_OFF"), with the card's icon, attribute icon and level. A tap opens the card's
// detail.
class kvRuneLayer : public kvCCBLayer {
public:
    static constexpr std::size_t kMaxLevelTextBytes = 31;

    static kvRuneLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setCardIndex(int index) { cardIndex_ = index; }
    int getCardIndex() const { return cardIndex_; }
    // A rune frame of the common atlas (an empty name keeps the layout's rune), then the card and
    // attribute icons from their image files.
    void SetRuneIcon(const std::string& runeFrame, const std::string& cardIcon, const std::string& typeIcon);
    void SetRuneLevel(int level, bool isMax);
    int getRuneLevel() const { return level_; }
    void pressedButton(eng::Ref* sender);
    // The icon's own button; a screen that handles taps on the icon itself switches it off.
    void setSelectEnabled(bool enabled);

    eng::TextLabel* getLevelLabel() const { return levelLabel_; }
    eng::Sprite* getRuneSprite() const { return rune_; }
    eng::Sprite* getCardIcon() const { return cardIcon_; }
    eng::Sprite* getTypeIcon() const { return typeIcon_; }
    eng::MenuItem* getSelectButton() const { return select_; }

    // The text cut to at most maxBytes bytes without splitting a code point.
    static std::string cutToBytes(std::string text, std::size_t maxBytes);

private:
    int cardIndex_ = 0;
    int level_ = 1;
    eng::Sprite* rune_ = nullptr;
    eng::Sprite* runeGlow_ = nullptr;
    eng::Sprite* cardIcon_ = nullptr;
    eng::Sprite* typeIcon_ = nullptr;
    eng::TextLabel* levelLabel_ = nullptr;
    eng::MenuItem* select_ = nullptr;
};
