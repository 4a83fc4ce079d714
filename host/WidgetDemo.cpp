/*
 * Puts several shared widgets under one demo layer and logs what touches do to them.
 * buildWidgetDemo registers the row loader and the layout folder first, because the rows and the
 * text view come from layout files, then adds the layer to the scene and fills it. The table gets
 * its rows from tableCellAtIndex and their presses go to pressedRow, which appends to events.
 * Touches that reach the layer go through the gesture classifier into touchTypes. Callers read
 * both vectors to learn what arrived.
 */
#include "WidgetDemo.h"

#include "framework/PopNumber.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCCBIScene.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvLoaderRegistry.h"

#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/layout/LayerLoader.h"
#include "eng/layout/NodeLoaderLibrary.h"
#include "eng/node/MenuItem.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/texture/TextureCache.h"

#include <boost/algorithm/string/predicate.hpp>

namespace {

// Lets the layout reader create a kvDemoRow where a layout asks for the class LIST_DEMO_ROW.
class DemoRowLoader : public eng::LayerLoader {
public:
    static DemoRowLoader* loader() {
        auto* l = new DemoRowLoader();
        l->autorelease();
        return l;
    }
    eng::Node* createNode(eng::Node*, eng::LayoutReader*) override {
        auto* row = new kvDemoRow();
        row->init();
        row->autorelease();
        return row;
    }
};

const char* const kLongText =
    "Notice\r\nThe shared widgets stand on one screen. This text is long enough to wrap over "
    "several lines of the text view, which grows to hold all of it.\r\nEnd.";

} // namespace

// The row's menu has its own touch area, so the rectangle goes to both; otherwise a button
// scrolled out of the list could still react.
void kvDemoRow::setTouchAccetableArea(const eng::Rect& rect) {
    kvListButtonLayer::setTouchAccetableArea(rect);
    if (getMenu())
        getMenu()->setTouchAccetableArea(rect);
}

bool kvDemoRow::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // The name is matched without regard to case. A node that is not a text label leaves the
    // caption null yet counts as handled, so users of getCaption test it.
    if (name && boost::algorithm::iequals(name, "TXT_ROW")) {
        caption_ = dynamic_cast<eng::TextLabel*>(node);
        return true;
    }
    return kvListButtonLayer::onAssignMember(target, name, node);
}

