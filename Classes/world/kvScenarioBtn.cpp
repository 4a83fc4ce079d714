#include "world/kvScenarioBtn.h"

#include "data/SAREA_INFO.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvUpdateScene.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <strings.h>

kvScenarioBtn* kvScenarioBtn::create() {
    auto* layer = new kvScenarioBtn();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvScenarioBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
    setCallBack(this, eng_menu_selector(kvScenarioBtn::pressedBtn));
}

bool kvScenarioBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (kvListButtonLayer::onAssignMember(target, name, node))
        return true;
    if (!name)
        return false;
    if (strcasecmp(name, "TXT_SCEN_NAME_LSR") == 0)
        return (name_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (strcasecmp(name, "TXT_STEP_NUMBER_LSR") == 0)
        return (number_ = dynamic_cast<eng::BitmapLabel*>(node)) != nullptr;
    if (strcasecmp(name, "GRA_SCEN_THUMBNAIL_LSR") == 0)
        return (thumbnail_ = dynamic_cast<eng::Sprite*>(node)) != nullptr;
    return false;
}

void kvScenarioBtn::setTouchAccetableArea(const eng::Rect& rect) {
    eng::Rect area = rect;
    area.origin.y -= kTouchDrop;
    kvListButtonLayer::setTouchAccetableArea(area);
    if (kvListBtnMenu* menu = getMenu())
        menu->setTouchAccetableArea(area);
}

void kvScenarioBtn::setItemData(const kvScenarioLayer::SCENARIO_INFO& info) {
    if (name_)
        name_->setString(info.name);
    if (number_)
        number_->setString(std::to_string(info.number));
    if (thumbnail_ && isPlainImageName(info.icon))
        _ExchangeSprite(thumbnail_, info.icon, false);
    ccbi_ = info.ccbi;
    stage_ = info.stage;
    story_ = info.story;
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
    player->storyScene = stage_;
    player->storyPhase = timing_;
    // As the stage list marks a new stage never cleared.
    player->skipStory = 0;
    player->isFirstPlay = 1;
    player->isCleared = 0;
    kvCCBIScene* scene =
        kvSceneChangeMgr::instance()->changeScene(SCENE_STORY_UPDATE, nullptr, true, kSceneFade, false);
    auto* update = dynamic_cast<kvUpdateScene*>(scene);
    if (!update)
        return;
    update->storyUpdate = true;
    SAREA_INFO stage;
    kvStaticSAreaDB::Instance()->GetSAreaDataByIdx(stage, stage_);
    update->setAreaInfomation(stage.area, stage_);
    update->storyNumber = story_;
    update->setUpdateStart(download);
}
