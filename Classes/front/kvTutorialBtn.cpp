#include "front/kvTutorialBtn.h"

#include "framework/kvListBtnMenu.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvScreenHelpers.h"
#include "front/kvTutorialReviewMap.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <strings.h>

kvTutorialBtn* kvTutorialBtn::create() {
    auto* layer = new kvTutorialBtn();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvTutorialBtn::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvListButtonLayer::onNodeLoaded(node, loader);
    setCallBack(this, eng_menu_selector(kvTutorialBtn::pressedBtn));
    kvTutorialReviewMap::fillOnce();
}

bool kvTutorialBtn::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (kvListButtonLayer::onAssignMember(target, name, node))
        return true;
    if (!name)
        return false;
    if (strcasecmp(name, "TXT_TUTO_NAME_LTR") == 0)
        return (name_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (strcasecmp(name, "TXT_STEP_NUMBER_LTR") == 0)
        return (number_ = dynamic_cast<eng::BitmapLabel*>(node)) != nullptr;
    if (strcasecmp(name, "GRA_TUTO_THUMBNAIL_LTR") == 0)
        return (thumbnail_ = dynamic_cast<eng::Sprite*>(node)) != nullptr;
    return false;
}

void kvTutorialBtn::setTouchAccetableArea(const eng::Rect& rect) {
    eng::Rect area = rect;
    area.origin.y -= kTouchDrop;
    kvListButtonLayer::setTouchAccetableArea(area);
    if (kvListBtnMenu* menu = getMenu())
        menu->setTouchAccetableArea(area);
}

void kvTutorialBtn::setItemData(const kvTutorialLayer::TUTORIAL_INFO* info) {
    if (!info)
        return;
    if (name_)
        name_->setString(info->name);
    if (number_)
        number_->setString(std::to_string(info->number));
    if (thumbnail_ && isPlainImageName(info->icon))
        _ExchangeSprite(thumbnail_, info->icon, false);
    sceneType_ = info->sceneType;
}

void kvTutorialBtn::pressedBtn(eng::Ref*) {
    ReviewTutorial();
}

void kvTutorialBtn::ReviewTutorial() {
    const auto target = kvTutorialReviewMap::reviewOf(sceneType_);
    if (!target)
        return;
    kvSceneChangeMgr::instance()->changeScene(target->scene, kvSceneLoads::intParam(target->parameter), true,
                                              kSceneFade, false);
}
