/*
 * Runs a scene change as one timed action sequence: wait half the duration, show the new scene,
 * wait the other half, mark the transition finished.
 */
#include "eng/director/FadeTransition.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"

namespace eng {

FadeTransition* FadeTransition::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::black());
}

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new FadeTransition();
    // Initialisation refuses a null scene. The object is not yet in the autorelease pool at this
    // point, so it is deleted directly.
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->fadeColor_ = color;
    t->autorelease();
    return t;
}

void FadeTransition::startTransition() {
    const float half = getDuration() / 2;
    runAction(Sequence::create(
        {DelayTime::create(half), CallFunc::create(this, eng_callfunc_selector(FadeTransition::onHalfway)),
         DelayTime::create(half), CallFunc::create(this, eng_callfunc_selector(FadeTransition::onEnd))}));
}

void FadeTransition::onHalfway() {
    showInScene();
}

void FadeTransition::onEnd() {
    finish();
}

} // namespace eng
