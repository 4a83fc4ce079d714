/*
 * Builds the quest map for one tab out of buttons, arrows and event badges. reloadButtons clears
 * the old nodes and runs the loader of the tab, which picks areas from the static database by the
 * hero's progress or, on the special tab, by the event schedule. Each area goes through addButton
 * first; when that fails, the area gets no badge and no arrow either. Three vectors remember the
 * nodes made, so that clearAreas can take them off again. Other code reaches the map through
 * s_current, which onNodeLoaded sets and the destructor clears.
 */
#include "world/kvLargeAreaLayer.h"

#include "data/CHAR_INFO.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvStaticBAreaDB.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvScreenHelpers.h"
#include "world/kvEventMgr.h"
#include "world/kvLargeAreaBtnLayer.h"
#include "world/kvLargeAreaEventLayer.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/node/Sprite.h"
#include "eng/storage/Settings.h"
#include "eng/texture/SpriteFrameCache.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kCurrentAreaButton = "LIST_AREA1.ccbi";
constexpr const char* kArrowAtlas = "ATLAS_MAP.plist";
constexpr int kButtonZ = 1;
constexpr int kCurrentButtonZ = 2;
// Badges lie above both kinds of button, and the current area's button lies above its neighbours
// where they overlap.
constexpr int kBadgeZ = 3;

using LayoutBinding::bind;

// Takes the nodes off from the newest to the oldest. The vector is emptied as well, since its
// plain pointers may lead to destroyed nodes after the removal.
template <class T> void removeAll(std::vector<T*>& nodes) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        (*it)->removeFromParentAndCleanup(true);
    nodes.clear();
}

} // namespace

kvLargeAreaLayer* kvLargeAreaLayer::s_current = nullptr;

kvLargeAreaLayer::~kvLargeAreaLayer() {
    // A newer map may have taken the place already; its pointer must survive the end of this one.
    if (s_current == this)
        s_current = nullptr;
}

bool kvLargeAreaLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && (bind(name, "LINE_LAYER", node, lineLayer_) || bind(name, "AREA_LAYER", node, areaLayer_)))
        return true;
    return kvCCBLayer::onAssignMember(target, name, node);
}

void kvLargeAreaLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    if (s_current && s_current != this) {
        kvLargeAreaLayer* older = s_current;
        // Cleared before the removal, so that nobody can reach the older map through
        // getLargeAreaLayer while it is being taken down.
        s_current = nullptr;
        older->removeFromParentAndCleanup(true);
    }
    s_current = this;
}

void kvLargeAreaLayer::reloadButtons(LARGE_AREA_TYPE type) {
    clearAreas();
    switch (type) {
    case LARGE_AREA_SCENARIO:
        loadScenariaAreas();
        break;
    case LARGE_AREA_SPECIAL:
        loadSpecialAreas();
        break;
    case LARGE_AREA_TECHNICAL:
        loadTechnicalAreas();
        break;
    }
}

void kvLargeAreaLayer::clearAreas() {
    removeAll(buttons_);
    removeAll(arrows_);
    removeAll(badges_);
}

// The database holds places in unscaled map units. With a scale of 2, the point (100, 50) lands at
// (200, 100).
eng::Point kvLargeAreaLayer::mapPoint(int x, int y) const {
    return eng::Point(static_cast<float>(x) * getScaleX(), static_cast<float>(y) * getScaleY());
}

kvLargeAreaBtnLayer* kvLargeAreaLayer::addButton(const BAREA_INFO& area, const std::string& file, int z) {
    // An area whose button cannot be read is left off the map.
    if (!areaLayer_ || !isPlainImageName(file))
        return nullptr;
    auto* button = addLayerFromCCBIReader<kvLargeAreaBtnLayer>(file, areaLayer_, "BAREA_BTN");
    if (!button)
        return nullptr;
    // The reader has already added the button to the area layer, so its height is set afterwards
    // by reordering.
    areaLayer_->reorderChild(button, z);
    buttons_.push_back(button);
    button->setPosition(mapPoint(area.buttonX, area.buttonY));
    // A press goes to a static function of the move-area layer, which finds the area by the idx
    // given here.
    button->setCallBackWithBAreaIdx(&kvMoveAreaLayer::pressedLargeAreaBtn, area.idx);
    return button;
}

void kvLargeAreaLayer::addBadge(const BAREA_INFO& area) {
    if (kvLargeAreaEventLayer* badge = getEventInfoNode(area.idx))
        badge->setPosition(mapPoint(area.buttonX, area.buttonY));
}

void kvLargeAreaLayer::addArrow(const BAREA_INFO& area) {
    if (!lineLayer_ || !isPlainImageName(area.arrowLengthType))
        return;
    // The frames must be in the cache before the sprite is created by frame name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kArrowAtlas);
    eng::Sprite* arrow = eng::Sprite::createWithSpriteFrameName(area.arrowLengthType);
    if (!arrow)
        return;
    arrow->setPosition(mapPoint(area.arrowX, area.arrowY));
    arrow->setRotation(static_cast<float>(area.arrowAngle));
    arrows_.push_back(arrow);
    lineLayer_->addChild(arrow);
}

