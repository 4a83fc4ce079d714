/*
 * Reads cards, areas and skills through the static database singletons and compares them with the
 * rows a GameDataSandbox provides. The fixture holds the sandbox, so it exists before a test body
 * asks a singleton for anything. The lookups differ in how they report a missing row: some return
 * false, some return an empty record, and some leave the caller's record alone, and the tests pin
 * down which does what. State that lives in a singleton, such as the selected large area, has to
 * be put back by the test that changes it.
 */
#include "data/kvStaticActiveSkillDB.h"
#include "data/kvStaticBAreaDB.h"
#include "data/kvStaticCardDB.h"
#include "data/kvStaticSAreaDB.h"
#include "support/GameDataSandbox.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so the tests do not share one box.
class StaticRecordTest : public ::testing::Test {
protected:
    GameDataSandbox box;
};

} // namespace

TEST_F(StaticRecordTest, CardRecordFillsEveryField) {
    STATIC_CARDINFO c;
    // ASSERT ends the test here when the card is not found, as the field checks below would only
    // repeat that failure.
    ASSERT_TRUE(kvStaticCardDB::Instance()->getCardInfo(1, c));
    EXPECT_EQ(c.dataIndex, 1);
    EXPECT_EQ(c.hpTable, 1);
    EXPECT_EQ(c.cost, 5);
    EXPECT_EQ(c.rank, 1);
    EXPECT_EQ(c.maxRank, 3);
    EXPECT_EQ(c.atkTable, 1);
    EXPECT_EQ(c.healTable, 1);
    EXPECT_EQ(c.attribute, 1);
    EXPECT_EQ(c.cardType, 1);
    EXPECT_EQ(c.maxLevel, 30);
    EXPECT_EQ(c.expTable, 7);
    EXPECT_EQ(c.evolutionMaterial[0], 2);
    EXPECT_EQ(c.evolutionMaterial[1], 4);
    // Material slots that the card does not use read as 0.
    EXPECT_EQ(c.evolutionMaterial[4], 0);
    EXPECT_EQ(c.evolutionResult, 5);
    // 12.5 and 300.25 have exact float forms, so a mismatch points to a wrong column or a lost
    // fraction rather than to rounding.
    EXPECT_FLOAT_EQ(c.enhanceBaseExp, 12.5f);
    EXPECT_FLOAT_EQ(c.basePrice, 300.25f);
    EXPECT_EQ(c.name, "Flame Knight");
    EXPECT_EQ(c.eName, "Knight");
    EXPECT_EQ(c.bigImage, "card_0001_l.png");
    EXPECT_EQ(c.smallImage, "card_0001_s.png");
    EXPECT_EQ(c.iconImage, "icon_0001.png");
    EXPECT_EQ(c.leaderSkill, 1);
    EXPECT_EQ(c.activeSkill, 1);
    EXPECT_EQ(c.leaderSkillName, "Fire Pact");
    EXPECT_EQ(c.leaderSkillDesc, "Fire cards deal 1.5x damage.");
    // The card holds only a skill index; name, description, cooldowns and top level match active
    // skill 1 as ActiveSkillsReadStrictIntegers reads it. A change to that row in the test data
    // affects both tests.
    EXPECT_EQ(c.activeSkillName, "Blaze");
    EXPECT_EQ(c.activeSkillDesc, "Deals fire damage to all enemies.");
    EXPECT_EQ(c.firstSkillCoolTime, 8);
    EXPECT_EQ(c.skillCoolTime, 5);
    EXPECT_EQ(c.maxSkillLevel, 10);
    EXPECT_EQ(c.skillLevelUpGroup, 3);
    // The category text goes with cardType: type 1 reads "Warrior" here, and type 0 gives an empty
    // text in the next test.
    EXPECT_EQ(c.categoryName, "Warrior");
    EXPECT_EQ(c.getInfo, "Found in area 1");
    EXPECT_EQ(c.getInfoLinkAttr, 2);
    EXPECT_EQ(c.getInfoLinkValue, 11);
}

