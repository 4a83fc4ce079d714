// The battle's shop from a lost battle's continue: too little Voz for the continue, the shop opened
// over the battle, a pack bought there (or the shop closed), and the continue question again.
#include "BattlePlayer.h"
#include "board/BoardFixture.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleGameOverLayer.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleScene.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvAppDelegate.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "platform/kvPlatformRoutes.h"
#include "platform/tessel/Payment.h"
#include "platform/tessel/ProductList.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "shop/kvBattleVozBtn.h"
#include "shop/kvIapMgr.h"
#include "shop/kvVozSellPopupLayer.h"
#include "support/AppHarness.h"
#include "support/PlayerEnv.h"

#include "eng/director/Director.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// The search moves on by one character after each hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A null node, or one that is not a text label, gives "(no label)", so a missing label shows up as
// a readable mismatch and not as a crash.
std::string textOf(const eng::Node* node) {
    auto* label = dynamic_cast<const eng::TextLabel*>(node);
    return label ? label->getString() : std::string("(no label)");
}

// A lost battle against the stand-in game and purchase server, with the application's purchase
// routes and the payment library's product list.
class BattleShop : public ::testing::Test {
protected:
    void SetUp() override {
        env.box.useGameResources();
        party.useFixedFive();
        // The puzzle field keeps a pointer to this fixture's own party, so the source has to be in
        // place before the battle scene starts and cleared again in TearDown.
        kvPuzzleFieldLayer::setDefaultPartySource(&party);
        kvPlatformRoutes::reset();
        app = std::make_unique<kvAppDelegate>();
        h.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        h.step();
    }
    // Popups go first, then the battle scene is left for the home scene and stepped. Only after
    // that are the party source, the shop manager and the application taken away, so the battle is
    // not left running without them.
    void TearDown() override {
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
        BoardRandom::shared().reset();
        kvIapMgr::DeleteInstance();
        kvPlatformRoutes::reset();
        app.reset();
    }

