// The resume files byte for byte: each record kind's layout, the empty and the full cases, every
// buff kind, and a write, read, write round trip that gives the same bytes.
#include "RecoverEnv.h"

#include "battle/ResumeBytes.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvStageInfo.h"
#include "data/GAME_USER_INFO_FILE.h"
#include "data/SAreaInfoFile.h"
#include "social/kvUserHelperMgr.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>

using RECOVER_BATTLE::kvPuzzleInfo;
using RECOVER_BATTLE::kvStageInfo;

namespace {

// A masked value is stored as two words, and the key XORed with the masked word gives the plain
// number.
std::int32_t value(const SecureInt& v) {
    return v.maskedWord() ^ v.keyWord();
}

// Prints 32 bytes to a line and ends with a line break after the last byte, so two dumps can be
// compared as text. Empty input gives an empty string.
std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast a byte above 127 could be negative, and the shift would then index
        // before the digits.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += (i % 32 == 31 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return out;
}

// Owns the live buff list a record saves from.
struct BuffList {
    // A record keeps a pointer to this list, so the list is declared before the record and is
    // destroyed after it.
    ~BuffList() {
        for (BUFF_SKILL_DATA* b : list)
            b->release();
    }
    std::vector<BUFF_SKILL_DATA*> list;
};

// A wave record with six cards, one buff of each kind, a monster without debuffs and one with two,
// the board set and every counter moved.
void fillFull(kvStageInfo& r, BuffList& buffs) {
    r.turns = 7;
    r.continues = 1;
    // Above the largest signed 32-bit value, so a signed read or write on the way would show. The
    // second monster's HP below does the same.
    r.maxDamage = 4000000000u;
    r.maxDamageAttribute = 3;
    r.gold = 250;
    r.runes = 2;
    r.SetRestHp(1234);
    r.SetMaxCombo(5);
    r.SetMaxChain(3);
    r.SetChainAttribute(2);
    // The cards get indexes 100 to 105 and skill turns -1 to 4, so a negative turn is saved too.
    for (int slot = 0; slot < 6; ++slot) {
        r.AddCardInfo();
        r.SetCardInfo(slot, 100 + slot, slot - 1);
    }
    auto* reduce = new BUFF_REDUCE_DAMAGE();
    reduce->setSkillId(11);
    reduce->setTurns(3);
    reduce->setRate(0.5f);
    reduce->setAttributeMask((1 << 1) | (1 << 5));
    // This buff and the next keep the single turn a new buff starts with, while the heal is set to
    // 0 turns, which must survive the save as well.
    auto* expl = new BUFF_REDUCE_EXPLOSION_TIME();
    expl->setSkillId(12);
    expl->setRate(0.3f);
    auto* puzzle = new BUFF_INCREASE_PUZZLE_TIME();
    puzzle->setSkillId(13);
    puzzle->setSeconds(2.5f);
    auto* heal = new BUFF_HEAL();
    heal->setSkillId(14);
    heal->setTurns(0);
    heal->setAmount(300);
    auto* attack = new BUFF_ATTACK_UP();
    attack->setSkillId(15);
    attack->setRate(1.5f);
    attack->setAttributeMask(64);
    attack->setCardTypeMask(1 << 4);
    // The order matters: the byte test lists its kinds and sizes in this same order and pairs them
    // by position.
    buffs.list = {reduce, expl, puzzle, heal, attack};
    r.SetBuffSkillData(&buffs.list);
    r.AddMonsterInfo();
    r.SetMonsterCurrentHp(0, 120);
    r.AddMonsterInfo();
    r.SetMonsterCurrentHp(1, 4000000001u);
    r.SetMonsterAttackTurn(1, 2);
    // The two debuffs differ in almost every field, the first number being 0 and then -5, so
    // mixed-up entries or a lost sign would change the bytes.
    for (int i = 0; i < 2; ++i) {
        auto d =
            std::make_unique<MONSTER_INFO::EXTRA_STAT>(-5 * i, 10, 4, 77u + static_cast<unsigned>(i), 1, 2);
        d->kind = 1u << (10 + i);
        d->skillIdx = 30 + i;
        r.GetMonsterData(1)->debuffs.push_back(std::move(d));
    }
    kvPuzzleInfo::Blocks blocks;
    // The cells run 1, 2, 3, 4, 5 and start over, so a shifted cell does not go unnoticed.
    for (int i = 0; i < kvPuzzleInfo::kCells; ++i)
        blocks[static_cast<std::size_t>(i)] = 1 + i % 5;
    r.SetBlockState(blocks);
}

