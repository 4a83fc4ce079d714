#pragma once

#include "eng/director/TransitionScene.h"

namespace eng {

// Through black: the outgoing scene shows for the first half, the incoming one for the second.
class FadeTransition : public TransitionScene {
public:
    static FadeTransition* create(float duration, Scene* scene);
    static FadeTransition* create(float duration, Scene* scene, const Color3B& color);
    const Color3B& getFadeColor() const { return fadeColor_; }

protected:
    void startTransition() override;

private:
    FadeTransition() = default;
    void onHalfway();
    void onEnd();

    Color3B fadeColor_ = Color3B::black();
};

} // namespace eng
