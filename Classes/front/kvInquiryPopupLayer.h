/*
 * Declares a popup that offers two ways on and a close button, passing the choice to its owner.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

class kvTitleLayer;

// Popup 22: the account transfer or the inquiry form; the close button plays no sound.
class kvInquiryPopupLayer : public kvCommonPopupLayer {
public:
    // Returns an autoreleased layer, or null when init fails; a caller that keeps it must retain
    // it.
    static kvInquiryPopupLayer* create();
    ~kvInquiryPopupLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setOwner(kvTitleLayer* owner) { owner_ = owner; }
    void pressedTransferBtn(eng::Ref* sender);
    void pressedInquiryBtn(eng::Ref* sender);
    void pressedCloseBtn(eng::Ref* sender);
    void ClosePopup();

private:
    // Borrowed, not retained, and null until setOwner runs; the title layer must outlive the
    // presses that use it.
    kvTitleLayer* owner_ = nullptr;
};
