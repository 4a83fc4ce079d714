/*
 * Ties a list row to the replay of its story. setItemData keeps the row's values, and a press goes
 * through ReviewScenario to gotoUpdatePage, which writes the player state, changes the scene and
 * hands stage and story to the new scene.
 */
#include "world/kvScenarioBtn.h"

#include "data/SAREA_INFO.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"

kvScenarioBtn* kvScenarioBtn::create() {
    auto* layer = new kvScenarioBtn();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    // The caller gets an autoreleased object and must retain it or add it to a parent to keep it.
    layer->autorelease();
    return layer;
}

kvScenarioBtn::kvScenarioBtn()
    : kvReviewListBtn({"TXT_SCEN_NAME_LSR", "TXT_STEP_NUMBER_LSR", "GRA_SCEN_THUMBNAIL_LSR"}) {}

void kvScenarioBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
    setCallBack(this, eng_menu_selector(kvScenarioBtn::pressedBtn));
}

void kvScenarioBtn::setItemData(const kvScenarioLayer::SCENARIO_INFO& info) {
    showRow(info.name, info.number, info.icon);
    ccbi_ = info.ccbi;
    stage_ = info.stage;
    story_ = info.story;
    // before = 0 gives 1 and before = 1 gives 2; the result goes into storyPhase.
    timing_ = info.before + 1;
}

void kvScenarioBtn::pressedBtn(eng::Ref*) {
    ReviewScenario();
}

void kvScenarioBtn::ReviewScenario() {
    gotoUpdatePage(true);
}

void kvScenarioBtn::gotoUpdatePage(bool download) {
    kvUserStatus* player = kvUserStatus::Instance();
    // Written ahead of changeScene, so the new scene can already read it while being built.
    player->storyScene = stage_;
    player->storyPhase = timing_;
    // As the stage list marks a new stage never cleared.
    player->skipStory = 0;
    player->isFirstPlay = 1;
    player->isCleared = 0;
    kvCCBIScene* scene =
        kvSceneChangeMgr::instance()->changeScene(SCENE_STORY_UPDATE, nullptr, true, kSceneFade, false);
    // Also null when no scene came back; the player state written above stays.
    auto* update = dynamic_cast<kvUpdateScene*>(scene);
    if (!update)
        return;
    update->storyUpdate = true;
    SAREA_INFO stage;
    kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, stage_);
    update->setAreaInfomation(stage.area, stage_);
    update->storyNumber = story_;
    // Comes last, so the start finds area, stage and story number in place.
    update->setUpdateStart(download);
}
