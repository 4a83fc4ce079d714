#pragma once

#include "eng/action/ActionInterval.h"

#include <vector>

namespace eng {

// What shows the frames of a frame animation; the sprite implements it with its sprite frames.
class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;
    virtual Ref* currentAnimationFrame() const = 0;
    virtual void showAnimationFrame(Ref* frame) = 0;
};

// A list of frames (retained) shown for delayPerUnit seconds each.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<Ref*>& frames, float delayPerUnit);
    ~Animation() override;

    void addFrame(Ref* frame);
    const std::vector<Ref*>& getFrames() const { return frames_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;

    std::vector<Ref*> frames_;
    float delayPerUnit_ = 0;
    bool restoreOriginalFrame_ = false;
};

// Shows frame i from i × delay on; on a target that cannot show frames it only takes its time.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }

private:
    explicit Animate(Animation* animation);

    Animation* animation_;
    Ref* originalFrame_ = nullptr;
    int shown_ = -1;
};

} // namespace eng
