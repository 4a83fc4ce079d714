/*
 * Looks up large areas by kind or by idx. The two kind lookups first translate the kind to its
 * "Attr1" value with attrOfKind and query by that; GetAreaData takes an idx directly and reads
 * table 6 one column at a time.
 */
#include "data/kvStaticBAreaDB.h"

#include "data/kvSqlite3Mgr.h"

#include <cstdlib>

namespace {

// The "Attr1" value of an area kind, 0 for an unknown kind.
int attrOfKind(int kind) {
    switch (kind) {
    case LARGE_AREA_SCENARIO:
        return 1;
    case LARGE_AREA_SPECIAL:
        return 3;
    case LARGE_AREA_TECHNICAL:
        return 5;
    default:
        return 0;
    }
}

} // namespace

kvStaticBAreaDB* kvStaticBAreaDB::Instance() {
    static kvStaticBAreaDB instance;
    return &instance;
}

std::vector<int> kvStaticBAreaDB::getAreaIdx(int kind) {
    const int attr = attrOfKind(kind);
    // 0 marks an unknown kind, so the database is not queried for it.
    if (attr == 0) {
        return {};
    }
    return kvSqlite3Mgr::sharedInstance()->getBAreaIdx(attr);
}

int kvStaticBAreaDB::GetAreaIdxByOrder(int kind, int order) {
    const int attr = attrOfKind(kind);
    if (attr == 0) {
        return 0;
    }
    // The idx arrives as text; atoi gives 0 for an empty one.
    return std::atoi(kvSqlite3Mgr::sharedInstance()->getBAreaIdxByOrder(attr, order).c_str());
}

void kvStaticBAreaDB::GetAreaData(BAREA_INFO& info, int idx) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // Every field below is a lookup of its own with the same idx. A numeric column without leading
    // digits becomes 0.
    auto text = [&](const char* column) { return db->getTableDataByIndex(6, idx, column); };
    auto number = [&](const char* column) { return std::atoi(text(column).c_str()); };
    info.idx = number("idx");
    info.attr1 = number("Attr1");
    info.attr2 = number("Attr2");
    info.areaOrder = number("AreaOrder");
    info.chapterName = text("Chapter_Name");
    info.buttonX = number("ButtonXcoord");
    info.buttonY = number("ButtonYcoord");
    info.mapX = number("MapXcoord");
    info.mapY = number("MapYcoord");
    // Just the value 1 turns the arrow on; 0 and 2 both leave it off.
    info.arrowEnable = number("ArrowEnable") == 1;
    info.arrowX = number("ArrowXcoord");
    info.arrowY = number("ArrowYcoord");
    info.arrowAngle = number("ArrowAngle");
    info.areaEventType = number("AreaEventType");
    info.areaButtonType = text("AreaButtonType");
    info.arrowLengthType = text("ArrowLengthType");
}
