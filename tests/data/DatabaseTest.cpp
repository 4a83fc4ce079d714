/*
 * Exercises the game's SQLite manager from first start to single lookups. Each fixture test gets
 * its own sandbox, and the first call through db() loads the cached database, copying the shipped
 * one there when no copy exists. Tests that need other contents replace the cached file and drop
 * the instance, so that the next db() call loads again. The lookup tests then read known fixture
 * rows and check that missing rows, columns and tables give empty or zero results instead of
 * errors.
 */
#include "data/GameFiles.h"
#include "data/kvSqlite3Mgr.h"
#include "support/GameDataSandbox.h"

#include <eng/storage/FileUtils.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    GameDataSandbox box;
    // Asks for the instance on each call and keeps no pointer, because several tests delete the
    // instance halfway and go on using db().
    kvSqlite3Mgr* db() { return kvSqlite3Mgr::sharedInstance(); }
};

// Writes a small database with the given label value to path, through SQLite itself.
void writeLabelDatabase(const std::string& path, const std::string& value) {
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &file), SQLITE_OK);
    // The value is pasted into the SQL text as it is, so callers must pass one without single
    // quotes. The file must not hold a UI_LABEL table yet, or CREATE TABLE fails.
    const std::string sql = "CREATE TABLE UI_LABEL (idx INTEGER, name TEXT, value TEXT);"
                            "INSERT INTO UI_LABEL VALUES (1, 'LAB_OK_BTN', '" +
                            value + "');";
    ASSERT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(file);
}

} // namespace

TEST_F(DatabaseTest, FirstUseCopiesTheShippedFileIntoAPrivateFolder) {
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "OK");
    // A comparison of all bytes shows that the shipped file was copied as it is, not rebuilt row
    // by row.
    EXPECT_EQ(Sandbox::readFile(box.cachedDatabase()), Sandbox::readFile(GameDataSandbox::fixtureDatabase()));
    struct stat st {};
    ASSERT_EQ(::stat((box.cache() + "DATA").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: 0700 lets only the
    // owner in.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DatabaseTest, AnExistingCachedCopyIsLeftUntouched) {
    // SQLite creates a missing file but not a missing folder, so DATA has to exist before the
    // label database is opened in it.
    Sandbox::writeFile(box.cache() + "DATA/placeholder", "");
    writeLabelDatabase(box.cachedDatabase(), "Cached OK");
    // The bytes are taken before the first db() call, since that call is what could overwrite the
    // cached copy.
    const std::string before = Sandbox::readFile(box.cachedDatabase());
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "Cached OK");
    EXPECT_EQ(Sandbox::readFile(box.cachedDatabase()), before);
}

TEST_F(DatabaseTest, NoCopyIsWrittenWithoutAWholeShippedDatabase) {
    // The package root has to change before the first db() call, which is when the manager looks
    // for the shipped file.
    eng::FileUtils::getInstance()->setPackageRoot(box.root() + "package/");
    Sandbox::writeFile(box.root() + "package/gamedata.sqlite", "not a database");
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "");
    EXPECT_EQ(db()->getRowCount("UI_LABEL"), 0);
    EXPECT_FALSE(db()->isLoaded());
    // A bad copy left behind would count as an existing cached copy at the next start and keep the
    // real database from being copied.
    EXPECT_FALSE(GameFiles::isFileExist(box.cachedDatabase()));

    // Once a real file ships, the next start copies it.
    kvSqlite3Mgr::DeleteInstance();
    // The failed instance is already gone here, so the db() call below starts a new load, this
    // time from the real resources.
    eng::FileUtils::getInstance()->setPackageRoot(std::string(ORV_BINARY_DIR) + "/Resources/");
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "OK");
    EXPECT_TRUE(db()->isLoaded());
}

