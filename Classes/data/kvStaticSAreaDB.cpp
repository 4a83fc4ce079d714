/*
 * Fills sub-area records and counts them. The singleton remembers one large area, 11 until
 * setBAreaIdx changes it, and both getAreaCount and GetSAreaData depend on it, so it must be set
 * before they are called. GetSAreaDataByIdx ignores it.
 */
#include "data/kvStaticSAreaDB.h"

#include "data/kvSqlite3Mgr.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The column mapping is shared by both lookups; text supplies a column's value, so each caller
// decides how the row is found.
void fill(SAREA_INFO& info, const std::function<std::string(const char*)>& text) {
    auto number = [&](const char* column) { return std::atoi(text(column).c_str()); };
    info.idx = number("idx");
    info.area = number("Area");
    info.sareaOrder = number("SareaOrder");
    info.name = text("Name");
    info.stagePcs = number("StagePcs");
    info.beforeScene = number("BeforeSceneNumber");
    info.afterScene = number("AfterSceneNumber");
    info.requiredStamina = number("RequiredStamina");
    info.bossAttr = text("SAreaBossAttr");
}

} // namespace

kvStaticSAreaDB* kvStaticSAreaDB::Instance() {
    static kvStaticSAreaDB instance;
    return &instance;
}

int kvStaticSAreaDB::getAreaCount() {
    return kvSqlite3Mgr::sharedInstance()->getSAreaCount(m_bAreaIdx);
}

bool kvStaticSAreaDB::GetSAreaData(SAREA_INFO& info, int position) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const int area = m_bAreaIdx;
    // Positions count from 0 and orders from 1: position 0 asks for order 1.
    fill(info, [&](const char* column) { return db->getSAreaData(area, position + 1, column); });
    return true;
}

bool kvStaticSAreaDB::GetSAreaDataByIdx(SAREA_INFO& info, int idx) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    fill(info, [&](const char* column) { return db->getSAreaDataByIndex(idx, column); });
    return true;
}
