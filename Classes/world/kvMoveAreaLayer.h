#pragma once

#include "framework/kvCCBLayer.h"

// The quest map's layer, as far as the helper picker inside it uses it: the picker's row tells it
// that a helper was chosen. The stage panels themselves land with the quest map.
class kvMoveAreaLayer : public kvCCBLayer {
public:
    void refreshFinalDeckIcon();
    void refreshFinalDeckInfo();
    void updateFriendSortType();
    int finalDeckRefreshes() const { return finalDeckRefreshes_; }

private:
    int finalDeckRefreshes_ = 0;
};
