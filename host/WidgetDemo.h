#pragma once

// The shared widgets on one screen, built from the fixture layouts: a paged list of 25 rows with a
// scroll bar, a damage number, a gauge, a text view, and a gesture classifier fed by the screen's
// touches outside the list. The host shows it and drives it with touches; tests do the same.

#include "framework/TouchModifier.h"
#include "framework/kvListButtonLayer.h"
#include "framework/kvTableView.h"

#include "eng/node/Layer.h"

#include <string>
#include <vector>

namespace eng {
class Scene;
class TextLabel;
} // namespace eng
class PopNumber;
class kvCommonViewLayer;
class kvGaugeSprite;

// A cell of the demo list: its caption and the list's visible rectangle for its menu.
class kvDemoRow : public kvListButtonLayer {
public:
    using kvListButtonLayer::init;
    void setTouchAccetableArea(const eng::Rect& rect) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::TextLabel* getCaption() const { return caption_; }

private:
    eng::TextLabel* caption_ = nullptr;
};

class kvDemoTableView : public kvTableView {
public:
    static kvDemoTableView* create(const eng::Size& viewSize, unsigned int rows);
    eng::Node* tableCellAtIndex(unsigned int index) override;
    unsigned int numberOfCellsInTableView() override { return rowCount_; }
    void setRowCount(unsigned int rows) { rowCount_ = rows; }
    void pressedRow(eng::Ref* sender);
    // "pressed N" per row press.
    std::vector<std::string> events;

private:
    unsigned int rowCount_ = 0;
};

// Where the demo sits on the 640 × 1136 design box.
struct WidgetDemoLayout {
    static constexpr float kListX = 20, kListY = 500, kListWidth = 600, kListHeight = 500;
    static constexpr float kNumberX = 320, kNumberY = 420;
    static constexpr float kGaugeX = 220, kGaugeY = 360;
    static constexpr float kTextX = 20, kTextY = 20, kTextWidth = 600, kTextHeight = 300;
};

// The screen's layer: it owns the classifier and reports each classified touch step.
class kvWidgetDemoLayer : public eng::Layer {
public:
    static kvWidgetDemoLayer* create();
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;

    kvDemoTableView* list = nullptr;
    PopNumber* number = nullptr;
    kvGaugeSprite* gauge = nullptr;
    kvCommonViewLayer* text = nullptr;
    TouchModifier gestures;
    // The touch types seen, in order (begin, moves, end).
    std::vector<int> touchTypes;

private:
    kvWidgetDemoLayer() = default;
};

// Registers the demo row's loader and adds the fixture folder to the search paths; idempotent.
void registerWidgetDemoLayouts();
// Builds the demo under the scene's root layer (a kvCCBIScene) or the scene itself.
kvWidgetDemoLayer* buildWidgetDemo(eng::Scene* scene);
