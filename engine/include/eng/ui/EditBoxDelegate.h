#pragma once

#include <string>

namespace eng {

class EditBox;

// What an edit box reports while the keyboard edits it. Implementers are Ref subclasses.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) = 0;
};

} // namespace eng
