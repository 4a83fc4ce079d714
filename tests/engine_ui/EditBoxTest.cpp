/*
 * Covers text entry through an edit box and the action dispatch of controls. Typing goes to the
 * shared Keyboard, which passes it to the box that is open; the box applies its length limit and
 * reports to its delegate. Just one box can hold the keyboard, so opening another ends the first
 * one's editing. The watchers log calls in order, because the sequence of reports is checked as
 * well as the resulting text.
 */
#include "UiFixture.h"

#include "eng/base/Log.h"
#include "eng/base/Utf8.h"
#include "eng/input/Keyboard.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/ui/Control.h"
#include "eng/ui/EditBox.h"
#include "eng/ui/EditBoxDelegate.h"

using namespace eng;

namespace {

// Records the delegate calls in order, and can cut the text itself like the nickname popup.
class BoxWatcher : public Ref, public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        calls.push_back("changed:" + text);
        // Zero switches the cut off. Setting the text from inside the report is fine because
        // setText does not report, so this does not call itself again.
        if (cutTo > 0 && Utf8::length(text) > cutTo)
            box->setText(Utf8::truncate(text, cutTo));
    }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    std::vector<std::string> calls;
    size_t cutTo = 0;
};

struct EditBoxFixture : UiFixture {
    BoxWatcher watcher;
    EditBox* box = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        manifest(R"({"CM_INPUT_BG.png": [90, 30]})");
        box = EditBox::create(Size(400, 60), NineSliceSprite::create("CM_INPUT_BG.png"));
        ASSERT_NE(box, nullptr);
        // The tap test aims at this same point, so the two have to change together.
        box->setPosition(Point(320, 500));
        box->setDelegate(&watcher);
        layer->addChild(box);
        h.step();
    }
};

} // namespace

// With a limit of 5, the four kana leave room for one more, so typing the emoji and z keeps the
// emoji and drops the z. Deleting removes the whole four-byte emoji, not one byte. That frees one
// place, and of "ab" only the a goes in.
TEST_F(EditBoxFixture, TypingIsCutToTheMaximumLengthInCodePoints) {
    box->setMaxLength(5);
    box->openKeyboard();
    Keyboard& kb = Keyboard::instance();
    ASSERT_EQ(kb.getOpenBox(), box);
    struct Step {
        std::function<void()> act;
        std::string text;
    };
    // Three-byte kana, a four-byte emoji and ASCII: five code points are 5 characters, not 5 bytes.
    const std::vector<Step> steps = {
        {[&] { kb.type("ゆうしゃ"); }, "ゆうしゃ"}, {[&] { kb.type("😀z"); }, "ゆうしゃ😀"},
        {[&] { kb.type("x"); }, "ゆうしゃ😀"}, // full: no change, no report
        {[&] { kb.deleteBackward(); }, "ゆうしゃ"}, {[&] { kb.type("ab"); }, "ゆうしゃa"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(box->getText(), s.text);
    }
    // Five steps give four change reports, since typing into the full box changed nothing.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"begin", "changed:ゆうしゃ", "changed:ゆうしゃ😀",
                                                       "changed:ゆうしゃ", "changed:ゆうしゃa"}));
    watcher.calls.clear();
    EXPECT_TRUE(kb.pressReturn());
    // Return is reported before the end of editing, and it also closes the keyboard, so the typing
    // after it is refused.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"return", "end"}));
    EXPECT_FALSE(kb.isOpen());
    EXPECT_FALSE(kb.type("more"));

    // Code sets the text without reports; the owner's own cut on top of the box's limit holds.
    watcher.calls.clear();
    box->setText("abc");
    EXPECT_TRUE(watcher.calls.empty());
    // Raised well out of the way so that the watcher's own cut decides: "abc" plus "defg" is seven
    // characters, cut to the first four.
    box->setMaxLength(20);
    watcher.cutTo = 4;
    box->openKeyboard();
    kb.type("defg");
    EXPECT_EQ(box->getText(), "abcd");
}

