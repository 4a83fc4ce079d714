#pragma once

#include "data/HEROTYPE.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

// The read-only game database, loaded whole into memory from the cached copy of "gamedata.sqlite".
class kvSqlite3Mgr {
public:
    struct CHAR_COST_INFO {
        int dazoCost = 0;
        int dazoBonusCostToZivedu = 0;
        int ziveduCost = 0;
        int ziveduBonusCostToDazo = 0;
    };

    static kvSqlite3Mgr* sharedInstance();
    static void DeleteInstance();
    static void EnableCreateInstance();
    // Copies the database file at path into the connection; the SQLite result code.
    static int LoadDatabase(sqlite3* target, const std::string& path);
    // True when the bytes are a whole SQLite database that opens and reads.
    static bool isDatabase(const char* bytes, size_t length);

    std::string getUILabelTable(const std::string& key);
    std::string getConfigTable(const std::string& key);
    std::string getTableDataByTableNameAndIndex(const std::string& table, int idx, const std::string& column);
    std::string getTableDataByIndex(int tableId, int idx, const std::string& column);
    std::string getRowTableData(const std::string& table, int position, const std::string& column);
    int getRowCount(const std::string& table);
    bool getRowTableDataByIndex(int tableId, int idx, std::map<std::string, std::string>& row);
    bool getCharCostInfo(int idx, CHAR_COST_INFO& info);
    int getSAreaCount(int area);
    std::string getSAreaDataByIndex(int idx, const std::string& column);
    std::string getSAreaData(int area, int order, const std::string& column);
    std::string getBAreaIdxByOrder(int kind, int order);
    std::vector<int> getBAreaIdx(int kind);
    int getCharStamina(int level, HEROTYPE hero);
    std::string getZeltErrorTable(int code);
    std::string getConsToolTip();
    std::string getEvolToolTip();
    std::map<int, int> getCardIdxByOrder(int from, int to);
    std::map<int, int> getLeaderValueTable();

    int getCardExpByLevel(int curve, int level);
    int getCharExpByLevel(int level, HEROTYPE hero);
    int getCharFriendInc(int level, HEROTYPE hero);
    int getCharStaminaInc(int level, HEROTYPE hero);

    // The table name of an id of 0 to 32, or the empty text.
    std::string tableName(int tableId) const;
    // True when a database was opened and loaded.
    bool isLoaded() const { return m_db != nullptr; }
    // A number of its own for every database opened: what is kept from one is dropped at the next.
    unsigned long generation() const { return m_generation; }

    kvSqlite3Mgr(const kvSqlite3Mgr&) = delete;
    kvSqlite3Mgr& operator=(const kvSqlite3Mgr&) = delete;

private:
    kvSqlite3Mgr();
    ~kvSqlite3Mgr();
    void open();
    std::string toolTip(const char* table);

    std::map<int, std::string> m_tableNames;
    sqlite3* m_db = nullptr;
    unsigned long m_generation = 0;
};
