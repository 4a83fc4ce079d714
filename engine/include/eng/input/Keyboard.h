#pragma once

#include <string>

namespace eng {

class EditBox;

// The software keyboard, headless: it edits at most one edit box at a time. Tests and the host type
// into it; each edit is cut to the box's maximum length and reported as a text change, and return
// reports return, then the end of editing, and closes the keyboard.
class Keyboard {
public:
    static Keyboard& instance();

    // The box being edited, or null.
    EditBox* getOpenBox() const { return box_; }
    bool isOpen() const { return box_ != nullptr; }

    // Each returns false (and does nothing) when no box is open.
    bool type(const std::string& text);
    bool deleteBackward();
    bool pressReturn();

    // Called by the edit box.
    void open(EditBox* box);
    // Reports the end of editing to the open box's delegate unless silent.
    void close(bool silent = false);

private:
    Keyboard() = default;

    EditBox* box_ = nullptr; // retained while open
};

} // namespace eng