// Puts one wave's files into a single labelled text for comparing. Card files carry the slot in
// their name and no wave, so they hold the cards of whichever wave was saved last.
std::string folderFiles(const RecoverEnv& env, int wave) {
    std::string all;
    for (const char* stem : {"StageInfo_", "UserInfo_", "MonsterInfo_", "PuzzleInfo_"})
        all += stem + std::to_string(wave) + ":\n" + hex(env.file(stem + std::to_string(wave) + ".dat"));
    for (int slot = 0; slot < 6; ++slot)
        all += "CardInfo_" + std::to_string(slot) + ":\n" +
               hex(env.file("CardInfo_" + std::to_string(slot) + ".dat"));
    return all;
}

} // namespace

TEST(RecoverBytes, AFreshWaveRecordSavesItsStartingValues) {
    RecoverEnv env;
    kvStageInfo r(2);
    // An empty list still has to be set, since a record without one refuses to save.
    std::vector<BUFF_SKILL_DATA*> none;
    r.SetBuffSkillData(&none);
    ASSERT_TRUE(r.SaveData());
    kvBattleRecoverMgr::sharedInstance()->finishSaves(); // the files land on the flush worker

    const std::string stage = env.file("StageInfo_2.dat");
    // One word for the number, two pairs, two plain words and two more pairs: 4 + 16 + 8 + 16 =
    // 44.
    ASSERT_EQ(stage.size(), 44u);
    EXPECT_EQ(
        stage,
        Bytes().word(2).pair(r.turns).pair(r.continues).word(0).word(0).pair(r.gold).pair(r.runes).str());
    // The comparison above takes the masked words from the record itself and so would accept any
    // number. The plain starting values are checked here.
    EXPECT_EQ(value(r.turns), 1);
    EXPECT_EQ(value(r.continues), 0);
    EXPECT_EQ(env.file("UserInfo_2.dat"), Bytes().word(2).word(0).pair(r.userInfo()->restHp).word(0).str());
    EXPECT_EQ(env.file("MonsterInfo_2.dat"), Bytes().word(2).word(0).str());
    // The board never recorded: 35 pairs {0, 0}; combo, chain and its attribute -1.
    Bytes board;
    // Four words and 35 pairs of 8 bytes make the 296. The untouched cells are written as bare
    // zeros for both mask and key.
    board.word(2).word(0xFFFFFFFFu).word(0xFFFFFFFFu).word(0xFFFFFFFFu);
    for (int i = 0; i < 35; ++i)
        board.pair(0, 0);
    EXPECT_EQ(env.file("PuzzleInfo_2.dat"), board.str());
    EXPECT_EQ(board.str().size(), 296u);
}

