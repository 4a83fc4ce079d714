// The export on the option screen: popups 25, 26 and 27 with the service library scripted.
#include "TransferEnv.h"

#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvOptionLayer.h"
#include "front/kvTransferAdviceLayer.h"
#include "front/kvTransferInfoLayer.h"
#include "front/kvTransferSetupLayer.h"

#include "eng/input/Keyboard.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/EditBox.h"

namespace {

using Outcome = host::HostTessel::Outcome;

// Walks the export from popup 25's transfer button through the password popup to the advice popup,
// with the service library scripted. SetUp leaves each test on the option screen; the tests press
// buttons by calling the layers' handlers and then read the current popup, the request log and the
// progress overlay. A request is logged at the press, its answer shows only after the harness has
// stepped, and some follow-up popups also need the virtual clock moved on.
class TransferExport : public TransferEnv {
protected:
    kvOptionLayer* option = nullptr;

    void SetUp() override {
        TransferEnv::SetUp();
        openScene(SCENE_OPTION);
        option = layer<kvOptionLayer>();
        ASSERT_NE(option, nullptr);
    }
    eng::MenuItem* button(const char* member) const {
        // Popups 25 and 26 both name their button BTN_TRANSFER_POPUP, so look it up again once the
        // popup has changed. The result is null when nothing has that name or the node is no menu
        // item.
        return dynamic_cast<eng::MenuItem*>(harness.findByLayoutName(member));
    }
    // Popup 25's transfer button, up to popup 26 with the issued code.
    kvTransferSetupLayer* openSetup() {
        option->pressedTransferInfo();
        auto* info = popup<kvTransferInfoLayer>();
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the null return ends the helper.
        EXPECT_NE(info, nullptr);
        if (!info)
            return nullptr;
        info->pressedTransferBtn(button("BTN_TRANSFER_POPUP"));
        harness.step(3);
        return popup<kvTransferSetupLayer>();
    }
    void typeEach(const std::string& text) {
        // One keyboard event per char, so the box reacts after each key. This splits the text by
        // bytes and therefore suits ASCII only.
        for (char c : text)
            eng::Keyboard::instance().type(std::string(1, c));
    }
    bool noticeShown() const {
        auto* setup = popup<kvTransferSetupLayer>();
        // Also false when popup 26 is not open, so a false result alone does not prove that the
        // password was accepted.
        return setup && setup->getNoticeLabel() && setup->getNoticeLabel()->isVisible();
    }
};

TEST_F(TransferExport, ThePasswordIsSentOnlyAboveSevenCodePointsAndWhole) {
    option->pressedTransferInfo();
    auto* info = popup<kvTransferInfoLayer>();
    ASSERT_NE(info, nullptr);
    eng::MenuItem* transfer = button("BTN_TRANSFER_POPUP");
    ASSERT_NE(transfer, nullptr);
    // Keeps the button alive for the second press and the enabled check, whatever the first press
    // does to its popup.
    eng::RefPtr<eng::MenuItem> keep(transfer);
    // A double press starts the export once.
    info->pressedTransferBtn(transfer);
    info->pressedTransferBtn(transfer);
    EXPECT_FALSE(transfer->isEnabled());
    EXPECT_TRUE(activity.progressShown);
    EXPECT_EQ(count("payment.requestMigrationCode(0)"), 1);
    harness.step(3);
    EXPECT_FALSE(activity.progressShown);
    auto* setup = popup<kvTransferSetupLayer>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getIdLabel()->getString(), tessel.config().migrationCode);
    EXPECT_TRUE(keyboardOn(setup->getPasswordBox()));
    EXPECT_TRUE(setup->getPasswordBox()->isPassword());

    eng::MenuItem* ok = button("BTN_TRANSFER_POPUP");
    // Seven characters are one too few: the press must show the notice and send nothing.
    typeEach("abcdefg");
    setup->pressedOkBtn(ok);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(count("payment.registerMigrationPassword"), 0);
    // The eighth character hides the notice while typing, without another press.
    typeEach("h");
    EXPECT_FALSE(noticeShown());
    // Shortened again: refused again.
    for (int i = 0; i < 3; ++i)
        eng::Keyboard::instance().deleteBackward();
    EXPECT_TRUE(noticeShown());
    setup->pressedOkBtn(ok);
    EXPECT_EQ(count("payment.registerMigrationPassword"), 0);
    // Three deletions left "abcde", so the box now holds nine characters. The second press below
    // must not register them again.
    typeEach("wxyz");
    setup->pressedOkBtn(ok);
    setup->pressedOkBtn(ok);
    EXPECT_EQ(count("payment.registerMigrationPassword"), 1);
    EXPECT_EQ(tessel.lastMigrationPassword(), "abcdewxyz");
    harness.step(2);
    EXPECT_EQ(popup<kvTransferSetupLayer>(), nullptr);
    // The advice popup follows popup 26 after a short delay on the virtual clock; steps alone are
    // not relied on here.
    harness.advance(0.1);
    auto* advice = popup<kvTransferAdviceLayer>();
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->getIdLabel()->getString(), tessel.config().migrationCode);
}