TEST_F(EditBoxFixture, ATapOpensTheKeyboardAndLeavingTheStageClosesIt) {
    h.tap(Point(320, 500));
    EXPECT_TRUE(box->isKeyboardOpen());
    EXPECT_EQ(watcher.calls, std::vector<std::string>{"begin"});

    // Another box takes the keyboard: the first one's editing ends.
    EditBox* other = EditBox::create(Size(100, 40), NineSliceSprite::create("CM_INPUT_BG.png"));
    layer->addChild(other);
    other->openKeyboard();
    // The second box has no delegate, so this "end" can only come from the first one.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(Keyboard::instance().getOpenBox(), other);

    // Removed while open: closed without reports.
    box->openKeyboard();
    watcher.calls.clear();
    box->removeFromParent();
    EXPECT_FALSE(Keyboard::instance().isOpen());
    EXPECT_TRUE(watcher.calls.empty());

    // A disabled box neither takes taps nor opens.
    other->setEnabled(false);
    // Opening from code is refused as well, not just taps.
    other->openKeyboard();
    EXPECT_FALSE(Keyboard::instance().isOpen());
}

TEST_F(EditBoxFixture, PasswordTextShowsMaskedAndIsNeverTraced) {
    // Starts before the first character is typed, so that whatever is logged during typing and on
    // return is captured.
    Log::Capture trace;
    box->setInputFlag(EditBox::InputFlag::Password);
    box->setMaxLength(16);
    box->openKeyboard();
    Keyboard::instance().type("hunter2パス");
    Keyboard::instance().pressReturn();
    EXPECT_EQ(box->getText(), "hunter2パス");
    // One mask sign for each code point: seven for the ASCII part and two for the kana make nine,
    // although the text takes 13 bytes in UTF-8.
    EXPECT_EQ(box->getDisplayText(), "●●●●●●●●●");
    for (const auto& r : trace.records())
        EXPECT_EQ(r.text.find("hunter2"), std::string::npos) << r.text;
    // The tree dump is another way for the text to get out, so it is searched too.
    EXPECT_EQ(h.dumpTree().find("hunter2"), std::string::npos);
}

namespace {

class ControlWatcher : public Ref {
public:
    void valueChanged(Ref* sender, unsigned int event) {
        events.push_back(event);
        // Removes the second action while the control is still going through its actions, so the
        // sender must cope with its list changing under it.
        if (removeOnFirst && events.size() == 1)
            static_cast<Control*>(sender)->removeTargetWithActionForControlEvents(
                this, eng_control_selector(ControlWatcher::other), Control::kValueChanged);
    }
    void other(Ref*, unsigned int event) { others.push_back(event); }
    std::vector<unsigned int> events, others;
    bool removeOnFirst = false;
};

} // namespace

TEST_F(UiFixture, ControlSendsActionsPerEventBit) {
    EXPECT_EQ(static_cast<unsigned int>(Control::kValueChanged), 256u);
    Control* slider = Control::create();
    ControlWatcher w;
    // The first action listens to two event bits and the second to one of them, so a send of both
    // can tell them apart.
    slider->addTargetWithActionForControlEvents(&w, eng_control_selector(ControlWatcher::valueChanged),
                                                Control::kValueChanged | Control::kTouchUpInside);
    slider->addTargetWithActionForControlEvents(&w, eng_control_selector(ControlWatcher::other),
                                                Control::kValueChanged);
    slider->sendActionsForControlEvents(Control::kValueChanged);
    EXPECT_EQ(w.events, std::vector<unsigned int>{256});
    EXPECT_EQ(w.others, std::vector<unsigned int>{256});

    // An action removed by an earlier one in the same send does not run.
    w.events.clear();
    w.others.clear();
    w.removeOnFirst = true;
    slider->sendActionsForControlEvents(Control::kValueChanged | Control::kTouchUpInside);
    // The action runs once per bit and receives that single bit, not the combined mask. The touch
    // event comes first, and its call removes the other action before the value event is sent,
    // which is why the other list stays empty.
    EXPECT_EQ(w.events, (std::vector<unsigned int>{Control::kTouchUpInside, Control::kValueChanged}));
    EXPECT_TRUE(w.others.empty());

    slider->setEnabled(false);
    EXPECT_EQ(slider->getState(), static_cast<unsigned int>(Control::kDisabled));
}