TEST_F(DatabaseTest, OnlyAWholeDatabaseCountsAsOne) {
    // The broken cases are cut from real bytes so that each fails in one way. The first 100 bytes
    // are SQLite's file header, so "header over garbage" looks right only at the start. The last
    // case keeps the size and overwrites the final 4096 bytes, which the check on the bytes
    // notices and loading does not.
    const std::string real = Sandbox::readFile(GameDataSandbox::fixtureDatabase());
    // database: what the updater accepts; loads: whether it loads as the cached copy. An empty file is
    // SQLite's empty database; damaged pages are copied unread, which is why downloads are checked.
    const struct {
        const char* what;
        std::string bytes;
        bool database;
        bool loads;
    } cases[] = {
        {"the fixture", real, true, true},
        {"text", "a new database", false, false},
        {"empty", "", false, true},
        {"header over garbage", real.substr(0, 100) + std::string(8192, 'g'), false, false},
        {"cut in half", real.substr(0, real.size() / 2), false, false},
        {"last page damaged", real.substr(0, real.size() - 4096) + std::string(4096, '\xff'), false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kvSqlite3Mgr::isDatabase(c.bytes.data(), c.bytes.size()), c.database) << c.what;
        // The old instance goes before the file is replaced, so the db() call below loads this
        // case's bytes and not the result of the case before.
        kvSqlite3Mgr::DeleteInstance();
        Sandbox::writeFile(box.cachedDatabase(), c.bytes);
        EXPECT_EQ(db()->isLoaded(), c.loads) << c.what;
    }
}

TEST_F(DatabaseTest, DeleteInstanceReloadsANewlyWrittenFile) {
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "OK");
    kvSqlite3Mgr::DeleteInstance();
    kvSqlite3Mgr::EnableCreateInstance();
    // The first lookup left a full copy here that already has a UI_LABEL table. Without the
    // removal the helper's CREATE TABLE would fail.
    std::remove(box.cachedDatabase().c_str());
    writeLabelDatabase(box.cachedDatabase(), "Updated OK");
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "Updated OK");
}

TEST_F(DatabaseTest, LoadDatabaseReportsAMissingFileAndCreatesNothing) {
    sqlite3* mem = nullptr;
    // LoadDatabase fills a connection that the caller has opened and still owns, so an in-memory
    // one serves as the target and is closed here.
    ASSERT_EQ(sqlite3_open(":memory:", &mem), SQLITE_OK);
    const std::string missing = box.root() + "missing.sqlite";
    EXPECT_NE(kvSqlite3Mgr::LoadDatabase(mem, missing), SQLITE_OK);
    // A plain sqlite3_open may create a missing file as an empty database; a load must report the
    // failure and leave no such file behind.
    EXPECT_FALSE(GameFiles::isFileExist(missing));
    // The same connection is used again, which shows that a failed load does not spoil the target
    // for a later one.
    EXPECT_EQ(kvSqlite3Mgr::LoadDatabase(mem, GameDataSandbox::fixtureDatabase()), SQLITE_OK);
    sqlite3_close(mem);
}

TEST_F(DatabaseTest, LabelAndConfigLookups) {
    struct Case {
        // Chooses the table for the row: true looks in the configuration, false in the interface
        // labels.
        bool config;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {false, "LAB_CONNECT_SERVER", "Connecting to the server..."},
        {false, "LAB_NONE", "None"},
        {false, "LAB_MISSING", ""},
        {false, "", ""},
        // Keys that name columns or carry quotes find their own row or nothing, never another row.
        {false, "value", "Label named value"},
        {false, "name", ""},
        {false, "LAB_QUOTE\"D", "Label with a quote"},
        {false, "x\" or \"1\"=\"1", ""},
        {false, "' or '1'='1", ""},
        {false, "LAB_OK_BTN\" --", ""},
        {true, "BOLD_FONT", "fonts/bold.ttf"},
        {true, "TOUCH_SCROLL_DISTANCE", "20"},
        {true, "PUZ_ENTIRE_TIMER_SECOND", "4.5"},
        {true, "NO_SUCH_KEY", ""},
        {true, "name", ""},
        {true, "value", ""},
        {true, "\" or 1=1 --", ""},
    };
    for (const auto& c : cases) {
        const std::string got = c.config ? db()->getConfigTable(c.key) : db()->getUILabelTable(c.key);
        EXPECT_EQ(got, c.expected) << (c.config ? "config " : "label ") << c.key;
    }
    // Callers may turn the text straight into a number, as a missing key yields an empty string,
    // which atoi reads as 0.
    EXPECT_EQ(std::atoi(db()->getConfigTable("NO_SUCH_KEY").c_str()), 0);
}

