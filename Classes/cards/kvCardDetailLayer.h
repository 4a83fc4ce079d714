#pragma once

#include "framework/kvCommonPopupLayer.h"

// The card detail popup (popup 3). The card it shows is set before it opens.
class kvCardDetailLayer : public kvCommonPopupLayer {
public:
    struct Target {
        int cardIndex = 0;
        int cardLevel = 0;
        int skillLevel = 0;
        int flag = 0;
    };

    // A card known by its static index (another player's card), not an owned one.
    static void setTargetCardByIndex(int cardIndex, int cardLevel, int skillLevel, int flag);
    static const Target& getTarget() { return s_target; }

private:
    static Target s_target;
};

// Opens the card detail popup on the card set last.
void ShowCardDetail();
