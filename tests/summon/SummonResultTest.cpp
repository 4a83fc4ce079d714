/*
 * Drives the two summon result screens, premium and friend points, from the server's summon answer
 * to the scene that follows OK. A test logs in through SummonEnv, sends the summon request,
 * changes to the result scene and then moves time forward by hand to reach the video, the card
 * detail or the refresh. The order matters: the request comes before the scene, because the result
 * layer shows the card of that answer. Both screens are handled through kvSummonResultBase, so a
 * premium flag is enough to pick the request, the scene and the OK button. Singletons and platform
 * hooks are shared by the whole process, so settings changed for a row are put back after it.
 */
#include "SummonEnv.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvCardDetailLayer.h"
#include "cards/kvFPSummonResultLayer.h"
#include "cards/kvSummonResultLayer.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserCardMgr.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvPlatformRoutes.h"

#include "eng/director/Director.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The summon answer the result screens read: data index 4 (Night Owl) at level 3.
const char* kSummoned = R"({"ServerResult": "1", "ResponseData": ["120", "4", "3", "95"]})";

// Fills in the two summon answers around those the caller passes. emplace leaves an existing key
// alone, so a caller's own answer for a summon path wins over kSummoned, and other paths are
// simply carried along.
std::map<std::string, std::string> summonAnswers(std::map<std::string, std::string> more = {}) {
    more.emplace("/card/premiumsummon.php", kSummoned);
    more.emplace("/card/collabopoint_summon.php", kSummoned);
    return more;
}

// The request that leads to the result screen, then the screen.
void summonAndEnter(SummonEnv& s, bool premium) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    // A failed ASSERT ends this helper but not the test that called it. Both requests take the
    // account and character numbers that the fixture's login uses.
    ASSERT_TRUE(premium ? sender->SendSummonPremiumCard("1001", "2001")
                        : sender->SendSummonCollaboPointCard("1001", "2001"));
    kvSceneChangeMgr::instance()->changeScene(premium ? SCENE_SUMMON_RESULT : SCENE_FP_SUMMON_RESULT, nullptr,
                                              false, 0, true);
    // One frame lets the new scene become the running one, so the caller can look up its layer
    // straight away. It is short enough that the video has not started yet.
    s.harness.step();
}

kvSummonResultBase* result(SummonEnv& s) {
    return s.harness.findFirst<kvSummonResultBase>();
}

// Builds a character answer in which step is the first value of the inner four-element list. The
// tests pass -2, for which isTutorial() is true while isTutorialComplete() is still false, the
// state in which OK has a tutorial to complete.
std::string tutorialCharacter(int step) {
    return std::string(
               R"({"ServerResult": "1", "ResponseData": ["2001", "0", "5", "1500", "0", "0", "0", "Dazo", "",
        "0", "1", "0", "60", [")") +
           std::to_string(step) + R"(", "1", "1", "0"], ["1", "1", "1", "0"], [["30", "1"]]]})";
}

// Flattens the decks one after another: position p of deck d lands at index d * kDeckSize + p.
// Comparing two such lists therefore notices a card that changed place as well as one that was
// replaced.
std::vector<int> allDecks() {
    std::vector<int> handles;
    for (int deck = 0; deck < kvCharStatus::kDecks; ++deck)
        for (int position = 0; position < kvCharStatus::kDeckSize; ++position)
            handles.push_back(kvCharStatus::Instance()->GetDeckCard(position, deck));
    return handles;
}

void pressOk(SummonEnv& s, kvSummonResultBase* layer, bool premium) {
    eng::MenuItem* ok = s.button(premium ? "BTN_OK_SSRE" : "BTN_OK_SSFE");
    ASSERT_NE(ok, nullptr);
    // The handler is called directly with the button as its sender, so no touch has to be
    // simulated. The button must be off as soon as the call returns, before the refresh has had a
    // frame to run, or a second press could start another one.
    layer->pressedConfirmBtn(ok);
    EXPECT_FALSE(ok->isEnabled());
}

} // namespace

TEST(SummonResult, ShowsTheAnswersCardAndItsDetail) {
    for (bool premium : {true, false}) {
        SummonEnv s;
        s.login(summonAnswers());
        summonAndEnter(s, premium);
        kvSummonResultBase* layer = result(s);
        ASSERT_NE(layer, nullptr);
        // Both values come from the answer: kSummoned is ["120", "4", "3", "95"], so the second
        // element is the data index and the third the level.
        EXPECT_EQ(layer->getDataIndex(), 4);
        EXPECT_EQ(layer->getLevel(), 3);
        ASSERT_NE(layer->getCardGroup(), nullptr);
        ASSERT_EQ(layer->getCardGroup()->getChildrenCount(), 1u);
        // The card group holds its child as a plain node. The cast proves that the full-size card
        // frame was built, and gives access to its name label.
        auto* card = dynamic_cast<kvBigCardFrame*>(layer->getCardGroup()->getChildren()[0]);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getPosition(), eng::Point(320, 480));
        ASSERT_NE(card->getNameLabel(), nullptr);
        EXPECT_EQ(card->getNameLabel()->getString(), "Owl");
        s.env.activity.endVideo();
        s.harness.advance(0.3);
        layer->pressedShowDetailBtn(nullptr);
        s.harness.advance(0.1);
        // The detail opens as a popup, so it is looked up through the popup manager and not in the
        // scene. The short advance before this gives it time to appear.
        auto* detail = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->getShownCardIndex(), 4);
        // The digit alone is searched for, so the wording around it may change. The level 3 is the
        // summoned card's, while the skill starts at 1; the whole text is printed on failure.
        EXPECT_NE(detail->textOf("TXT_CARD_LEVEL_PCD").find('3'), std::string::npos)
            << detail->textOf("TXT_CARD_LEVEL_PCD");
        EXPECT_NE(detail->textOf("TXT_ASKILL_LEVEL_PCD").find('1'), std::string::npos)
            << detail->textOf("TXT_ASKILL_LEVEL_PCD");
    }
}

