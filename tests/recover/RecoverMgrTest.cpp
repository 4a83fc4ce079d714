// The resume manager's settings entries, its full load and its clearing of the folder; the stage
// files' life around a damaged stage or wave file; a normal exit deleting nothing.
#include "RecoverEnv.h"

#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "data/SAreaInfoFile.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Looked up on every call and not kept, because the environment deletes the manager between tests.
kvBattleRecoverMgr* mgr() {
    return kvBattleRecoverMgr::sharedInstance();
}

int savedCount() {
    // The fallback -9 means the entry was never written, which differs from the 0 that clearing
    // stores.
    return eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo", -9);
}

int savedStage() {
    return eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", -9);
}

// Records hold a pointer to their buff list, so the shared empty one lives at file scope and
// outlasts them.
std::vector<BUFF_SKILL_DATA*> noBuffs;

// Expects an empty manager, since it saves by the numbers 0 to n - 1 that new records then get.
// The turns 10, 11, 12 tell the waves apart later. The final wait matters: until it returns, the
// files and the saved count may not be there.
void addSaved(int n) {
    for (int i = 0; i < n; ++i) {
        auto* r = mgr()->AddStageInfo();
        r->SetBuffSkillData(&noBuffs);
        r->AddCardInfo();
        r->turns = 10 + i;
        ASSERT_TRUE(mgr()->SaveStageInfo(i));
    }
    ASSERT_EQ(mgr()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
}

// The receipt time is what a stage file is matched by: its digits have to equal the key text in
// the settings.
SAreaInfo stageRecord(int waves) {
    SAreaInfo s;
    s.clear();
    s.SAreaIndex = 1102;
    s.waveCount = static_cast<std::int16_t>(waves);
    s.setReceiptTime(1798333200);
    return s;
}

} // namespace

