/*
 * Holds retained frames and plays them on a node that is an AnimationTarget. Animate picks a frame
 * from the elapsed fraction and shows it only when it changes. If the animation asks for it, the
 * frame seen at start is kept and put back on stop.
 */
#include "eng/action/Animation.h"

#include "eng/node/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerUnit) {
    Animation* a = create();
    for (Ref* f : frames)
        a->addFrame(f);
    a->delayPerUnit_ = delayPerUnit;
    return a;
}

Animation::~Animation() {
    for (Ref* f : frames_)
        f->release();
}

void Animation::addFrame(Ref* frame) {
    if (!frame)
        return;
    frame->retain();
    frames_.push_back(frame);
}

// The length is read once here, so frames added later shorten the time each one is shown instead
// of extending the action.
Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), animation_(animation) {
    animation_->retain();
}

Animate::~Animate() {
    if (originalFrame_)
        originalFrame_->release();
    animation_->release();
}

Animate* Animate::create(Animation* animation) {
    if (!animation)
        return nullptr;
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update shows its frame even if that is frame 0.
    shown_ = -1;
    if (originalFrame_) {
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    if (auto* at = dynamic_cast<AnimationTarget*>(target); at && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = at->currentAnimationFrame();
        if (originalFrame_)
            originalFrame_->retain();
    }
}

void Animate::stop() {
    // The frame must go back before the base stop, which clears target_.
    if (auto* at = dynamic_cast<AnimationTarget*>(target_); at && originalFrame_)
        at->showAnimationFrame(originalFrame_);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* at = dynamic_cast<AnimationTarget*>(target_);
    const auto& frames = animation_->getFrames();
    if (!at || frames.empty())
        return;
    const int count = static_cast<int>(frames.size());
    // With four frames, 0.5 gives frame 2, while 1 gives 4 and is clamped to the last frame, 3.
    const int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(count))), 0, count - 1);
    if (index != shown_) {
        shown_ = index;
        at->showAnimationFrame(frames[static_cast<size_t>(index)]);
    }
}

} // namespace eng
