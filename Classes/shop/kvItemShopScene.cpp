/*
 * Builds the shop scene and, once its entry transition has ended, checks for a relogin and resends
 * queued receipts. The tab is stored before the layer's refresh calls, and the later work waits
 * another 0.1 s and stops when a popup is open.
 */
#include "shop/kvItemShopScene.h"

#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneLoads.h"
#include "shop/kvIapMgr.h"
#include "shop/kvItemShopLayer.h"

void kvItemShopScene::initScene(void* param) {
    // Only whether param is null counts; it is never dereferenced.
    tabType_ = param ? ITEM_TAB_CARDSLOT : ITEM_TAB_VOZ;
    layer_ = dynamic_cast<kvItemShopLayer*>(kvSceneLoads::load(this, "SCENE_SHOP_LAYER", "SCENE_SHOP.ccbi"));
    kvItemShopLayer::InitTabType(tabType_);
    if (layer_) {
        layer_->updateVisibility();
        layer_->setAnimation();
        layer_->setScrollBars();
    }
    kvSceneLoads::loadMainMenuBar(this);
}

void kvItemShopScene::onEnterTransitionDidFinish() {
    kvCCBIScene::onEnterTransitionDidFinish();
    if (layer_)
        scheduleOnce(eng_schedule_selector(kvItemShopScene::checkReloginStep), 0.1f);
}

void kvItemShopScene::checkReloginStep(float) {
    if (!layer_)
        return;
    layer_->CheckRelogin(0);
    if (kvPopUpMgr::instance()->isPopup())
        return;
    // Receipts a failed earlier road left queued are sent again quietly; the list follows.
    kvIapMgr* iap = kvIapMgr::Instance();
    // The size is taken before the resend so that the list is rebuilt only when the queue shrank:
    // 3 then 2 refreshes it, 3 then 3 does not.
    const size_t queued = iap->receipts().size();
    iap->RetryReceipts();
    if (iap->receipts().size() < queued)
        layer_->UpdateTableView();
}

void kvItemShopScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
