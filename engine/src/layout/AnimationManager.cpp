/*
 * Plays named timeline sequences on a set of nodes, one at a time, driven by an action that runs
 * on the root node. Setup goes in order: sequences, then their tracks, then recordBaseValues,
 * which stores what properties return to when a run does not animate them. During a run stepRun
 * turns elapsed time into values, first blending from the current pose if a tween was asked for,
 * and complete then tells the delegate and the callback and starts the chained sequence. A
 * process-wide map leads from each watched object to its managers, so that their plain pointers
 * are cleared when it is destroyed.
 */
#include "eng/layout/AnimationManager.h"

#include "TimelineAction.h"
#include "eng/base/Log.h"
#include "eng/layout/AnimationManagerDelegate.h"
#include "eng/layout/SpriteLoader.h"
#include "eng/node/Node.h"
#include "eng/node/Sprite.h"
#include "eng/texture/SpriteFrame.h"
#include "eng/time/Duration.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace eng {

namespace {

// Nodes and roots the managers point at without owning them; a destroyed one is forgotten.
std::unordered_map<const Ref*, std::vector<AnimationManager*>>& watched() {
    static std::unordered_map<const Ref*, std::vector<AnimationManager*>> map;
    return map;
}

// Walks the whole map, since a manager may be listed under many objects; entries whose list
// becomes empty are removed as well.
void unwatchAll(AnimationManager* manager) {
    auto& map = watched();
    for (auto it = map.begin(); it != map.end();) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), manager), list.end());
        it = list.empty() ? map.erase(it) : std::next(it);
    }
}

// Rounds before clamping, so 254.6 gives 255 and -3 gives 0 instead of wrapping around.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

AnimationManager* AnimationManager::create(Node* root) {
    auto* manager = new AnimationManager(root);
    manager->autorelease();
    return manager;
}

// The destroy hook is installed once for all managers, on first use. Watching the same object
// twice adds no second entry, so forget is called once per manager.
void AnimationManager::watch(const Ref* object) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Ref::addDestroyHook(&AnimationManager::onDestroyed);
    }
    auto& list = watched()[object];
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

void AnimationManager::onDestroyed(Ref* object) {
    auto& map = watched();
    if (map.empty())
        return;
    auto it = map.find(object);
    if (it == map.end())
        return;
    // The list is moved out and its entry erased before the calls, so nothing that forget sets off
    // can change the list being walked.
    std::vector<AnimationManager*> managers = std::move(it->second);
    map.erase(it);
    for (AnimationManager* manager : managers)
        manager->forget(object);
}

AnimationManager::AnimationManager(Node* root) : root_(root) {
    if (root_)
        watch(root_);
}

AnimationManager::~AnimationManager() {
    // The root may be in its own destructor here (it holds this manager), so the action is only
    // marked done; the action manager drops it.
    if (action_) {
        action_->detach();
        action_->release();
        action_ = nullptr;
    }
    unwatchAll(this);
}

bool AnimationManager::addSequence(const std::string& name, float length, const std::string& chain) {
    // Written as a negation so that a NaN length is refused along with negative ones; zero is
    // allowed. Names must be unique because runs look sequences up by name.
    if (find(name) || !(length >= 0))
        return false;
    sequences_.push_back(Sequence{name, length, chain, {}});
    sequenceNames_.push_back(name);
    return true;
}

// Tracks and base values refer to nodes by index. A destroyed node leaves a null in its slot, so
// the other indices stay valid and slots must not be removed or reordered.
int AnimationManager::nodeIndex(Node* node) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i] == node)
            return static_cast<int>(i);
    }
    nodes_.push_back(node);
    watch(node);
    return static_cast<int>(nodes_.size() - 1);
}

bool AnimationManager::addTrack(const std::string& sequence, Node* node, const TimelineTrack& track) {
    auto it = std::find_if(sequences_.begin(), sequences_.end(),
                           [&](const Sequence& s) { return s.name == sequence; });
    if (it == sequences_.end() || !node)
        return false;
    int index = nodeIndex(node);
    it->entries.push_back(Entry{index, track});
    // One base value is kept per node and property, shared by all sequences. It stays unknown, and
    // is not restored, until recordBaseValues has run.
    if (!baseOf(index, track.property()))
        bases_.push_back(Base{index, track.property(), Value{}, false, {}});
    return true;
}

