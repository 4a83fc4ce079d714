// The import on the title of a new device: popups 28 and 29, the verification, the transfer, the
// filter sign-in and what the settings store keeps.
#include "TransferEnv.h"

#include "data/SAreaInfoFile.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvInquiryPopupLayer.h"
#include "front/kvTitleLayer.h"
#include "front/kvTransferInputLayer.h"
#include "front/kvTransferOutputLayer.h"
#include "platform/tessel/Payment.h"

#include "eng/input/Keyboard.h"
#include "eng/input/Touch.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"
#include "eng/ui/EditBox.h"

#include <filesystem>
#include <fstream>

namespace {

using Outcome = host::HostTessel::Outcome;

// Takes a title screen whose stored ids are "0" through the import: the input popup, the
// verification, the account popup, the transfer and the filter sign-in. The helpers chain in that
// order: exported registers the password with the service, submit carries a code and password to
// the verification's answer, and confirm starts the transfer from the account popup. A verified
// account first sits in the settings' Temp keys and reaches UniqueID and CharID only once the
// transfer has succeeded. Failures are scripted just before the step they should hit, because an
// earlier request of the same name would use them up.
class TransferImport : public TransferEnv {
protected:
    // Held by reference count, so the tests can call the title directly while popups come and go
    // above it.
    eng::RefPtr<kvTitleLayer> titleLayer;
    // Shared by exported and the tests' submit calls, so that the two sides match unless a test
    // passes another password.
    std::string password = "secret-pass";

    void SetUp() override {
        TransferEnv::SetUp();
        // Both ids must be stored before the title scene starts, so that it comes up as on a
        // device without an account.
        settings->setStringForKey("UniqueID", "0");
        settings->setStringForKey("CharID", "0");
        kvSceneChangeMgr::instance()->startTitleScene();
        harness.step(2);
        harness.advance(0.5);
        titleLayer = layer<kvTitleLayer>();
        ASSERT_NE(titleLayer.get(), nullptr);
    }
    void TearDown() override {
        TransferEnv::TearDown();
        // Released only after the base class has cleaned up, so the layer cannot be freed in the
        // middle of that.
        titleLayer = nullptr;
    }
    // The old device exported the code with this password.
    void exported() {
        // Goes straight to the service library instead of through the export popups; the step
        // below lets the registration finish before a test verifies against it.
        tessel::Payment::getInstance()->registerMigrationPassword(password, nullptr, nullptr);
        harness.step(2);
    }
    kvTransferInputLayer* openInput() {
        titleLayer->touchInQuiry();
        auto* inquiry = popup<kvInquiryPopupLayer>();
        EXPECT_NE(inquiry, nullptr);
        if (!inquiry)
            return nullptr;
        inquiry->pressedTransferBtn(nullptr);
        return popup<kvTransferInputLayer>();
    }
    // Types both texts in popup 28 and presses its transfer button; the verification answers.
    void submit(const std::string& id, const std::string& pw) {
        kvTransferInputLayer* input = openInput();
        // A fatal assertion in a helper ends only the helper; the calling test goes on to its own
        // checks.
        ASSERT_NE(input, nullptr);
        // Popup 28 opens with the keyboard on the id box. The password box has to be opened
        // explicitly, or the password would be added to the id.
        eng::Keyboard::instance().type(id);
        input->getPasswordBox()->openKeyboard();
        eng::Keyboard::instance().type(pw);
        input->pressedOkBtn(nullptr);
        // Callers read the outcome as soon as submit returns, so the wait for the verification's
        // answer belongs here.
        harness.advance(0.6);
        harness.step(2);
    }
    void confirm() {
        auto* output = popup<kvTransferOutputLayer>();
        ASSERT_NE(output, nullptr);
        output->pressedOkBtn(nullptr);
        // Enough steps for the transfer's answer and, if it succeeds, for the filter sign-in that
        // follows.
        harness.step(4);
    }
};

TEST_F(TransferImport, PopupTwentyEightOpensItsBoxesByTouchAndSwallowsTheRest) {
    kvTransferInputLayer* input = openInput();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(keyboardOn(input->getIdBox()));
    EXPECT_TRUE(input->getPasswordBox()->isPassword());
    EXPECT_FALSE(input->getIdBox()->isPassword());
    eng::Keyboard::instance().type("abc");
    EXPECT_EQ(input->getIdBox()->getDisplayText(), "abc");
    input->getPasswordBox()->setText("xyz");
    // The password box must show something other than its text, while the id box above shows what
    // was typed.
    EXPECT_NE(input->getPasswordBox()->getDisplayText(), "xyz");

    // Taps take world positions, so the box's centre is converted first.
    const eng::Point inside = AppHarness::worldCenter(input->getPasswordBox());
    harness.tap(inside);
    EXPECT_TRUE(keyboardOn(input->getPasswordBox()));
    // Closed by hand, since a keyboard left open by the first tap would make the isOpen check
    // below meaningless.
    eng::Keyboard::instance().close(true);
    // Far from both boxes: nothing opens and the touch stays with the popup.
    harness.tap(eng::Point(10, 10));
    EXPECT_FALSE(eng::Keyboard::instance().isOpen());
    EXPECT_TRUE(titleLayer->buttonsEnabled());
}

TEST_F(TransferImport, AVerifiedPairShowsTheAccountAndCancelForgetsIt) {
    exported();
    submit(tessel.config().migrationCode, password);
    // A successful verification drops the typed credentials. They stay only when an error offers a
    // retry with the same pair.
    EXPECT_FALSE(titleLayer->holdsTransferCredentials());
    EXPECT_FALSE(activity.progressShown);
    // The id fills both Temp keys and the total fills VozTemp, while UniqueID stays "0" until the
    // transfer itself.
    EXPECT_EQ(settings->getStringForKey("UniqueIDTemp", ""), tessel.config().sourceXuid);
    EXPECT_EQ(settings->getStringForKey("CharIDTemp", ""), tessel.config().sourceXuid);
    EXPECT_EQ(settings->getIntegerForKey("VozTemp", -1), tessel.config().total);
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), "0");
    auto* output = popup<kvTransferOutputLayer>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->getIdLabel()->getString(), tessel.config().sourceXuid);
    EXPECT_EQ(output->getVozLabel()->getString(), std::to_string(tessel.config().total));
    output->pressedCancelBtn(nullptr);
    // The fallbacks "" and -1 differ from the expected "0" and 0, so the cancel must leave real
    // entries with these values.
    EXPECT_EQ(settings->getStringForKey("UniqueIDTemp", ""), "0");
    EXPECT_EQ(settings->getStringForKey("CharIDTemp", ""), "0");
    EXPECT_EQ(settings->getIntegerForKey("VozTemp", -1), 0);
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), "0");
    // Without stored entries the popup shows the defaults.
    titleLayer->showMigrationOutput();
    output = popup<kvTransferOutputLayer>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->getIdLabel()->getString(), "0");
    EXPECT_EQ(output->getVozLabel()->getString(), "0");
}

