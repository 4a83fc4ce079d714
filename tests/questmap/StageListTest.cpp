/*
 * Checks the stage list of an opened area: which rows appear, how they are marked, and what
 * choosing a stage does when stamina is short or enough. Selecting an area builds the rows from
 * the hero's progress, the database and the running events, so these are set first and the area is
 * selected again after a later change. A press on a row then leads either to the helper list or to
 * a popup, and from there to the refill request or the shop. Stamina, Voz and the chosen stage are
 * kept in the kvUserStatus singleton, so the tests set them before each attempt.
 */
#include "GameServerProcess.h"
#include "QuestEnv.h"

#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSmallAreaBtn.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItemSprite.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Writes how far the areas go, how many stages are listed in the area reached, and the field that
// keeps the last one from being new.
void setScenario(int reached, int listed, int third) {
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    progress.areaOrder = reached;
    progress.sareaOrder = listed;
    progress.third = third;
    kvCharStatus::Instance()->setScenarioAreaInfo(progress);
}

// The list hands out plain nodes; those that aren't stage buttons are skipped.
std::vector<kvSmallAreaBtn*> rows(kvMoveAreaLayer* layer) {
    std::vector<kvSmallAreaBtn*> out;
    for (eng::Node* node : layer->getStageList()->getRows())
        if (auto* row = dynamic_cast<kvSmallAreaBtn*>(node))
            out.push_back(row);
    return out;
}

// A stage that isn't listed gives null, so callers must first set progress that lists it.
kvSmallAreaBtn* rowOf(kvMoveAreaLayer* layer, int stage) {
    for (kvSmallAreaBtn* row : rows(layer))
        if (row->getTag() == stage)
            return row;
    return nullptr;
}

// "C" cleared, "N" new, "-" neither, one letter a row.
std::string marks(kvMoveAreaLayer* layer) {
    // Also checks each row's two marks against its state. New wins over cleared when the letter is
    // chosen, so three rows can read "CCN".
    std::string out;
    for (kvSmallAreaBtn* row : rows(layer)) {
        EXPECT_EQ(row->getNewMark()->isVisible(), row->isNew());
        EXPECT_EQ(row->getClearMark()->isVisible(), row->isCleared());
        out += row->isNew() ? 'N' : row->isCleared() ? 'C' : '-';
    }
    return out;
}

int stamina() {
    return kvUserStatus::Instance()->getStamina();
}

// Returns a copy, while the voz() of kvUserStatus itself can be assigned to.
int voz() {
    return kvUserStatus::Instance()->voz();
}

} // namespace

TEST(StageList, RowsAndMarksFollowTheAreaKindAndTheHerosProgress) {
    // In the area reached, the last listed stage is new and those before it are cleared, so 3
    // listed give "CCN". Once the hero is past the area the count no longer matters: listed 1
    // still gives all three as "CCC". A count below zero gives an empty list.
    const struct {
        const char* name;
        int area, reached, listed, third;
        const char* marks;
    } cases[] = {
        {"the area reached, three stages listed", 11, 1, 3, 0, "CCN"},
        {"the last stage kept from being new", 11, 1, 3, 1, "CC-"},
        {"an area passed before", 11, 2, 1, 0, "CCC"},
        {"a negative count from the server", 11, 1, -2, 0, ""},
        {"a special area without a record", 31, 1, 1, 0, "N"},
        {"the technical area reached, one stage listed", 51, 1, 1, 0, "N"},
    };
    QuestEnv q;
    q.enterMap();
    // Areas 31 and 51 get two stages each, so the single "N" expected for them shows that the
    // second stage is held back.
    q.alter("INSERT INTO QuestData_SAreaData VALUES (3101, 31, 1, 'Flame Gate', 2, 0, 0, 3, '', ''),"
            " (3102, 31, 2, 'Flame Core', 3, 0, 0, 4, '', ''),"
            " (5101, 51, 1, 'Skill Hall', 2, 0, 0, 3, '', ''), (5102, 51, 2, 'Skill Tower', 2, 0, 0, 3, '', "
            "'');");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setScenario(c.reached, c.listed, c.third);
        q.layer()->selectLargeAreaWithoutAnimation(c.area);
        // Without the animation the rows are there at once, so the clock needn't be advanced.
        EXPECT_EQ(marks(q.layer()), c.marks);
    }
    // The last case leaves area 51 open with its one row, so front() is valid.
    kvSmallAreaBtn* first = rows(q.layer()).front();
    EXPECT_EQ(first->getTag(), 5101);
    EXPECT_EQ(first->getNameLabel()->getString(), "Skill Hall");
    EXPECT_EQ(first->getBattlesLabel()->getString(), "2");
}

