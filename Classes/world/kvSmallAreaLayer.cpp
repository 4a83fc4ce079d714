#include "world/kvSmallAreaLayer.h"

#include "data/BAREA_INFO.h"
#include "data/CHAR_INFO.h"
#include "data/SAREA_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvStaticBAreaDB.h"
#include "data/kvStaticSAreaDB.h"
#include "framework/addLayerFromCCBIReader.h"
#include "world/kvEventMgr.h"
#include "world/kvSmallAreaBtn.h"

#include <algorithm>

namespace {

constexpr int kScenario = 1;
constexpr int kSpecial = 3;
constexpr int kTechnical = 5;
constexpr int kStaminaEvent = 2;

// The hero's progress in the kind's areas: order reached, stages listed there, and the flag that
// keeps the last listed stage from showing as new.
struct Progress {
    int reached = 0;
    int listed = 0;
    int third = 0;
};

Progress progressOf(int kind) {
    Progress p;
    if (kind == kScenario) {
        SCENARIO_AREA_INFO info;
        kvCharStatus::Instance()->getScenarioAreaInfo(info);
        p = {info.areaOrder, info.sareaOrder, info.third};
    } else if (kind == kTechnical) {
        TECH_AREA_INFO info;
        kvCharStatus::Instance()->getTechnicalAreaInfo(info);
        p = {info.areaOrder, info.sareaOrder, info.third};
    }
    return p;
}

BAREA_INFO openArea() {
    BAREA_INFO area;
    kvStaticBAreaDB::Instance()->GetAreaData(area, kvStaticSAreaDB::Instance()->getBAreaIdx());
    return area;
}

} // namespace

unsigned int kvSmallAreaLayer::numberOfCellsInTableView() {
    const BAREA_INFO area = openArea();
    const int stages = kvStaticSAreaDB::Instance()->getAreaCount();
    int rows = 0;
    if (area.attr1 == kSpecial) {
        rows = std::min(kvCharStatus::Instance()->getSPAreaClearedSAreaOrder(area.idx), stages);
    } else if (area.attr1 == kScenario || area.attr1 == kTechnical) {
        const Progress p = progressOf(area.attr1);
        rows = area.areaOrder == p.reached ? p.listed : stages;
    }
    // Progress values come from the server: a negative count lists nothing.
    return static_cast<unsigned int>(std::max(rows, 0));
}

bool kvSmallAreaLayer::isNewArea(int row) {
    const BAREA_INFO area = openArea();
    const int order = row + 1;
    if (area.attr1 == kSpecial)
        return order >= kvCharStatus::Instance()->getSPAreaClearedSAreaOrder(area.idx) &&
               !kvCharStatus::Instance()->isSPAreaLastSAreaStarted(area.idx);
    const Progress p = progressOf(area.attr1);
    if (area.attr1 == kScenario)
        return area.areaOrder >= p.reached && order >= p.listed && p.third == 0;
    if (area.attr1 == kTechnical)
        return area.areaOrder == p.reached && order >= p.listed && p.third == 0;
    return true;
}

bool kvSmallAreaLayer::isClearedArea(int row) {
    const BAREA_INFO area = openArea();
    const int order = row + 1;
    if (area.attr1 == kSpecial)
        return order < kvCharStatus::Instance()->getSPAreaClearedSAreaOrder(area.idx);
    if (area.attr1 == kScenario || area.attr1 == kTechnical) {
        const Progress p = progressOf(area.attr1);
        return (area.areaOrder == p.reached && order < p.listed) || area.areaOrder < p.reached;
    }
    return false;
}

eng::Node* kvSmallAreaLayer::tableCellAtIndex(unsigned int index) {
    auto* row = addLayerFromCCBIReader<kvSmallAreaBtn>("LIST_SAREA.ccbi", getContainer(), "LIST_SAREA_LAYER",
                                                       true, nullptr, true, nullptr);
    if (!row)
        return nullptr;
    rows_.push_back(row);
    const int r = static_cast<int>(index);
    SAREA_INFO stage;
    kvStaticSAreaDB::Instance()->GetSAreaData(stage, r);
    int stamina = stage.requiredStamina;
    if (kvEventMgr::Instance()->getAreaEventAtArea(stage.area) == kStaminaEvent)
        stamina -= stamina / 2;
    row->setAreaData(stage.name.c_str(), stage.stagePcs, stamina, stage.bossAttr.c_str());
    row->setTag(stage.idx);
    if (isNewArea(r))
        row->showNewIcon();
    else if (isClearedArea(r))
        row->showClearIcon();
    return row;
}
