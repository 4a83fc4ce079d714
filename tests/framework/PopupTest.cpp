/*
 * Exercises the popup manager, the one popup it keeps open, and the s_ helper functions on top of
 * it. The fixture starts a game scene, a test opens a popup, and its buttons react once the "OPEN"
 * sequence has ended. What a press or a close did is read from the target's call list, from the
 * recorded sounds and from whether the manager still has a current popup.
 */
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/Layer.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Scene.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/EditBox.h"

#include "FrameworkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The target of popup buttons; records which callback ran and whether the popup was still open.
class Target : public eng::Ref {
public:
    static Target* create() {
        auto* t = new Target();
        t->autorelease();
        return t;
    }
    // Asks for the popup at the moment of the call, so the entry tells whether the callback ran
    // before or after the closing.
    void yes() { calls.push_back(s_IsPopup() ? "yes(open)" : "yes"); }
    void no() { calls.push_back(s_IsPopup() ? "no(open)" : "no"); }
    std::vector<std::string> calls;
};

class Popup : public ::testing::Test {
protected:
    // Popups open only over a game scene, so the first scene has to be up before a test body
    // starts.
    Popup() {
        fixture.harness.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        fixture.harness.step();
    }
    kvPopUpMgr* mgr() { return kvPopUpMgr::instance(); }
    kvCommonPopupLayer* current() { return mgr()->getCurrentPopup(); }
    void open() { fixture.harness.advance(0.3); } // "OPEN" is 0.2 s long
    // Counts only sounds recorded after the given mark, which keeps earlier ones out of the
    // result.
    int played(const char* file, size_t since) {
        return eng::AudioEngine::recorder().countPlayed(std::string("sounds/") + file, since);
    }

    FrameworkFixture fixture;
    // create() hands its reference to the autorelease pool; this one keeps the target alive for
    // the whole test.
    eng::RefPtr<Target> target{Target::create()};
};

// Walks past both ends of the table: types 0 to 37 have an entry, while -1 and 38 to 40 give null.
TEST_F(Popup, TableOfTypes) {
    int withLayout = 0;
    for (int type = -1; type <= 40; ++type) {
        const kvPopUpMgr::Entry* e = kvPopUpMgr::entry(type);
        if (type < 0 || type > 37) {
            EXPECT_EQ(e, nullptr) << type;
            continue;
        }
        ASSERT_NE(e, nullptr);
        // The comparison adds 1 for an entry with a layout file and 0 for one without.
        withLayout += e->file != nullptr;
        mgr()->showPopUp(type);
        // 14 and 15 have no layout.
        bool opens = type != 14 && type != 15;
        EXPECT_EQ(mgr()->isPopup(), opens) << type;
        if (opens) {
            EXPECT_EQ(current()->getZOrder(), 10000) << type;
        }
        // Without this the next showPopUp() would be ignored, because a popup would still be open.
        mgr()->cleanupPopup();
    }
    // 38 entries less the two without a layout.
    EXPECT_EQ(withLayout, 36);
    EXPECT_STREQ(kvPopUpMgr::entry(0)->file, kvPopUpMgr::entry(8)->file);
}

// showPopUp() leaves an open popup in place and drops the new request, unlike s_ShowPopup(), which
// replaces it. The missing No button is what tells the OK layout from the yes/no one.
TEST_F(Popup, OneAtATime) {
    mgr()->showPopUp(POPUP_CONTENTS_OK);
    kvCommonPopupLayer* ok = current();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getNoButton(), nullptr);
    mgr()->showPopUp(POPUP_CONTENTS_YESNO);
    EXPECT_EQ(current(), ok);
    mgr()->cleanupPopup();
    mgr()->cleanupPopup(); // a second time does nothing
    EXPECT_FALSE(mgr()->isPopup());
    mgr()->showPopUp(POPUP_CONTENTS_YESNO);
    ASSERT_NE(current(), nullptr);
    EXPECT_NE(current()->getNoButton(), nullptr);
}