TEST(RecoverBytes, AFullWaveRecordWritesEveryFieldAndReadsBackToTheSameBytes) {
    RecoverEnv env;
    BuffList buffs;
    kvStageInfo r(1);
    fillFull(r, buffs);
    ASSERT_TRUE(r.SaveData());
    kvBattleRecoverMgr::sharedInstance()->finishSaves(); // the files land on the flush worker

    // The greatest damage and its attribute are plain words, while the counters around them are
    // masked pairs.
    EXPECT_EQ(env.file("StageInfo_1.dat"), Bytes()
                                               .word(1)
                                               .pair(r.turns)
                                               .pair(r.continues)
                                               .word(4000000000u)
                                               .word(3)
                                               .pair(r.gold)
                                               .pair(r.runes)
                                               .str());
    // A card file is its slot number and two masked pairs, 4 + 8 + 8 = 20 bytes. The pairs are
    // checked through the card's getters.
    for (int slot = 0; slot < 6; ++slot) {
        const auto* card = r.userInfo()->GetCardInfo(slot);
        const std::string f = env.file("CardInfo_" + std::to_string(slot) + ".dat");
        ASSERT_EQ(f.size(), 20u);
        EXPECT_EQ(f.substr(0, 4), Bytes().word(static_cast<std::uint32_t>(slot)).str());
        EXPECT_EQ(card->getCardIndex(), 100 + slot);
        EXPECT_EQ(card->getActiveSkillTurn(), slot - 1);
    }
    // Buff entries: kind word, then 32, 28, 28, 28 and 36 bytes with the kind word.
    const auto& b = buffs.list;
    // Cuts one 8-byte pair out of a buff saved without its kind word. Pair 0 is the id, 1 the
    // turns and 2 the rate, which is at bytes 16 to 23.
    auto pairOf = [](const BUFF_SKILL_DATA* buff, int which) {
        ResumeBytes out;
        buff->SaveData(out);
        return out.text().substr(static_cast<std::size_t>(which) * 8, 8);
    };
    Bytes user;
    user.word(1).word(6).pair(r.userInfo()->restHp).word(5);
    const std::uint32_t kinds[] = {128, 2048, 4096, 8192, 32768};
    // Each size is the kind word plus three pairs, 28 bytes, and 4 more for each plain mask: one
    // for the damage cut, two for the attack bonus.
    const std::size_t sizes[] = {32, 28, 28, 28, 36};
    std::string entries;
    for (int i = 0; i < 5; ++i) {
        ResumeBytes one;
        one.putWord(kinds[i]);
        b[static_cast<std::size_t>(i)]->SaveData(one);
        EXPECT_EQ(one.bytes().size(), sizes[i]) << kinds[i];
        entries += one.text();
    }
    EXPECT_EQ(env.file("UserInfo_1.dat"), user.str() + entries);
    // The reduce-damage entry in detail: id, turns, rate bits, attribute mask.
    EXPECT_EQ(entries.substr(28, 4), Bytes().word((1 << 1) | (1 << 5)).str());
    const std::string rate = pairOf(b[0], 2);
    // Both words are stored low byte first, so they are built up from their last byte down. The
    // XOR yields the bits of the float, which must be reread as a float and not converted.
    std::uint32_t masked = 0, key = 0;
    for (int i = 3; i >= 0; --i) {
        masked = masked << 8 | static_cast<unsigned char>(rate[static_cast<std::size_t>(i)]);
        key = key << 8 | static_cast<unsigned char>(rate[static_cast<std::size_t>(i + 4)]);
    }
    EXPECT_EQ(std::bit_cast<float>(masked ^ key), 0.5f);

    const std::string monsters = env.file("MonsterInfo_1.dat");
    // The header takes 8, a monster without debuffs 40, and one with two debuffs 40 + 2 * 52 =
    // 144.
    ASSERT_EQ(monsters.size(), 8u + 40u + 144u);
    std::string expected = Bytes().word(1).word(2).str();
    for (int i = 0; i < 2; ++i) {
        const auto* m = r.GetMonsterData(i);
        expected += Bytes()
                        .pair(m->id)
                        .word(m->hp)
                        .pair(m->reserved1)
                        .pair(m->reserved2)
                        .pair(m->attackTurn)
                        .word(static_cast<std::uint32_t>(m->debuffs.size()))
                        .str();
        for (const auto& d : m->debuffs) {
            unsigned char raw[52];
            d->toBytes(raw);
            expected += std::string(reinterpret_cast<const char*>(raw), 52);
        }
    }
    EXPECT_EQ(monsters, expected);
    const auto* m1 = r.GetMonsterData(1);
    // The id was not set, so it is 0. An attack turn left alone is -1, which keeps it apart from a
    // real turn of 0.
    EXPECT_EQ(value(m1->id), 0);
    EXPECT_EQ(value(m1->attackTurn), 2);
    EXPECT_EQ(value(r.GetMonsterData(0)->attackTurn), -1);

    // Taken before anything is loaded, so the second save has an independent copy to be held
    // against.
    const std::string before = folderFiles(env, 1);
    kvStageInfo back(1);
    ASSERT_TRUE(back.LoadData());
    EXPECT_EQ(back.GetRestHp(), 1234);
    EXPECT_EQ(back.GetMaxCombo(), 5);
    EXPECT_EQ(back.GetCardIndex(5), 105);
    EXPECT_EQ(back.GetMonsterDataSize(), 2);
    ASSERT_EQ(back.GetBuffSkillData()->size(), 5u);
    EXPECT_EQ(static_cast<const BUFF_HEAL*>((*back.GetBuffSkillData())[3])->getAmount(), 300);
    // A buff with no turns left is kept by the load and not dropped as finished.
    EXPECT_EQ((*back.GetBuffSkillData())[3]->getTurns(), 0);
    // Saved again from what was read (the read buffs as the live list): the same bytes, keys kept.
    back.SetBuffSkillData(back.GetBuffSkillData());
    ASSERT_TRUE(back.SaveData());
    kvBattleRecoverMgr::sharedInstance()->finishSaves(); // the files land on the flush worker
    EXPECT_EQ(folderFiles(env, 1), before);

    // Keys come from the seeded generator: the bytes are the golden ones on every run.
    const std::string path = std::string(ORV_SOURCE_DIR) + "/tests/recover/golden/full_wave.txt";
    // With this variable set the test writes the text and reports itself skipped, so a run that
    // only updated it does not count as a pass.
    if (std::getenv("ORV_UPDATE_GOLDEN")) {
        std::ofstream(path) << before;
        GTEST_SKIP() << "golden written";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(before, golden.str());
}

// The fixed 52 bytes and the strings with their ending zeros, 6 + 20 + 11, make the 89. The same
// three lengths stand in the third to fifth words.
TEST(RecoverBytes, HelperFileOfTheExampleIs89BytesAndComesBackAsTheBattlesHelper) {
    RecoverEnv env;
    GAME_USER_INFO info;
    info.uniqueId = "1000000042";
    info.nickName = "Ariel";
    info.lastLogin = "2026-12-27 10:00:00";
    info.rank = 12;
    info.cardIndex = 301;
    info.cardLevel = 20;
    info.skillLevel = 3;
    info.hp = 900;
    info.attack = 450;
    info.heal = 120;
    info.helperState = 4;
    ASSERT_TRUE(saveHelperInfoToFile(info));
    const std::string f = env.file("HelperInfo.dat");
    EXPECT_EQ(f, Bytes()
                     .word(0x3F800000)
                     .word(0)
                     .word(6)
                     .word(20)
                     .word(11)
                     .word(12)
                     .word(301)
                     .word(20)
                     .word(3)
                     .word(900)
                     .word(450)
                     .word(120)
                     .word(4)
                     .text("Ariel")
                     .text("2026-12-27 10:00:00")
                     .text("1000000042")
                     .str());
    EXPECT_EQ(f.size(), 89u);

    GAME_USER_INFO back;
    ASSERT_TRUE(loadHelperInfoFromFile(back));
    // Loading also hands the helper to the helper manager. The environment had set it to null, so
    // one found here came from this load.
    const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_NE(helper, &back); // a copy
    // The cast gives both list items the same type, which the loop needs to deduce the list.
    for (const GAME_USER_INFO* g : {static_cast<const GAME_USER_INFO*>(&back), helper}) {
        EXPECT_EQ(g->nickName, "Ariel");
        EXPECT_EQ(g->lastLogin, "2026-12-27 10:00:00");
        EXPECT_EQ(g->uniqueId, "1000000042");
        EXPECT_EQ(g->helperState, 4);
        EXPECT_EQ(g->heal, 120);
    }
    // No file: true, nothing changed.
    clearHelpInfoFromFile();
    GAME_USER_INFO untouched;
    EXPECT_TRUE(loadHelperInfoFromFile(untouched));
    // A new record starts at 5 and the file held 4, so any value left from the earlier load would
    // show.
    EXPECT_EQ(untouched.helperState, 5);
}
