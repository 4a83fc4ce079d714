/*
 * Answers game-data lookups from an in-memory SQLite database. On first use the singleton copies
 * the shipped file to the cache folder when no copy is there, loads one of the two into memory and
 * then serves queries. A lookup builds its SQL, runs it through a Statement that reuses compiled
 * queries kept per connection, and turns the first row or all rows into plain values. A failed
 * load leaves the connection null, and Statement turns that into empty or zero answers instead of
 * an error.
 */
#include "data/kvSqlite3Mgr.h"

#include "data/GameFiles.h"
#include "data/GameRandom.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unordered_map>

namespace {

kvSqlite3Mgr* g_instance = nullptr;

const char* const kDatabaseFile = "gamedata.sqlite";
const char* const kDataFolder = "DATA/";

// Table and column names never come from a bound parameter, so they are checked and quoted.
bool isPlainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 128) {
        return false;
    }
    const auto first = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(first) || first == '_')) {
        return false;
    }
    // The ASCII test also covers the first character, because isalpha and isalnum depend on the
    // locale and could accept bytes above 0x7F.
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (std::isalnum(u) || u == '_');
    });
}

// Does no escaping of its own: the name must hold no double quote, which isPlainIdentifier or the
// fixed table list ensures.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The game database's prepared statements, kept while it is open: the same few queries run for
// every card a list shows, and compiling one costs far more than running it.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    // Set while a Statement object holds the entry; a second Statement with the same SQL must not
    // reset or rebind it meanwhile.
    bool inUse = false;
};
using StatementCache = std::unordered_map<std::string, CachedStatement>;
// When the cache is full nothing is evicted: further queries are compiled and finalized on each
// use.
constexpr size_t kMaxCachedStatements = 256;

// Keyed by connection, so a temporary one, such as the one in isDatabase, has no entry and keeps
// nothing.
std::unordered_map<sqlite3*, StatementCache>& statementCaches() {
    static std::unordered_map<sqlite3*, StatementCache> caches;
    return caches;
}

// Statements on this connection are kept from now on.
void keepStatements(sqlite3* db) {
    statementCaches().try_emplace(db);
}

// Finalizes the kept statements; the connection can close after this.
void forgetStatements(sqlite3* db) {
    // Has to run before sqlite3_close, which refuses to close a connection that still has
    // unfinalized statements.
    auto& caches = statementCaches();
    const auto it = caches.find(db);
    if (it == caches.end())
        return;
    for (auto& entry : it->second)
        sqlite3_finalize(entry.second.stmt);
    caches.erase(it);
}

