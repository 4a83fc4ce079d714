/*
 * Declares the popup that gathers a transfer id and password and reports them to the title layer,
 * which must be set with setOwner before OK can have any effect.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

class kvTitleLayer;

// Popup 28: the transfer id and password of the old device, handed to the title in memory.
class kvTransferInputLayer : public kvCommonPopupLayer {
public:
    static kvTransferInputLayer* create();
    ~kvTransferInputLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    bool touchBegan(eng::Touch* touch) override;

    void setOwner(kvTitleLayer* owner) { owner_ = owner; }
    void pressedOkBtn(eng::Ref* sender);
    void pressedCancelBtn(eng::Ref* sender) override;

    eng::EditBox* getIdBox() const { return idBox_; }
    eng::EditBox* getPasswordBox() const { return passwordBox_; }

private:
    // A bare pointer, used after this popup has closed, so the title layer has to outlive it.
    kvTitleLayer* owner_ = nullptr;
    eng::Node* idAnchor_ = nullptr;
    eng::Node* passwordAnchor_ = nullptr;
    eng::EditBox* idBox_ = nullptr;
    eng::EditBox* passwordBox_ = nullptr;
    // Latest text of each box, kept by editBoxTextChanged; empty until the first change.
    std::string id_;
    std::string password_;
};