// Reads the nodes as they are now, so it belongs after the last addTrack and before the first run;
// later on it would store animated values.
void AnimationManager::recordBaseValues() {
    for (Base& base : bases_) {
        Node* node = nodes_[base.node];
        if (!node)
            continue;
        if (base.property == Property::Frame) {
            auto* sprite = dynamic_cast<Sprite*>(node);
            SpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
            base.frame = frame;
            // A sprite without a frame, or a node that is no sprite, has nothing to restore and
            // remains unknown.
            base.known = frame != nullptr;
            continue;
        }
        base.value = readValue(node, base.property);
        base.known = true;
    }
}

// The result points into sequences_, and running_ holds such a pointer for as long as a run lasts.
const AnimationManager::Sequence* AnimationManager::find(const std::string& name) const {
    for (const Sequence& s : sequences_) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

const AnimationManager::Base* AnimationManager::baseOf(int node, Property property) const {
    for (const Base& b : bases_) {
        if (b.node == node && b.property == property)
            return &b;
    }
    return nullptr;
}

bool AnimationManager::hasSequence(const std::string& name) const {
    return find(name) != nullptr;
}

const char* AnimationManager::getRunningSequenceName() const {
    return running_ ? running_->name.c_str() : nullptr;
}

float AnimationManager::getSequenceDuration(const std::string& name) const {
    const Sequence* s = find(name);
    return s ? s->length : 0;
}

void AnimationManager::setDelegate(AnimationManagerDelegate* delegate) {
    delegate_ = delegate;
    // Only a delegate that is also a Ref can be watched. For any other kind, the owner has to call
    // setDelegate(nullptr) before the delegate dies.
    delegateObject_ = dynamic_cast<const Ref*>(delegate);
    if (delegateObject_)
        watch(delegateObject_);
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name) {
    run(name, 0, false, {});
}

void AnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween) {
    run(name, tween, false, {});
}

void AnimationManager::runAnimationsForSequenceNamed(const std::string& name, Ref* target,
                                                     SEL_CallFunc callback) {
    run(name, 0, false, Callback{target, callback});
}

void AnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween,
                                                                  Ref* target, SEL_CallFunc callback) {
    run(name, tween, false, Callback{target, callback});
}

void AnimationManager::runReverseAnimations(const std::string& name) {
    run(name, 0, true, {});
}

// Ends the current run without completing it: the callback is dropped, and neither the delegate
// nor the chain is triggered.
void AnimationManager::stopRun() {
    runCallback_ = {};
    if (!action_)
        return;
    TimelineAction* action = action_;
    // The fields are cleared before the root is asked to stop the action, so a runStopped call
    // arriving from there no longer matches action_ and does not release it a second time.
    action_ = nullptr;
    running_ = nullptr;
    action->detach();
    if (root_)
        root_->stopAction(action);
    action->release();
}

// An unknown name or a lost root returns before stopRun, so the sequence already playing goes on
// undisturbed.
void AnimationManager::run(const std::string& name, float tween, bool reverse, Callback callback) {
    const Sequence* seq = find(name);
    if (!seq) {
        Log::emit("layout", "no timeline sequence \"" + name + "\"");
        return;
    }
    if (!root_)
        return;
    stopRun();
    // Lets complete detect that the delegate or callback has started a run of its own.
    ++generation_;

    // Properties that only other sequences animate go back to the values the file gave them.
    for (const Base& base : bases_) {
        Node* node = nodes_[base.node];
        if (!node || !base.known)
            continue;
        bool animatedHere = std::any_of(seq->entries.begin(), seq->entries.end(), [&](const Entry& e) {
            return e.node == base.node && e.track.property() == base.property;
        });
        if (!animatedHere)
            applyBase(node, base);
    }

    running_ = seq;
    reverse_ = reverse;
    if (callback.target && callback.function) {
        runCallback_ = callback;
        watch(callback.target);
    }
    tweenNanos_ = nanosFromSeconds(tween);
    lengthNanos_ = nanosFromSeconds(seq->length);
    elapsedNanos_ = 0;
    // No real key has index -2, so the first unforced pass after a tween still applies a discrete
    // track that has reached a key.
    lastKey_.assign(seq->entries.size(), -2);
    tweenFrom_.assign(seq->entries.size(), Value{});
    // The tween starts from the pose left after the base values were put back. Without a tween the
    // opening pose is applied right here rather than on the first step; in reverse that is the
    // pose at the sequence's end.
    if (tweenNanos_ > 0) {
        for (size_t i = 0; i < seq->entries.size(); ++i) {
            Node* node = nodes_[seq->entries[i].node];
            if (node)
                tweenFrom_[i] = readValue(node, seq->entries[i].track.property());
        }
    } else {
        applyAtTime(reverse ? seq->length : 0, true);
    }

    action_ = TimelineAction::create(this);
    // The manager holds its own reference to the action; stopRun, runStopped, complete, forget or
    // the destructor gives it up.
    action_->retain();
    root_->runAction(action_);
}

