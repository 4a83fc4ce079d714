// The title's registration road for a device without an account, on the virtual clock: the service
// library's stand-in scripted, the nickname typed through the keyboard, the stand-in game server.
#include "support/NewDeviceEnv.h"

#include "GameServerProcess.h"

#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvTitleLayer.h"

#include "eng/base/Ref.h"
#include "eng/input/Keyboard.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Outcome = host::HostTessel::Outcome;

// Walks the title from the first touch through sign-in, nickname, name check and account creation
// to the first login, for a device whose stored UniqueID is "0", meaning no account. A test calls
// start() to run a server and open the title, or openTitle() alone to have none, and scripts
// service failures before it touches the title. How far the road went is read from the title's
// state, the recorded service calls and the server's requests.
class Registration : public ::testing::Test {
protected:
    NewDeviceEnv s;
    eng::Settings* settings = eng::Settings::getInstance();
    eng::RefPtr<kvTitleLayer> title;

    void SetUp() override { settings->setStringForKey("UniqueID", "0"); }
    // Each entry replaces the answer of one server path; the map has to be complete here because
    // the server starts before the title opens.
    void start(const std::map<std::string, std::string>& answers = {}) {
        s.env.startGameServer(
            answers.empty() ? ""
                            : GameServerProcess::fixturesWithAnswers(s.env.box.root() + "fixtures", answers));
        openTitle();
    }
    // The title is looked up only after two frames and half a second, once the scene started here
    // is expected to be running.
    void openTitle() {
        kvSceneChangeMgr::instance()->startTitleScene();
        s.harness.step(2);
        s.harness.advance(0.5);
        title = s.harness.findFirst<kvTitleLayer>();
        ASSERT_NE(title.get(), nullptr);
    }
    // Compares the whole recorded key, arguments included: "payment.queryXuid(3)" is counted apart
    // from "payment.queryXuid".
    int calls(const std::string& key) const {
        const auto& r = s.tessel.requests();
        return static_cast<int>(std::count(r.begin(), r.end(), key));
    }
    static kvCommonPopupLayer* popup() { return kvPopUpMgr::instance()->getCurrentPopup(); }
    // The box tells the nickname popup from the error popups; popup() is null while none is open
    // and is tested first.
    static bool nicknamePopupOpen() { return popup() && popup()->getNicknameBox(); }
    // Waits for the nickname popup, types the text and presses OK.
    void typeNickname(const std::string& text) {
        ASSERT_TRUE(s.harness.runUntil(nicknamePopupOpen, 5)) << s.popupText();
        ASSERT_TRUE(s.harness.keyboard().isOpen());
        s.harness.keyboard().type(text);
        s.pressYes();
    }
    // Waits for the exact text, so a different popup that shows up meanwhile does not end the
    // wait.
    bool waitPopup(const std::string& contents, double seconds = 5) {
        return s.harness.runUntil([&] { return s.popupText() == contents; }, seconds);
    }
};

// What the player types and what must reach the server after trimming.
struct NameRow {
    const char* typed;
    const char* sent;
};

class RegistrationNames : public Registration, public ::testing::WithParamInterface<NameRow> {};

TEST_P(RegistrationNames, TheTrimmedNameCreatesTheAccountAndTheFirstLoginFollows) {
    start();
    // Set before the touch, because the sign-in reads it. The two bytes of "X1" are 0x58 0x31,
    // which split into the six-bit values 22, 3 and 4, that is W, D and E plus one padding sign:
    // the "WDE=" expected below.
    s.tessel.config().xuid = "X1";
    title->touchCallback();
    EXPECT_EQ(title->getTitleState(), 3);
    typeNickname(GetParam().typed);
    ASSERT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_TUTORIAL; }, 10))
        << s.popupText();
    EXPECT_EQ(s.tessel.filterSignInText(), "WDE="); // the user id in standard Base64
    EXPECT_EQ(title->getNickname(), GetParam().sent);
    EXPECT_TRUE(title->getIsRegistered());
    EXPECT_EQ(title->getTitleState(), 11);
    // The name stands directly between "NickName=" and the logged result, so a blank left on
    // either side would break the match.
    EXPECT_NE(s.serverLog().find(std::string("NickName=") + GetParam().sent + " -> 1"), std::string::npos)
        << s.serverLog();
    EXPECT_NE(settings->getStringForKey("UniqueID", "0"), "0");
    EXPECT_NE(settings->getStringForKey("CharID", "0"), "0");
    // The nickname request itself creates the account: it is sent once, the first login follows
    // once, and register.php is not used.
    EXPECT_EQ(s.requestsTo("/account/nickname_change.php"), 1);
    EXPECT_EQ(s.requestsTo("/account/account.php"), 1);
    EXPECT_EQ(s.requestsTo("/account/register.php"), 0);
    EXPECT_EQ(calls("payment.queryXuid(3)"), 1);
}

// Blanks and tabs go at both ends only: the inner blank of "a b" stays, and the "&" of "x&y" must
// arrive as part of the name instead of ending the field.
INSTANTIATE_TEST_SUITE_P(Rows, RegistrationNames,
                         ::testing::Values(NameRow{" \tname \t", "name"}, NameRow{"a b", "a b"},
                                           NameRow{"x&y", "x&y"}));

