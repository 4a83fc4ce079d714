#include "world/kvMoveAreaScene.h"

#include "data/kvPlayerStateLink.h"
#include "framework/RemoveDirectory.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/storage/FileUtils.h"
#include "eng/ui/ScrollView.h"

int kvMoveAreaScene::s_TargetAreaIndex = -1;

void kvMoveAreaScene::setTargetScene(int tab, int largeAreaIndex) {
    kvMoveAreaLayer::SetTabMoveAreaByTabNum(tab);
    s_TargetAreaIndex = largeAreaIndex;
}

void kvMoveAreaScene::initScene(void*) {
    const char* file = kvPlayerStateLink::isTutorialNum(-3) ? "SCENE_QUEST_TUTO.ccbi" : "SCENE_QUEST.ccbi";
    kvSceneLoads::load(this, "MoveAreaLayer", file);
    kvSceneLoads::loadMenuBarByTutorial(this);
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(640, 1136));
    view->setAnchorPoint(eng::Point(0, 0));
    view->setContentSize(eng::Size(1800, 2074));
    view->setPosition(eng::Point(0, 0));
    getRootLayer()->addChild(view);
    setPendingParent(view->getContainer() ? view->getContainer() : view);
    kvSceneLoads::load(this, "LargeAreaLayer", "MAP.ccbi");
    builtTargetArea_ = s_TargetAreaIndex;
    if (kvMoveAreaLayer* quest = kvMoveAreaLayer::getLiveLayer()) {
        quest->setScrollView(view);
        quest->setTabToLastestTab();
        if (s_TargetAreaIndex != -1)
            quest->selectLargeAreaWithoutAnimation(s_TargetAreaIndex);
    }
    s_TargetAreaIndex = -1;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string story = files->getCachePath() + "story/";
    if (files->isDirectoryExist(story))
        remove_directory(story);
}

void kvMoveAreaScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}

void kvMoveAreaScene::onEnterTransitionDidFinish() {
    kvCCBIScene::onEnterTransitionDidFinish();
    if (kvPlayerStateLink::cardsExceedSlots())
        scheduleOnce(eng_schedule_selector(kvMoveAreaScene::goHome), 0.1f);
}

void kvMoveAreaScene::goHome(float) {
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}
