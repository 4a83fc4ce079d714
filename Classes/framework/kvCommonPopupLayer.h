/*
 * Declares the state a popup gathers while its layout is read and uses until it closes. Captions,
 * callbacks and button states are addressed by the small integers of the two enums, so owners need
 * not know the nodes. The node pointers are plain references into the layout and stay null for
 * parts a layout lacks. Derived popups can override the text and press methods, and the press
 * methods are where callback and cleanup are tied together.
 */
#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"

#include <map>
#include <string>
#include <utility>

namespace eng {
class MenuItem;
class TextLabel;
class StrokeLabel;
class Touch;
} // namespace eng

// The type argument of setText; a value outside this list changes nothing.
enum POPUP_LABEL_TYPE {
    POPUP_LABEL_TITLE = 0,
    POPUP_LABEL_CONTENTS = 1,
    POPUP_LABEL_YES = 2,
    POPUP_LABEL_NO = 3,
};

// Serves as the key of both callbacks_ and enableMap_.
enum POPUP_BTN_TYPE {
    POPUP_BTN_CONFIRM = 0,
    POPUP_BTN_CANCEL = 1,
};

// Base of every popup: title, contents, a yes/OK and a no button with their captions and one
// callback each; the buttons become pressable when "OPEN" has finished; it swallows every touch.
class kvCommonPopupLayer : public kvCCBLayer, public eng::EditBoxDelegate {
public:
    static kvCommonPopupLayer* create();
    kvCommonPopupLayer() = default;
    ~kvCommonPopupLayer() override;

    void editBoxEditingDidBegin(eng::EditBox* box) override;
    void editBoxEditingDidEnd(eng::EditBox* box) override;
    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::EditBox* box) override;
    virtual void setText(int type, std::string text);
    // An override that does not call the base has to run the callback and the cleanup itself.
    virtual void pressedConfirmBtn(eng::Ref* sender);
    virtual void pressedCancelBtn(eng::Ref* sender);

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;

    void registerDelegate(int button, eng::Ref* target, eng::SEL_CallFunc selector);
    void runDelegate(int button);
    void SetButtonEnable(int button, bool enable);
    // The string stays the caller's and must outlive the popup or be replaced by null, which makes
    // later edits go unstored.
    void setEditTextString(std::string* target) { editTarget_ = target; }
    void Close();

    // Registers the popup's modal touch handler; cleanupPopup removes it.
    void unregisterTouch();

    eng::MenuItem* getYesButton() const { return yesButton_; }
    eng::MenuItem* getNoButton() const { return noButton_; }
    eng::TextLabel* getTitleLabel() const { return titleLabel_; }
    eng::TextLabel* getContentsLabel() const { return contentsLabel_; }
    eng::StrokeLabel* getYesLabel() const { return yesLabel_; }
    eng::StrokeLabel* getNoLabel() const { return noLabel_; }
    eng::EditBox* getNicknameBox() const { return nicknameBox_; }
    // True for any registered entry, even one without a selector, for which runDelegate calls
    // nothing.
    bool hasCallback(int button) const { return callbacks_.count(button) != 0; }

    // Comes to -2147483646, two above the smallest 32-bit int. It is written as a sum because
    // 2147483648 itself does not fit an int, so negating it would not give an int constant.
    static constexpr int kTouchPriority = -2147483647 - 1 + 2;
    // Counted in code points, not bytes: ten three-byte characters take 30 bytes and still fit.
    static constexpr int kNicknameLength = 10;
    // The first n code points of text (up to its first NUL byte); whole code points only.
    static std::string substr(std::string text, int n);

private:
    std::string* editTarget_ = nullptr;
    // The targets are held without a retain; the pair's second part may be null for a button that
    // only closes the popup.
    std::map<int, std::pair<eng::Ref*, eng::SEL_CallFunc>> callbacks_;
    // The state each button should have once "OPEN" has ended, kept apart from the item's own
    // state, which is disabled until then.
    std::map<int, bool> enableMap_;
    eng::MenuItem* yesButton_ = nullptr;
    eng::MenuItem* noButton_ = nullptr;
    // Created in onNodeLoaded and not read from the layout; it stays null when there is no
    // nickname anchor.
    eng::EditBox* nicknameBox_ = nullptr;
    eng::TextLabel* titleLabel_ = nullptr;
    eng::TextLabel* contentsLabel_ = nullptr;
    eng::StrokeLabel* yesLabel_ = nullptr;
    eng::StrokeLabel* noLabel_ = nullptr;
    eng::Node* nicknameAnchor_ = nullptr;
    // True while the dispatcher holds this popup, so registering and removing stay paired.
    bool touchRegistered_ = false;
};
