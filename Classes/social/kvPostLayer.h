#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

namespace eng {
class Sprite;
} // namespace eng

// The postcard popup of the result screen's posting button: the stage's postcard and its share.
class kvPostLayer : public kvCommonPopupLayer {
public:
    kvPostLayer() : kvPostLayer("IMG_POSTING_CARD_PPG") {}

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedPostBtn(eng::Ref* sender);
    void pressedCloseBtn(eng::Ref* sender);
    void ClosePopup();

    int getPostcardNumber() const { return number_; }
    eng::Sprite* getPostcard() const { return postcard_; }

protected:
    // The layout names the postcard picture apart in each postcard popup.
    explicit kvPostLayer(const char* postcardMember) : postcardMember_(postcardMember) {}
    // After the share, before the popup closes.
    virtual void afterShare() {}

private:
    const char* postcardMember_;
    int number_ = 0;
    eng::Sprite* postcard_ = nullptr;
};
