#pragma once

#include "eng/base/Selectors.h"
#include "eng/layout/AnimationManager.h"
#include "eng/layout/AnimationManagerDelegate.h"
#include "eng/layout/MemberAssigner.h"
#include "eng/layout/NodeLoadedListener.h"
#include "eng/layout/SelectorResolver.h"
#include "eng/node/Layer.h"

#include <string>

// Base of every layer read from a layout file: it holds the file's animation manager, runs its
// sequences now, with a tween or after a delay (each run shows the layer first), and offers the
// reader's five hooks for screens to override.
class kvCCBLayer : public eng::Layer,
                   public eng::MemberAssigner,
                   public eng::SelectorResolver,
                   public eng::NodeLoadedListener,
                   public eng::AnimationManagerDelegate {
public:
    static kvCCBLayer* create();
    kvCCBLayer() = default;
    ~kvCCBLayer() override;
    bool init() override { return eng::Layer::init(); }

    // The reader's hooks; the base binds and resolves nothing.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void setAnimationManager(eng::AnimationManager* manager);
    eng::AnimationManager* getAnimationManager() const { return animationManager_; }

    void runAnimation(const char* name);
    void runAnimation(const char* name, float tween);
    void runAnimation(const char* name, float tween, float delay);
    void runAnimation(float elapsed); // the delayed-run step
    void StopDelayAnimation();
    // Runs the sequence; fn is called on target once when this run completes, after the layer's own
    // completion hook. A run interrupted by another drops it.
    void runAnimationWithCallback(const char* name, eng::Ref* target, eng::SEL_CallFunc fn);

private:
    eng::AnimationManager* animationManager_ = nullptr;
    std::string delayedName_;
    float delayedTween_ = 0.0f;
};