// Continuous properties are set on every pass, discrete ones only when their key index changes or
// force is set. That avoids looking up the same sprite frame at each step.
void AnimationManager::applyAtTime(float time, bool force) {
    const Sequence* seq = running_;
    for (size_t i = 0; i < seq->entries.size(); ++i) {
        const Entry& e = seq->entries[i];
        Node* node = nodes_[e.node];
        if (!node)
            continue;
        Property property = e.track.property();
        if (!TimelineTrack::isDiscrete(property)) {
            applyValue(node, property, e.track.valueAt(time));
        } else {
            int key = e.track.keyIndexAt(time);
            if (key == lastKey_[i] && !force)
                continue;
            lastKey_[i] = key;
            if (key >= 0) {
                applyValue(node, property, e.track.keys()[key].value);
            } else if (const Base* base = baseOf(e.node, property); base && base->known) {
                applyBase(node, *base);
            }
        }
        // A setter that started another run of this manager ends this pass.
        if (running_ != seq)
            return;
    }
}

// Works in whole nanoseconds, with negative steps counted as zero. For a 0.2 s tween and a 1 s
// sequence, 0.5 s elapsed means 0.3 s played: time is 0.3 forwards and 0.7 in reverse. Steps from
// an action that is no longer current are ignored.
void AnimationManager::stepRun(TimelineAction* action, std::int64_t dtNanos) {
    if (!action || action != action_ || !running_)
        return;
    elapsedNanos_ += std::max<std::int64_t>(dtNanos, 0);
    const Sequence* seq = running_;
    if (elapsedNanos_ < tweenNanos_) {
        // The branch is entered only with a positive tween length, so the division is never by
        // zero. After 0.05 s of a 0.2 s tween, progress is 0.25.
        float progress = static_cast<float>(static_cast<double>(elapsedNanos_) / tweenNanos_);
        float start = reverse_ ? seq->length : 0;
        for (size_t i = 0; i < seq->entries.size(); ++i) {
            const Entry& e = seq->entries[i];
            Node* node = nodes_[e.node];
            // Discrete properties cannot be blended; they keep their value until the tween is
            // over.
            if (!node || TimelineTrack::isDiscrete(e.track.property()))
                continue;
            applyValue(node, e.track.property(),
                       TimelineTrack::interpolate(e.track.property(), tweenFrom_[i], e.track.valueAt(start),
                                                  progress));
        }
        return;
    }
    std::int64_t played = elapsedNanos_ - tweenNanos_;
    float time;
    // A step that overshoots is pinned to the exact end: 1.2 s played of a 1 s sequence is sampled
    // at 1 s, or at 0 in reverse, so the final pose is not missed.
    if (played >= lengthNanos_)
        time = reverse_ ? 0 : seq->length;
    else {
        float t = secondsFromNanos(played);
        time = reverse_ ? seq->length - t : t;
    }
    applyAtTime(time, false);
    // Setters called by applyAtTime may have stopped or replaced the run. The action is compared
    // too, because a restart of the same sequence leaves running_ equal to seq.
    if (running_ == seq && action_ == action && played >= lengthNanos_)
        complete();
}

// Handles a stop that did not come from stopRun, which has already cleared action_ by the time the
// root is told.
void AnimationManager::runStopped(TimelineAction* action) {
    if (action != action_)
        return;
    action_ = nullptr;
    running_ = nullptr;
    // The action manager is still using it.
    action->autorelease();
}

