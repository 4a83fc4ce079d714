// A battle killed mid-stage comes back from its wave records: the saved wave, board, party and
// monsters; a record that cannot be written asks to retry or to play on without it.
#include "BattleFlowFixture.h"

#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvStageInfo.h"
#include "data/GameFiles.h"
#include "framework/kvCommonPopupLayer.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvMonsterMgr.h"

#include "eng/base/Log.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FlushQueue.h"
#include "eng/storage/Settings.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

const char* const kResumeKeys[] = {"SaveBattleStage", "UniqueKeySaveBattleStage", "SaveBattleStageInfo"};

// What a killed process leaves behind: the resume folder and the settings entries.
struct Leftovers {
    void keep(const std::string& scratch) {
        folder = scratch + "RECOVER.kept";
        fs::remove_all(folder);
        fs::copy(GameFiles::cachePath() + "RECOVER", folder, fs::copy_options::recursive);
        for (const char* key : kResumeKeys)
            values.push_back(eng::Settings::getInstance()->getStringForKey(key));
    }
    void putBack() const {
        const std::string recover = GameFiles::cachePath() + "RECOVER";
        fs::remove_all(recover);
        fs::copy(folder, recover, fs::copy_options::recursive);
        eng::Settings* settings = eng::Settings::getInstance();
        for (std::size_t i = 0; i < values.size(); ++i)
            settings->setStringForKey(kResumeKeys[i], values[i]);
        settings->flush();
    }
    std::string folder;
    std::vector<std::string> values;
};

std::vector<unsigned long> monsterHps() {
    std::vector<unsigned long> hps;
    for (const MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters())
        hps.push_back(m->getCurrentHp());
    return hps;
}

BUFF_SKILL_DATA* reduceBuff(int skill, int turns) {
    auto* buff = new BUFF_REDUCE_DAMAGE();
    buff->setSkillId(skill);
    buff->setTurns(turns);
    return buff;
}

class BattleResume : public BattleFlowFixture {
protected:
    // The eight logged values of the first wave's record, as the end-of-battle report sends them.
    static std::vector<std::string> reportOfWaveOne() {
        std::vector<std::string> values;
        const RECOVER_BATTLE::kvStageInfo* first = kvBattleRecoverMgr::sharedInstance()->GetStageInfo(0);
        for (int k = 0; first && k < RECOVER_BATTLE::kvStageInfo::LOG_STAGE_COUNT; ++k)
            values.push_back(
                first->GetStageInfoString(static_cast<RECOVER_BATTLE::kvStageInfo::LOG_STAGE_INFO>(k)));
        return values;
    }
    // Plays stage 1104 into its second wave until the record of a later skill turn is written.
    BattlePlayer::Summary playIntoSecondWave() {
        startStage("1104");
        // As the stage start leaves it (the fixture's own load of the record cleared it).
        eng::Settings::getInstance()->setIntegerForKey("SaveBattleStage", 1104);
        BattlePlayer p = player();
        p.setStopWhen([this] {
            kvBattleLayer* b = battle();
            if (b && firstSkillCount < -1)
                firstSkillCount = kvBattleCardMgr::sharedInstance()->getCard(0)->getActiveSkillCount().get();
            return b && b->getWaveIndex() == 1 && b->isWavePlaced() && b->getStageTurns() >= 1 &&
                   state() == kvBattleFSM::kSkillTurn;
        });
        const BattlePlayer::Summary s = p.play(600);
        // The kill comes once the records a frame queued are on the disk.
        kvBattleRecoverMgr::sharedInstance()->finishSaves();
        return s;
    }
    void leaveBattle() {
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
    }
    // The title's restart road: the saved stage record, then the battle scene.
    void restartSavedBattle() {
        kvStageInfoFromNetwork::Instance()->reset();
        ASSERT_TRUE(kvUserStatus::Instance()->setCurrentSAreaInfo("", "", 0));
        ASSERT_EQ(kvUserStatus::Instance()->currentSArea, 1104);
        BattlePlayer::seedBoard(1102, 11, 2);
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
        h.step();
    }
    int firstSkillCount = -2; // slot 1's skill turns as a new battle sets them
};