// The yes/no layout needs a target and both selectors. With the target and confirm alone, the OK
// layout stores one callback; a cancel selector without a confirm one is dropped.
TEST_F(Popup, ShowPopupPicksTheLayoutByTheSelectors) {
    struct Case {
        bool target, confirm, cancel;
        bool yesNo;
        int callbacks;
    } cases[] = {
        {true, true, true, true, 2},
        {true, true, false, false, 1},
        {false, true, true, false, 0}, // no target: OK without callbacks
        {true, false, true, false, 0},
    };
    for (const Case& c : cases) {
        kvCommonPopupLayer* popup = s_ShowPopup("contents", "title", c.target ? target.get() : nullptr,
                                                c.confirm ? eng_callfunc_selector(Target::yes) : nullptr,
                                                c.cancel ? eng_callfunc_selector(Target::no) : nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getNoButton() != nullptr, c.yesNo);
        // Slot 0 holds the confirm callback and slot 1 the cancel one, so a count of 1 means slot
        // 0 is filled and slot 1 is empty.
        EXPECT_EQ(popup->hasCallback(0), c.callbacks > 0);
        EXPECT_EQ(popup->hasCallback(1), c.callbacks > 1);
        EXPECT_EQ(popup->getTitleLabel()->getString(), "title");
        EXPECT_EQ(popup->getContentsLabel()->getString(), "contents");
    }
    // Each call closed the one before without running its callbacks.
    EXPECT_TRUE(target->calls.empty());
}

// A button switched off during "OPEN" must stay off when the sequence ends and enables the other
// one. After that, a change takes effect immediately.
TEST_F(Popup, ButtonsBecomePressableWhenOpenEnds) {
    s_ShowPopup("c", "t", target.get(), eng_callfunc_selector(Target::yes),
                eng_callfunc_selector(Target::no));
    kvCommonPopupLayer* popup = current();
    EXPECT_FALSE(popup->getYesButton()->isEnabled());
    EXPECT_FALSE(popup->getNoButton()->isEnabled());
    popup->SetButtonEnable(POPUP_BTN_CANCEL, false); // kept off after "OPEN"
    // Half of the 0.2 s sequence, so the buttons must still be off.
    fixture.harness.advance(0.1);
    EXPECT_FALSE(popup->getYesButton()->isEnabled());
    open();
    EXPECT_TRUE(popup->getYesButton()->isEnabled());
    EXPECT_FALSE(popup->getNoButton()->isEnabled());
    popup->SetButtonEnable(POPUP_BTN_CANCEL, true); // at once
    EXPECT_TRUE(popup->getNoButton()->isEnabled());
    popup->SetButtonEnable(2, false); // no such button
}

TEST_F(Popup, TapOnYesRunsTheCallbackWhileOpenThenCloses) {
    s_ShowPopup("Continue?", "Question", target.get(), eng_callfunc_selector(Target::yes),
                eng_callfunc_selector(Target::no));
    kvCommonPopupLayer* popup = current();
    // The popup is gone after the tap; this reference keeps the button alive so that its parent
    // can be read at the end.
    eng::RefPtr<eng::Node> yes(popup->getYesButton());
    open();
    size_t mark = eng::AudioEngine::recorder().mark();
    fixture.harness.tapNode(yes.get());
    EXPECT_EQ(target->calls, (std::vector<std::string>{"yes(open)"}));
    EXPECT_EQ(played("SE_OK.wav", mark), 1);
    EXPECT_FALSE(s_IsPopup());
    EXPECT_EQ(yes->getParent(), nullptr);
}

// With a cancel callback, Close() runs it while the popup is still open and plays the back sound.
// Without one it closes silently and calls nothing.
TEST_F(Popup, CloseBehavesAsTheNoButtonOrJustCloses) {
    s_ShowPopup("c", "t", target.get(), eng_callfunc_selector(Target::yes),
                eng_callfunc_selector(Target::no));
    size_t mark = eng::AudioEngine::recorder().mark();
    current()->Close();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"no(open)"}));
    EXPECT_EQ(played("SE_BACK.wav", mark), 1);
    EXPECT_FALSE(s_IsPopup());

    s_ShowPopup("c", "t", target.get(), eng_callfunc_selector(Target::yes), nullptr);
    fixture.harness.step();
    mark = eng::AudioEngine::recorder().mark();
    current()->Close();
    // The one entry is the "no(open)" from the first half.
    EXPECT_EQ(target->calls.size(), 1u);
    EXPECT_TRUE(eng::AudioEngine::recorder().effectsPlayed(mark).empty());
    EXPECT_FALSE(s_IsPopup());
}

TEST_F(Popup, PopupsSwallowTouchesBehindThem) {
    mgr()->showPopUp(POPUP_CONTENTS_OK);
    EXPECT_TRUE(eng::Director::instance()->getTouchDispatcher()->isRegistered(
        static_cast<eng::TargetedTouchDelegate*>(current())));
    kvCommonPopupLayer* popup = current();
    // Keeps the popup alive past its cleanup, so the cast and the lookup below work on a live
    // object.
    eng::RefPtr<kvCommonPopupLayer> keep(popup);
    mgr()->cleanupPopup();
    EXPECT_FALSE(eng::Director::instance()->getTouchDispatcher()->isRegistered(
        static_cast<eng::TargetedTouchDelegate*>(popup)));
}

