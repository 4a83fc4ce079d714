#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

namespace eng {
class Sprite;
} // namespace eng

// The first postcard popup after a clear: the share, then the share reward claimed from the server.
class kvPostFirstLayer : public kvCommonPopupLayer {
public:
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedPostBtn(eng::Ref* sender);
    void pressedCloseBtn(eng::Ref* sender);
    void ClosePopup();

    int getPostcardNumber() const { return number_; }
    eng::Sprite* getPostcard() const { return postcard_; }

private:
    int number_ = 0;
    eng::Sprite* postcard_ = nullptr;
};
