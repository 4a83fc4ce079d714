/*
 * Brings a test to the quest map: the constructor starts the first scene, enterMap signs in and
 * changes to the map, and layer() then finds the live layer.
 */
#include "QuestEnv.h"

#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvMoveAreaLayer.h"

#include <gtest/gtest.h>

#include <ctime>

QuestEnv::QuestEnv() {
    startFirstScene();
    kvUserHelperMgr::Instance()->reset();
}

QuestEnv::~QuestEnv() {
    closePopup();
    kvUserHelperMgr::Instance()->reset();
}

void QuestEnv::enterMap(const std::string& fixturesDir) {
    ASSERT_NO_FATAL_FAILURE(signIn(fixturesDir));
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
    // Lets the scene change finish on the virtual clock; layer() is checked right after.
    harness.advance(0.5);
    ASSERT_NE(layer(), nullptr);
}

kvMoveAreaLayer* QuestEnv::layer() const {
    return kvMoveAreaLayer::getLiveLayer();
}

void QuestEnv::alter(const std::string& sql) {
    env.box.alterDatabase(sql);
}

int QuestEnv::localDay(int offsetDays) {
    const std::time_t at = std::time(nullptr) + static_cast<std::time_t>(offsetDays) * 86400;
    std::tm tm{};
    ::localtime_r(&at, &tm);
    // tm counts years from 1900 and months from 0, so 9 March 2024 gives 20240309.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

void QuestEnv::addRunningAreaEvent(int kind, int area) {
    kvEventMgr::Instance()->addAreaEvent(localDay(-1), localDay(1), 0, 24, kind, area);
}
