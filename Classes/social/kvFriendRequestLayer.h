/*
 * Declares a popup that is also its edit box's delegate: the text callback records each change,
 * while the other edit callbacks do nothing.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <string>

// The friend request popup: an account id typed into a number box, sent with the player's own
// summary and lead card.
class kvFriendRequestLayer : public kvCommonPopupLayer {
public:
    // Given to the edit box as its maximum text length.
    static constexpr int kIdLength = 10;

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch*) override {}
    void touchEnded(eng::Touch*) override {}

    void editBoxEditingDidBegin(eng::EditBox*) override {}
    void editBoxEditingDidEnd(eng::EditBox*) override {}
    // Keeps the latest text here, so that OK reads typed_ and need not ask the box.
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override { typed_ = text; }
    void editBoxReturn(eng::EditBox*) override {}

    void pressedOkBtn(eng::Ref* sender);
    void pressedCancelBtn(eng::Ref* sender) override;
    void network_RequestAddFriend(float);
    void ClosePopup();

    eng::EditBox* getInputBox() const { return box_; }
    const std::string& getTypedText() const { return typed_; }

private:
    // Set during layout binding; if it stays null, no edit box is created.
    eng::Node* anchor_ = nullptr;
    eng::EditBox* box_ = nullptr;
    // Holds "0" after loading until the box reports a change.
    std::string typed_;
};