// Gives null when the view cannot be initialised. The rows are not built here: reloadData has to
// follow once the list is set up.
kvDemoTableView* kvDemoTableView::create(const eng::Size& viewSize, unsigned int rows) {
    auto* list = new kvDemoTableView();
    if (!list->initWithViewSize(viewSize)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    list->rowCount_ = rows;
    list->setTopPointStarting(true);
    list->enablePageing(true);
    return list;
}

// The new row is placed in the table's container and also noted in rows_. A layout that fails to
// load gives null and notes nothing.
eng::Node* kvDemoTableView::tableCellAtIndex(unsigned int index) {
    auto* row = addLayerFromCCBIReader<kvDemoRow>("LIST_DEMO_ROW.ccbi", getContainer(), "LIST_DEMO_ROW", true,
                                                  nullptr, true, nullptr);
    if (!row)
        return nullptr;
    if (row->getCaption())
        row->getCaption()->setString("Row " + std::to_string(index));
    // The tag carries the index to pressedRow, so the row captioned "Row 3" reports "pressed 3".
    row->setTag(static_cast<int>(index));
    row->setCallBack(this, eng_menu_selector(kvDemoTableView::pressedRow));
    rows_.push_back(row);
    return row;
}

void kvDemoTableView::pressedRow(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    // A sender that is not a node is reported as -1.
    events.push_back("pressed " + std::to_string(item ? item->getTag() : -1));
}

kvWidgetDemoLayer* kvWidgetDemoLayer::create() {
    auto* layer = new kvWidgetDemoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvWidgetDemoLayer::touchBegan(eng::Touch* touch) {
    gestures.updateCurrentState(touch->getLocation());
    touchTypes.push_back(gestures.getCurrentTouchType());
    // Returning true claims the touch; without it the moves and the end would not be delivered
    // here.
    return true;
}

void kvWidgetDemoLayer::touchMoved(eng::Touch* touch) {
    gestures.updateCurrentState(touch->getLocation());
    touchTypes.push_back(gestures.getCurrentTouchType());
}

// The end adds one more type after the moves, so the direction of a drag is found in the entry
// before the last.
void kvWidgetDemoLayer::touchEnded(eng::Touch*) {
    gestures.setStateEnd();
    touchTypes.push_back(gestures.getCurrentTouchType());
}

void registerWidgetDemoLayouts() {
    kvLoaderRegistry::registerAll();
    eng::NodeLoaderLibrary::shared()->registerLoader("LIST_DEMO_ROW", DemoRowLoader::loader());
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string folder = std::string(ORV_SOURCE_DIR) + "/host/layouts/";
    // The loader is registered again on each call, but the folder is added once, so repeated
    // builds do not lengthen the search paths.
    for (const std::string& path : files->getSearchPaths())
        if (path == folder)
            return;
    files->addSearchPath(folder, false);
}

kvWidgetDemoLayer* buildWidgetDemo(eng::Scene* scene) {
    registerWidgetDemoLayouts();
    // The scene itself is the parent unless it is a kvCCBIScene that has a root layer.
    eng::Node* parent = scene;
    if (auto* ccbi = dynamic_cast<kvCCBIScene*>(scene))
        if (ccbi->getRootLayer())
            parent = ccbi->getRootLayer();
    kvWidgetDemoLayer* demo = kvWidgetDemoLayer::create();
    // Served after the list and its rows, and without swallowing, so it sees every touch.
    demo->setTouchMode(eng::Layer::TouchMode::OneByOne);
    demo->setTouchPriority(0);
    demo->setTouchEnabled(true);
    parent->addChild(demo);

    using L = WidgetDemoLayout;
    demo->list = kvDemoTableView::create(eng::Size(L::kListWidth, L::kListHeight), 25);
    demo->list->setPosition(eng::Point(L::kListX, L::kListY));
    demo->addChild(demo->list);
    demo->list->addScrollBar();
    demo->list->reloadData();

    demo->number = PopNumber::create();
    demo->number->initializeNumber("NUM_DAMAGE.png", 24, 24, 13);
    demo->number->setPosition(eng::Point(L::kNumberX, L::kNumberY));
    // Zero is to be drawn as a digit, which WidgetDemoRoad::number relies on when it sets 0.
    demo->number->setZeroHide(false);
    demo->number->SetAlignType(eALIGN_CENTER);
    demo->number->resetNumber(1234);
    demo->addChild(demo->number);

    demo->gauge = kvGaugeSprite::create();
    demo->gauge->setTexture(eng::TextureCache::getInstance()->addImage("GAUGE_DEMO.png"));
    // This gauge is created in code and not by a layout, so the loaded step is called by hand,
    // after the texture is set and before the bar is asked for.
    demo->gauge->onNodeLoaded(demo->gauge, nullptr);
    demo->gauge->setPosition(eng::Point(L::kGaugeX, L::kGaugeY));
    demo->addChild(demo->gauge);
    if (demo->gauge->getBar()) {
        demo->gauge->getBar()->setPercentage(75);
        demo->gauge->getBar()->setVisible(true);
    }

    demo->text =
        addLayerFromCCBIReader<kvCommonViewLayer>("COMMON_TEXT_LAYER.ccbi", demo, "COMMON_TEXT_LAYER");
    // When the layout does not load, the demo is still returned with text null, and its users have
    // to test for that.
    if (demo->text) {
        demo->text->setPosition(eng::Point(L::kTextX, L::kTextY));
        demo->text->SetText(kLongText, eng::Size(L::kTextWidth, L::kTextHeight));
    }
    return demo;
}