void kvLargeAreaLayer::loadScenariaAreas() {
    SCENARIO_AREA_INFO progress;
    kvCharStatus::Instance()->getScenarioAreaInfo(progress);
    // This order is the furthest area reached, while mapArea below names the area to mark as
    // current; the two can differ.
    const int reached = progress.areaOrder;
    const int current = progress.mapArea;
    const int last = ConfigNumber::readInt("MAX_SCENARIO_NUM");
    const int goddess = eng::Settings::getInstance()->getIntegerForKey("godessType", 0);
    kvStaticBAreaDB* db = kvStaticBAreaDB::Instance();
    for (int idx : db->getAreaIdx(LARGE_AREA_SCENARIO)) {
        BAREA_INFO area;
        db->GetAreaData(area, idx);
        // During the tutorial only the step's own area of the chosen goddess shows.
        if (reached > 0 ? area.areaOrder > reached : (area.areaOrder != reached || area.attr2 != goddess))
            continue;
        // A second limit from the configuration: areas beyond the last scenario number stay
        // hidden, however far the hero has come.
        if (area.areaOrder > last)
            continue;
        const bool isCurrent = area.areaOrder == current;
        kvLargeAreaBtnLayer* button = addButton(area, isCurrent ? kCurrentAreaButton : area.areaButtonType,
                                                isCurrent ? kCurrentButtonZ : kButtonZ);
        if (!button)
            continue;
        addBadge(area);
        // Areas of order 0 or below, as in the tutorial, keep the empty number text that the
        // button starts with.
        if (area.areaOrder > 0)
            button->setAreaNum(area.areaOrder);
        // The area reached last and the final area lead nowhere yet.
        if (area.areaOrder != reached && area.areaOrder != last && area.arrowEnable)
            addArrow(area);
    }
    eng::Log::emit("quest", "map: scenario, " + std::to_string(buttons_.size()) + " areas, " +
                                std::to_string(arrows_.size()) + " arrows, " +
                                std::to_string(badges_.size()) + " badges");
}

void kvLargeAreaLayer::loadSpecialAreas() {
    kvEventMgr* events = kvEventMgr::Instance();
    kvStaticBAreaDB* db = kvStaticBAreaDB::Instance();
    // The schedule is checked against these rows, so an announced id that is no special area in
    // the database makes no button.
    const std::vector<int> rows = db->getAreaIdx(LARGE_AREA_SPECIAL);
    for (int idx : events->getSpecialAreas()) {
        if (std::find(rows.begin(), rows.end(), idx) == rows.end())
            continue;
        BAREA_INFO area;
        db->GetAreaData(area, idx);
        kvLargeAreaBtnLayer* button = addButton(area, area.areaButtonType, 0);
        if (!button)
            continue;
        button->setAreaName(area.chapterName.c_str());
        button->setAreaDifficultyLabel(area.areaOrder);
        button->setRemainTime(events->getSPAreaRemainTime(idx));
        addBadge(area);
    }
    eng::Log::emit("quest", "map: special, " + std::to_string(buttons_.size()) + " areas");
}

void kvLargeAreaLayer::loadTechnicalAreas() {
    TECH_AREA_INFO progress;
    kvCharStatus::Instance()->getTechnicalAreaInfo(progress);
    const int reached = progress.areaOrder;
    const int current = progress.fourth;
    kvStaticBAreaDB* db = kvStaticBAreaDB::Instance();
    for (int idx : db->getAreaIdx(LARGE_AREA_TECHNICAL)) {
        BAREA_INFO area;
        db->GetAreaData(area, idx);
        // Unlike the scenario map, this one has no tutorial case and no upper limit from the
        // configuration.
        if (area.areaOrder > reached)
            continue;
        const bool isCurrent = area.areaOrder == current;
        kvLargeAreaBtnLayer* button = addButton(area, isCurrent ? kCurrentAreaButton : area.areaButtonType,
                                                isCurrent ? kCurrentButtonZ : kButtonZ);
        if (!button)
            continue;
        addBadge(area);
        if (area.areaOrder != reached && area.arrowEnable)
            addArrow(area);
    }
    eng::Log::emit("quest", "map: technical, " + std::to_string(buttons_.size()) + " areas");
}

// Reads the area's row again because callers may come with just an idx. The badge is left at its
// default place; addBadge moves it to the button's point.
kvLargeAreaEventLayer* kvLargeAreaLayer::getEventInfoNode(int idx) {
    if (!areaLayer_ || kvEventMgr::Instance()->getAreaEventAtArea(idx) == 0)
        return nullptr;
    BAREA_INFO area;
    kvStaticBAreaDB::Instance()->GetAreaData(area, idx);
    // The area's own data picks between two badge layouts; both are read into the same class.
    const char* file = area.areaEventType != 0 ? "LIST_AREA_EVENT_R.ccbi" : "LIST_AREA_EVENT_L.ccbi";
    auto* badge = addLayerFromCCBIReader<kvLargeAreaEventLayer>(file, areaLayer_, "LIST_AREA_EVENT_LAYER",
                                                                true, nullptr, true, nullptr);
    if (!badge)
        return nullptr;
    badge->setAreaEvent(idx);
    areaLayer_->reorderChild(badge, kBadgeZ);
    badges_.push_back(badge);
    return badge;
}
