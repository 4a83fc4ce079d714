/*
 * Shows the update screen and passes progress texts to its kvUpdateLayer. initScene creates the
 * layer and starts the version check by timer; the other methods fill in story details afterwards
 * and do nothing to the screen if the layer failed to load.
 */
#include "framework/kvUpdateScene.h"

#include "data/kvSqlite3Mgr.h"
#include "data/kvUpdateLayer.h"

void kvUpdateScene::initScene(void*) {
    setPendingRootName("SCENE_DATA_UPDATE_LAYER");
    updateLayer_ = addCCBILayer<kvUpdateLayer>("SCENE_DATA_UPDATE.ccbi");
    if (!updateLayer_)
        return;
    updateLayer_->setText(UPDATE_TEXT_PERCENT, "0");
    updateLayer_->setText(UPDATE_TEXT_FILE_TOTAL, "0");
    updateLayer_->setText(UPDATE_TEXT_HEADING,
                          kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_DATA_UPDATE_LABLE"));
    updateLayer_->setText(UPDATE_TEXT_STATUS, "version check...");
    // The layer's own timer starts the check 2 seconds later, so this method returns before any
    // checking begins.
    updateLayer_->scheduleOnce(eng_schedule_selector(kvUpdateLayer::checkVersionAfterDelay), 2.0f);
}

void kvUpdateScene::setUpdateStart(bool download) {
    if (!updateLayer_)
        return;
    // storyUpdate and storyNumber are plain public fields read here, so the caller must set them
    // before this call.
    if (storyUpdate) {
        updateLayer_->setDownloadNeeded(download);
        updateLayer_->setText(UPDATE_TEXT_STATUS, "story checking...");
        updateLayer_->setStoryDownload();
        if (download)
            updateLayer_->setStoryNumber(storyNumber);
    } else {
        updateLayer_->setText(UPDATE_TEXT_STATUS, "version check...");
    }
}

void kvUpdateScene::setAreaInfomation(int largeArea, int stage) {
    // The indices are stored even without a layer; only the texts need one.
    largeAreaIndex = largeArea;
    stageIndex = stage;
    if (!updateLayer_)
        return;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    updateLayer_->setText(UPDATE_TEXT_CHAPTER_NUM, db->getTableDataByTableNameAndIndex(
                                                       "QuestData_AreaData", largeArea, "Chapter_Name"));
    updateLayer_->setText(UPDATE_TEXT_CHAPTER_NAME,
                          db->getTableDataByTableNameAndIndex("QuestData_SAreaData", stage, "Name"));
}