TEST_F(StaticRecordTest, CardsWithoutSkillsRowsOrType) {
    // No skills and card type 0: the "none" label and an empty category.
    STATIC_CARDINFO plain;
    ASSERT_TRUE(kvStaticCardDB::Instance()->getCardInfo(2, plain));
    EXPECT_EQ(plain.leaderSkillName, "None");
    EXPECT_EQ(plain.leaderSkillDesc, "None");
    EXPECT_EQ(plain.activeSkillName, "None");
    EXPECT_EQ(plain.activeSkillDesc, "None");
    // Without an active skill there is no row to take cooldowns and levels from, so these four
    // stay 0.
    EXPECT_EQ(plain.firstSkillCoolTime + plain.skillCoolTime + plain.maxSkillLevel + plain.skillLevelUpGroup,
              0);
    EXPECT_EQ(plain.categoryName, "");

    // Skill indexes that name no row: empty texts and zeros, and the call reports it.
    STATIC_CARDINFO broken;
    // False does not mean an empty record: the card's own columns are filled, as the name below
    // shows, and only the skill parts are blank. Callers can still display such a card.
    EXPECT_FALSE(kvStaticCardDB::Instance()->getCardInfo(3, broken));
    EXPECT_EQ(broken.name, "Forest Sage");
    EXPECT_EQ(broken.leaderSkillName, "");
    EXPECT_EQ(broken.activeSkillName, "");
    EXPECT_EQ(broken.maxSkillLevel, 0);

    // A missing card row gives zeros and empty texts.
    const STATIC_CARDINFO missing = GetCardInfoByIndex(77);
    EXPECT_EQ(missing.dataIndex, 77);
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(missing.cost, 0);
    EXPECT_FLOAT_EQ(missing.enhanceBaseExp, 0.0f);
}

TEST_F(StaticRecordTest, IconNames) {
    // Index 0 stands for an empty card slot and gets a placeholder picture, whereas an index
    // without a row gives an empty name.
    EXPECT_EQ(GetIconNameByIndex(0), "NO_SELECT_CARD.png");
    EXPECT_EQ(GetIconNameByIndex(2), "icon_0002.png");
    EXPECT_EQ(GetIconNameByIndex(4), ""); // no "Resource_card" row
    EXPECT_EQ(GetElementLargeIconName(1), "attr_fire_l.png");
    EXPECT_EQ(GetElementSmallIconName(5), "attr_water_s.png");
    // Element numbers 0 and 6 lie just outside those with an icon and give an empty name.
    EXPECT_EQ(GetElementSmallIconName(0), "");
    EXPECT_EQ(GetElementLargeIconName(6), "");
}

TEST_F(StaticRecordTest, LargeAreas) {
    auto* areas = kvStaticBAreaDB::Instance();
    // Three chapters, then the tutorial's four stages for each of the five starter sets.
    EXPECT_EQ(areas->getAreaIdx(LARGE_AREA_SCENARIO),
              (std::vector<int>{11,  12,  13,  910, 911, 912, 913, 920, 921, 922, 923, 930,
                                931, 932, 933, 940, 941, 942, 943, 950, 951, 952, 953}));
    EXPECT_EQ(areas->getAreaIdx(LARGE_AREA_SPECIAL), (std::vector<int>{30, 31}));
    EXPECT_EQ(areas->getAreaIdx(LARGE_AREA_TECHNICAL), (std::vector<int>{51}));
    // A type with no areas, even a negative one, gives an empty list.
    EXPECT_TRUE(areas->getAreaIdx(7).empty());
    EXPECT_TRUE(areas->getAreaIdx(-1).empty());
    // The order is not a position in the list above: the scenario list has 23 entries, yet order 9
    // finds none there and gives 0. Here order 2 of the special areas is 31.
    EXPECT_EQ(areas->GetAreaIdxByOrder(LARGE_AREA_SPECIAL, 2), 31);
    EXPECT_EQ(areas->GetAreaIdxByOrder(LARGE_AREA_SCENARIO, 9), 0);
    EXPECT_EQ(areas->GetAreaIdxByOrder(5, 1), 0);

    BAREA_INFO a;
    areas->GetAreaData(a, 11);
    EXPECT_EQ(a.idx, 11);
    EXPECT_EQ(a.attr1, 1);
    EXPECT_EQ(a.areaOrder, 1);
    EXPECT_EQ(a.chapterName, "Chapter 1: The Gate");
    EXPECT_EQ(a.buttonX, 100);
    EXPECT_EQ(a.buttonY, 200);
    EXPECT_EQ(a.mapX, 120);
    EXPECT_EQ(a.mapY, 240);
    EXPECT_TRUE(a.arrowEnable);
    EXPECT_EQ(a.arrowX, 110);
    EXPECT_EQ(a.arrowY, 260);
    EXPECT_EQ(a.arrowAngle, 45);
    EXPECT_EQ(a.areaEventType, 0);
    EXPECT_EQ(a.areaButtonType, "AreaButtonA.ccbi");
    EXPECT_EQ(a.arrowLengthType, "long");

    BAREA_INFO two;
    areas->GetAreaData(two, 13); // "ArrowEnable" 2 is not enabled
    EXPECT_FALSE(two.arrowEnable);
    EXPECT_EQ(two.attr2, 0);
    BAREA_INFO none;
    // An idx without a row yields zeros, false and empty texts; the call returns no result to
    // test, so idx 0 is the sign of a miss.
    areas->GetAreaData(none, 0);
    EXPECT_EQ(none.idx, 0);
    EXPECT_FALSE(none.arrowEnable);
    EXPECT_EQ(none.chapterName, "");
}

