#pragma once

#include "framework/kvCCBIScene.h"

class kvUpdateLayer;

// The data update (43); its story variant is kvStoryUpdateScene.
class kvUpdateScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    // Called right after the scene was created; the argument says whether story files are fetched.
    void setUpdateStart(bool download);
    void setAreaInfomation(int largeAreaIndex, int stageIndex);
    kvUpdateLayer* getUpdateLayer() const { return updateLayer_; }

    bool storyUpdate = false;
    int storyNumber = 0;
    int largeAreaIndex = 0;
    int stageIndex = 0;

protected:
    kvUpdateLayer* updateLayer_ = nullptr;
};
