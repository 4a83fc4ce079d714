/*
 * Declares a popup that shows a transfer id in a label taken from its layout and closes on OK.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

// Popup 27: the transfer id to write down; the export is complete.
class kvTransferAdviceLayer : public kvCommonPopupLayer {
public:
    static kvTransferAdviceLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void pressedOkBtn(eng::Ref* sender);

    eng::TextLabel* getIdLabel() const { return idLabel_; }

private:
    // Null until onAssignMember meets a text label under the expected name.
    eng::TextLabel* idLabel_ = nullptr;
};
