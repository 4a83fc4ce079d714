// Damaged resume files: every file cut at each field boundary, wrong first words, impossible counts,
// an unknown buff kind and string lengths past the end. Each load answers false, logs the file and
// the field, and leaves the record it was loading into as it was.
#include "RecoverEnv.h"

#include "battle/kvBattleRecoverMgr.h"

#include "battle/kvStageInfo.h"
#include "data/GAME_USER_INFO_FILE.h"
#include "data/SAreaInfoFile.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_REDUCE_DAMAGE.h"

#include <gtest/gtest.h>

#include <functional>

using RECOVER_BATTLE::kvStageInfo;

namespace {

// The files store words low byte first, so 7 becomes the bytes 07 00 00 00.
std::string le(std::uint32_t v) {
    return Bytes().word(v).str();
}

// The string comes in by value, so the saved good bytes stay untouched. Four bytes replace four,
// which keeps the length and every later offset; the position must lie inside the string, or
// replace throws.
std::string withWord(std::string bytes, std::size_t at, std::uint32_t v) {
    return bytes.replace(at, 4, le(v));
}

// Two cards, a reduce-damage and an attack-up buff, one monster with one debuff.
struct SavedWave {
    // The constructor saves one good wave and keeps its files as bytes. The cases below patch
    // words at fixed offsets, so a change to what is saved here, such as another buff or monster,
    // can move the fields they aim at.
    explicit SavedWave(RecoverEnv& env) : env(env) {
        kvStageInfo r(0);
        r.turns = 4;
        r.SetRestHp(500);
        r.AddCardInfo();
        r.AddCardInfo();
        r.SetCardInfo(1, 42, 3);
        auto* reduce = new BUFF_REDUCE_DAMAGE();
        reduce->setRate(0.25f);
        auto* attack = new BUFF_ATTACK_UP();
        attack->setRate(2.0f);
        // The record saves from this list and does not own the buffs, so they are released only
        // after the save has finished.
        std::vector<BUFF_SKILL_DATA*> buffs{reduce, attack};
        r.SetBuffSkillData(&buffs);
        r.AddMonsterInfo();
        r.SetMonsterCurrentHp(0, 90);
        r.GetMonsterData(0)->debuffs.push_back(std::make_unique<MONSTER_INFO::EXTRA_STAT>(1, 2, 3, 4u, 5, 6));
        EXPECT_TRUE(r.SaveData());
        kvBattleRecoverMgr::sharedInstance()->finishSaves(); // the files land on the flush worker
        for (BUFF_SKILL_DATA* b : buffs)
            b->release();
        for (const char* name : kFiles)
            good[name] = env.file(name);
    }
    // All six files are written back before each case, since the case before it left one of them
    // damaged and a second fault would hide which one was reported.
    void restore() const {
        for (const auto& [name, bytes] : good)
            Sandbox::writeFile(env.folder() + name, bytes);
    }
    static constexpr const char* kFiles[] = {"StageInfo_0.dat",  "UserInfo_0.dat", "MonsterInfo_0.dat",
                                             "PuzzleInfo_0.dat", "CardInfo_0.dat", "CardInfo_1.dat"};
    // Held by reference, so the environment has to outlive this object.
    RecoverEnv& env;
    std::map<std::string, std::string> good;
};

} // namespace

