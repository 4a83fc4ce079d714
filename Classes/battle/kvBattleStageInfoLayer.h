#pragma once

#include "framework/kvCCBLayer.h"

// The wave banner: "wave w of c" as two numbers the banner's timeline shows.
class kvBattleStageInfoLayer : public kvCCBLayer {
public:
    static kvBattleStageInfoLayer* create();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    // The banner takes no touches.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void setStageInfo(int wave, int count);
    int getWave() const { return wave_; }
    int getCount() const { return count_; }

private:
    eng::Node* waveText_ = nullptr;
    eng::Node* countText_ = nullptr;
    int wave_ = 0, count_ = 0;
};
