#pragma once

#include "data/BAREA_INFO.h"
#include "framework/kvCCBLayer.h"

#include <vector>

namespace eng {
class Sprite;
} // namespace eng
class kvLargeAreaBtnLayer;
class kvLargeAreaEventLayer;

// The map of the quest screen: one button per area the player may enter on the tab shown, the
// arrows between the scenario areas reached, and a badge on every area with a running event. Built
// anew from the database, the hero's progress and the event schedule on every tab change.
class kvLargeAreaLayer : public kvCCBLayer {
public:
    ~kvLargeAreaLayer() override;

    // The map layer loaded last; null when none lives.
    static kvLargeAreaLayer* getLargeAreaLayer() { return s_current; }

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void reloadButtons(LARGE_AREA_TYPE type);
    void clearAreas();
    void loadScenariaAreas();
    void loadSpecialAreas();
    void loadTechnicalAreas();
    // The area's event badge, added to the area layer; null without an event or a readable layout.
    kvLargeAreaEventLayer* getEventInfoNode(int idx);

    const std::vector<kvLargeAreaBtnLayer*>& buttons() const { return buttons_; }
    const std::vector<eng::Sprite*>& arrows() const { return arrows_; }
    const std::vector<kvLargeAreaEventLayer*>& badges() const { return badges_; }
    eng::Node* getAreaLayer() const { return areaLayer_; }
    eng::Node* getLineLayer() const { return lineLayer_; }

private:
    // The area's button at its place; null when its layout cannot be read.
    kvLargeAreaBtnLayer* addButton(const BAREA_INFO& area, const std::string& file, int z);
    void addBadge(const BAREA_INFO& area);
    void addArrow(const BAREA_INFO& area);
    eng::Point mapPoint(int x, int y) const;

    static kvLargeAreaLayer* s_current;
    eng::Node* lineLayer_ = nullptr;
    eng::Node* areaLayer_ = nullptr;
    std::vector<kvLargeAreaBtnLayer*> buttons_;
    std::vector<eng::Sprite*> arrows_;
    std::vector<kvLargeAreaEventLayer*> badges_;
};