TEST_F(Registration, BlanksOnlyAreRefusedSilentlyAndTheRoadStartsAgain) {
    start();
    title->touchCallback();
    typeNickname(" \t  ");
    // State 2 without a popup: the player gets no message, and the road starts again by itself.
    EXPECT_EQ(title->getTitleState(), 2);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    s.harness.advance(0.4);
    // Still the first sign-in after 0.4 seconds, so the restart comes with a delay; the second one
    // is seen once the nickname popup is back.
    EXPECT_EQ(calls("payment.authorize"), 1);
    ASSERT_TRUE(s.harness.runUntil(nicknamePopupOpen, 2));
    EXPECT_EQ(calls("payment.authorize"), 2);
    // An empty name is turned down on the device, before the keyword list or the game server is
    // asked.
    EXPECT_EQ(calls("moderation.queryKeywordList"), 0);
    EXPECT_EQ(s.requestsTo("/account/nickname_change.php"), 0);
}

class RegistrationVerdicts : public Registration, public ::testing::WithParamInterface<int> {};

TEST_P(RegistrationVerdicts, EveryVerdictButTwoShowsTheBlockedNamePopup) {
    start();
    // The typed "grimlord" contains this word, which makes the service answer with the verdict
    // under test.
    s.tessel.config().forbiddenWords = {"grim"};
    s.tessel.config().refusedVerdict = GetParam();
    title->touchCallback();
    typeNickname("grimlord");
    ASSERT_TRUE(waitPopup(s.label("LAB_BLOCK_NICKNAME_DESC")));
    EXPECT_EQ(s.popupTitle(), s.label("LAB_BLOCK_NICKNAME_TITLE"));
    EXPECT_EQ(title->getTitleState(), 2);
    EXPECT_EQ(s.requestsTo("/account/nickname_change.php"), 0);
    s.pressYes();
    // Slightly longer than the 0.4 seconds at which the restart after a blank name has not yet
    // signed in, so the second sign-in has happened by now.
    s.harness.advance(0.6);
    EXPECT_EQ(calls("payment.authorize"), 2); // a new sign-in, then the popup again
    ASSERT_TRUE(s.harness.runUntil(nicknamePopupOpen, 2));
    EXPECT_EQ(title->getNickname(), ""); // the refused name is not sent again unseen
}

// The values around 2, the one verdict that lets a name pass.
INSTANTIATE_TEST_SUITE_P(Verdicts, RegistrationVerdicts, ::testing::Values(0, 1, 3));

TEST_F(Registration, AKeywordListFailureRetriesOnlyTheUpdateWithTheNameKept) {
    start();
    // Fails the first query only; the one sent after Yes succeeds.
    s.tessel.script("moderation.queryKeywordList", Outcome::failure(41, "offline"));
    title->touchCallback();
    typeNickname("Aria");
    ASSERT_TRUE(s.harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 5));
    EXPECT_EQ(s.popupTitle(), s.label("LAB_NETWORK_FAIL_TITLE"));
    // The service's error code is part of the text shown to the player.
    EXPECT_NE(s.popupText().find("41"), std::string::npos) << s.popupText();
    EXPECT_EQ(title->getTitleState(), 2);
    EXPECT_EQ(title->getNickname(), "Aria");
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil([] { return NewDeviceEnv::scene() == SCENE_TUTORIAL; }, 10))
        << s.popupText();
    EXPECT_EQ(calls("moderation.queryKeywordList"), 2);
    // Both sign-ins stay at one call while the keyword query reaches two, so the retry resumes at
    // the list and does not ask for the name again.
    EXPECT_EQ(calls("payment.authorize"), 1);
    EXPECT_EQ(calls("moderation.authorize"), 1);
    EXPECT_NE(s.serverLog().find("NickName=Aria"), std::string::npos);
}

struct SignInRow {
    const char* key; // the failing service call
    int code;
    const char* contents; // label of the popup, or nullptr for the service-error text
};

class RegistrationSignIn : public Registration, public ::testing::WithParamInterface<SignInRow> {};

TEST_P(RegistrationSignIn, FailuresShowTheirPopupWhoseButtonStartsOver) {
    const SignInRow row = GetParam();
    start();
    s.tessel.script(row.key, Outcome::failure(row.code, "refused"));
    title->touchCallback();
    ASSERT_TRUE(s.harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 5));
    EXPECT_EQ(s.popupTitle(), s.label("LAB_NETWORK_FAIL_TITLE"));
    // A row without a label expects the service-error text, recognised by the digits of its code;
    // the other rows expect one fixed text.
    if (row.contents)
        EXPECT_EQ(s.popupText(), s.label(row.contents));
    else
        EXPECT_NE(s.popupText().find(std::to_string(row.code)), std::string::npos) << s.popupText();
    EXPECT_NE(s.popupText(), s.label("LAB_BAN_USER"));
    s.pressYes();
    // State 1 here, where a refused name leaves state 2: no sign-in is left to build on. The
    // buttons work at once, while the new sign-in follows only after a delay of more than 0.4
    // seconds.
    EXPECT_EQ(title->getTitleState(), 1);
    EXPECT_TRUE(title->buttonsEnabled());
    s.harness.advance(0.4);
    EXPECT_EQ(calls("payment.authorize"), 1);
    ASSERT_TRUE(s.harness.runUntil(nicknamePopupOpen, 3)); // the new touch signs in again
    EXPECT_EQ(calls("payment.authorize"), 2);
}