    // Signs in (the catalogue comes with the login), asks the product list, starts stage 1105 with
    // no Voz on the device and plays it to its continue question.
    void loseWithoutVoz() {
        // A failed ASSERT in this helper ends the helper and not the test; the test body then
        // stops at its own null check of the continue question.
        env.startGameServer();
        ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
        ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
        ASSERT_NE(kvIapMgr::Instance()->getItem(1), nullptr);
        bool listed = false;
        // The answer arrives through a callback, so the harness runs until the flag is set. An
        // error leaves the flag false, and the wait below then fails the test.
        tessel::Payment::getInstance()->queryProductList([&](const tessel::ProductList&) { listed = true; },
                                                         [](int, const std::string&) {});
        ASSERT_TRUE(h.runUntil([&] { return listed; }, 1));
        ASSERT_TRUE(kvUserStatus::Instance()->setCurrentSAreaInfo("1001", "2001", 1105));
        // Seeded before the battle scene is entered and again for each case, so both cases begin
        // from the same seeds.
        BattlePlayer::seedBoard(1102, 11, 2);
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
        h.step();
        // Set after the login and the scene change, which overwrites any earlier balance,
        // including the 10 Voz the first case bought and did not spend here.
        kvUserStatus::Instance()->voz() = 0;
        // The player acts on the battle through these three callbacks, so its waits, drags and
        // taps all go through the fixture's harness.
        BattlePlayer::Hands hands{[this] { h.step(); },
                                  [this](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
                                  [this](const eng::Point& p) { h.tap(p); }};
        BattlePlayer p(hands, [this](const std::string& line) { trace << line << "\n"; });
        // Makes the player stop at the continue question and leave the answer to the test. The
        // state is checked after play because the run could also end elsewhere.
        p.setStopState(kvBattleFSM::kGameContinueCheck);
        p.play(180);
        ASSERT_EQ(state(), kvBattleFSM::kGameContinueCheck) << trace.str();
    }

    // Null whenever the running scene is not a battle scene, for instance after the change to
    // home.
    kvBattleLayer* battle() const {
        auto* scene = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getBattleLayer() : nullptr;
    }
    int state() const {
        // Asks whether the state machine may be used before touching it; -1 stands for no machine.
        return kvBattleFSM::CanUseInstance() ? kvBattleFSM::sharedInstance()->currentState() : -1;
    }
    kvCommonPopupLayer* popup() const { return kvPopUpMgr::instance()->getCurrentPopup(); }
    // Waits for the continue question and returns it once its "OPEN" has run.
    kvBattleGameOverLayer* continueQuestion() {
        if (!h.runUntil(
                [] {
                    return dynamic_cast<kvBattleGameOverLayer*>(kvPopUpMgr::instance()->getCurrentPopup()) !=
                           nullptr;
                },
                3.0))
            return nullptr;
        h.advance(0.3);
        // Looked up afresh, since the popup on top may have changed while time advanced; null if
        // it is no longer the continue question.
        return dynamic_cast<kvBattleGameOverLayer*>(popup());
    }
    // Waits for a popup with this title and returns it once its "OPEN" has run.
    kvCommonPopupLayer* popupTitled(const std::string& title) {
        auto titled = [&] {
            // Evaluated again on each poll; the popup and its title label are both checked first
            // because either can be absent while waiting.
            return popup() && popup()->getTitleLabel() && popup()->getTitleLabel()->getString() == title;
        };
        if (!h.runUntil(titled, 5.0))
            return nullptr;
        h.advance(0.3);
        return popup();
    }
    // Reads the whole log on each call, so counts taken from it cover everything logged so far and
    // not just the latest step.
    std::string serverLog() const { return Sandbox::readFile(env.box.root() + "server.log"); }
    int vozNow() const { return kvUserStatus::Instance()->voz().get(); }

    // Members are destroyed in reverse order, so the environment outlives the harness, the party
    // and the application.
    PlayerEnv env;
    AppHarness h{HarnessConfig::atRealTime()};
    FakeParty party;
    std::unique_ptr<kvAppDelegate> app;
    std::ostringstream trace;
};

TEST_F(BattleShop, TooLittleVozOpensTheShopOverTheBattleAndBuyingOrClosingAsksTheContinueAgain) {
    struct Case {
        const char* name;
        bool buy;
        int voz;             // on the device when the question comes back
        const char* vozText; // in the continue question
    };
    // The expected values follow from starting at 0: a pack adds 10, closing adds nothing.
    const Case cases[] = {
        {"a pack bought", true, 10, "10 Voz"},
        {"closed without buying", false, 0, "0 Voz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loseWithoutVoz();
        kvBattleGameOverLayer* question = continueQuestion();
        ASSERT_NE(question, nullptr) << trace.str();
        EXPECT_EQ(textOf(question->getVozText()), "0 Voz");
        // The handlers are called directly with a null sender, so the test does not depend on
        // where the buttons are laid out.
        question->pressedConfirmBtn(nullptr); // continue
        kvCommonPopupLayer* needVoz = popupTitled("Not enough Voz");
        ASSERT_NE(needVoz, nullptr);
        EXPECT_NE(textOf(needVoz->getContentsLabel()).find("You need more Voz to continue"),
                  std::string::npos);
        needVoz->pressedConfirmBtn(nullptr); // to the shop
        h.step(2);

        auto* shop = h.findFirst<kvBattleShopPopupLayer>();
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->isRunning());
        // The battle has to stay in the continue check while the shop covers it; that is what lets
        // the question come back afterwards.
        EXPECT_EQ(state(), kvBattleFSM::kGameContinueCheck);
        kvVozSellPopupLayer* list = shop->getList();
        ASSERT_NE(list, nullptr);
        kvBattleVozBtn* tenVoz = nullptr;
        // The rows may hold other kinds of node, hence the cast. Item 1 is the one whose presence
        // in the catalogue was checked after the login.
        for (eng::Node* n : list->getRows())
            if (auto* row = dynamic_cast<kvBattleVozBtn*>(n))
                if (row->getItemIndex() == 1)
                    tenVoz = row;
        ASSERT_NE(tenVoz, nullptr);

        if (c.buy) {
            tenVoz->pressedBuyVozBtn(nullptr);
            kvCommonPopupLayer* bought = popupTitled("Voz bought");
            ASSERT_NE(bought, nullptr) << serverLog();
            EXPECT_EQ(vozNow(), 10);
            bought->pressedConfirmBtn(nullptr);
            // The list is rebuilt at once; the battle takes over 0.1 s later.
            EXPECT_EQ(h.findFirst<kvBattleShopPopupLayer>(), shop);
            // Brackets the delay: at 0.05 s the shop must still be there, at 0.15 s in total it
            // must be gone.
            h.advance(0.05);
            EXPECT_EQ(h.findFirst<kvBattleShopPopupLayer>(), shop);
            h.advance(0.1);
        } else {
            // No time is advanced on this path, so the shop has to be gone as soon as the handler
            // returns.
            shop->pressedClosePopupBtn(nullptr);
        }
        EXPECT_EQ(h.findFirst<kvBattleShopPopupLayer>(), nullptr);
        EXPECT_EQ(state(), kvBattleFSM::kGameContinueCheck);
        question = continueQuestion();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(textOf(question->getVozText()), c.vozText);
        EXPECT_EQ(vozNow(), c.voz);
        EXPECT_EQ(countOf(serverLog(), "credited 10 Voz to 1001"), c.buy ? 1 : 0);
        // Neither the refused first attempt nor the visit to the shop may have sent a continue
        // request.
        EXPECT_EQ(countOf(serverLog(), "/battle/continue.php"), 0);

        if (c.buy) {
            // Enough Voz now: the continue goes to the server and the battle goes on.
            question->pressedConfirmBtn(nullptr);
            ASSERT_TRUE(h.runUntil([this] { return state() == kvBattleFSM::kGameContinue; }, 5.0))
                << trace.str();
            EXPECT_EQ(countOf(serverLog(), "/battle/continue.php"), 1);
            // The continue refills the party to full HP.
            EXPECT_EQ(battle()->getPartyHp(), battle()->getPartyMaxHp());
        }
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        // Drops this case's server so that the next one starts its own. The second case expects no
        // credit line, so the first case's log must not carry over.
        env.server.reset();
        trace.str("");
    }
}

} // namespace