TEST(RecoverMgr, GetSaveAndRemoveKeepTheSavedCountAsTheirSequencesSay) {
    RecoverEnv env;
    EXPECT_EQ(mgr()->GetStageInfo(-1), nullptr);
    EXPECT_EQ(mgr()->GetStageInfo(0), nullptr);
    for (int i = 0; i < 3; ++i)
        mgr()->AddStageInfo()->SetBuffSkillData(&noBuffs);
    // Here -1 means the last record, while a number past the end gives null.
    EXPECT_EQ(mgr()->GetStageInfo(-1), mgr()->GetStageInfo(2));
    EXPECT_EQ(mgr()->GetStageInfo(3), nullptr);
    EXPECT_EQ(mgr()->GetStageInfo(-1)->getNumber(), 2);
    EXPECT_EQ(mgr()->GetStageInfo(0)->getNumber(), 0);
    EXPECT_FALSE(mgr()->LoadStageInfo(0)); // nothing saved yet

    // The steps run in order on one manager, each starting from what the last one left. The count
    // is the settings entry expected after the step, and -9 means still unwritten.
    const struct {
        const char* name;
        std::function<void()> step;
        int count;
    } steps[] = {
        {"save of the first record leaves the entry", [] { EXPECT_TRUE(mgr()->SaveStageInfo(0)); }, -9},
        {"save of a middle record leaves the entry", [] { EXPECT_TRUE(mgr()->SaveStageInfo(1)); }, -9},
        {"save of the last stores the count once its files are on the disk",
         [] {
             EXPECT_TRUE(mgr()->SaveStageInfo(2));
             EXPECT_EQ(savedCount(), -9); // queued, not yet durable
             EXPECT_EQ(mgr()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
         },
         3},
        {"save past the end fails", [] { EXPECT_FALSE(mgr()->SaveStageInfo(3)); }, 3},
        {"load of a saved record",
         [] {
             // Loading takes real numbers only: -1 is refused here, although the lookup above
             // accepts it for the last record.
             EXPECT_TRUE(mgr()->LoadStageInfo(0));
             EXPECT_FALSE(mgr()->LoadStageInfo(3));
             EXPECT_FALSE(mgr()->LoadStageInfo(-1));
         },
         3},
        {"remove of the first leaves the entry", [] { mgr()->RemoveStageInfo(0); }, 3},
        // Records are found by their number, not their place: 2 is now the second and last.
        {"remove of the last record sets its number",
         [] {
             // Records 1 and 2 are left at this point. Dropping 2 leaves a single record, yet the
             // entry becomes 2, because it has to stay one above wave 1 and is not a count of
             // records.
             mgr()->RemoveStageInfo(2);
             EXPECT_EQ(mgr()->count(), 1);
         },
         2},
        {"remove of a number no record holds does nothing", [] { mgr()->RemoveStageInfo(5); }, 2},
        {"save of a record by its number, past the count",
         [] {
             // Record 0 is gone and cannot be saved. Record 1 can, even though only one record is
             // held and its number equals that count.
             EXPECT_FALSE(mgr()->SaveStageInfo(0));
             EXPECT_TRUE(mgr()->SaveStageInfo(1));
         },
         2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(savedCount(), s.count);
    }
    EXPECT_FALSE(env.exists("StageInfo_0.dat")); // removed with its record
    EXPECT_TRUE(env.exists("StageInfo_1.dat"));
    EXPECT_FALSE(env.exists("StageInfo_2.dat"));
}

// A wave's record keeps its wave's number whatever was dropped before it.
TEST(RecoverMgr, ARecordAddedForAWaveCarriesItsNumberAndSavesTheCountAboveIt) {
    RecoverEnv env;
    // The manager is empty, so this record has number 2 but the first place. The next one, added
    // without a wave, takes the number of records held, which is 1.
    RECOVER_BATTLE::kvStageInfo* third = mgr()->AddStageInfo(2);
    third->SetBuffSkillData(&noBuffs);
    EXPECT_EQ(third->getNumber(), 2);
    EXPECT_EQ(mgr()->AddStageInfo()->getNumber(), 1) << "without a wave: the count";
    mgr()->RemoveStageInfo(1);
    ASSERT_TRUE(mgr()->SaveStageInfo(2));
    ASSERT_EQ(mgr()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    // The entry is the last record's number plus one, 2 + 1, although a single record is held.
    EXPECT_EQ(savedCount(), 3);
    EXPECT_TRUE(env.exists("StageInfo_2.dat"));
    EXPECT_FALSE(env.exists("StageInfo_0.dat"));
}

TEST(RecoverMgr, AFailedSaveNeverStoresItsCountAndItsRetryDoes) {
    RecoverEnv env;
    auto* r = mgr()->AddStageInfo();
    // Without its buff list the party record cannot be written: nothing is stored, now or later.
    EXPECT_FALSE(mgr()->SaveStageInfo(0));
    // A save refused at once never enters the queue, so there is no failure to report here.
    EXPECT_EQ(mgr()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    EXPECT_EQ(savedCount(), -9);
    fs::remove(env.folder() + "StageInfo_0.dat"); // written before the party record failed
    r->SetBuffSkillData(&noBuffs);
    r->AddCardInfo();
    // A folder where the wave's stage file goes: its rename fails on the flush worker.
    fs::create_directories(env.folder() + "StageInfo_0.dat/inside");
    // True only means that the save was queued. The disk error comes out later, through the wait.
    ASSERT_TRUE(mgr()->SaveStageInfo(0)); // queued
    EXPECT_EQ(mgr()->finishSaves(), kvBattleRecoverMgr::SaveState::Failed);
    EXPECT_EQ(savedCount(), -9);
    EXPECT_FALSE(mgr()->isSavePending());
    // The failure is handed over once and then forgotten, so the caller has to act on it when it
    // is first returned.
    EXPECT_EQ(mgr()->pollSaves(), kvBattleRecoverMgr::SaveState::Done); // reported once

    fs::remove_all(env.folder() + "StageInfo_0.dat");
    // The record itself was not harmed by the failure, and the same one saves as soon as the path
    // is free.
    ASSERT_TRUE(mgr()->SaveStageInfo(0));
    EXPECT_EQ(mgr()->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    EXPECT_EQ(savedCount(), 1);
    EXPECT_TRUE(env.exists("StageInfo_0.dat"));
    EXPECT_TRUE(env.exists("UserInfo_0.dat"));
}

TEST(RecoverMgr, FullLoadBringsBackSavedWavesAndAPartialOneStartsWithout) {
    RecoverEnv env;
    EXPECT_TRUE(mgr()->LoadFullStageInfo()); // nothing saved: true, nothing changes
    EXPECT_EQ(mgr()->count(), 0);

    addSaved(3);
    ASSERT_EQ(savedCount(), 3);
    // This empties the manager in memory only. The files and the settings entry stay, which lets
    // the load below find them.
    mgr()->ClearData();
    ASSERT_TRUE(mgr()->LoadFullStageInfo());
    ASSERT_EQ(mgr()->count(), 3);
    EXPECT_EQ(mgr()->GetStageInfo(2)->turns.get(), 12);
    EXPECT_EQ(mgr()->GetStageInfoString(RECOVER_BATTLE::kvStageInfo::LOG_STAGE_TURN), R"(["10","11","12"])");
    // A combo that was never recorded reads as -1, one for each wave.
    EXPECT_EQ(mgr()->GetStageInfoString(RECOVER_BATTLE::kvStageInfo::LOG_STAGE_MAX_COMBO),
              R"(["-1","-1","-1"])");

    // Wave 1's monsters damaged: no saved waves at all, while the stage files and entry stay.
    ASSERT_TRUE(saveSAreaInfoToFile(1102, stageRecord(3)));
    GAME_USER_INFO helper;
    helper.nickName = "Hel";
    ASSERT_TRUE(saveHelperInfoToFile(helper));
    // Wave 0 is still good and loads before this one fails, yet it is not kept: the waves come
    // back together or not at all.
    Sandbox::writeFile(env.folder() + "MonsterInfo_1.dat", "bad");
    mgr()->ClearData();
    EXPECT_FALSE(mgr()->LoadFullStageInfo());
    EXPECT_EQ(mgr()->count(), 0);
    // The entry goes to 0 along with the files. Otherwise the next full load would look for waves
    // that no longer exist.
    EXPECT_EQ(savedCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(env.exists("StageInfo_" + std::to_string(i) + ".dat")) << i;
    EXPECT_FALSE(env.exists("CardInfo_0.dat"));
    EXPECT_TRUE(env.exists("SAreaInfo_1102.dat"));
    EXPECT_TRUE(env.exists("HelperInfo.dat"));
    EXPECT_EQ(savedStage(), 1102);
    EXPECT_EQ(mgr()->GetStageInfoString(RECOVER_BATTLE::kvStageInfo::LOG_STAGE_HP), "");
    EXPECT_TRUE(mgr()->LoadFullStageInfo()); // the battle then starts at its first wave

    // The first wave damaged: the card files of waves never loaded go too.
    addSaved(2);
    // The load stops at wave 0, so wave 1 never becomes a record. Its files must be removed all
    // the same.
    Sandbox::writeFile(env.folder() + "StageInfo_0.dat", "bad");
    mgr()->ClearData();
    EXPECT_FALSE(mgr()->LoadFullStageInfo());
    EXPECT_FALSE(env.exists("CardInfo_0.dat"));
    EXPECT_FALSE(env.exists("UserInfo_1.dat"));
}

TEST(RecoverMgr, StageFileLoadsOnlyWhenWholeValidAndOursElseEverythingGoes) {
    RecoverEnv env;
    const SAreaInfo good = stageRecord(2);
    unsigned char raw[SAreaInfo::kSize];
    good.toBytes(raw);
    const std::string bytes(reinterpret_cast<const char*>(raw), sizeof raw);
    // The wave count is two bytes at offset 10, low byte first. They are swapped in place, so the
    // size stays right and the count alone is wrong: ten becomes 0A 00.
    const auto waves = [&bytes](int n) {
        return bytes.substr(0, 10) + Bytes().word(n).str().substr(0, 2) + bytes.substr(12);
    };
    // The size must match exactly, one byte less or more being refused, and the wave count must
    // lie from 1 to 10. Both ends and the value just beyond each are tried.
    const struct {
        const char* name;
        std::string file; // "" = no file
        const char* key;
        bool loads;
        int waveCount = 2; // of the loaded record
    } cases[] = {
        {"whole and ours", bytes, "1798333200", true},
        {"missing", "", "1798333200", false},
        {"2223 bytes", bytes.substr(0, 2223), "1798333200", false},
        {"2225 bytes", bytes + "x", "1798333200", false},
        {"one wave", waves(1), "1798333200", true, 1},
        {"ten waves", waves(10), "1798333200", true, 10},
        {"no waves", waves(0), "1798333200", false},
        {"eleven waves", waves(11), "1798333200", false},
        {"another battle's key", bytes, "1798333201", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without the folder. The good files are saved first and damaged
        // afterwards, since a later save would repair them.
        fs::remove_all(env.folder());
        ASSERT_TRUE(saveSAreaInfoToFile(1102, good));
        addSaved(1);
        if (c.file.empty())
            fs::remove(env.folder() + "SAreaInfo_1102.dat");
        else
            Sandbox::writeFile(env.folder() + "SAreaInfo_1102.dat", c.file);
        // The key is set after the save and decides ownership: it equals the record's receipt time
        // in all cases but the last, where one digit differs.
        eng::Settings::getInstance()->setStringForKey("UniqueKeySaveBattleStage", c.key);
        // Begins with one wave, so a refused load that still wrote the file's two waves into it
        // would be noticed.
        SAreaInfo out = stageRecord(1);
        EXPECT_EQ(loadSAreaInfoFromFile(1102, out), c.loads);
        EXPECT_EQ(savedStage(), 0); // loaded, the stage is running; refused, the next start asks the server
        EXPECT_EQ(out.waveCount, c.loads ? c.waveCount : 1);
        // A refused stage file takes the wave files with it, since saved waves are of no use
        // without their stage.
        EXPECT_EQ(env.exists("StageInfo_0.dat"), c.loads);
        EXPECT_EQ(env.exists("SAreaInfo_1102.dat"), c.loads);
        if (!c.loads) {
            EXPECT_EQ(savedCount(), 0);
            EXPECT_FALSE(env.reasons().empty());
        }
        // The next case saves from number 0 again, which needs an empty manager.
        mgr()->ClearData();
    }
}

TEST(RecoverMgr, ClearingStaysInsideTheFolderFollowsNoLinkAndTheFolderIsPrivate) {
    RecoverEnv env;
    // The umask can only be read by setting it, so it is set and put straight back. It is read
    // again after the saves, because making a private folder must not leave the process with
    // another mask.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    addSaved(1);
    ASSERT_TRUE(saveSAreaInfoToFile(1102, stageRecord(1)));
    struct stat st {};
    ASSERT_EQ(::stat(env.folder().c_str(), &st), 0);
    // Owner access only, whatever the umask of 022 or the like would have allowed.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const mode_t after = ::umask(022);
    ::umask(after);
    EXPECT_EQ(after, mask);

    // Both texts lie outside the folder and are linked from inside it. Clearing has to remove the
    // links themselves; following the folder link would delete data.txt, and following the other
    // would delete the sentinel.
    Sandbox::writeFile(env.box.cache() + "sentinel.txt", "keep");
    Sandbox::writeFile(env.box.root() + "target/data.txt", "keep");
    fs::create_symlink(env.box.root() + "target", env.folder() + "link");
    fs::create_symlink(env.box.cache() + "sentinel.txt", env.folder() + "filelink");

    clearSAreaInfoFromFile();
    EXPECT_TRUE(fs::is_empty(env.folder()));
    EXPECT_EQ(Sandbox::readFile(env.box.cache() + "sentinel.txt"), "keep");
    EXPECT_EQ(Sandbox::readFile(env.box.root() + "target/data.txt"), "keep");
    EXPECT_EQ(savedStage(), 0);
    EXPECT_EQ(savedCount(), 0);
    EXPECT_EQ(mgr()->count(), 0);
    // With no saved stage the wave files go all the same.
    addSaved(2);
    clearSAreaInfoFromFile();
    EXPECT_TRUE(fs::is_empty(env.folder()));
    EXPECT_EQ(savedCount(), 0);
}

TEST(RecoverMgr, ANormalExitAfterSavingLeavesEveryFile) {
    RecoverEnv env;
    // The exit is tried in a child process, so that its static destructors can run while the test
    // goes on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        addSaved(2);
        saveSAreaInfoToFile(1102, stageRecord(2));
        // Ending this way does not destroy the child's local environment, so the shared sandbox
        // stays for the parent to look at.
        std::exit(0); // static destructors run, as when the game is quit
    }
    int status = 0;
    // Waiting comes first, as the files are settled only when the child has ended. A child killed
    // by a signal, say in a destructor, fails the next check.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    for (const char* name : {"SAreaInfo_1102.dat", "StageInfo_0.dat", "StageInfo_1.dat", "UserInfo_1.dat",
                             "MonsterInfo_1.dat", "PuzzleInfo_1.dat", "CardInfo_0.dat"})
        EXPECT_TRUE(env.exists(name)) << name;
    kvBattleRecoverMgr::DeleteInstance(); // the manager going deletes nothing either
    EXPECT_TRUE(env.exists("StageInfo_1.dat"));
}

TEST(RecoverMgr, TheBattleIdIsAVersion4UuidKeptForTheBattle) {
    RecoverEnv env;
    const std::string id = kvBattleMgr::sharedInstance()->GetBattleUID();
    // 32 hex digits and four dashes. The digit at 14 is the version and the one at 19 the variant,
    // which is limited to 8, 9, a or b.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    for (int dash : {8, 13, 18, 23})
        EXPECT_EQ(id[static_cast<std::size_t>(dash)], '-');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    // A second call must return the same text, since the id is made once and then kept.
    EXPECT_EQ(kvBattleMgr::sharedInstance()->GetBattleUID(), id);
    kvBattleMgr::DeleteInstance();
}
