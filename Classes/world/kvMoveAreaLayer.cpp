#include "world/kvMoveAreaLayer.h"

#include "social/kvUserHelperMgr.h"

#include "eng/base/Log.h"

void kvMoveAreaLayer::refreshFinalDeckIcon() {
    ++finalDeckRefreshes_;
}

void kvMoveAreaLayer::refreshFinalDeckInfo() {
    ++finalDeckRefreshes_;
    if (const GAME_USER_INFO* helper = kvUserHelperMgr::Instance()->getHelper())
        eng::Log::emit("quest", "helper " + helper->uniqueId + " \"" + helper->nickName + "\"");
}

void kvMoveAreaLayer::updateFriendSortType() {}
