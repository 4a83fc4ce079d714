#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

class kvOptionLayer;

// Popup 26: the transfer id just issued and the password the player sets for it (more than 7
// code points; the notice shows while the text is shorter).
class kvTransferSetupLayer : public kvCommonPopupLayer {
public:
    static kvTransferSetupLayer* create();
    ~kvTransferSetupLayer() override;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    bool touchBegan(eng::Touch* touch) override;

    void setOwner(kvOptionLayer* owner) { owner_ = owner; }
    void pressedOkBtn(eng::Ref* sender);
    void pressedCancelBtn(eng::Ref* sender) override;

    eng::EditBox* getPasswordBox() const { return passwordBox_; }
    eng::TextLabel* getNoticeLabel() const { return noticeLabel_; }
    eng::TextLabel* getIdLabel() const { return idLabel_; }

    static constexpr std::size_t kShortestPassword = 8; // code points

private:
    void updateNotice();

    kvOptionLayer* owner_ = nullptr;
    eng::TextLabel* idLabel_ = nullptr;
    eng::TextLabel* noticeLabel_ = nullptr;
    eng::Node* passwordAnchor_ = nullptr;
    eng::EditBox* passwordBox_ = nullptr;
    std::string password_;
};