// The manager passes delegates and texts on to the popup open at that moment and does not save
// them for a later one.
TEST_F(Popup, DelegatesAndTextsActOnTheOpenPopupOnly) {
    mgr()->setPopupDelegate(0, 0, target.get(), eng_callfunc_selector(Target::yes)); // none open
    std::string nickname;
    mgr()->setPopupEditTextString(&nickname);
    mgr()->showPopUp(POPUP_CONTENTS_YESNO);
    mgr()->setPopupDelegate(38, 0, target.get(), eng_callfunc_selector(Target::yes));
    // Covers two refusals at once: the delegate set before a popup was open, and the one with type
    // 38, which is above the limit.
    EXPECT_FALSE(current()->hasCallback(0));
    // Accepted although the open popup was shown with another type.
    mgr()->setPopupDelegate(5, 0, target.get(), eng_callfunc_selector(Target::yes));
    EXPECT_TRUE(current()->hasCallback(0)); // the type is only compared with 37
    current()->runDelegate(0);
    current()->runDelegate(1); // nothing stored
    EXPECT_EQ(target->calls, (std::vector<std::string>{"yes(open)"}));

    kvCommonPopupLayer* popup = current();
    popup->setText(POPUP_LABEL_TITLE, "T");
    popup->setText(POPUP_LABEL_CONTENTS, "C");
    // Setting a button text builds a new label, so a pointer fetched earlier no longer refers to
    // the one on show. The checks below fetch it again.
    eng::StrokeLabel* oldYes = popup->getYesLabel();
    popup->setText(POPUP_LABEL_YES, "Sure");
    popup->setText(POPUP_LABEL_NO, "Never");
    popup->setText(4, "ignored");
    EXPECT_EQ(popup->getTitleLabel()->getString(), "T");
    EXPECT_EQ(popup->getContentsLabel()->getString(), "C");
    EXPECT_NE(popup->getYesLabel(), oldYes);
    EXPECT_EQ(popup->getYesLabel()->getString(), "Sure");
    EXPECT_EQ(popup->getYesLabel()->getParent(), popup);
    EXPECT_EQ(popup->getNoLabel()->getString(), "Never");
}

// Code 302 has its number put into the row's text. A row whose directives do not fit a single
// code, such as 303 or 305, is shown unchanged instead of failing. The loop needs no cleanup, as
// each error popup replaces the one before.
TEST_F(Popup, ErrorPopupFormatsTheCodeOrShowsTheTextAsItIs) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {301, "Sign-in failed (code 301)."},
        {302, "Payment error 302, please retry."},
        {303, "Codes %1% and %2% do not match."}, // two directives, one code
        {304, "No directive here."},
        {305, "Broken 100%"},
        {123456, "An unknown error occurred."}, // no row: the fallback text
    };
    for (const Case& c : cases) {
        s_ZeltErrorPopup(c.code, "Error", target.get(), nullptr, nullptr);
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(current()->getContentsLabel()->getString(), c.text) << c.code;
        EXPECT_EQ(current()->getTitleLabel()->getString(), "Error");
    }
}

// Slot 0 counts as filled although the confirm selector is null, so pressing must cope with a
// stored target that has nothing to call. The empty call list also shows that replacing the
// purchase popup ran neither of its callbacks.
TEST_F(Popup, ErrorPopupClosesTheOpenOneAndAnEmptyConfirmCallsNothing) {
    s_ShowPopup("Buy?", "Shop", target.get(), eng_callfunc_selector(Target::yes),
                eng_callfunc_selector(Target::no));
    kvCommonPopupLayer* purchase = current();
    s_ZeltErrorPopup(301, "Error", target.get(), nullptr, eng_callfunc_selector(Target::no));
    EXPECT_NE(current(), purchase);
    EXPECT_EQ(current()->getContentsLabel()->getString(), "Sign-in failed (code 301).");
    EXPECT_TRUE(current()->hasCallback(0));
    open();
    current()->pressedConfirmBtn(current()->getYesButton());
    EXPECT_TRUE(target->calls.empty());
    EXPECT_FALSE(s_IsPopup());
}

