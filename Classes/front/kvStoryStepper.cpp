/*
 * Plays a story as numbered timelines, with sequenceEnded() as the hub: next(), prev() and skip()
 * start a timeline or wait for the running one, and currentStep_ moves only when a timeline
 * reports its end. held_ decides whether that end starts the next step at once, and reverse_
 * whether it counts back. Two repeating ticks move speed_ towards 3.0 or 1.0 and copy it to the
 * scheduler's time scale. ending_ closes the inputs, so onEnd_ runs at most once.
 */
#include "front/kvStoryStepper.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"

#include "eng/action/ActionInterval.h"
#include "eng/audio/AudioEngine.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/sched/Scheduler.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr const char* kBackground = "images/CD_COM_UI_2_0001.png";

eng::Scheduler* scheduler() {
    return eng::Director::instance()->getScheduler();
}

void setTimeScale(float scale) {
    scheduler()->setTimeScale(scale);
}

// A step name ("1", "2", ...) as its number; 0 for anything else.
int stepNumber(const char* name) {
    if (!name)
        return 0;
    const std::string text = name;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12" gives 12, while "1a", "-3", an empty text and a number
    // too large for int all give 0.
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return 0;
    return value;
}

std::string stepName(int n) {
    return std::to_string(n);
}

} // namespace

kvStoryStepper* kvStoryStepper::create(kvCCBLayer* owner, Options options, std::function<void()> onEnd) {
    auto* stepper = new kvStoryStepper(owner, options, std::move(onEnd));
    stepper->autorelease();
    return stepper;
}

kvStoryStepper::kvStoryStepper(kvCCBLayer* owner, Options options, std::function<void()> onEnd)
    : owner_(owner), options_(options), onEnd_(std::move(onEnd)) {}

kvStoryStepper::~kvStoryStepper() {
    // The time scale is the whole game's: a story left mid-hold must not keep it running fast.
    stopTimers();
    setTimeScale(1.0f);
    if (animations_) {
        // The manager may outlive this stepper if something else retains it, so it loses its
        // delegate before the release.
        animations_->setDelegate(nullptr);
        animations_->release();
    }
    if (story_)
        story_->release();
}

bool kvStoryStepper::readRow(int story, Row& row) {
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string table = "BattleData_Scenario";
    // The row is cleared first, so a story without a layout leaves no values of an earlier read
    // behind.
    row = Row{};
    row.layout = db->getTableDataByTableNameAndIndex(table, story, "CCBI");
    if (row.layout.empty())
        return false;
    row.chapterNumber = db->getTableDataByTableNameAndIndex(table, story, "ChapterNumber");
    row.chapterTitle = db->getTableDataByTableNameAndIndex(table, story, "ChapterTitle");
    for (int i = 0; i < 3; ++i) {
        row.steps[i] = db->getTableDataByTableNameAndIndex(table, story, "Ani" + std::to_string(i + 1));
        row.music[i] = db->getTableDataByTableNameAndIndex(table, story, "BGM" + std::to_string(i + 1));
    }
    return true;
}

std::map<int, std::string> kvStoryStepper::musicMapOf(const Row& row) {
    std::map<int, std::string> map;
    for (int i = 0; i < 3; ++i) {
        const std::string& step = row.steps[i];
        if (step.empty() || step == "0")
            continue;
        // With plain file names, steps "1", "0", "3" and music a, b, c give 1 -> "sounds/a" and 3
        // -> "sounds/c"; the middle pair is dropped.
        const int n = stepNumber(step.c_str());
        if (n < 1 || !isPlainImageName(row.music[i]))
            continue;
        map[n] = "sounds/" + row.music[i];
    }
    return map;
}

bool kvStoryStepper::hasStep(int n) const {
    return animations_ && n >= 1 && animations_->hasSequence(stepName(n));
}

