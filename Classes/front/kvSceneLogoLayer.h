#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

// Scene 0: the logo, then the start-up chain: the server configuration with its maintenance and
// client-version gates (step 0), the resource version file (step 2) and the routing (step 3).
// A failed step shows a retry popup whose OK resumes at that step.
class kvSceneLogoLayer : public kvCCBLayer {
public:
    static kvSceneLogoLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void TryToSetGameConfig();
    void SetGameConfig(float dt);
    // True when the decision was stored in "gotoUpdate".
    bool network_checkVersion();
    void showMaintenancePopup(float dt = 0);
    void showClientUpdatePopup();
    void showTwitterPopup();

    int getConfigStep() const { return configStep; }

private:
    void showRetryPopup(const std::string& contents);
    void route();

    int configStep = 0;
};