// One prepared statement: taken from the connection's kept ones (reset and unbound when done) or,
// on a connection that keeps none or while the kept one is in use, prepared and finalized here.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        if (db == nullptr)
            return;
        StatementCache* cache = nullptr;
        auto& caches = statementCaches();
        if (const auto kept = caches.find(db); kept != caches.end()) {
            cache = &kept->second;
            const auto it = cache->find(sql);
            // A kept statement that is busy falls through to a fresh compile below, so nested use
            // of the same query gets its own cursor.
            if (it != cache->end() && !it->second.inUse) {
                it->second.inUse = true;
                m_kept = &it->second;
                m_stmt = it->second.stmt;
                return;
            }
        }
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            return;
        }
        // The last test matters when the kept statement was busy: the text is already in the
        // cache, so this extra one stays private and is finalized by the destructor.
        if (cache != nullptr && cache->size() < kMaxCachedStatements && cache->find(sql) == cache->end()) {
            // Keeping a pointer to the entry works because unordered_map does not move its
            // elements when it rehashes.
            m_kept = &cache->emplace(sql, CachedStatement{m_stmt, true}).first->second;
        }
    }
    ~Statement() {
        if (m_stmt == nullptr)
            return;
        // Ends the read and rewinds the statement; binding new values to one that is still mid-run
        // would fail.
        sqlite3_reset(m_stmt);
        if (m_kept != nullptr) {
            // Reset alone keeps the bound values, so they are cleared here to stop them leaking
            // into the next use.
            sqlite3_clear_bindings(m_stmt);
            m_kept->inUse = false;
        } else {
            sqlite3_finalize(m_stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // Positions count from 1, as in ?1, while result columns count from 0. Returns the statement
    // so that binds can be chained.
    Statement& bind(int pos, int value) {
        if (m_stmt != nullptr) {
            sqlite3_bind_int(m_stmt, pos, value);
        }
        return *this;
    }
    Statement& bind(int pos, const std::string& value) {
        if (m_stmt != nullptr) {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may go away
            // before the query runs.
            sqlite3_bind_text(m_stmt, pos, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    // False means no further row, but also a failed prepare or a run-time error; callers can't
    // tell these apart.
    bool step() { return m_stmt != nullptr && sqlite3_step(m_stmt) == SQLITE_ROW; }
    // Valid only after step returned true. SQL NULL becomes the empty text, and the length is
    // taken after the text call so that it counts the UTF-8 bytes just returned.
    std::string text(int col) const {
        const auto* p = sqlite3_column_text(m_stmt, col);
        return p == nullptr ? std::string()
                            : std::string(reinterpret_cast<const char*>(p),
                                          static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)));
    }
    int integer(int col) const { return sqlite3_column_int(m_stmt, col); }
    int columns() const { return sqlite3_column_count(m_stmt); }
    std::string name(int col) const {
        const char* p = sqlite3_column_name(m_stmt, col);
        return p == nullptr ? std::string() : std::string(p);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    CachedStatement* m_kept = nullptr;
};

std::string firstText(Statement& st) {
    return st.step() ? st.text(0) : std::string();
}

bool looksLikeSqlite(const std::vector<unsigned char>& bytes) {
    static const char header[] = "SQLite format 3";
    // A SQLite file starts with a 100-byte header, and sizeof includes the terminating zero, so
    // all 16 bytes of the signature are compared.
    return bytes.size() >= 100 && std::memcmp(bytes.data(), header, sizeof header) == 0;
}

// Any hero other than HEROTYPE_DAZO gets the second column.
const char* heroColumn(HEROTYPE hero, const char* dazo, const char* zivedu) {
    return hero == HEROTYPE_DAZO ? dazo : zivedu;
}

} // namespace

// The instance is kept even when loading failed, so opening is not retried until DeleteInstance;
// isLoaded tells the difference.
kvSqlite3Mgr* kvSqlite3Mgr::sharedInstance() {
    if (g_instance == nullptr) {
        auto* mgr = new kvSqlite3Mgr();
        mgr->open();
        g_instance = mgr;
    }
    return g_instance;
}

// Pointers obtained earlier from sharedInstance are dead after this. The next call there loads the
// database again under a new generation number.
void kvSqlite3Mgr::DeleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void kvSqlite3Mgr::EnableCreateInstance() {}

kvSqlite3Mgr::kvSqlite3Mgr() {
    // Counts across instances, so a manager created after DeleteInstance never repeats the number
    // of the one before it.
    static unsigned long opened = 0;
    m_generation = ++opened;
    // The position in this list is the table id that the queries below use as a bare number: 6 is
    // QuestData_AreaData, 9 is UI_LABEL, 32 is ZeltErrorLabel. Inserting or reordering names
    // shifts those ids.
    static const char* const names[] = {
        "BattleData_Map",
        "BattleData_Position",
        "BattleData_Scenario",
        "BattleData_Monster",
        "BattleData_UserSkill",
        "BattleData_MonsterSkill",
        "QuestData_AreaData",
        "QuestData_SAreaData",
        "SAreaReward",
        "UI_LABEL",
        "CONFIG",
        "Resource_card",
        "Resource_card_type",
        "Resource_card_rare",
        "Resource_card_kind",
        "Resource_rune",
        "Area_position",
        "Resource_monster_type",
        "Resource_skilleffect_type",
        "Resource_battlecard_type",
        "UserCardData",
        "Skill_Active_DataTable",
        "Skill_Leader_DataTable",
        "CardExpTable",
        "Character_Exp_Table",
        "Character_Friend_Table",
        "Character_Stamina_Table",
        "Voz_Item",
        "CardHPTable",
        "CardATKTable",
        "CardHealTable",
        "Resource_Home_Person",
        "ZeltErrorLabel",
    };
    int id = 0;
    for (const char* name : names) {
        m_tableNames.emplace(id++, name);
    }
}

kvSqlite3Mgr::~kvSqlite3Mgr() {
    if (m_db != nullptr) {
        // The kept statements go first, or the close would be refused and the connection would
        // leak.
        forgetStatements(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void kvSqlite3Mgr::open() {
    const std::string folder = GameFiles::cachePath() + kDataFolder;
    const std::string path = folder + kDatabaseFile;
    // A folder that is not ours (a link to elsewhere) is neither read nor written.
    bool cached = GameFiles::makePrivateDirectory(folder);
    if (cached && !GameFiles::isFileExist(path)) {
        std::vector<unsigned char> bytes;
        // Only a whole, real database becomes the cached copy: a bad one would stay for good.
        const std::string shipped = GameFiles::fullPathForFilename(kDatabaseFile);
        // The steps run in this order and stop at the first failure, so the cached file is written
        // only after the shipped one was read and its header recognised.
        cached = GameFiles::readFile(shipped, bytes) && looksLikeSqlite(bytes) &&
                 GameFiles::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()));
    }
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // A double-quoted name of no column must not turn into a text literal.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
    // Without a cached copy the shipped file is read in place.
    if (LoadDatabase(m_db, cached ? path : GameFiles::fullPathForFilename(kDatabaseFile)) != SQLITE_OK) {
        // Resetting the pointer to null is what makes isLoaded false and the queries answer empty.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    keepStatements(m_db);
}

// Works on a private in-memory connection: the bytes are copied, attached read-only as its main
// database and then checked as a whole. Bytes shorter than the 100-byte header are turned away
// first, which also keeps the comparison within bounds.
bool kvSqlite3Mgr::isDatabase(const char* bytes, size_t length) {
    if (length < 100 || std::memcmp(bytes, "SQLite format 3", 16) != 0)
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Has to come from SQLite's allocator, because FREEONCLOSE makes the connection release it
    // with sqlite3_free.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(length));
    bool ok = copy != nullptr;
    if (ok) {
        std::memcpy(copy, bytes, length);
        // The connection owns the copy from here, also when this fails.
        ok = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(length),
                                 static_cast<sqlite3_int64>(length),
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK;
    }
    if (ok) {
        // The inner block finalizes this statement before the connection is closed below. A sound
        // database gives a single row reading "ok"; otherwise the rows describe problems.
        Statement check(db, "PRAGMA quick_check");
        ok = check.step() && check.text(0) == "ok";
    }
    sqlite3_close(db);
    return ok;
}

// Replaces the whole content of target through SQLite's backup API. The file is opened read-only
// and closed again on each path, while target stays open for the caller to deal with.
int kvSqlite3Mgr::LoadDatabase(sqlite3* target, const std::string& path) {
    sqlite3* file = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(file);
        return rc;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", file, "main");
    if (backup == nullptr) {
        // Errors from starting a backup are stored on the destination connection, not on the
        // source.
        rc = sqlite3_errcode(target);
    } else {
        // A page count of -1 copies everything in one step, so SQLITE_DONE is the expected result.
        const int stepRc = sqlite3_backup_step(backup, -1);
        rc = sqlite3_backup_finish(backup);
        // Finish does not report a step that stopped on a busy or locked database, so that code is
        // carried over; otherwise an incomplete copy would count as success.
        if (stepRc != SQLITE_DONE && rc == SQLITE_OK) {
            rc = stepRc;
        }
    }
    sqlite3_close(file);
    return rc;
}

std::string kvSqlite3Mgr::tableName(int tableId) const {
    const auto it = m_tableNames.find(tableId);
    return it == m_tableNames.end() ? std::string() : it->second;
}

// An unknown key gives the empty text, the same as a label whose value is empty.
std::string kvSqlite3Mgr::getUILabelTable(const std::string& key) {
    Statement st(m_db, "select value from " + quoted(tableName(9)) + " where name = ?1");
    st.bind(1, key);
    return firstText(st);
}

std::string kvSqlite3Mgr::getConfigTable(const std::string& key) {
    Statement st(m_db, "select value from Config where name == ?1");
    st.bind(1, key);
    return firstText(st);
}

std::string kvSqlite3Mgr::getTableDataByTableNameAndIndex(const std::string& table, int idx,
                                                          const std::string& column) {
    // Index 0 is answered as empty without a query. The names are checked because they become part
    // of the SQL text, where a parameter can't be used.
    if (idx == 0 || !isPlainIdentifier(table) || !isPlainIdentifier(column)) {
        return std::string();
    }
    Statement st(m_db, "select " + quoted(column) + " from " + quoted(table) + " where idx = ?1");
    st.bind(1, idx);
    return firstText(st);
}

std::string kvSqlite3Mgr::getTableDataByIndex(int tableId, int idx, const std::string& column) {
    const std::string table = tableName(tableId);
    // An id outside the list has no name and ends here.
    if (table.empty()) {
        return std::string();
    }
    return getTableDataByTableNameAndIndex(table, idx, column);
}

// Picks a row by its place in the result, counted from 0, not by idx: position 2 steps past two
// rows and returns the third. A position past the end gives the empty text.
std::string kvSqlite3Mgr::getRowTableData(const std::string& table, int position, const std::string& column) {
    if (position < 0 || !isPlainIdentifier(table) || !isPlainIdentifier(column)) {
        return std::string();
    }
    Statement st(m_db, "select " + quoted(column) + " from " + quoted(table));
    for (int i = 0; st.step(); ++i) {
        if (i == position) {
            return st.text(0);
        }
    }
    return std::string();
}

int kvSqlite3Mgr::getRowCount(const std::string& table) {
    if (!isPlainIdentifier(table)) {
        return 0;
    }
    // count(idx) leaves out rows whose idx is NULL.
    Statement st(m_db, "select count(idx) from " + quoted(table));
    return st.step() ? st.integer(0) : 0;
}

// Adds each column of the row to the map under its column name and overwrites equal keys, but does
// not clear the map first. When no row is found the map stays as it was. Unlike the single-column
// lookup, index 0 is queried too.
bool kvSqlite3Mgr::getRowTableDataByIndex(int tableId, int idx, std::map<std::string, std::string>& row) {
    const std::string table = tableName(tableId);
    if (table.empty()) {
        return false;
    }
    Statement st(m_db, "select * from " + quoted(table) + " where idx == ?1");
    st.bind(1, idx);
    if (!st.step()) {
        return false;
    }
    for (int c = 0; c < st.columns(); ++c) {
        row[st.name(c)] = st.text(c);
    }
    return true;
}

bool kvSqlite3Mgr::getCharCostInfo(int idx, CHAR_COST_INFO& info) {
    Statement st(m_db, "select DazoCost, DazoBonusCostToZivedu, ZiveduCost, ZiveduBonusCostToDazo "
                       "from Character_Cost_Table where idx = ?1");
    st.bind(1, idx);
    // Without a matching row info keeps what the caller put in it.
    if (!st.step()) {
        return false;
    }
    info.dazoCost = st.integer(0);
    info.dazoBonusCostToZivedu = st.integer(1);
    info.ziveduCost = st.integer(2);
    info.ziveduBonusCostToDazo = st.integer(3);
    return true;
}

int kvSqlite3Mgr::getSAreaCount(int area) {
    Statement st(m_db, "select count(idx) from " + quoted(tableName(7)) + " where Area == ?1");
    st.bind(1, area);
    return st.step() ? st.integer(0) : 0;
}

std::string kvSqlite3Mgr::getSAreaDataByIndex(int idx, const std::string& column) {
    if (!isPlainIdentifier(column)) {
        return std::string();
    }
    Statement st(m_db, "select " + quoted(column) + " from " + quoted(tableName(7)) + " where idx = ?1");
    st.bind(1, idx);
    return firstText(st);
}

// Finds the row by its area and its order within that area, where getSAreaDataByIndex goes by idx.
std::string kvSqlite3Mgr::getSAreaData(int area, int order, const std::string& column) {
    if (!isPlainIdentifier(column)) {
        return std::string();
    }
    Statement st(m_db, "select " + quoted(column) + " from " + quoted(tableName(7)) +
                           " where Area = ?1 and SareaOrder = ?2");
    st.bind(1, area).bind(2, order);
    return firstText(st);
}

std::string kvSqlite3Mgr::getBAreaIdxByOrder(int kind, int order) {
    Statement st(m_db, "select idx from " + quoted(tableName(6)) + " where Attr1 == ?1 and AreaOrder = ?2");
    st.bind(1, kind).bind(2, order);
    return firstText(st);
}

std::vector<int> kvSqlite3Mgr::getBAreaIdx(int kind) {
    std::vector<int> ids;
    Statement st(m_db, "select idx from " + quoted(tableName(6)) + " where Attr1 == ?1");
    st.bind(1, kind);
    while (st.step()) {
        ids.push_back(std::atoi(st.text(0).c_str()));
    }
    // Sorts by number whatever order the rows came in, so callers can rely on ascending indexes.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Adds up the per-level values from the lowest row through the given level. With 20, 2 and 3 at
// levels 1 to 3, level 3 gives 25, while getCharStaminaInc gives just 3. When no row matches, SUM
// is NULL and reads as 0.
int kvSqlite3Mgr::getCharStamina(int level, HEROTYPE hero) {
    Statement st(m_db, std::string("select SUM(") + heroColumn(hero, "DazoStamina", "ZiveduStamina") +
                           ") from " + quoted(tableName(26)) + " where idx <= ?1");
    st.bind(1, level);
    return st.step() ? st.integer(0) : 0;
}

std::string kvSqlite3Mgr::getZeltErrorTable(int code) {
    const std::string table = quoted(tableName(32));
    {
        Statement st(m_db, "select ErrorMsg from " + table + " where ErrorCode = ?1");
        // If even the prepare fails, for example because the table is absent, the fallback query
        // would fail too.
        if (!st.ok()) {
            return std::string();
        }
        st.bind(1, code);
        if (st.step()) {
            return st.text(0);
        }
    }
    // A code without a message of its own gets the text stored under this catch-all code.
    Statement fallback(m_db, "select ErrorMsg from " + table + " where ErrorCode = 999999999");
    return firstText(fallback);
}

// The table name goes into the SQL unchecked, so pass only fixed names, as the two callers below
// do.
std::string kvSqlite3Mgr::toolTip(const char* table) {
    std::vector<std::string> tips;
    Statement st(m_db, std::string("select tip_desc from ") + table);
    while (st.step()) {
        tips.push_back(st.text(0));
    }
    // Also keeps the remainder below from dividing by zero.
    if (tips.empty()) {
        return std::string();
    }
    // The remainder maps the random number onto the list: 7 with three tips gives index 1, the
    // second tip.
    return tips[static_cast<size_t>(GameRandom::next()) % tips.size()];
}

std::string kvSqlite3Mgr::getConsToolTip() {
    return toolTip("CARDCONTIP_LABEL");
}

std::string kvSqlite3Mgr::getEvolToolTip() {
    return toolTip("CARDEVOLTIP_LABEL");
}

// The range includes from but not to: 1 and 4 cover book numbers 1, 2 and 3. If two cards share a
// number, the row read last wins; numbers without a card are absent from the map.
std::map<int, int> kvSqlite3Mgr::getCardIdxByOrder(int from, int to) {
    std::map<int, int> cards;
    Statement st(m_db, "select CardBookIDNumber, Idx from UserCardData "
                       "where CardBookIDNumber >= ?1 and CardBookIDNumber < ?2");
    st.bind(1, from).bind(2, to);
    while (st.step()) {
        cards[st.integer(0)] = st.integer(1);
    }
    return cards;
}

std::map<int, int> kvSqlite3Mgr::getLeaderValueTable() {
    std::map<int, int> values;
    Statement st(m_db, "select idx, value from CARD_LEADER_TABLE");
    while (st.step()) {
        values[st.integer(0)] = st.integer(1);
    }
    return values;
}

// Each level is a column and each curve a row: curve 2 at level 5 reads column Lv5 where idx is 2.
// A missing column or row gives the empty text, which atoi turns into 0.
int kvSqlite3Mgr::getCardExpByLevel(int curve, int level) {
    return std::atoi(getTableDataByIndex(23, curve, "Lv" + std::to_string(level)).c_str());
}

int kvSqlite3Mgr::getCharExpByLevel(int level, HEROTYPE hero) {
    // The first column name does not follow the Dazo prefix used by the other hero tables.
    return std::atoi(getTableDataByIndex(24, level, heroColumn(hero, "LARKEXP", "ZIVEDUEXP")).c_str());
}

int kvSqlite3Mgr::getCharFriendInc(int level, HEROTYPE hero) {
    return std::atoi(getTableDataByIndex(25, level, heroColumn(hero, "DazoFriend", "ZiveduFriend")).c_str());
}

// The value of this one level; getCharStamina gives the total up to it.
int kvSqlite3Mgr::getCharStaminaInc(int level, HEROTYPE hero) {
    return std::atoi(
        getTableDataByIndex(26, level, heroColumn(hero, "DazoStamina", "ZiveduStamina")).c_str());
}