TEST(StageList, ASpecialAreaListsItsStagesUpToItsProgressCounter) {
    QuestEnv q;
    // The hero's record of special area 30 says two stages are open there.
    const std::string fixtures = GameServerProcess::fixturesWithAnswers(q.env.box.root() + "fixtures", {});
    std::ifstream in(fixtures + "/accounts.json");
    std::string accounts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked before use, because replace would throw on npos if the record were written
    // differently.
    const std::size_t at = accounts.find(R"([["30", "1"]])");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the text searched for, and the replacement is just as long.
    accounts.replace(at, 13, R"([["30", "2"]])");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before enterMap starts the server on the folder.
    std::ofstream(fixtures + "/accounts.json", std::ios::trunc) << accounts;
    q.enterMap(fixtures);
    q.alter("INSERT INTO QuestData_SAreaData VALUES (3001, 30, 1, 'Dungeon Gate', 2, 0, 0, 3, '', ''),"
            " (3002, 30, 2, 'Dungeon Hall', 3, 0, 0, 4, '', ''), (3003, 30, 3, 'Dungeon Core', 3, 0, 0, 4, "
            "'', '');");
    q.layer()->selectLargeAreaWithoutAnimation(30);
    // Three stages exist but the record says 2, so the first is cleared, the second new and the
    // third absent.
    EXPECT_EQ(marks(q.layer()), "CN");
}