// The limit counts code points and not bytes: eleven three-byte characters are 33 bytes, and the
// first ten, 30 bytes, are kept. Malformed input ends the text at the last whole character before
// it.
TEST_F(Popup, NicknameTextIsCutToTenCodePoints) {
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {"abcdefghij", "abcdefghij"},
        {"abcdefghijk", "abcdefghij"},
        {"\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
         "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80",
         "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"
         "\xea\xb0\x80\xea\xb0\x80\xea\xb0\x80"},
        {"ab\xff"
         "cd",
         "ab"},                 // cut at the first malformed sequence
        {"abc\xea\xb0", "abc"}, // a truncated sequence at the end
        {"", ""},
    };
    mgr()->showPopUp(POPUP_NICKNAME);
    kvCommonPopupLayer* popup = current();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getNicknameBox(), nullptr);
    std::string nickname = "unchanged";
    // No string has been registered yet, so the typed text has nowhere to go.
    popup->editBoxTextChanged(popup->getNicknameBox(), "no target yet");
    EXPECT_EQ(nickname, "unchanged");
    mgr()->setPopupEditTextString(&nickname);
    for (const Case& c : cases) {
        popup->editBoxTextChanged(popup->getNicknameBox(), c.typed);
        EXPECT_EQ(nickname, c.stored) << c.typed;
    }
}

// A layer behind popups that counts the touches it gets.
class Behind : public eng::Layer {
public:
    static Behind* create() {
        auto* b = new Behind();
        b->init();
        b->autorelease();
        return b;
    }
    // Returning true claims the touch. A count above 0 therefore means that the touch got past
    // whatever lies in front.
    bool touchBegan(eng::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

TEST_F(Popup, NicknameBoxOpensTheKeyboardOnlyForTouchesInsideIt) {
    auto* behind = Behind::create();
    behind->setTouchMode(eng::Layer::TouchMode::OneByOne);
    behind->setTouchEnabled(true);
    eng::Director::instance()->getRunningScene()->addChild(behind);
    fixture.harness.step();
    mgr()->showPopUp(POPUP_NICKNAME);
    eng::EditBox* box = current()->getNicknameBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isKeyboardOpen()); // opened at once
    EXPECT_EQ(box->getContentSize(), eng::Size(400, 60));
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getFontSize(), 26);
    EXPECT_EQ(box->getFontName(), "fonts/bold.ttf");
    EXPECT_EQ(box->getFontColor(), eng::Color3B(233, 170, 140));
    EXPECT_EQ(box->getReturnType(), eng::EditBox::KeyboardReturnType::Done);
    open();
    // The keyboard opened together with the popup, so it is closed first; otherwise the taps below
    // would prove nothing.
    box->closeKeyboard();
    fixture.harness.tap(eng::Point(20, 20)); // outside the box
    EXPECT_FALSE(box->isKeyboardOpen());
    fixture.harness.tapNode(box);
    EXPECT_TRUE(box->isKeyboardOpen());
    EXPECT_EQ(behind->touches, 0); // the popup swallowed them
    mgr()->cleanupPopup();
    // The same point now reaches the layer behind, which shows that the 0 above came from the
    // popup and not from a layer that gets no touches.
    fixture.harness.tap(eng::Point(20, 20));
    EXPECT_EQ(behind->touches, 1);
}

// If the manager went on counting a popup removed behind its back, its rule of one at a time would
// block every later one.
TEST_F(Popup, APopupGoneWithItsSceneIsNoLongerCurrent) {
    mgr()->showPopUp(POPUP_CONTENTS_OK);
    ASSERT_TRUE(mgr()->isPopup());
    fixture.harness.step();
    current()->removeFromParentAndCleanup(true); // not through the manager
    EXPECT_FALSE(mgr()->isPopup());
    mgr()->showPopUp(POPUP_CONTENTS_OK);
    EXPECT_TRUE(mgr()->isPopup());
}

// Uses the framework fixture directly, because the Popup fixture would start a game scene.
TEST(PopupParent, NothingOpensOverASceneThatIsNotAGameScene) {
    FrameworkFixture fixture;
    eng::Director::instance()->runWithScene(eng::Scene::create());
    fixture.harness.step();
    kvPopUpMgr::instance()->showPopUp(POPUP_CONTENTS_OK);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_EQ(s_ShowPopup("c", "t", nullptr, nullptr, nullptr), nullptr);
}

// The count is in code points: two from "a\xc3\xa9z" are three bytes, since the second character
// takes two. The case with an embedded zero passes its length explicitly, because the literal
// would otherwise end there; the result stops at the zero too.
TEST(PopupText, SubstrKeepsWholeCodePoints) {
    struct Case {
        std::string in;
        int n;
        std::string out;
    } cases[] = {
        {"abc", 10, "abc"},
        {"abcdef", 3, "abc"},
        {"a\xc3\xa9z", 2, "a\xc3\xa9"},
        {std::string("ab\0cd", 5), 10, "ab"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvCommonPopupLayer::substr(c.in, c.n), c.out) << c.in;
}

} // namespace
