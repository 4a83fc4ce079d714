/*
 * Serves one row of the review list: loading wires the press and fills the review map, then
 * setItemData shows the row and keeps its scene type. A press looks that type up in the map and
 * changes to the scene found there.
 */
#include "front/kvTutorialBtn.h"

#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "front/kvTutorialReviewMap.h"

kvTutorialBtn* kvTutorialBtn::create() {
    auto* layer = new kvTutorialBtn();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTutorialBtn::kvTutorialBtn()
    : kvReviewListBtn({"TXT_TUTO_NAME_LTR", "TXT_STEP_NUMBER_LTR", "GRA_TUTO_THUMBNAIL_LTR"}) {}

void kvTutorialBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
    setCallBack(this, eng_menu_selector(kvTutorialBtn::pressedBtn));
    // ReviewTutorial reads this map, so it has to be filled before a row can be pressed.
    kvTutorialReviewMap::fillOnce();
}

void kvTutorialBtn::setItemData(const kvTutorialLayer::TUTORIAL_INFO* info) {
    if (!info)
        return;
    showRow(info->name, info->number, info->icon);
    sceneType_ = info->sceneType;
}

void kvTutorialBtn::pressedBtn(eng::Ref*) {
    ReviewTutorial();
}

void kvTutorialBtn::ReviewTutorial() {
    const auto target = kvTutorialReviewMap::reviewOf(sceneType_);
    if (!target)
        return;
    // For "SCENE_TYPE_TUTO_BT_3" the target's parameter is -3, which marks the battle introduction
    // as a replay.
    kvSceneChangeMgr::instance()->changeScene(target->scene, kvSceneLoads::intParam(target->parameter), true,
                                              kSceneFade, false);
}