TEST_F(DatabaseTest, CellLookupsByIdx) {
    struct Case {
        // Tables are chosen by number here; the manager maps each number to a table name, as the
        // tableName checks at the end of this test show.
        int table;
        int idx;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {20, 1, "Name", "Flame Knight"},
        {20, 1, "EnhanceBaseExp", "12.5"},
        {20, 0, "Name", ""},     // idx 0 is no row
        {20, 999, "Name", ""},   // missing row
        {20, 1, "NoColumn", ""}, // a missing column is not read as its own name
        {20, 1, "\"Name\"", ""}, // names are identifiers, never SQL
        {20, 1, "Name from UI_LABEL --", ""},
        {33, 1, "idx", ""}, // unknown table ids
        {-1, 1, "idx", ""},
        {12, 3, "large_image", "attr_wood_l.png"},
        {7, 1101, "Name", "Outer Gate"},
        {11, 4, "icon", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db()->getTableDataByIndex(c.table, c.idx, c.column), c.expected)
            << c.table << "/" << c.idx << "/" << c.column;
    }
    EXPECT_EQ(db()->getTableDataByTableNameAndIndex("CARD_CATEGORY_LABEL", 2, "value"), "Mage");
    EXPECT_EQ(db()->getTableDataByTableNameAndIndex("Skill_Active_DataTable", 1, "Name"), "Blaze");
    // SQLite compares table names without regard to ASCII letter case, so both spellings reach the
    // same table.
    EXPECT_EQ(db()->getTableDataByTableNameAndIndex("SKILL_Active_DataTable", 1, "Name"), "Blaze");
    EXPECT_EQ(db()->getTableDataByTableNameAndIndex("UI_LABEL; DROP TABLE UI_LABEL", 1, "value"), "");
    EXPECT_EQ(db()->getTableDataByTableNameAndIndex("NoTable", 1, "value"), "");
    // The label is read again after the DROP TABLE attempt above, to prove that the table is still
    // there.
    EXPECT_EQ(db()->getUILabelTable("LAB_OK_BTN"), "OK");
    EXPECT_EQ(db()->tableName(10), "CONFIG");
    EXPECT_EQ(db()->tableName(32), "ZeltErrorLabel");
}