// One failure for each service step before the nickname popup, with two codes for the first. The
// payment steps show their code, the moderation step a fixed text.
INSTANTIATE_TEST_SUITE_P(Steps, RegistrationSignIn,
                         ::testing::Values(SignInRow{"payment.authorize", 55, nullptr},
                                           SignInRow{"payment.authorize", 14, nullptr},
                                           SignInRow{"payment.queryXuid", 42, nullptr},
                                           SignInRow{"moderation.authorize", 41, "LAB_NETWORK_FAIL_DESC"}));

TEST_F(Registration, AnAlreadyTransferredUserGetsItsPopup) {
    start();
    // This code has a popup text of its own, unlike the codes in the table above, which show the
    // general service error.
    s.tessel.script("payment.authorize", Outcome::failure(20, "moved"));
    title->touchCallback();
    ASSERT_TRUE(waitPopup(s.label("LAB_ERROR_ALREADY_MIGRATION")));
}

struct RefusalRow {
    const char* answer; // whole answer of the nickname request; nullptr: no server
};

class RegistrationRefused : public Registration, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RegistrationRefused, ARefusedOrUnreadableNicknameRequestClearsTheName) {
    // Without an answer no server is started at all, so the nickname request fails in transport;
    // the wait below allows 20 seconds for that.
    if (GetParam().answer)
        start({{"/account/nickname_change.php", GetParam().answer}});
    else
        openTitle(); // nothing listens at the configured base
    title->touchCallback();
    typeNickname("Aria");
    ASSERT_TRUE(waitPopup(s.label("LAB_NETWORK_FAIL_DESC"), 20));
    // Nothing may remain of the failed attempt: the name is cleared, the stored id is still "0",
    // and after OK the title is back in state 1.
    EXPECT_EQ(title->getNickname(), "");
    EXPECT_FALSE(title->getIsRegistered());
    EXPECT_EQ(settings->getStringForKey("UniqueID", "0"), "0");
    EXPECT_TRUE(title->buttonsEnabled());
    s.pressYes();
    EXPECT_EQ(title->getTitleState(), 1);
}

// A refusal, an accepted result whose data holds no ids, and no answer at all must end the same
// way.
INSTANTIATE_TEST_SUITE_P(Answers, RegistrationRefused,
                         ::testing::Values(RefusalRow{R"({"ServerResult":"2","ResponseData":""})"},
                                           RefusalRow{R"({"ServerResult":"1","ResponseData":[]})"},
                                           RefusalRow{nullptr}));

TEST_F(Registration, AFailedFirstLoginRetriesOnlyTheLogin) {
    // The login is refused for the whole test, so each attempt ends in the same popup and the
    // request count tells them apart.
    start({{"/account/account.php", R"({"ServerResult":"2","ResponseData":""})"}});
    title->touchCallback();
    typeNickname("Aria");
    ASSERT_TRUE(waitPopup(s.label("LAB_NETWORK_RELOGIN_DESC")));
    // The ids are stored before the first login.
    const std::string account = settings->getStringForKey("UniqueID", "0");
    EXPECT_NE(account, "0");
    EXPECT_TRUE(title->getIsRegistered());
    s.pressYes();
    ASSERT_TRUE(waitPopup(s.label("LAB_NETWORK_RELOGIN_DESC")));
    EXPECT_EQ(s.requestsTo("/account/account.php"), 2);
    // Closes the second popup without pressing its button, which would send another login.
    kvPopUpMgr::instance()->cleanupPopup();
    // A touch in state 2 goes to the first login without registering again.
    EXPECT_EQ(title->getTitleState(), 2);
    title->touchCallback();
    s.harness.advance(0.3);
    EXPECT_EQ(s.requestsTo("/account/account.php"), 3);
    // Three logins but one nickname request and one sign-in: once the ids are stored, a retry must
    // not create a second account.
    EXPECT_EQ(s.requestsTo("/account/nickname_change.php"), 1);
    EXPECT_EQ(calls("payment.authorize"), 1);
    EXPECT_EQ(settings->getStringForKey("UniqueID", "0"), account);
}

TEST_F(Registration, TheLookupWithAnEmptyIdAnswersTrueAndStartsNothing) {
    start();
    // True does not mean that an account was found: no sign-in follows within a second, and the
    // stored id stays "0".
    EXPECT_TRUE(title->checkRegister());
    s.harness.advance(1.0);
    EXPECT_EQ(calls("payment.authorize"), 0);
    EXPECT_EQ(settings->getStringForKey("UniqueID", "0"), "0");
}

} // namespace