struct CountRow {
    const char* text;
    bool notice;
};

TEST_F(TransferExport, TheNoticeCountsCodePointsNotBytes) {
    // The third row is seven characters of three UTF-8 bytes each, 21 bytes in all, so a byte
    // count would wrongly hide the notice. The fourth adds an eighth character.
    const CountRow rows[] = {
        {"abcdefg", true},
        {"abcdefgh", false},
        {"\xea\xb0\x80\xea\xb0\x81\xea\xb0\x82\xea\xb0\x83\xea\xb0\x84\xea\xb0\x85\xea\xb0\x86", true},
        {"\xea\xb0\x80\xea\xb0\x81\xea\xb0\x82\xea\xb0\x83\xea\xb0\x84\xea\xb0\x85\xea\xb0\x86"
         "\xea\xb0\x87",
         false}};
    kvTransferSetupLayer* setup = openSetup();
    ASSERT_NE(setup, nullptr);
    for (const CountRow& row : rows) {
        SCOPED_TRACE(row.text);
        setup->getPasswordBox()->setText("");
        setup->getPasswordBox()->openKeyboard();
        eng::Keyboard::instance().type(row.text);
        EXPECT_EQ(noticeShown(), row.notice);
    }
    // The box keeps at most 16 code points.
    setup->getPasswordBox()->setText("");
    setup->getPasswordBox()->openKeyboard();
    // Twenty letters arrive in one call; the first 16, a to p, stay and the rest are dropped.
    eng::Keyboard::instance().type("abcdefghijklmnopqrst");
    EXPECT_EQ(setup->getPasswordBox()->getText(), "abcdefghijklmnop");
}

TEST_F(TransferExport, AFailedCodeRequestRepeatsWithoutTheOverlay) {
    // The failure answers one request only; the repeated request below succeeds.
    tessel.script("payment.requestMigrationCode", Outcome::failure(7005, "busy"));
    option->pressedTransferInfo();
    popup<kvTransferInfoLayer>()->pressedTransferBtn(button("BTN_TRANSFER_POPUP"));
    // Read after the press, so the first request's overlay is already counted and a retry that
    // shows it again would raise the number.
    const int overlays = activity.progressShowCount;
    harness.step(3);
    EXPECT_FALSE(activity.progressShown);
    EXPECT_EQ(title(), label("LAB_NETWORK_FAIL_TITLE"));
    // The percent sign and the %d must arrive unchanged; a text run through printf-style
    // formatting would not match.
    EXPECT_EQ(contents(), "The transfer could not be finished (100% of %d).");
    pressYes();
    EXPECT_EQ(activity.progressShowCount, overlays);
    EXPECT_EQ(count("payment.requestMigrationCode(0)"), 2);
    harness.step(3);
    EXPECT_NE(popup<kvTransferSetupLayer>(), nullptr);
}

TEST_F(TransferExport, AFailedRegistrationReopensAnEmptyBoxOrEndsTheExport) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Scripted anew in each round, as the round before has used up its failure.
        tessel.script("payment.registerMigrationPassword", Outcome::failure(7005, "busy"));
        kvTransferSetupLayer* setup = openSetup();
        ASSERT_NE(setup, nullptr);
        // Popup 26 opens with the keyboard on its password box, so the text can be typed at once.
        eng::Keyboard::instance().type("password1");
        setup->pressedOkBtn(button("BTN_TRANSFER_POPUP"));
        harness.step(3);
        EXPECT_EQ(popup<kvTransferSetupLayer>(), nullptr);
        EXPECT_EQ(contents(), "The transfer could not be finished (100% of %d).");
        if (yes)
            pressYes();
        else
            pressNo();
        harness.advance(0.15);
        setup = popup<kvTransferSetupLayer>();
        EXPECT_EQ(setup != nullptr, yes);
        if (setup) {
            // After yes the code is kept but the refused password is not, so the player has to
            // type it again.
            EXPECT_EQ(setup->getPasswordBox()->getText(), "");
            EXPECT_EQ(setup->getIdLabel()->getString(), tessel.config().migrationCode);
            // Only the yes round leaves a popup open; it must go before the next round starts from
            // the option screen.
            kvPopUpMgr::instance()->cleanupPopup();
        }
    }
}

} // namespace