TEST_F(TransferImport, AResultWithoutItsFieldsShowsAnEmptyIdAndNothingReachesTheAccount) {
    exported();
    // Emptied before submit, because the verification is what delivers these fields.
    tessel.config().sourceXuid = "";
    tessel.config().charge = tessel.config().free = tessel.config().total = 0;
    submit(tessel.config().migrationCode, password);
    auto* output = popup<kvTransferOutputLayer>();
    ASSERT_NE(output, nullptr);
    // The empty id is shown as it came, not as the "0" that stands for no stored entry.
    EXPECT_EQ(output->getIdLabel()->getString(), "");
    EXPECT_EQ(output->getVozLabel()->getString(), "0");
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), "0");
}

TEST_F(TransferImport, AWrongPairAsksAgainAndAnotherErrorRetriesWithTheSameCredentials) {
    exported();
    // A wrong password gives error 7004, which leads back to the input popup instead of a retry.
    submit(tessel.config().migrationCode, "wrong");
    EXPECT_EQ(title(), label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(contents(), "The transfer id or password is wrong (7004).");
    kvCommonPopupLayer* reinput = currentPopup();
    ASSERT_NE(reinput, nullptr);
    EXPECT_EQ(reinput->getYesLabel()->getString(), label("LAB_CLOSE"));
    // A retry with a refused pair would fail again, so the pair is not kept.
    EXPECT_FALSE(titleLayer->holdsTransferCredentials());
    pressYes();
    EXPECT_EQ(currentPopup(), nullptr);
    // The error popup closes at once, but the input popup opens only after a short delay on the
    // virtual clock.
    harness.advance(0.1);
    EXPECT_NE(popup<kvTransferInputLayer>(), nullptr);
    // The next submit starts again from the title, so the reopened input popup has to go first.
    kvPopUpMgr::instance()->cleanupPopup();

    // Any code other than 7004 would do for the retry path; 7005 keeps the credentials, and yes
    // repeats the verification without asking for them.
    tessel.script("payment.verifyMigrationCode", Outcome::failure(7005, "busy"));
    submit(tessel.config().migrationCode, password);
    EXPECT_EQ(contents(), "The transfer could not be finished (100% of %d).");
    EXPECT_TRUE(titleLayer->holdsTransferCredentials());
    pressYes();
    harness.step(3);
    // One for the wrong pair, one for the scripted failure and one for the retry.
    EXPECT_EQ(count("payment.verifyMigrationCode"), 3);
    EXPECT_NE(popup<kvTransferOutputLayer>(), nullptr);
}

TEST_F(TransferImport, TheTransferMovesTheAccountAndClearsTheOldResumeState) {
    exported();
    // A saved battle and a tutorial step of the account this device had.
    getRecoverDirPath();
    const std::string saved = sAreaInfoFilePath(1104);
    // Only the file's existence is checked later, so its content does not matter. Its number,
    // 1104, matches SaveBattleStage below.
    std::ofstream(saved) << "stage";
    settings->setIntegerForKey("SaveBattleStage", 1104);
    settings->setStringForKey("UniqueKeySaveBattleStage", "1234");
    settings->setIntegerForKey("TutorialStep", 3);
    // A balance other than the account's total, so that the later check proves it was replaced.
    kvUserStatus::Instance()->voz() = 5;
    submit(tessel.config().migrationCode, password);
    // Scripted after the verification and before the confirm, so that only the transfer fails.
    tessel.script("payment.requestMigration", Outcome::failure(7005, "busy"));
    confirm();
    // Set before the transfer was asked for, and kept through its failure.
    EXPECT_EQ(settings->getIntegerForKey("MigrationSuccess", 0), 1);
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), "0");
    EXPECT_EQ(contents(), "The transfer could not be finished (100% of %d).");
    // Lets the repeated transfer succeed and makes the filter sign-in after it fail.
    tessel.script("moderation.authorize", Outcome::failure(7005, "busy"));
    pressYes();
    harness.step(4);
    EXPECT_EQ(count("payment.requestMigration"), 2);
    // The request carries the token, the uuid and the xuid in exactly this order.
    EXPECT_EQ(tessel.lastMigrationRequest(),
              (std::vector<std::string>{tessel.config().migrationToken, tessel.config().sourceUuid,
                                        tessel.config().sourceXuid}));
    // The account has moved although the sign-in failed, so the retry below must not depend on the
    // old ids.
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), tessel.config().sourceXuid);
    EXPECT_EQ(settings->getStringForKey("CharID", ""), tessel.config().sourceXuid);
    EXPECT_EQ(static_cast<int>(kvUserStatus::Instance()->voz()), tessel.config().total);
    EXPECT_FALSE(std::filesystem::exists(saved));
    // The resume entries are reset to 0 and "". The fallbacks differ from these, so a missing
    // entry would not pass for a reset one.
    EXPECT_EQ(settings->getIntegerForKey("SaveBattleStage", -1), 0);
    EXPECT_EQ(settings->getStringForKey("UniqueKeySaveBattleStage", "x"), "");
    EXPECT_EQ(settings->getIntegerForKey("TutorialStep", -1), 0);
    EXPECT_FALSE(tessel.filterAuthorized());
    EXPECT_EQ(contents(), "The transfer could not be finished (100% of %d).");
    // This yes repeats the sign-in.
    pressYes();
    harness.step(4);
    EXPECT_TRUE(tessel.filterAuthorized());
    // One reset for each sign-in attempt, the failed one and the repeated one.
    EXPECT_EQ(count("moderation.resetAuthorization"), 2);
    EXPECT_FALSE(activity.progressShown);
    EXPECT_EQ(title(), label("LAB_OK_BTN"));
    EXPECT_EQ(contents(), label("LAB_MIGRATION_SUCCESS"));
    EXPECT_EQ(currentPopup()->getYesLabel()->getString(), label("LAB_CLOSE"));
    EXPECT_EQ(tessel.uuid(), tessel.config().transferredUuid);
}