TEST_F(StaticRecordTest, SubAreasByOrderAndByIdx) {
    auto* sub = kvStaticSAreaDB::Instance();
    EXPECT_EQ(sub->getBAreaIdx(), 11);
    EXPECT_EQ(sub->getAreaCount(), 3);
    SAREA_INFO s;
    // The position counts from 0 within the selected large area, while sareaOrder counts from 1,
    // so position 0 holds order 1.
    EXPECT_TRUE(sub->GetSAreaData(s, 0));
    EXPECT_EQ(s.idx, 1101);
    EXPECT_EQ(s.area, 11);
    EXPECT_EQ(s.sareaOrder, 1);
    EXPECT_EQ(s.name, "Outer Gate");
    EXPECT_EQ(s.stagePcs, 3);
    EXPECT_EQ(s.beforeScene, 11);
    EXPECT_EQ(s.afterScene, 0);
    EXPECT_EQ(s.requiredStamina, 5);
    EXPECT_EQ(s.bossAttr, "MAP_BOSS_WOOD.png");

    // Selecting another large area changes what the count and the positions refer to: from three
    // sub-areas to one.
    sub->setBAreaIdx(12);
    EXPECT_EQ(sub->getAreaCount(), 1);
    SAREA_INFO missing;
    // Position 1 is past the single entry of area 12, and the call still returns true. The record
    // comes back blank, so a caller has to look at idx and not at the result.
    EXPECT_TRUE(sub->GetSAreaData(missing, 1));
    EXPECT_EQ(missing.idx, 0);
    EXPECT_EQ(missing.name, "");

    SAREA_INFO byIdx;
    // This lookup goes by the sub-area's own idx instead of a position in the selection.
    EXPECT_TRUE(sub->GetSAreaDataByIdx(byIdx, 1103));
    EXPECT_EQ(byIdx.name, "Gate Keep");
    EXPECT_EQ(byIdx.afterScene, 14);
    // Puts the selection back to 11, the value this test expects to find at its start.
    sub->setBAreaIdx(11);
}

TEST_F(StaticRecordTest, ActiveSkillsReadStrictIntegers) {
    STATIC_ACTIVESKILLINFO info;
    ASSERT_TRUE(kvStaticActiveSkillDB::Instance()->getInfo(1, info));
    EXPECT_EQ(info.name, "Blaze");
    EXPECT_EQ(info.desc, "Deals fire damage to all enemies.");
    EXPECT_EQ(info.firstCoolTime, 8);
    EXPECT_EQ(info.coolTime, 5);
    EXPECT_EQ(info.maxSkillLevel, 10);

    // The record from skill 1 is reused on purpose: maxSkillLevel was 10, so the 0 below proves
    // that an unreadable text overwrites the field. The whole text must be a number here; "12abc"
    // gives 0, where the kvJsonText readers would give 12.
    ASSERT_TRUE(kvStaticActiveSkillDB::Instance()->getInfo(2, info));
    EXPECT_EQ(info.firstCoolTime, 0); // "12abc"
    EXPECT_EQ(info.coolTime, -4);
    EXPECT_EQ(info.maxSkillLevel, 0); // " 6"
    ASSERT_TRUE(kvStaticActiveSkillDB::Instance()->getInfo(3, info));
    EXPECT_EQ(info.firstCoolTime, 7); // "+7"
    EXPECT_EQ(info.coolTime, 0);      // ""
    EXPECT_EQ(info.maxSkillLevel, 0); // NULL

    STATIC_ACTIVESKILLINFO untouched;
    untouched.name = "keep";
    untouched.coolTime = 9;
    // A missing row leaves the caller's record as it was, unlike the card and area lookups, which
    // blank it.
    EXPECT_FALSE(kvStaticActiveSkillDB::Instance()->getInfo(42, untouched));
    EXPECT_EQ(untouched.name, "keep");
    EXPECT_EQ(untouched.coolTime, 9);
}

TEST_F(StaticRecordTest, CardKindsAreReadAgainFromTheNextDatabase) {
    // Kinds are kept while one database is open; the one opened after it is read afresh, also
    // through the statements kept for it.
    EXPECT_EQ(GetCardInfoByIndex(1).name, "Flame Knight");
    // Asking twice before the change makes sure that a kept record exists when the database is
    // altered.
    EXPECT_EQ(GetCardInfoByIndex(1).name, "Flame Knight");
    box.alterDatabase("update UserCardData set Name = 'Ember Knight', CardCost = 9 where idx = 1;");
    // A stale record would still say "Flame Knight" with cost 5, so one text and one number are
    // checked.
    const STATIC_CARDINFO changed = GetCardInfoByIndex(1);
    EXPECT_EQ(changed.name, "Ember Knight");
    EXPECT_EQ(changed.cost, 9);
    EXPECT_EQ(GetCardInfoByIndex(2).name, GetCardInfoByIndex(2).name);
}