TEST(SummonResult, UnknownCardShowsAnEmptyFrame) {
    SummonEnv s;
    // A well-formed answer with a data index the card data does not know. The layer must keep the
    // number as received and still put one frame into the card group.
    s.login({{"/card/collabopoint_summon.php",
              R"({"ServerResult": "1", "ResponseData": ["120", "9999", "1", "95"]})"}});
    summonAndEnter(s, false);
    kvSummonResultBase* layer = result(s);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDataIndex(), 9999);
    ASSERT_EQ(layer->getCardGroup()->getChildrenCount(), 1u);
}

// The video starts 0.1 s after loading with its two flags, and the director waits for its end.
TEST(SummonResult, VideoFlags) {
    // Read down the columns, the first flag is the opposite of tutorial and the second the
    // opposite of music. For example, a tutorial with music on gives false, false, and a plain
    // summon with music off gives true, true.
    const struct {
        bool tutorial, music;
        bool first, second;
    } rows[] = {{false, true, true, false},
                {false, false, true, true},
                {true, true, false, false},
                {true, false, false, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.tutorial ? "tutorial" : "plain") + (r.music ? ", music" : ", no music"));
        SummonEnv s;
        std::map<std::string, std::string> answers = summonAnswers();
        if (r.tutorial)
            answers["/account/character.php"] = tutorialCharacter(-2);
        s.login(answers);
        kvSoundMgr::instance()->SetBgSoundOpt(r.music);
        // At 60 frames a second, 30 frames last half a second. The video is therefore still
        // playing at the check after 0.12 s and over after the further 0.6 s, which is 36 frames.
        s.env.activity.videoEndsAfterFrames = 30;
        // These hooks let the video really pause and resume the director, so that the test can see
        // the pause. They are static and outlive this row's SummonEnv, hence the reset to nullptr
        // at the end of the loop.
        kvPlatformRoutes::pauseDirector = [] { eng::Director::instance()->pause(); };
        kvPlatformRoutes::resumeDirector = [] { eng::Director::instance()->resume(); };
        summonAndEnter(s, true);
        auto* scene = dynamic_cast<kvCCBIScene*>(eng::Director::instance()->getRunningScene());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getCCBILayer("SCENE_SUM_PRESULT_TUTO.ccbi", 0) != nullptr, r.tutorial);
        // Only the one frame of summonAndEnter has passed, about 0.017 s, which is before the 0.1
        // s start.
        EXPECT_FALSE(s.env.activity.videoPlaying);
        s.harness.advance(0.12);
        ASSERT_TRUE(s.env.activity.videoPlaying);
        EXPECT_EQ(s.env.activity.videoFile, "dummy.mp3");
        EXPECT_EQ(s.env.activity.videoFlags[0], r.first);
        EXPECT_EQ(s.env.activity.videoFlags[1], r.second);
        EXPECT_TRUE(eng::Director::instance()->isPaused());
        s.harness.advance(0.6);
        EXPECT_FALSE(s.env.activity.videoPlaying);
        EXPECT_FALSE(eng::Director::instance()->isPaused());
        // The music option and the two hooks live outside SummonEnv. Left as they are, they would
        // carry over into the next row and into later tests.
        kvSoundMgr::instance()->SetBgSoundOpt(true);
        kvPlatformRoutes::pauseDirector = nullptr;
        kvPlatformRoutes::resumeDirector = nullptr;
    }
}