TEST_F(TransferImport, AVozOfZeroOrMoreReplacesTheBalanceAndANegativeOneLeavesIt) {
    exported();
    // Starting from 42, a total of -3 leaves 42 and a total of 0 sets 0, so zero is a real balance
    // and only a negative total is ignored.
    for (const auto& [total, expected] : {std::pair{-3, 42}, std::pair{0, 0}}) {
        SCOPED_TRACE(total);
        // Set before submit, since the verification reads the total that confirm later applies.
        tessel.config().total = total;
        kvUserStatus::Instance()->voz() = 42;
        submit(tessel.config().migrationCode, password);
        confirm();
        EXPECT_EQ(settings->getStringForKey("UniqueID", ""), tessel.config().sourceXuid);
        EXPECT_EQ(static_cast<int>(kvUserStatus::Instance()->voz()), expected);
        // Closes the last popup so that the next round can open the input popup from the title.
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

TEST_F(TransferImport, SecretsStayOutOfTheRequestLog) {
    exported();
    submit(tessel.config().migrationCode, password);
    confirm();
    // By now the log spans registration, verification and transfer. The search is for substrings,
    // so a secret inside a longer argument is found too, and the failing request is printed.
    for (const std::string& r : tessel.requests()) {
        EXPECT_EQ(r.find(password), std::string::npos) << r;
        EXPECT_EQ(r.find(tessel.config().migrationCode), std::string::npos) << r;
        EXPECT_EQ(r.find(tessel.config().migrationToken), std::string::npos) << r;
        EXPECT_EQ(r.find(tessel.config().sourceUuid), std::string::npos) << r;
    }
}

} // namespace
