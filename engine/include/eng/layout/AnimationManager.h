#pragma once

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"
#include "eng/layout/TimelineTrack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class AnimationManagerDelegate;
class Node;
class TimelineAction;

// Plays the named timeline sequences of one layout file. A run is an action of the root node, so it
// waits while the root is off stage and follows the scheduler's time scale. The end of a run is
// reported in a later frame, never inside the call that started it: the running name is cleared, the
// delegate is told, then the run's own completion callback, then the chained sequence starts. A run
// that is replaced or stopped reports nothing, and its callback is dropped.
class AnimationManager : public Ref {
public:
    // The root is not retained (it holds the manager as its user object).
    static AnimationManager* create(Node* root);
    ~AnimationManager() override;

    // Building, by the layout reader. A chain of "" means none.
    bool addSequence(const std::string& name, float length, const std::string& chain = "");
    // Adds a node's track to a sequence (the node is not retained; a destroyed node is skipped).
    bool addTrack(const std::string& sequence, Node* node, const TimelineTrack& track);
    // Takes the current values of every animated property as the values restored when a sequence
    // that does not animate them runs.
    void recordBaseValues();

    void runAnimationsForSequenceNamed(const std::string& name);
    // The animated properties move from their current values to the sequence's start over tween
    // seconds; the sequence then plays.
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween);
    // The same runs with a callback that belongs to this run alone: called once on target, right
    // after the delegate, when this run ends (target not retained, forgotten when destroyed). An
    // unknown name starts nothing and arms nothing.
    void runAnimationsForSequenceNamed(const std::string& name, Ref* target, SEL_CallFunc callback);
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween, Ref* target,
                                                    SEL_CallFunc callback);
    // The sequence's keys from its end back to its start, over its length.
    void runReverseAnimations(const std::string& name);
    bool hasSequence(const std::string& name) const;
    // Null while no run is in progress.
    const char* getRunningSequenceName() const;
    // The sequence's length in seconds; 0 for an unknown name.
    float getSequenceDuration(const std::string& name) const;
    const std::vector<std::string>& getSequenceNames() const { return sequenceNames_; }

    // Not retained; a delegate that is an engine object is forgotten when it is destroyed.
    void setDelegate(AnimationManagerDelegate* delegate);
    AnimationManagerDelegate* getDelegate() const { return delegate_; }
    Node* getRootNode() const { return root_; }

    // Driven by the run's action.
    void stepRun(TimelineAction* action, std::int64_t dtNanos);
    void runStopped(TimelineAction* action);

private:
    using Property = TimelineTrack::Property;
    using Value = TimelineTrack::Value;

    struct Entry {
        int node;
        TimelineTrack track;
    };
    struct Sequence {
        std::string name;
        float length = 0;
        std::string chain;
        std::vector<Entry> entries;
    };
    struct Base {
        int node;
        Property property;
        Value value;
        bool known = false;
        RefPtr<Ref> frame; // frame tracks: the sprite frame shown after reading
    };

    explicit AnimationManager(Node* root);
    const Sequence* find(const std::string& name) const;
    int nodeIndex(Node* node);
    struct Callback {
        Ref* target = nullptr;
        SEL_CallFunc function = nullptr;
    };
    void run(const std::string& name, float tween, bool reverse, Callback callback);
    void stopRun();
    void applyAtTime(float sequenceTime, bool force);
    void complete();
    void watch(const Ref* object);
    void forget(const Ref* object);
    static void onDestroyed(Ref* object);

    Value readValue(Node* node, Property property) const;
    void applyValue(Node* node, Property property, const Value& value);
    void applyBase(Node* node, const Base& base);
    const Base* baseOf(int node, Property property) const;

    Node* root_;
    std::vector<Node*> nodes_; // null once destroyed
    std::vector<Sequence> sequences_;
    std::vector<std::string> sequenceNames_;
    std::vector<Base> bases_;
    AnimationManagerDelegate* delegate_ = nullptr;
    const Ref* delegateObject_ = nullptr; // the delegate as an engine object, when it is one

    // The run in progress.
    const Sequence* running_ = nullptr;
    bool reverse_ = false;
    std::int64_t tweenNanos_ = 0, lengthNanos_ = 0, elapsedNanos_ = 0;
    std::vector<Value> tweenFrom_; // per entry of the running sequence
    std::vector<int> lastKey_;     // discrete entries: the key last applied (-1 base, -2 none yet)
    TimelineAction* action_ = nullptr;
    Callback runCallback_;    // of the run in progress
    Callback endingCallback_; // of the run whose end is being reported, until it is called
    unsigned long generation_ = 0;
};

} // namespace eng