TEST(StageList, AStaminaEventHalvesTheCostShownAndNeeded) {
    QuestEnv q;
    q.enterMap();
    // Odd values show the rounding: half of 9 is 4.5 and counts as 5, half of 1 counts as 1, and
    // half of 99 as 50.
    q.alter("UPDATE QuestData_SAreaData SET RequiredStamina = 9 WHERE idx = 1101;"
            "UPDATE QuestData_SAreaData SET RequiredStamina = 1 WHERE idx = 1102;"
            "UPDATE QuestData_SAreaData SET RequiredStamina = 99 WHERE idx = 1103;");
    kvEventMgr::Instance()->clearAreaEvent();
    QuestEnv::addRunningAreaEvent(2, 11);
    // Lists all three stages, so that each has a row to press.
    setScenario(1, 3, 0);
    q.layer()->selectLargeAreaWithoutAnimation(11);
    q.harness.advance(0.5);
    EXPECT_EQ(rowOf(q.layer(), 1101)->getStaminaLabel()->getString(), "5");
    EXPECT_EQ(rowOf(q.layer(), 1102)->getStaminaLabel()->getString(), "1");

    // With the halved costs, 4 is one short of the 5 needed and 5 is just enough. Stage 1103 needs
    // 50, above the maximum of 25. The passing case comes last because the helper list checks
    // below follow from it.
    const struct {
        int stage, stamina;
        const char* popup;
    } cases[] = {{1101, 4, "Not enough stamina"},
                 // Above the maximum tells that first, even with too little stamina as well.
                 {1103, 0, "Stamina too low"},
                 {1101, 5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // 0 stands for no stage chosen, so a value left by an earlier press can't pass for a new
        // one.
        kvUserStatus::Instance()->selectSArea = 0;
        kvUserStatus::Instance()->SetStamina(c.stamina);
        kvSmallAreaBtn* row = rowOf(q.layer(), c.stage);
        row->pressedSmallAreaBtn(row->getMenuItem());
        EXPECT_EQ(q.popupTitle(), c.popup);
        // The check deducts nothing; only a passed check records the stage.
        EXPECT_EQ(stamina(), c.stamina);
        EXPECT_EQ(kvUserStatus::Instance()->selectSArea, c.popup[0] ? 0 : c.stage);
        // Clears the popup so that the next title read belongs to the next case.
        kvPopUpMgr::instance()->cleanupPopup();
        q.harness.step();
    }
    // The passed stage refreshes the helper list and opens it.
    q.harness.advance(0.2);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/friend/helperlist.php");
    const char* running = q.layer()->getAnimationManager()->getRunningSequenceName();
    // The name may be null when nothing runs; the empty string turns that into a plain mismatch.
    EXPECT_STREQ(running ? running : "", "HELPER_OPEN");

    // A need equal to the maximum and to the stamina held passes.
    q.alter("UPDATE QuestData_SAreaData SET RequiredStamina = 50 WHERE idx = 1103;");
    // Rebuilds the rows on the altered database. Half of 50 is 25, equal to both the maximum and
    // the stamina set next.
    q.layer()->selectLargeAreaWithoutAnimation(11);
    kvUserStatus::Instance()->SetStamina(25);
    rowOf(q.layer(), 1103)->pressedSmallAreaBtn(nullptr);
    EXPECT_EQ(q.popupTitle(), "");
    EXPECT_EQ(kvUserStatus::Instance()->selectSArea, 1103);
}

TEST(StageList, AShortStaminaRefillsWithVozWhenThePriceIsThere) {
    QuestEnv q;
    q.enterMap();
    setScenario(1, 3, 0);
    q.layer()->selectLargeAreaWithoutAnimation(11);
    q.harness.advance(0.5);
    kvUserStatus* user = kvUserStatus::Instance();
    // Exactly the price of a refill, so the balance ends at 0.
    user->voz() = 5;
    user->SetStamina(0);
    user->selectSArea = 0;
    q.harness.tapNode(rowOf(q.layer(), 1102)->getMenuItem());
    q.harness.step();
    ASSERT_EQ(q.popupTitle(), "Not enough stamina");
    q.answerPopup(true);
    // Gives the request and its answer time to pass before the balance is read.
    q.harness.advance(0.5);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/restore_stamina.php");
    EXPECT_NE(kvNetworkSender::Instance()->getBody().find("CharacterID="), std::string::npos);
    EXPECT_EQ(voz(), 0);
    EXPECT_EQ(stamina(), 25);
    EXPECT_EQ(q.popupTitle(), "Stamina refilled");
    // The refill does not start the stage.
    EXPECT_EQ(user->selectSArea, 0);

    // Voz spent in the moment before the request goes out: the refill is taken, no debt is kept.
    kvPopUpMgr::instance()->cleanupPopup();
    user->voz() = 5;
    user->SetStamina(0);
    q.harness.tapNode(rowOf(q.layer(), 1102)->getMenuItem());
    q.harness.step();
    q.answerPopup(true);
    // The price was tested at Yes with 5 Voz. Taking it from 3 would leave -2, so the balance
    // stays at 3 while stamina is still filled.
    user->voz() = 3;
    q.harness.advance(0.5);
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/restore_stamina.php");
    EXPECT_EQ(voz(), 3);
    EXPECT_EQ(stamina(), 25);
    EXPECT_EQ(q.popupTitle(), "Stamina refilled");

    // One Voz short: the shop is offered instead.
    kvPopUpMgr::instance()->cleanupPopup();
    user->voz() = 4;
    user->SetStamina(0);
    q.harness.tapNode(rowOf(q.layer(), 1102)->getMenuItem());
    q.harness.step();
    q.answerPopup(true);
    // The first popup is gone at once, and the next one opens a moment later.
    EXPECT_EQ(q.popupTitle(), "");
    q.harness.advance(0.2);
    EXPECT_EQ(q.popupTitle(), "Not enough Voz");
    // Still the path of the refill before; the shop offer sends no request.
    EXPECT_EQ(kvNetworkSender::Instance()->getPath(), "/account/restore_stamina.php");
    EXPECT_EQ(voz(), 4);
    q.answerPopup(true);
    q.harness.advance(0.5);
    EXPECT_EQ(q.scene(), SCENE_ITEM_SHOP);
}

TEST(StageList, AFailedRefillKeepsVozAndStaminaAndItsYesTestsTheVozAgain) {
    // A ServerResult of 0 and a lost connection both give the general request error. A result of 3
    // asks for a new login, and so does the malformed answer, whose number is too large for 32
    // bits.
    const struct {
        const char* name;
        const char* answer; // null: the server is gone
        const char* contents;
    } cases[] = {
        {"no result kept", R"({"ServerResult": "0", "ResponseData": ""})", "LAB_ERROR_TO_REQUEST"},
        {"a result kept", R"({"ServerResult": "3", "ResponseData": ""})", "LAB_NETWORK_RELOGIN_DESC"},
        {"a malformed answer", R"({"ServerResult": 99999999999})", "LAB_NETWORK_RELOGIN_DESC"},
        {"no connection", nullptr, "LAB_ERROR_TO_REQUEST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own server, started with its own answers.
        QuestEnv q;
        std::map<std::string, std::string> answers;
        if (c.answer)
            answers["/account/restore_stamina.php"] = c.answer;
        q.enterMap(answers.empty()
                       ? ""
                       : GameServerProcess::fixturesWithAnswers(q.env.box.root() + "fixtures", answers));
        setScenario(1, 3, 0);
        q.layer()->selectLargeAreaWithoutAnimation(11);
        q.harness.advance(0.5);
        // Stopped only now, because signing in and entering the map need the server.
        if (!c.answer)
            q.env.server->stop();
        kvUserStatus* user = kvUserStatus::Instance();
        // Enough for the price of 5, so the first Yes reaches the request; 9 afterwards shows that
        // nothing was taken.
        user->voz() = 9;
        user->SetStamina(1);
        q.harness.tapNode(rowOf(q.layer(), 1102)->getMenuItem());
        q.harness.step();
        q.answerPopup(true);
        q.harness.advance(0.5);
        EXPECT_EQ(q.popupTitle(), "Network error");
        // The expected text is looked up by its label key, so rewording it in the database doesn't
        // break the check.
        EXPECT_EQ(q.popupContents(), kvSqlite3Mgr::sharedInstance()->getUILabelTable(c.contents));
        EXPECT_EQ(voz(), 9);
        EXPECT_EQ(stamina(), 1);
        // The row must take presses again after the failure.
        EXPECT_TRUE(rowOf(q.layer(), 1102)->getMenu()->isEnabled());
        // Yes starts again from the Voz test.
        user->voz() = 2;
        q.answerPopup(true);
        q.harness.advance(0.5);
        // 2 Voz are under the price, so this Yes ends at the shop offer and not in a second
        // request.
        EXPECT_EQ(q.popupTitle(), "Not enough Voz");
    }
}
