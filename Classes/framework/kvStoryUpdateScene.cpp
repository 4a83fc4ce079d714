/*
 * Prepares the story download screen: picks the stage, looks up its background, loads the layout
 * with it and zeroes both counters.
 */
#include "framework/kvStoryUpdateScene.h"

#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUpdateLayer.h"

void kvStoryUpdateScene::initScene(void*) {
    // A replay stage of -1 means no replay, so the current stage is used.
    const int replay = kvPlayerStateLink::replayStage();
    const int stage = replay != -1 ? replay : kvPlayerStateLink::currentStage();
    substitution_[1] =
        kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("QuestData_SAreaData", stage, "BG");
    // Must precede addCCBILayer, whose load uses it.
    setPendingSubstitution(&substitution_);
    setPendingRootName("SCENE_CHAPTER");
    updateLayer_ = addCCBILayer<kvUpdateLayer>("SCENE_CHAPTER.ccbi");
    if (!updateLayer_)
        return;
    updateLayer_->setText(UPDATE_TEXT_PERCENT, "0");
    updateLayer_->setText(UPDATE_TEXT_FILE_TOTAL, "0");
}
