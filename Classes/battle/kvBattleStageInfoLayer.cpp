/*
 * Catches the banner's two number nodes by name while the layout loads, then writes the wave and
 * the count into them through setStageInfo.
 */
#include "battle/kvBattleStageInfoLayer.h"

#include "eng/node/TextLabel.h"
#include "framework/LayoutBinding.h"

kvBattleStageInfoLayer* kvBattleStageInfoLayer::create() {
    auto* layer = new kvBattleStageInfoLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleStageInfoLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "TXT_STAGENUM_BST")) {
        waveText_ = node;
        return true;
    }
    if (LayoutBinding::sameName(name, "TXT_STAGENUMTOTAL_BST")) {
        countText_ = node;
        return true;
    }
    return false;
}

void kvBattleStageInfoLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(false);
}

void kvBattleStageInfoLayer::setStageInfo(int wave, int count) {
    wave_ = wave;
    count_ = count;
    // The cast gives null both for a node the layout never assigned and for one that is no label.
    // The numbers are still kept for the getters in either case.
    if (auto* t = dynamic_cast<eng::TextLabel*>(waveText_))
        t->setString(std::to_string(wave));
    if (auto* t = dynamic_cast<eng::TextLabel*>(countText_))
        t->setString(std::to_string(count));
}