TEST(RecoverCorrupt, EveryDamagedWaveFileFailsTheLoadAndLeavesTheRecordAsItWas) {
    RecoverEnv env;
    SavedWave saved(env);
    {
        // The undamaged files must load first, otherwise the refusals below would prove nothing.
        kvStageInfo whole(0);
        ASSERT_TRUE(whole.LoadData());
        EXPECT_EQ(whole.GetCardIndex(1), 42);
    }
    // The bytes replace the named file, and the field is text the log line must contain. An empty
    // field checks the file name alone, and "file" stands for a card file that does not exist.
    struct Case {
        std::string name, file, bytes, field;
    };
    std::vector<Case> cases;
    // Cut at each 4-byte boundary (every field starts on one), also to nothing.
    for (const char* file : SavedWave::kFiles) {
        const std::string& g = saved.good.at(file);
        // A card file of 20 bytes gives cuts at 0, 4, 8, 12 and 16. The whole length is left out
        // because that file is good.
        for (std::size_t cut = 0; cut < g.size(); cut += 4)
            cases.push_back(
                {std::string(file) + " cut at " + std::to_string(cut), file, g.substr(0, cut), ""});
        // The first word repeats the number in the file's name, 0 or 1 here, so 9 fits none of
        // them.
        cases.push_back({std::string(file) + " wrong first word", file, withWord(g, 0, 9), "record number"});
        cases.push_back({std::string(file) + " one byte over", file, g + "x", "bytes left over"});
    }
    // Offsets in the party file: record number at 0, card count at 4, the masked rest HP at 8 to
    // 15, buff count at 16 and the first buff's kind at 20.
    const std::string& user = saved.good.at("UserInfo_0.dat");
    const std::string& monsters = saved.good.at("MonsterInfo_0.dat");
    cases.push_back(
        {"card count negative", "UserInfo_0.dat", withWord(user, 4, 0xFFFFFFFFu), "card record count"});
    cases.push_back({"card count seven", "UserInfo_0.dat", withWord(user, 4, 7), "card record count"});
    // Two cards were saved, so a count of three sends the load to CardInfo_2.dat, and the log has
    // to name that file instead of UserInfo_0.dat.
    cases.push_back({"card count needs a missing file", "UserInfo_0.dat", withWord(user, 4, 3), "file"});
    cases.push_back({"buff count negative", "UserInfo_0.dat", withWord(user, 16, 0x80000000u), "buff count"});
    cases.push_back({"buff count huge", "UserInfo_0.dat", withWord(user, 16, 65), "buff count"});
    // Three is a possible count, but only two entries follow. It is refused as a bad count, not as
    // a buff cut short.
    cases.push_back({"buff count past the bytes", "UserInfo_0.dat", withWord(user, 16, 3), "buff count"});
    cases.push_back({"unknown buff kind", "UserInfo_0.dat", withWord(user, 20, 256), "buff kind"});
    cases.push_back({"monster count six", "MonsterInfo_0.dat", withWord(monsters, 4, 6), "monster count"});
    cases.push_back(
        {"monster count negative", "MonsterInfo_0.dat", withWord(monsters, 4, 0xFFFFFFFEu), "monster count"});
    // The debuff count comes after the 8-byte file header and 36 bytes of monster: id 8, HP 4, two
    // reserved pairs 16, attack turn 8. At 52 bytes a debuff, a count of 1 << 30 would overflow a
    // 32-bit size.
    cases.push_back(
        {"debuff count huge", "MonsterInfo_0.dat", withWord(monsters, 8 + 36, 1u << 30), "debuff count"});
    cases.push_back(
        {"debuff count past the bytes", "MonsterInfo_0.dat", withWord(monsters, 8 + 36, 2), "debuff count"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saved.restore();
        Sandbox::writeFile(env.folder() + c.file, c.bytes);
        // Cleared so that the first reason read below belongs to this case.
        env.log.clear();
        kvStageInfo r(0);
        // These values differ from the saved ones, 99 turns against 4 and 7 HP against 500, so
        // even one field taken over from a failed load would show.
        r.turns = 99;
        r.SetRestHp(7);
        r.AddCardInfo();
        r.AddMonsterInfo();
        // The address is kept as well: a failed load must leave the same party object in place,
        // not an equal new one.
        const auto* userBefore = r.userInfo();
        EXPECT_FALSE(r.LoadData());
        // Nothing half-built: the record holds what it held.
        EXPECT_EQ(r.turns.get(), 99);
        EXPECT_EQ(r.GetRestHp(), 7);
        EXPECT_EQ(r.userInfo(), userBefore);
        EXPECT_EQ(r.userInfo()->cardCount(), 1);
        EXPECT_EQ(r.GetMonsterDataSize(), 1);
        const std::vector<std::string> reasons = env.reasons();
        ASSERT_FALSE(reasons.empty());
        const std::string& reason = reasons.front();
        const std::string named = c.field == "file" ? "CardInfo_2.dat" : c.file;
        EXPECT_NE(reason.find(named), std::string::npos) << reason;
        if (!c.field.empty()) {
            EXPECT_NE(reason.find(c.field), std::string::npos) << reason;
        }
    }
}

TEST(RecoverCorrupt, DamagedHelperFilesAreRefusedWithTheirField) {
    RecoverEnv env;
    GAME_USER_INFO info;
    info.nickName = "Bo";
    info.lastLogin = "x";
    info.uniqueId = "77";
    const std::string good = GAME_USER_INFO_FILE(info).WriteFile();
    // The fixed part is 13 words, 52 bytes. Each string follows with its ending zero: "Bo" takes
    // 3, "x" takes 2 and "77" takes 3, 60 in all.
    ASSERT_EQ(good.size(), 52u + 3 + 2 + 3);
    // The cuts follow that layout: 20 bytes end the header, 52 end the numbers, 55 end the
    // nickname. The word at 8 is the nickname's length, which counts the ending zero, so a length
    // of 0 is refused even though an empty name is possible.
    const struct {
        const char* name;
        std::string bytes;
        const char* field;
    } cases[] = {
        {"empty", "", "header"},
        {"header only", good.substr(0, 20), "helper numbers"},
        {"numbers cut", good.substr(0, 40), "helper numbers"},
        {"nickname cut", good.substr(0, 54), "nickname"},
        {"last login missing", good.substr(0, 55), "last-login text"},
        {"unique id cut", good.substr(0, good.size() - 1), "unique id"},
        {"nickname length beyond the file", withWord(good, 8, 1000), "nickname"},
        {"nickname length huge", withWord(good, 8, 0xFFFFFFFFu), "nickname"},
        {"nickname length 0", withWord(good, 8, 0), "nickname"},
        {"bytes after the strings", good + "z", "bytes left over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GAME_USER_INFO_FILE file;
        std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        // Every case is tried twice, from memory and from disk. Neither way may leave a nickname
        // behind, even where the nickname was whole and a later string failed.
        EXPECT_FALSE(file.LoadFile(bytes));
        EXPECT_EQ(file.failedField(), c.field);
        EXPECT_TRUE(file.ext.nickName.empty());
        Sandbox::writeFile(env.folder() + "HelperInfo.dat", c.bytes);
        GAME_USER_INFO out;
        EXPECT_FALSE(loadHelperInfoFromFile(out));
        EXPECT_TRUE(out.nickName.empty());
    }
}
