#pragma once

#include "eng/ui/Control.h"

#include <string>

namespace eng {

class EditBoxDelegate;
class NineSliceSprite;

// A one-line text field. A tap (or openKeyboard) opens the keyboard on it; typed text is cut to the
// maximum length counted in code points. setText from code does not report to the delegate. The text
// of a password box appears nowhere but getText: its display text is masked.
class EditBox : public Control {
public:
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag {
        Password,
        Sensitive,
        InitialCapsWord,
        InitialCapsSentence,
        InitialCapsAllCharacters
    };
    enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4 };

    // Null without a normal background.
    static EditBox* create(const Size& size, NineSliceSprite* normalBackground,
                           NineSliceSprite* pressed = nullptr, NineSliceSprite* disabled = nullptr);
    ~EditBox() override;

    void setText(const std::string& text) { text_ = text; }
    const std::string& getText() const { return text_; }
    // The text as shown: one mask character per code point for a password box.
    std::string getDisplayText() const;
    void setPlaceHolder(const std::string& text) { placeHolder_ = text; }
    const std::string& getPlaceHolder() const { return placeHolder_; }
    void setFontName(const std::string& name) { fontName_ = name; }
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size) { fontSize_ = size; }
    float getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color) { fontColor_ = color; }
    const Color3B& getFontColor() const { return fontColor_; }
    // Zero or less: no limit.
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int getMaxLength() const { return maxLength_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    bool isPassword() const { return inputFlag_ == InputFlag::Password; }
    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // As if tapped: the keyboard edits this box (closing it on any other box first).
    void openKeyboard();
    void closeKeyboard();
    bool isKeyboardOpen() const;

    NineSliceSprite* getBackground() const { return normal_; }
    void setEnabled(bool enabled) override;
    void needsLayout() override;
    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    EditBox() = default;

private:
    friend class Keyboard;
    // The keyboard's edits: the text cut to the maximum length, reported when it changed.
    void applyInput(const std::string& text);

    NineSliceSprite* normal_ = nullptr;
    NineSliceSprite* pressed_ = nullptr;
    NineSliceSprite* disabled_ = nullptr;
    std::string text_;
    std::string placeHolder_;
    std::string fontName_;
    float fontSize_ = 20;
    Color3B fontColor_ = Color3B::white();
    int maxLength_ = 0;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    InputFlag inputFlag_ = InputFlag::InitialCapsAllCharacters;
    InputMode inputMode_ = InputMode::SingleLine;
    EditBoxDelegate* delegate_ = nullptr;
};

} // namespace eng