TEST_F(BattleResume, AKilledBattleComesBackAtItsWaveWithItsBoardPartyAndMonstersAndIsWon) {
    // The unbroken battle, for its report.
    startStage("1104");
    BattlePlayer whole = player();
    whole.setStopState(kvBattleFSM::kAllClear);
    ASSERT_EQ(whole.play(600).outcome, BattlePlayer::Outcome::Cleared) << trace.str();
    const std::vector<std::string> wholeReport = reportOfWaveOne();
    leaveBattle();
    trace.str("");

    playIntoSecondWave();
    ASSERT_EQ(battle()->getWaveIndex(), 1) << trace.str();
    const auto board = kvPuzzleGame::sharedInstance()->rules().kinds();
    const std::vector<unsigned long> hps = monsterHps();
    const unsigned long partyHp = battle()->getPartyHp();
    const unsigned long gold = battle()->goldGained(), runes = battle()->runeGained();
    const int turns = battle()->getStageTurns();
    const int chain = battle()->maxChain(), combo = battle()->maxCombo();
    ASSERT_FALSE(hps.empty());
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 2);
    Leftovers left;
    left.keep(sandbox.root());
    leaveBattle(); // the scene's own exit deletes the files: a killed process never gets here
    EXPECT_FALSE(fs::exists(GameFiles::cachePath() + "RECOVER/StageInfo_1.dat"));
    left.putBack();
    kvBattleRecoverMgr::sharedInstance()->ClearData();

    trace.str("");
    restartSavedBattle();
    BattlePlayer resumed = player();
    resumed.setStopWhen([this] {
        kvBattleLayer* b = battle();
        return b && b->isWavePlaced() && !b->isRestoringBoard() && state() == kvBattleFSM::kSkillTurn;
    });
    resumed.play(10);
    ASSERT_NE(battle(), nullptr);
    EXPECT_NE(trace.str().find("wave 2 of 3 begins"), std::string::npos) << trace.str();
    EXPECT_EQ(battle()->getWaveIndex(), 1);
    EXPECT_EQ(kvPuzzleGame::sharedInstance()->rules().kinds(), board);
    EXPECT_EQ(monsterHps(), hps);
    EXPECT_EQ(battle()->getPartyHp(), partyHp);
    EXPECT_EQ(battle()->goldGained(), gold);
    EXPECT_EQ(battle()->runeGained(), runes);
    EXPECT_EQ(battle()->getStageTurns(), turns);
    EXPECT_EQ(battle()->maxChain(), chain);
    EXPECT_EQ(battle()->maxCombo(), combo);
    EXPECT_FALSE(battle()->isRestoringMonsters());

    // It goes on to the same end; the report of the wave fought before the kill is the unbroken
    // battle's in all eight values.
    BattlePlayer rest = player();
    rest.setStopState(kvBattleFSM::kAllClear);
    const BattlePlayer::Summary s = rest.play(600);
    EXPECT_EQ(s.outcome, BattlePlayer::Outcome::Cleared) << trace.str();
    EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->count(), 3);
    EXPECT_EQ(reportOfWaveOne(), wholeReport);
}

