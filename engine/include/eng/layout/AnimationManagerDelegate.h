#pragma once

namespace eng {

// Told when a timeline sequence has played to its end (interrupted runs are not reported).
class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

} // namespace eng