bool kvStoryStepper::load(const Row& row) {
    eng::AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
    music_ = musicMapOf(row);
    eng::Node* root = nullptr;
    eng::AnimationManager* manager = nullptr;
    if (owner_ && isPlainImageName(row.layout))
        root = kvLayoutLoading::readLayout(row.layout, "", nullptr, manager);
    // onEnd_ runs inside this call, before false is returned, and story_ and animations_ are still
    // null then. Whatever the owner does at the end must cope with that.
    if (!root || !manager) {
        ended();
        return false;
    }
    kvLayoutLoading::attach(root, manager, owner_, true, owner_, true);
    root->setZOrder(-1);
    // Both are kept for the stepper's whole life and released in the destructor.
    root->retain();
    manager->retain();
    story_ = root;
    animations_ = manager;
    animations_->runAnimationsForSequenceNamed("1");

    if (music_.count(1)) {
        kvSoundMgr::instance()->playBGM(music_[1], true);
    } else {
        const std::string fallback = kvSqlite3Mgr::sharedInstance()->getConfigTable("SCENARIO_DEFAULT_BGM");
        if (isPlainImageName(fallback))
            kvSoundMgr::instance()->playBGM(fallback, true);
    }

    const eng::Size& size = owner_->getContentSize();
    // The rectangle has the owner's size, not the texture's, so the repeat mode below is what
    // tiles the image over the screen. Without the sprite the story still plays.
    if (eng::Sprite* background =
            eng::Sprite::create(kBackground, eng::Rect(0, 0, size.width, size.height))) {
        background->setAnchorPoint(eng::Point(0, 0));
        if (eng::Texture2D* texture = background->getTexture())
            texture->setTexParameters(eng::Texture2D::kLinear, eng::Texture2D::kLinear,
                                      eng::Texture2D::kRepeat, eng::Texture2D::kRepeat);
        story_->addChild(background, -2);
    }
    return true;
}

void kvStoryStepper::setButtons(bool prev, bool next, bool skip) {
    if (controls_.prev)
        controls_.prev->setEnabled(prev);
    if (controls_.next)
        controls_.next->setEnabled(next);
    if (controls_.skip)
        controls_.skip->setEnabled(skip);
}

void kvStoryStepper::playMusicOf(int step) {
    // A step without an entry keeps the current track playing. find() is used because operator[]
    // would add an empty path for that step.
    const auto it = music_.find(step);
    if (it != music_.end())
        kvSoundMgr::instance()->playBGM(it->second, true);
}

// Starts the step after the last finished one and leaves currentStep_ alone until sequenceEnded().
// With three steps, a call at currentStep_ 3 finds no "4" and ends the story.
void kvStoryStepper::next(bool fromButton) {
    if (ending_)
        return;
    const int step = currentStep_ + 1;
    if (!hasStep(step)) {
        if (owner_)
            owner_->setTouchEnabled(false);
        ended();
        return;
    }
    animations_->runAnimationsForSequenceNamed(stepName(step));
    setButtons(false, false, false);
    // A tap or chain leaves touch on, so that the release can still reach touchEnded(); new
    // touches are ignored while NEXT is disabled.
    if (owner_)
        owner_->setTouchEnabled(!fromButton);
    kvSoundMgr::instance()->playSE(SE_CUT_BUTTON, false);
    playMusicOf(step);
}

// Settles currentStep_ after a timeline, then either chains on or opens the controls again. Names
// that are no step number are ignored, so other timelines of the layout don't disturb the count.
void kvStoryStepper::sequenceEnded(const char* name) {
    const int step = stepNumber(name);
    if (step == 0 || ending_)
        return;
    currentStep_ = step;
    if (reverse_) {
        // A reversed timeline reports its own name: going back from step 3 ends "3", which becomes
        // 2 here, so NEXT plays "3" again.
        if (currentStep_ > 1)
            currentStep_ -= 1;
        reverse_ = false;
    }
    const bool more = hasStep(currentStep_ + 1);
    if (held_ && more) {
        next(false);
        return;
    }
    if (owner_)
        owner_->setTouchEnabled(true);
    // NEXT is enabled on the last step too, because pressing it there is what ends the story.
    if (controls_.next)
        controls_.next->setEnabled(true);
    if (controls_.prev)
        controls_.prev->setEnabled(currentStep_ != 1);
    if (controls_.nextGroup)
        controls_.nextGroup->setVisible(more);
    if (controls_.endGroup)
        controls_.endGroup->setVisible(!more);
    if (controls_.skip)
        controls_.skip->setEnabled(more);
    if (!more) {
        // Nothing chains past the last step, so nothing speeds up any more either.
        held_ = false;
        scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::increaseTick), this);
        speed_ = 1.0f;
        setTimeScale(1.0f);
    }
}

