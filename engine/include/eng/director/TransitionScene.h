#pragma once

#include "eng/node/Scene.h"

namespace eng {

// A scene that plays the change from the outgoing scene to the incoming one. While it runs, the
// director's running scene is the transition. When its own action ends it marks itself finished and
// the director swaps in the incoming scene at the next scene step.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void visit() override;
    void cleanup() override;

    // Called by the director: the outgoing scene leaves, the incoming one is told the change is over
    // and the touch dispatch is switched on. Returns the incoming scene (still retained by the caller
    // of this function's result: the transition hands over its reference).
    Scene* completeSwap();

protected:
    TransitionScene();
    bool initWithDuration(float duration, Scene* scene);
    // Runs when the transition becomes the running scene.
    virtual void startTransition() = 0;
    void showInScene();
    void finish();

private:
    friend class Director;
    void setOutScene(Scene* out);

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0;
    bool inShown_ = false;
    bool finished_ = false;
    bool swapped_ = false;
};

} // namespace eng
