#pragma once

#include "framework/kvCCBLayer.h"

// Scene 1, the company logo: the title after 1.5 s, or at once when a touch ends.
class kvLogoLayer : public kvCCBLayer {
public:
    static kvLogoLayer* create();
    ~kvLogoLayer() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void goToNextScene(float dt);

private:
    bool left_ = false;
};