// The record's saved kinds outside 1 to 5 keep the new deal's blocks; a card now in a slot that is
// not the saved one keeps its skill turns; -1 stays -1, others come back one higher.
TEST_F(BattleResume, SavedValuesOutsideTheirRangeLeaveTheNewBattlesOwn) {
    playIntoSecondWave();
    ASSERT_EQ(battle()->getWaveIndex(), 1) << trace.str();
    RECOVER_BATTLE::kvStageInfo* record = battle()->getStageRecord();
    ASSERT_NE(record, nullptr);
    RECOVER_BATTLE::kvPuzzleInfo::Blocks blocks = *record->GetBlockState();
    blocks[0] = 0;
    blocks[1] = 9;
    blocks[2] = -1;
    record->SetBlockState(blocks);
    record->SetCardInfo(0, 99999, 4); // another card
    record->SetCardInfo(1, record->GetCardIndex(1), -1);
    record->SetCardInfo(2, record->GetCardIndex(2), 3);
    record->continues = 2;
    // Two buffs in force: a damage cut and an attack raise for the cards of attribute 1.
    battle()->AddBuffSkillData(reduceBuff(1501, 3));
    auto* raise = new BUFF_ATTACK_UP();
    raise->setSkillId(1505);
    raise->setTurns(5);
    raise->setRate(1.5f);
    raise->setAttributeMask(1 << 1);
    battle()->AddBuffSkillData(raise);
    ASSERT_TRUE(kvBattleRecoverMgr::sharedInstance()->SaveStageInfo(record->getNumber()));
    ASSERT_EQ(kvBattleRecoverMgr::sharedInstance()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    Leftovers left;
    left.keep(sandbox.root());
    leaveBattle();
    left.putBack();

    restartSavedBattle();
    ASSERT_TRUE(h.runUntil([this] { return battle() != nullptr; }, 2.0));
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    EXPECT_EQ(party->getCard(0)->getActiveSkillCount().get(), firstSkillCount);
    EXPECT_EQ(party->getCard(1)->getActiveSkillCount().get(), -1);
    EXPECT_EQ(party->getCard(2)->getActiveSkillCount().get(), 4);
    EXPECT_EQ(battle()->getContinuesUsed(), 2);
    // The buffs come back one turn longer (the skill turn takes it again), the raise on its cards.
    const std::vector<BUFF_SKILL_DATA*>& buffs = battle()->GetBuffSkillData();
    ASSERT_EQ(buffs.size(), 2u);
    EXPECT_EQ(buffs[0]->getSkillId(), 1501);
    EXPECT_EQ(buffs[0]->getTurns(), 4);
    EXPECT_EQ(buffs[1]->getTurns(), 6);
    ASSERT_EQ(buffs[1]->getKind(), BUFF_SKILL_DATA::kAttackUp);
    std::vector<int> raised;
    for (const kvBattleCard* c : static_cast<const BUFF_ATTACK_UP*>(buffs[1])->getTargets())
        raised.push_back(c->getPartySlot());
    EXPECT_EQ(raised, (std::vector<int>{0, 3, 4})); // the attribute-1 cards
    EXPECT_EQ(battle()->buffIcons().size(), 2u);
    BattlePlayer resumed = player();
    resumed.setStopWhen(
        [this] { return battle() && battle()->isWavePlaced() && !battle()->isRestoringBoard(); });
    resumed.play(10);
    const auto kinds = kvPuzzleGame::sharedInstance()->rules().kinds();
    for (int i = 0; i < 35; ++i) {
        EXPECT_GE(kinds[static_cast<std::size_t>(i)], 1) << i;
        EXPECT_LE(kinds[static_cast<std::size_t>(i)], 5) << i;
        if (i >= 3) {
            EXPECT_EQ(kinds[static_cast<std::size_t>(i)], blocks[static_cast<std::size_t>(i)].get()) << i;
        }
    }
}

// The saved gold is the wave's start: a monster that fell before the kill comes back dead and pays
// its gold (15, stage 1104's first monster of wave 2) once more on top.
TEST_F(BattleResume, AMonsterFallenBeforeTheKillComesBackDeadAndPaysItsGoldOnTheWavesStart) {
    playIntoSecondWave();
    ASSERT_EQ(battle()->getWaveIndex(), 1) << trace.str();
    RECOVER_BATTLE::kvStageInfo* record = battle()->getStageRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_GE(record->GetMonsterDataSize(), 1);
    record->SetMonsterCurrentHp(0, 0);
    const int savedGold = record->gold;
    ASSERT_TRUE(kvBattleRecoverMgr::sharedInstance()->SaveStageInfo(record->getNumber()));
    ASSERT_EQ(kvBattleRecoverMgr::sharedInstance()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    Leftovers left;
    left.keep(sandbox.root());
    leaveBattle();
    left.putBack();
    kvBattleRecoverMgr::sharedInstance()->ClearData();

    restartSavedBattle();
    BattlePlayer resumed = player();
    resumed.setStopWhen(
        [this] { return battle() && battle()->isWavePlaced() && !battle()->isRestoringBoard(); });
    resumed.play(10);
    ASSERT_NE(battle(), nullptr);
    ASSERT_FALSE(kvMonsterMgr::sharedInstance()->monsters().empty());
    EXPECT_TRUE(kvMonsterMgr::sharedInstance()->monsters()[0]->getIsDead());
    EXPECT_EQ(battle()->goldGained(), static_cast<unsigned long>(savedGold) + 15);
}

// The resume folder replaced by a plain file: no record can be written.
void blockRecordFolder() {
    const std::string recover = GameFiles::cachePath() + "RECOVER";
    fs::remove_all(recover);
    Sandbox::writeFile(recover, "not a folder");
}

TEST_F(BattleResume, AFailedRecordWriteAsksToRetryOrToPlayOnWithoutTheRecord) {
    std::vector<std::string> popups;
    const int sink = eng::Log::addSink([&](const eng::Log::Record& r) {
        if (r.channel == "popup")
            popups.push_back(r.text);
    });
    // Gone however the test ends: the fixture's tear-down logs after a failed assertion.
    const std::unique_ptr<const int, void (*)(const int*)> unhook(
        &sink, [](const int* id) { eng::Log::removeSink(*id); });
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "play on");
        popups.clear();
        startStage("1104");
        blockRecordFolder();
        // The skill turn's write fails, then the wave's (it stands): one question asks.
        ASSERT_TRUE(h.runUntil([this] { return battle() && battle()->isWavePlaced(); }, 10.0));
        // The flush worker finds the failures while the battle plays on (all of them by now).
        kvBattleRecoverMgr::sharedInstance()->flushes().wait();
        ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->getCurrentPopup() != nullptr; }, 5.0));
        h.advance(1.0);
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(std::count_if(
                      popups.begin(), popups.end(),
                      [](const std::string& l) { return l.find("Battle not saved") != std::string::npos; }),
                  1)
            << testing::PrintToString(popups);
        ASSERT_NE(popup->getYesLabel(), nullptr);
        EXPECT_EQ(popup->getYesLabel()->getString(), "Retry");
        EXPECT_EQ(popup->getNoLabel()->getString(), "Play without saving");
        // The writes still on their way fail too before the folder comes back, as they would on a
        // phone whose player reads the question first.
        kvBattleRecoverMgr::sharedInstance()->flushes().wait();
        fs::remove(GameFiles::cachePath() + "RECOVER");
        if (retry) {
            popup->pressedConfirmBtn(nullptr);
            h.step(2);
            EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->finishSaves(),
                      kvBattleRecoverMgr::SaveState::Done);
            EXPECT_TRUE(fs::exists(GameFiles::cachePath() + "RECOVER/StageInfo_0.dat"));
            EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 1);
            EXPECT_NE(battle()->getStageRecord(), nullptr);
        } else {
            popup->pressedCancelBtn(nullptr);
            h.step(2);
            EXPECT_EQ(battle()->getStageRecord(), nullptr);
            EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->count(), 0);
            EXPECT_FALSE(fs::exists(GameFiles::cachePath() + "RECOVER/StageInfo_0.dat"));
            EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 0);
        }
        h.advance(1.0);
        EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
        // The battle goes on: the first wave is fought.
        BattlePlayer p = player();
        p.setStopState(kvBattleFSM::kClear);
        p.play(120);
        EXPECT_NE(trace.str().find("wave 1 cleared"), std::string::npos) << trace.str();
        // The next wave's record carries its own number, whatever was dropped before it.
        ASSERT_NE(battle()->getStageRecord(), nullptr);
        EXPECT_EQ(battle()->getStageRecord()->getNumber(), 1);
        EXPECT_EQ(kvBattleRecoverMgr::sharedInstance()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 2);
        EXPECT_TRUE(fs::exists(GameFiles::cachePath() + "RECOVER/StageInfo_1.dat"));
        if (!retry) {
            // Killed now, the battle cannot come back at wave 2 without wave 1's record: it starts
            // afresh, never at wave 1 with the second wave's monsters and gold.
            Leftovers left;
            left.keep(sandbox.root());
            leaveBattle();
            left.putBack();
            kvBattleRecoverMgr::sharedInstance()->ClearData();
            // The blocked folder took the stage file with it: the stage start's again.
            SAreaInfo stage = FlowStageRows::fixtureStage("1104");
            stage.setReceiptTime(1798333200);
            ASSERT_TRUE(saveSAreaInfoToFile(stage.SAreaIndex, stage));
            trace.str("");
            restartSavedBattle();
            ASSERT_TRUE(h.runUntil([this] { return battle() && battle()->isWavePlaced(); }, 10.0));
            EXPECT_EQ(battle()->getWaveIndex(), 0);
            EXPECT_EQ(battle()->goldGained(), 0u);
            EXPECT_FALSE(battle()->isRestoringMonsters());
            EXPECT_EQ(kvMonsterMgr::sharedInstance()->monsters().size(), 2u);
            for (const MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters())
                EXPECT_EQ(m->getCurrentHp(), m->getGaugeLayer()->getMaximumHP()) << "a fresh wave 1";
        }
        leaveBattle();
        trace.str("");
    }
}

} // namespace
