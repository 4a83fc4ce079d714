/*
 * Builds the quest scene from a quest layer and a scrolling map, optionally opening on a large
 * area chosen beforehand. The target is static, so it is set before the scene exists, and
 * initScene consumes it once. Once the entry transition ends, a player holding more cards than
 * slots is sent home.
 */
#include "world/kvMoveAreaScene.h"

#include "data/kvPlayerStateLink.h"
#include "framework/RemoveDirectory.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvScrollView.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/director/Director.h"
#include "eng/storage/FileUtils.h"

int kvMoveAreaScene::s_TargetAreaIndex = -1;

// Call before the scene is built. The tab is an "Attr1" code, not a tab index: (3, 12) opens area
// 12 on the special tab, while (2, 12) keeps the last tab.
void kvMoveAreaScene::setTargetScene(int tab, int largeAreaIndex) {
    kvMoveAreaLayer::SetTabMoveAreaByTabNum(tab);
    s_TargetAreaIndex = largeAreaIndex;
}

void kvMoveAreaScene::initScene(void*) {
    const char* file = kvPlayerStateLink::isTutorialNum(-3) ? "SCENE_QUEST_TUTO.ccbi" : "SCENE_QUEST.ccbi";
    if (auto* quest = dynamic_cast<kvMoveAreaLayer*>(kvSceneLoads::load(this, "MoveAreaLayer", file)))
        quest->setScrollBars();
    kvSceneLoads::loadMenuBarByTutorial(this);
    // The map scrolls in the game's view, which the quest layer takes as its child under everything.
    eng::RefPtr<kvScrollView> view(kvScrollView::create(eng::Size(640, 1136)));
    if (view) {
        view->setAnchorPoint(eng::Point(0, 0));
        // Larger than the 640x1136 view, leaving 1160 points of travel across and 938 down at
        // scale 1.
        view->setContentSize(eng::Size(1800, 2074));
        view->setPosition(eng::Point(0, 0));
        // Must precede the map's load, which goes under this parent.
        setPendingParent(view->getContainer() ? view->getContainer() : view.get());
        kvSceneLoads::load(this, "LargeAreaLayer", "MAP.ccbi");
    }
    // Kept per scene because the static is cleared below.
    builtTargetArea_ = s_TargetAreaIndex;
    if (kvMoveAreaLayer* quest = kvMoveAreaLayer::getLiveLayer()) {
        if (view)
            quest->setScrollView(view.get());
        quest->setTabToLastestTab();
        if (s_TargetAreaIndex != -1)
            quest->selectLargeAreaWithoutAnimation(s_TargetAreaIndex);
    } else if (view) {
        getRootLayer()->addChild(view.get());
    }
    // Without this reset the next build would reopen the same area.
    s_TargetAreaIndex = -1;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string story = files->getCachePath() + "story/";
    if (files->isDirectoryExist(story))
        remove_directory(story);
}

kvMoveAreaLayer* kvMoveAreaScene::getCCBILayer() {
    auto* scene = dynamic_cast<kvMoveAreaScene*>(eng::Director::instance()->getRunningScene());
    if (!scene)
        return nullptr;
    // Same choice as in initScene, since the layer is looked up by its file name.
    const char* file = kvPlayerStateLink::isTutorialNum(-3) ? "SCENE_QUEST_TUTO.ccbi" : "SCENE_QUEST.ccbi";
    return dynamic_cast<kvMoveAreaLayer*>(scene->getCCBILayer(file, 0));
}

void kvMoveAreaScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}

void kvMoveAreaScene::onEnterTransitionDidFinish() {
    kvCCBIScene::onEnterTransitionDidFinish();
    if (kvPlayerStateLink::cardsExceedSlots())
        scheduleOnce(eng_schedule_selector(kvMoveAreaScene::gotoHome), 0.1f);
}

void kvMoveAreaScene::gotoHome(float) {
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}
