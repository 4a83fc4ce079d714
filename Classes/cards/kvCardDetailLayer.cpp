#include "cards/kvCardDetailLayer.h"

#include "framework/kvPopUpMgr.h"

#include "eng/base/Log.h"

kvCardDetailLayer::Target kvCardDetailLayer::s_target;

void kvCardDetailLayer::setTargetCardByIndex(int cardIndex, int cardLevel, int skillLevel, int flag) {
    s_target = Target{cardIndex, cardLevel, skillLevel, flag};
}

void ShowCardDetail() {
    const kvCardDetailLayer::Target& t = kvCardDetailLayer::getTarget();
    eng::Log::emit("popup", "card detail " + std::to_string(t.cardIndex) + " level " +
                                std::to_string(t.cardLevel) + " skill " + std::to_string(t.skillLevel));
    kvPopUpMgr::instance()->showPopUp(POPUP_CARD_DETAIL);
}
