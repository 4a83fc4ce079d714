/*
 * Decides which stages of the open area are marked new or cleared by comparing area and stage
 * order with the hero's progress. The area's attr1 picks the source: special areas keep progress
 * per area, while scenario and technical areas share one position across areas. Nothing is cached,
 * so each call reads the current state.
 */
#include "world/kvSmallAreaLayer.h"

#include "data/BAREA_INFO.h"
#include "data/CHAR_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvStaticBAreaDB.h"
#include "data/kvStaticSAreaDB.h"

namespace {

enum AreaKind { kScenario = 1, kSpecial = 3, kTechnical = 5 };

struct Progress {
    int first = 0;
    int second = 0;
    int third = 0;
};

BAREA_INFO currentArea() {
    BAREA_INFO area;
    kvStaticBAreaDB::Instance()->GetAreaData(area, kvStaticSAreaDB::Instance()->getBAreaIdx());
    return area;
}

// Any kind other than kScenario reads the technical progress, so callers must sort out special
// areas first.
Progress progress(int kind) {
    Progress p;
    kvCharStatus* hero = kvCharStatus::Instance();
    if (kind == kScenario) {
        SCENARIO_AREA_INFO info;
        hero->getScenarioAreaInfo(info);
        p = {info.areaOrder, info.sareaOrder, info.third};
    } else {
        TECH_AREA_INFO info;
        hero->getTechnicalAreaInfo(info);
        p = {info.areaOrder, info.sareaOrder, info.third};
    }
    return p;
}

} // namespace

bool kvSmallAreaLayer::isNewArea(int row) {
    const BAREA_INFO area = currentArea();
    const int order = row + 1;
    switch (area.attr1) {
    case kSpecial: {
        kvCharStatus* hero = kvCharStatus::Instance();
        return order >= hero->getSPAreaClearedSAreaOrder(area.idx) &&
               !hero->isSPAreaLastSAreaStarted(area.idx);
    }
    case kScenario: {
        const Progress p = progress(kScenario);
        // With progress 3, 2, 0, area 3 has stage order 2 and up as new. A nonzero third value
        // means no stage is new.
        return area.areaOrder >= p.first && order >= p.second && p.third == 0;
    }
    case kTechnical: {
        const Progress p = progress(kTechnical);
        return area.areaOrder == p.first && order >= p.second && p.third == 0;
    }
    default:
        return true;
    }
}

bool kvSmallAreaLayer::isClearedArea(int row) {
    const BAREA_INFO area = currentArea();
    const int order = row + 1;
    switch (area.attr1) {
    case kSpecial:
        return order < kvCharStatus::Instance()->getSPAreaClearedSAreaOrder(area.idx);
    case kScenario:
    case kTechnical: {
        const Progress p = progress(area.attr1);
        // With progress 3, 2, order 1 of area 3 is cleared, and so is every stage of areas 1 and
        // 2.
        return (area.areaOrder == p.first && order < p.second) || area.areaOrder < p.first;
    }
    default:
        return false;
    }
}