void AnimationManager::complete() {
    // The delegate or the callback may drop the last outside reference to this manager while the
    // function still needs its members.
    RefPtr<AnimationManager> keepAlive(this);
    const Sequence* seq = running_;
    // Name and chain are copied and the run's fields cleared before any outside code is called, so
    // that code can start a new run from a clean state.
    std::string name = seq->name;
    std::string chain = seq->chain;
    running_ = nullptr;
    TimelineAction* action = action_;
    action_ = nullptr;
    action->finish();
    action->release();

    // Kept where a destroyed target is forgotten; a run the delegate starts has its own slot.
    endingCallback_ = std::exchange(runCallback_, {});

    // If it was 7 and the delegate starts a run, it becomes 8 and the chain is skipped.
    unsigned long generation = generation_;
    if (delegate_)
        delegate_->completedAnimationSequenceNamed(name.c_str());
    // The target is checked only now because the delegate may have destroyed it, in which case
    // forget has emptied the slot. The slot is also emptied before the call, so a completion
    // nested inside it finds no old callback.
    if (endingCallback_.target) {
        Callback callback = endingCallback_;
        endingCallback_ = {};
        (callback.target->*callback.function)();
    }
    // A run started by the delegate or the callback is kept.
    if (generation == generation_ && !chain.empty())
        run(chain, 0, false, {});
}

// One object can fill several roles, such as root and animated node, so each role is checked
// without an early return.
void AnimationManager::forget(const Ref* object) {
    if (delegateObject_ && object == delegateObject_) {
        delegate_ = nullptr;
        delegateObject_ = nullptr;
    }
    if (object == runCallback_.target)
        runCallback_ = {};
    if (object == endingCallback_.target)
        endingCallback_ = {};
    if (object == root_) {
        root_ = nullptr;
        // The root's actions died with it.
        if (action_) {
            // The action is detached and released without calling stopAction on the root, which is
            // already being destroyed.
            action_->detach();
            action_->release();
            action_ = nullptr;
        }
        running_ = nullptr;
    }
    for (Node*& node : nodes_) {
        if (node == object)
            node = nullptr;
    }
}

// Packs a property into the shared value: x and y, or r, g and b, in the first slots, and
// visibility in the flag. Frames come back empty, as their base is kept as a frame object in Base.
AnimationManager::Value AnimationManager::readValue(Node* node, Property property) const {
    Value v;
    switch (property) {
    case Property::Position:
        v.v[0] = node->getPosition().x;
        v.v[1] = node->getPosition().y;
        break;
    case Property::Scale:
        v.v[0] = node->getScaleX();
        v.v[1] = node->getScaleY();
        break;
    case Property::Rotation:
        v.v[0] = node->getRotation();
        break;
    case Property::Opacity:
        v.v[0] = node->getOpacity();
        break;
    case Property::Color:
        v.v[0] = node->getColor().r;
        v.v[1] = node->getColor().g;
        v.v[2] = node->getColor().b;
        break;
    case Property::Visible:
        v.flag = node->isVisible();
        break;
    case Property::Frame:
        break;
    }
    return v;
}

void AnimationManager::applyValue(Node* node, Property property, const Value& v) {
    switch (property) {
    case Property::Position:
        node->setPosition(Point(v.v[0], v.v[1]));
        break;
    case Property::Scale:
        node->setScaleX(v.v[0]);
        node->setScaleY(v.v[1]);
        break;
    case Property::Rotation:
        node->setRotation(v.v[0]);
        break;
    case Property::Opacity:
        node->setOpacity(toByte(v.v[0]));
        break;
    case Property::Color:
        node->setColor(Color3B(toByte(v.v[0]), toByte(v.v[1]), toByte(v.v[2])));
        break;
    case Property::Visible:
        node->setVisible(v.flag);
        break;
    case Property::Frame:
        // A missing image is logged and playback goes on; a node that is not a sprite is passed
        // over silently.
        if (auto* sprite = dynamic_cast<Sprite*>(node);
            sprite && !SpriteLoader::showImage(sprite, v.image, v.sheet))
            Log::emit("layout", "timeline frame \"" + v.image + "\" is missing");
        break;
    }
}

// A base frame is restored from the stored object, not by name as a key's frame is, since
// readValue yields no image name for it.
void AnimationManager::applyBase(Node* node, const Base& base) {
    if (base.property != Property::Frame) {
        applyValue(node, base.property, base.value);
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (auto* frame = dynamic_cast<SpriteFrame*>(base.frame.get()))
            sprite->setDisplayFrame(frame);
    }
}

} // namespace eng