TEST_F(DatabaseTest, RowsByPositionCountsAndWholeRows) {
    // Positions count from 0, unlike idx values: with three rows, 0 to 2 are valid and 3 is
    // already past the end.
    EXPECT_EQ(db()->getRowTableData("CARDCONTIP_LABEL", 0, "tip_desc"),
              "Cards of the same attribute give more experience.");
    EXPECT_EQ(db()->getRowTableData("CARDCONTIP_LABEL", 2, "tip_desc"),
              "A great success doubles the experience.");
    EXPECT_EQ(db()->getRowTableData("CARDCONTIP_LABEL", 3, "tip_desc"), ""); // position == row count
    EXPECT_EQ(db()->getRowTableData("CARDCONTIP_LABEL", -1, "tip_desc"), "");
    EXPECT_EQ(db()->getRowCount("CARDCONTIP_LABEL"), 3);
    EXPECT_EQ(db()->getRowCount("Block_Nickname"), 0);
    EXPECT_EQ(db()->getRowCount("NoTable"), 0);
    EXPECT_EQ(db()->getRowCount("BattleData_scenario"), 6); // two tutorial stories, four of stages

    // The map starts with one key that is also a column and one that is not. The call overwrites
    // the first and keeps the second, so it merges into the caller's map and does not clear it.
    std::map<std::string, std::string> row{{"Name", "stale"}, {"Other", "kept"}};
    ASSERT_TRUE(db()->getRowTableDataByIndex(21, 3, row));
    EXPECT_EQ(row["Name"], "Quick Heal");
    EXPECT_EQ(row["MaxSkillLv"], ""); // NULL reads as the empty text
    EXPECT_EQ(row["Other"], "kept");
    // Uses count because row["idx"] would insert the key and so hide a column that was not
    // delivered.
    EXPECT_EQ(row.count("idx"), 1u);
    std::map<std::string, std::string> none;
    // One call asks for a missing row and the next for an unknown table id; both return false and
    // must add nothing to the map.
    EXPECT_FALSE(db()->getRowTableDataByIndex(21, 42, none));
    EXPECT_FALSE(db()->getRowTableDataByIndex(40, 1, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(DatabaseTest, HeroAndCurveLookups) {
    kvSqlite3Mgr::CHAR_COST_INFO cost;
    ASSERT_TRUE(db()->getCharCostInfo(2, cost));
    EXPECT_EQ(cost.dazoCost, 22);
    EXPECT_EQ(cost.dazoBonusCostToZivedu, 2);
    EXPECT_EQ(cost.ziveduCost, 20);
    EXPECT_EQ(cost.ziveduBonusCostToDazo, 3);
    kvSqlite3Mgr::CHAR_COST_INFO untouched;
    // The value -5 is a marker: if it survives the failed lookup, the output was not written to,
    // and callers can keep defaults in it.
    untouched.dazoCost = -5;
    EXPECT_FALSE(db()->getCharCostInfo(9, untouched));
    EXPECT_EQ(untouched.dazoCost, -5);

    struct Case {
        const char* what;
        int got;
        int expected;
    };
    // The lookups run while this array is being filled; the loop below only compares.
    // getCharStamina adds up the increases from level 1 to the given level: for dazo, level 1
    // gives 20 and levels 2 and 3 add 2 more, making 22. A level past the table stops at the full
    // sum, 25, whereas the experience curves give 0 for a level without a column.
    const Case cases[] = {
        {"stamina sum lv3 dazo", db()->getCharStamina(3, HEROTYPE_DAZO), 22},
        {"stamina sum lv5 zivedu", db()->getCharStamina(5, HEROTYPE_ZIVEDU), 23},
        {"stamina sum lv0", db()->getCharStamina(0, HEROTYPE_DAZO), 0},
        {"stamina sum beyond", db()->getCharStamina(99, HEROTYPE_DAZO), 25},
        {"curve 7 Lv12", db()->getCardExpByLevel(7, 12), 1320},
        {"curve 1 Lv2", db()->getCardExpByLevel(1, 2), 10},
        {"Lv0 has no column", db()->getCardExpByLevel(7, 0), 0},
        {"beyond the last column", db()->getCardExpByLevel(7, 61), 0},
        {"negative level", db()->getCardExpByLevel(7, -1), 0},
        {"missing curve", db()->getCardExpByLevel(3, 2), 0},
        {"exp lv2 dazo", db()->getCharExpByLevel(2, HEROTYPE_DAZO), 30},
        {"exp lv2 zivedu", db()->getCharExpByLevel(2, HEROTYPE_ZIVEDU), 36},
        {"exp lv0", db()->getCharExpByLevel(0, HEROTYPE_DAZO), 0},
        {"friend lv1 zivedu", db()->getCharFriendInc(1, HEROTYPE_ZIVEDU), 8},
        {"stamina inc lv1 dazo", db()->getCharStaminaInc(1, HEROTYPE_DAZO), 20},
        {"stamina inc lv0", db()->getCharStaminaInc(0, HEROTYPE_DAZO), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST_F(DatabaseTest, AreaLookups) {
    // Three chapters, then the tutorial's four stages for each of the five starter sets.
    EXPECT_EQ(db()->getBAreaIdx(1),
              (std::vector<int>{11,  12,  13,  910, 911, 912, 913, 920, 921, 922, 923, 930,
                                931, 932, 933, 940, 941, 942, 943, 950, 951, 952, 953}));
    EXPECT_EQ(db()->getBAreaIdx(3), (std::vector<int>{30, 31}));
    EXPECT_TRUE(db()->getBAreaIdx(7).empty());
    // The order counts from 1 inside the chapter, so order 2 of chapter 1 is the second area, 12.
    // The result is text, and empty when there is no such order.
    EXPECT_EQ(db()->getBAreaIdxByOrder(1, 2), "12");
    EXPECT_EQ(db()->getBAreaIdxByOrder(1, 9), "");
    EXPECT_EQ(db()->getSAreaCount(11), 3);
    EXPECT_EQ(db()->getSAreaCount(99), 0);
    EXPECT_EQ(db()->getSAreaData(11, 2, "Name"), "Gate Tower");
    // Area 11 has three stages, so 4 is the first number past the end.
    EXPECT_EQ(db()->getSAreaData(11, 4, "Name"), "");
    EXPECT_EQ(db()->getSAreaData(11, 1, "NoColumn"), "");
    EXPECT_EQ(db()->getSAreaDataByIndex(1103, "BG"), "bg_keep.png");
    // The backtick could end a quoted identifier in SQL; such a column name has to find nothing.
    EXPECT_EQ(db()->getSAreaDataByIndex(1103, "B`G"), "");
    EXPECT_EQ(db()->getSAreaDataByIndex(9999, "BG"), "");
}

TEST_F(DatabaseTest, CardBookRangeIsHalfOpenAndLeaderValuesKeepTheLastRow) {
    // The map goes from place in the book to card idx. The upper bound is left out: 1 to 101
    // includes place 100 but not 101, which shows up in the next range. Adjoining ranges therefore
    // never share a card, and equal bounds give an empty map.
    EXPECT_EQ(db()->getCardIdxByOrder(1, 101),
              (std::map<int, int>{
                  {1, 1}, {2, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 10}, {8, 11}, {50, 2}, {100, 4}}));
    EXPECT_EQ(db()->getCardIdxByOrder(101, 102), (std::map<int, int>{{101, 3}}));
    EXPECT_TRUE(db()->getCardIdxByOrder(5, 5).empty());
    EXPECT_EQ(db()->getLeaderValueTable(), (std::map<int, int>{{1, 175}, {2, 200}}));
}

TEST_F(DatabaseTest, ErrorLabelsFallBackToTheUnknownRow) {
    EXPECT_EQ(db()->getZeltErrorTable(100), "The session has expired.");
    EXPECT_EQ(db()->getZeltErrorTable(12345), "An unknown error occurred.");
    EXPECT_EQ(db()->getZeltErrorTable(999999999), "An unknown error occurred.");

    kvSqlite3Mgr::DeleteInstance();
    std::remove(box.cachedDatabase().c_str());
    writeLabelDatabase(box.cachedDatabase(), "x"); // no error table at all
    // The fallback is itself a row of the error table, so without that table not even the unknown
    // text can be shown.
    EXPECT_EQ(db()->getZeltErrorTable(100), "");
}

TEST_F(DatabaseTest, ToolTipsDrawThroughTheGenerator) {
    EXPECT_EQ(db()->getEvolToolTip(), "Evolution needs every material card.");
    const std::vector<std::string> tips = {"Cards of the same attribute give more experience.",
                                           "Consolidation costs gold.",
                                           "A great success doubles the experience."};
    ::srand48(7);
    std::vector<long> draws;
    for (int i = 0; i < 8; ++i) {
        draws.push_back(::lrand48());
    }
    ::srand48(7);
    std::set<std::string> seen;
    for (long r : draws) {
        const std::string tip = db()->getConsToolTip();
        EXPECT_EQ(tip, tips[static_cast<size_t>(r) % tips.size()]);
        seen.insert(tip);
    }
    // Makes sure the seed gives different tips; otherwise a lookup stuck on one row could pass.
    EXPECT_GT(seen.size(), 1u);
}

// The fixture rows come from several files; a key written twice would show whichever row the lookup
// meets first, so each label and configuration key has exactly one row.
TEST(FixtureDatabase, EachLabelAndConfigurationKeyHasOneRow) {
    sqlite3* file = nullptr;
    // Without the create flag a missing fixture fails right here, instead of opening as a new,
    // empty database.
    ASSERT_EQ(
        sqlite3_open_v2(GameDataSandbox::fixtureDatabase().c_str(), &file, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    for (const char* table : {"UI_LABEL", "CONFIG"}) {
        const std::string sql =
            std::string("SELECT name FROM ") + table + " GROUP BY name HAVING COUNT(*) > 1";
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(file, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << table;
        std::vector<std::string> twice;
        // The text is copied into a string at once, because SQLite's pointer is valid only until
        // the next step or the finalize.
        while (sqlite3_step(statement) == SQLITE_ROW)
            twice.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // Has to come before sqlite3_close, which refuses to close a connection that still has
        // open statements.
        sqlite3_finalize(statement);
        EXPECT_TRUE(twice.empty()) << table << " has " << twice.size() << " keys written twice, first "
                                   << (twice.empty() ? "" : twice.front());
    }
    sqlite3_close(file);
}