void kvStoryStepper::prev() {
    // Going back plays the current step in reverse, so it needs a finished step of at least 2;
    // step 1 has nothing before it.
    if (ending_ || currentStep_ < 2)
        return;
    setButtons(false, false, false);
    const std::string name = stepName(currentStep_);
    if (animations_ && animations_->hasSequence(name)) {
        animations_->runReverseAnimations(name);
        reverse_ = true;
        kvSoundMgr::instance()->playSE(SE_CUT_BUTTON, false);
    }
}

void kvStoryStepper::skip() {
    if (ending_)
        return;
    held_ = true;
    // The time scale jumps straight to the maximum, past speed_ and its ticks. held_ makes each
    // finished step start the next, so a running timeline is only sped up and next() is called
    // just when none runs.
    setTimeScale(kMaxSpeed);
    if (owner_)
        owner_->setTouchEnabled(false);
    setButtons(false, false, false);
    if (!animations_ || !animations_->getRunningSequenceName())
        next(false);
}

void kvStoryStepper::touchBegan() {
    if (ending_ || !controls_.next || !controls_.next->isEnabled())
        return;
    // The timers are set before next(), since next() may end the story and finish() then stops
    // them. Scheduled afterwards, the tick would go on past the end.
    held_ = true;
    scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::decreaseTick), this);
    scheduler()->schedule(eng_schedule_selector(kvStoryStepper::increaseTick), this, kSpeedInterval, false);
    next(false);
}

void kvStoryStepper::touchEnded() {
    held_ = false;
    scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::increaseTick), this);
    // After the end no slowing timer may start, because finish() has already put the speed back to
    // 1.0.
    if (ending_)
        return;
    scheduler()->schedule(eng_schedule_selector(kvStoryStepper::decreaseTick), this, kSpeedInterval, false);
}

void kvStoryStepper::increaseSpeed() {
    // Each tick closes 30% of the gap to 3.0: 1.0, 1.6, 2.02, 2.314 and so on. The gap alone would
    // never reach zero, so below 0.2 the speed snaps to 3.0, on the seventh tick from 1.0, and the
    // timer stops.
    speed_ += (kMaxSpeed - speed_) * 0.3f;
    if (kMaxSpeed - speed_ < 0.2f) {
        speed_ = kMaxSpeed;
        scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::increaseTick), this);
    }
    setTimeScale(speed_);
}

void kvStoryStepper::decreaseSpeed() {
    // The mirror of increaseSpeed(): from 3.0 it goes to 2.4, then 1.98, and snaps to 1.0 on the
    // seventh tick.
    speed_ -= (speed_ - 1.0f) * 0.3f;
    if (speed_ - 1.0f < 0.2f) {
        speed_ = 1.0f;
        scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::decreaseTick), this);
    }
    setTimeScale(speed_);
}

void kvStoryStepper::increaseTick(float) {
    increaseSpeed();
}

void kvStoryStepper::decreaseTick(float) {
    decreaseSpeed();
}

void kvStoryStepper::stopTimers() {
    scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::increaseTick), this);
    scheduler()->unschedule(eng_schedule_selector(kvStoryStepper::decreaseTick), this);
}

void kvStoryStepper::stopSpeed() {
    stopTimers();
    held_ = false;
    speed_ = 1.0f;
    setTimeScale(1.0f);
}

void kvStoryStepper::ended() {
    if (ending_)
        return;
    // Set before the callback, so that a call coming back into the stepper from onEnd_ cannot end
    // the story twice.
    ending_ = true;
    if (onEnd_)
        onEnd_();
}

void kvStoryStepper::finish() {
    // The owner may also call this without ended() having run; the flag then keeps onEnd_ from
    // being called later.
    ending_ = true;
    if (owner_)
        owner_->setTouchEnabled(false);
    if (controls_.next)
        controls_.next->setEnabled(false);
    if (controls_.prev)
        controls_.prev->setEnabled(false);
    if (options_.disableSkipAtEnd && controls_.skip)
        controls_.skip->setEnabled(false);
    stopSpeed();
    eng::AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f);
    if (story_)
        story_->runAction(eng::FadeOut::create(0.5f));
    kvSoundMgr::instance()->playSE(SE_CUT_BUTTON, false);
    if (options_.purgeSpriteFrames)
        eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    eng::Director::instance()->purgeCachedData();
}