// OK: the short login and the card reload, then back to the summon screen, or in the tutorial
// the tutorial completed and home; scene 36 unlocks its achievement after each refresh.
TEST(SummonResult, OkRefreshesAndLeadsBack) {
    const struct {
        bool premium, tutorial;
        int scene;
    } rows[] = {{true, false, SCENE_PREMIUM_SUMMON},
                {false, false, SCENE_FP_SUMMON},
                {true, true, SCENE_HOME},
                {false, true, SCENE_HOME}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.premium ? "premium" : "friend points") +
                     (r.tutorial ? " in the tutorial" : ""));
        SummonEnv s;
        std::map<std::string, std::string> answers;
        if (r.tutorial)
            answers["/account/character.php"] = tutorialCharacter(-2);
        // No summon answer is set here, unlike in the other tests. The fixture's server handles
        // the request itself and adds a real card, which the reload after OK can then bring in.
        s.login(answers);
        s.env.activity.videoEndsAfterFrames = 1;
        // Counted before the summon, because the new card must show up as exactly one more after
        // the reload.
        const int before = s.ownedCards();
        summonAndEnter(s, r.premium);
        s.harness.advance(0.3);
        ASSERT_EQ(kvCharStatus::Instance()->isTutorial(), r.tutorial);
        if (r.tutorial) {
            ASSERT_FALSE(kvCharStatus::Instance()->isTutorialComplete());
        }
        kvSummonResultBase* layer = result(s);
        pressOk(s, layer, r.premium);
        s.harness.advance(0.15);
        const std::string log = s.serverLog();
        // The log already holds the login from the start of the test. rfind picks the latest one,
        // made by OK, and the searches for the card list and the decks begin there, so earlier
        // loads cannot satisfy them.
        const size_t login = log.rfind("/account/account.php");
        ASSERT_NE(login, std::string::npos) << log;
        EXPECT_NE(log.find("/card/cardlist.php", login), std::string::npos);
        EXPECT_NE(log.find("/card/carddeck_multi.php", login), std::string::npos);
        EXPECT_EQ(s.ownedCards(), before + 1) << "the summoned card arrived with the reload";
        if (r.tutorial) {
            EXPECT_TRUE(kvCharStatus::Instance()->isTutorialComplete());
        }
        EXPECT_EQ(s.env.activity.achievements.count("achievement_friend_point_gacha"), r.premium ? 0u : 1u);
        // The first 0.15 s cover the refresh, whose effects are checked before the scene changes.
        // This further half second covers the change itself.
        s.harness.advance(0.5);
        EXPECT_EQ(s.scene(), r.scene);
    }
}

TEST(SummonResult, FailedRefreshRoads) {
    // The rows cover a refusal that can be retried, one that cannot, and one in which the login
    // passes but the deck request fails. The last shows that a half-finished refresh leaves the
    // cards and decks untouched.
    const struct {
        const char* path;
        const char* answer;
        const char* text;
    } rows[] = {
        {"/account/account.php", R"({"ServerResult": "33", "ResponseData": ""})",
         "The request failed. Try again?"},
        {"/account/account.php", R"({"ServerResult": "2", "ResponseData": ""})",
         "The connection was lost. Please start again."},
        {"/card/carddeck_multi.php", R"({"ServerResult": "4", "ResponseData": ""})",
         "The connection was lost. Please start again."},
    };
    for (bool premium : {true, false})
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(premium ? "premium " : "friend points ") + r.path + " " + r.answer);
            SummonEnv s;
            s.login();
            // The failing answers go in after the login, since two of the rows break
            // /account/account.php, which the login itself needs.
            s.restartServer(summonAnswers({{r.path, r.answer}}));
            s.env.activity.videoEndsAfterFrames = 1;
            // Taken before the summon, these copies are what the client must still hold after the
            // failed refresh.
            const std::vector<int> handles = kvUserCardMgr::Instance()->getCardHandles();
            const std::vector<int> decks = allDecks();
            summonAndEnter(s, premium);
            s.harness.advance(0.3);
            kvSummonResultBase* layer = result(s);
            pressOk(s, layer, premium);
            s.harness.advance(0.15);
            EXPECT_EQ(s.popupContents(), r.text);
            EXPECT_EQ(kvUserCardMgr::Instance()->getCardHandles(), handles);
            EXPECT_EQ(allDecks(), decks);
            EXPECT_EQ(s.env.activity.achievements.count("achievement_friend_point_gacha"), 0u);
            // Yes tries again from the login.
            const size_t logins = s.serverLog().size();
            // logins is the length of the log before this answer. Searching from there finds a
            // login only if yes sent a new one, and the same popup then returns because the server
            // still gives the same answer.
            s.answerPopup(true);
            s.harness.advance(0.15);
            EXPECT_NE(s.serverLog().find("/account/account.php", logins), std::string::npos);
            EXPECT_EQ(s.popupContents(), r.text);
            // The quotes are part of the search, so it matches the result code "33" and separates
            // the retry row from the two that end the session.
            const bool network = std::string(r.answer).find("\"33\"") != std::string::npos;
            s.answerPopup(false);
            s.harness.advance(0.5);
            // Looked up again after the popup is closed, because in the other two rows the result
            // scene is gone by now. The pointer is used only where the scene has stayed.
            eng::MenuItem* ok = s.button(premium ? "BTN_OK_SSRE" : "BTN_OK_SSFE");
            if (network) {
                EXPECT_EQ(s.scene(), premium ? SCENE_SUMMON_RESULT : SCENE_FP_SUMMON_RESULT);
                ASSERT_NE(ok, nullptr);
                EXPECT_TRUE(ok->isEnabled()) << "declining gives OK back";
            } else {
                EXPECT_EQ(s.scene(), SCENE_HOME);
                // The summon music stopped; the home screen plays its own.
                EXPECT_EQ(kvSoundMgr::instance()->getCurrentBGM(), "sounds/BGM_MAIN_THEME.mp3");
            }
        }
}
