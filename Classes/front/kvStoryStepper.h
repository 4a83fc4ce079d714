#pragma once

#include "eng/base/Ref.h"

#include <functional>
#include <map>
#include <string>

namespace eng {
class AnimationManager;
class MenuItem;
class Node;
} // namespace eng
class kvCCBLayer;

// Steps one story: the numbered timelines "1", "2", ... of a story layout, moved on by a tap or
// NEXT, back by PREV, chained while a touch is held (the scheduler's time scale rising with it) or
// after SKIP, with the music of the row's steps. A story layer owns one: it binds the controls,
// forwards its touches and the story's timeline ends, and says where the story leads at its end.
// Whatever way the stepper goes (its end, its destruction), the time scale returns to 1.0.
class kvStoryStepper : public eng::Ref {
public:
    // What the two story screens do differently.
    struct Options {
        // SKIP goes off with NEXT and PREV when the story ends.
        bool disableSkipAtEnd = true;
        // The end also drops the sprite frames nothing uses (the engine's caches are always purged).
        bool purgeSpriteFrames = true;
    };
    // The layer's bound controls; any may be missing.
    struct Controls {
        eng::MenuItem* prev = nullptr;
        eng::MenuItem* next = nullptr;
        eng::MenuItem* skip = nullptr;
        eng::Node* nextGroup = nullptr;
        eng::Node* endGroup = nullptr;
    };
    // A row of "BattleData_Scenario".
    struct Row {
        std::string chapterNumber, chapterTitle, layout;
        std::string steps[3], music[3];
    };

    // owner: the story layer (not retained; it owns the stepper). onEnd: called when a step is
    // asked for past the last one, or the story cannot be read; it is expected to call finish().
    static kvStoryStepper* create(kvCCBLayer* owner, Options options, std::function<void()> onEnd);
    ~kvStoryStepper() override;

    void setControls(const Controls& controls) { controls_ = controls; }
    // The row of story n; false when the table has none.
    static bool readRow(int story, Row& row);
    // The step -> music path map of a row ("sounds/" + file; a later pair of one step replaces
    // an earlier one; "" and "0" are no step; a file name that is not plain is no music).
    static std::map<int, std::string> musicMapOf(const Row& row);

    // Music volume 1.0; the music map; the story layout read with a plain reader behind the
    // owner's buttons (z -1) with the tiled background behind it (z -2); step "1" started; the
    // music of step 1 or the configured default, looping. False (and onEnd called) when the
    // layout cannot be read or its name is not plain.
    bool load(const Row& row);

    // The screen's inputs.
    void next(bool fromButton); // a tap or a chain: fromButton false
    void prev();
    void skip();
    void touchBegan(); // acts only while NEXT is enabled
    void touchEnded();
    void increaseSpeed();
    void decreaseSpeed();
    // The story's timeline ended (the owner forwards its completion delegate call).
    void sequenceEnded(const char* name);

    // Leaving the story: touch off, the buttons off, both speed timers stopped, time scale and
    // music volume 1.0, the story faded out over 0.5 s, effect 58, the caches purged.
    void finish();
    // Both speed timers stopped, speed and time scale 1.0 (the owner calls it when it leaves).
    void stopSpeed();

    int currentStep() const { return currentStep_; }
    bool isHeld() const { return held_; }
    bool isReverse() const { return reverse_; }
    float speed() const { return speed_; }
    bool hasStep(int n) const;
    const std::map<int, std::string>& musicMap() const { return music_; }
    eng::Node* storyRoot() const { return story_; }
    eng::AnimationManager* storyAnimations() const { return animations_; }

    static constexpr float kSpeedInterval = 0.5f;
    static constexpr float kMaxSpeed = 3.0f;

private:
    kvStoryStepper(kvCCBLayer* owner, Options options, std::function<void()> onEnd);
    void increaseTick(float dt);
    void decreaseTick(float dt);
    void stopTimers();
    void setButtons(bool prev, bool next, bool skip);
    void playMusicOf(int step);
    void ended();

    kvCCBLayer* owner_;
    Options options_;
    std::function<void()> onEnd_;
    Controls controls_;
    int currentStep_ = 0;
    bool reverse_ = false;
    std::map<int, std::string> music_;
    eng::Node* story_ = nullptr;                  // retained
    eng::AnimationManager* animations_ = nullptr; // retained
    bool held_ = false;
    float speed_ = 1.0f;
    bool ending_ = false;
};
