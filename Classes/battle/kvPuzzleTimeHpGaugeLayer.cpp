/*
 * Builds and drives the gauge strip of the board. The layout loader hands over bars and holder
 * nodes through onAssignMember, and onNodeLoaded then adds the number labels and signs in code.
 * After that, setters move the bars or change the numbers, with the current HP capped by the
 * maximum set before it. A press on the skip button runs the timer bar down quickly and ends in
 * TimeOut, which tells kvPuzzleGame that the time is over. Bars, labels and button may be absent,
 * so the setters check for null.
 */
#include "battle/kvPuzzleTimeHpGaugeLayer.h"

#include "battle/BoardSound.h"
#include "battle/kvPuzzleGame.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/action/ActionProgress.h"
#include "eng/node/MenuItemImage.h"
#include "eng/node/ProgressBar.h"
#include "eng/node/Sprite.h"
#include "framework/PopNumber.h"
#include "framework/kvGaugeSprite.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr float kAlertSeconds = 4.0f;
constexpr float kSkipSeconds = 0.1f;

PopNumber* makeNumber(const char* image, float frame, float advance, eALIGN_TYPE align, bool pop,
                      std::uint32_t value) {
    PopNumber* n = PopNumber::create();
    n->initializeNumber(image, frame, frame, advance);
    n->setPopAnimation(pop);
    n->setZeroHide(false);
    n->SetAlignType(align);
    n->resetNumber(value);
    return n;
}

// An image that gives no sprite is replaced by an empty one, so callers can place and add the sign
// without a null check.
eng::Sprite* makeSign(const char* image) {
    eng::Sprite* s = eng::Sprite::create(image);
    if (!s)
        s = eng::Sprite::create();
    s->setAnchorPoint(eng::Point(0.5f, 0.5f));
    s->setVisible(true);
    return s;
}

float leftBottomX(const PopNumber* n) {
    return n->getPositionX() + n->GetLeftBottomPoint().x;
}
} // namespace

kvPuzzleTimeHpGaugeLayer* kvPuzzleTimeHpGaugeLayer::create() {
    auto* layer = new kvPuzzleTimeHpGaugeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvPuzzleTimeHpGaugeLayer::~kvPuzzleTimeHpGaugeLayer() = default;

// A node of the wrong type leaves its gauge or button pointer null, yet the name still counts as
// handled; barOf and the null checks elsewhere cope with that.
bool kvPuzzleTimeHpGaugeLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    const std::string n(name);
    auto* gauge = dynamic_cast<kvGaugeSprite*>(node);
    if (n == "TIME_GAUGE1")
        timeGauge1_ = gauge;
    else if (n == "TIME_GAUGE2")
        timeGauge2_ = gauge;
    else if (n == "HP_GAUGE1")
        hpGauge1_ = gauge;
    else if (n == "HP_GAUGE2")
        hpGauge2_ = gauge;
    else if (n == "HP_GAUGE3")
        hpGauge3_ = gauge;
    else if (n == "CHANGEHP")
        changeHp_ = node;
    else if (n == "RECENTHP")
        recentHp_ = node;
    else if (n == "BTN_TIME_SKIP")
        skipButton_ = dynamic_cast<eng::MenuItemImage*>(node);
    else
        return false;
    return true;
}

eng::SEL_MenuHandler kvPuzzleTimeHpGaugeLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name && std::strcmp(name, "TIME_SKIP") == 0)
        return eng_menu_selector(kvPuzzleTimeHpGaugeLayer::pressedSkipTime);
    return nullptr;
}

eng::ProgressBar* kvPuzzleTimeHpGaugeLayer::barOf(kvGaugeSprite* gauge) {
    return gauge ? gauge->getBar() : nullptr;
}

void kvPuzzleTimeHpGaugeLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // A change rate of (1, 0) makes the HP bars grow and shrink along their width only.
    for (kvGaugeSprite* g : {hpGauge1_, hpGauge2_, hpGauge3_})
        if (eng::ProgressBar* bar = barOf(g))
            bar->setBarChangeRate(eng::Point(1.0f, 0.0f));
    if (eng::ProgressBar* bar = barOf(hpGauge3_))
        bar->setVisible(false);
    if (!maxHpNumber_ && recentHp_) {
        const eng::Size holder = recentHp_->getContentSize();
        const float midY = holder.height * 0.5f;
        // The eight-digit placeholder gives the label a width to lay the slash and the current HP
        // against; SetMaxHp moves both once the real maximum is known.
        maxHpNumber_ = makeNumber("NUM_DAMAGE.png", 24, 13, eALIGN_RIGHT, false, 12345678);
        maxHpNumber_->setPosition(holder.width * 0.5f - 10.0f, midY);
        recentHp_->addChild(maxHpNumber_);
        slash_ = makeSign("NUM_DAMAGE_SLASH.png");
        slash_->setPosition(leftBottomX(maxHpNumber_) - 10.0f, midY);
        recentHp_->addChild(slash_);
        currentHpNumber_ = makeNumber("NUM_DAMAGE.png", 24, 13, eALIGN_RIGHT, false, 12345678);
        currentHpNumber_->setPosition(leftBottomX(maxHpNumber_) - 20.0f, midY);
        recentHp_->addChild(currentHpNumber_);
    }
    if (!healNumber_) {
        healNumber_ = makeNumber("NUM_HPUP.png", 35, 22, eALIGN_LEFT, false, 0);
        addChild(healNumber_);
        damageNumber_ = makeNumber("NUM_HPDOWN.png", 35, 22, eALIGN_LEFT, false, 0);
        addChild(damageNumber_);
        plusSign_ = makeSign("NUM_HPUP_PLUS.png");
        // The anchor is the sign's centre, so a sign 20 wide is centred at x = -10 and its right
        // edge lies at 0.
        plusSign_->setPosition(10.0f - plusSign_->getContentSize().width, 0.0f);
        addChild(plusSign_);
        minusSign_ = makeSign("NUM_HPDOWN_MINUS.png");
        minusSign_->setPosition(10.0f - minusSign_->getContentSize().width, 0.0f);
        addChild(minusSign_);
    }
    sortAllChildren();
    setTouchEnabled(false);
}

// -1 hides the first two bars and leaves the percentages alone; any other value, cut to 100 at
// most, is set on all three. Either way time mode ends, so pressedSkipTime does nothing until
// setTimeMode(true).
void kvPuzzleTimeHpGaugeLayer::ShowHpGauge(int p) {
    p = std::min(p, 100);
    const bool shown = p != -1;
    for (kvGaugeSprite* g : {hpGauge1_, hpGauge2_})
        if (eng::ProgressBar* bar = barOf(g))
            bar->setVisible(shown);
    if (shown) {
        for (kvGaugeSprite* g : {hpGauge1_, hpGauge2_, hpGauge3_})
            if (eng::ProgressBar* bar = barOf(g))
                bar->setPercentage(static_cast<float>(p));
        if (slash_)
            slash_->setVisible(true);
    }
    timeMode_ = false;
}

// The alert bar starts where the timer bar stands now and runs empty in four seconds. Its old
// action is stopped first, since two would both write the percentage.
void kvPuzzleTimeHpGaugeLayer::ShowTimeAlert() {
    eng::ProgressBar* timer = barOf(timeGauge1_);
    eng::ProgressBar* alert = barOf(timeGauge2_);
    if (!timer || !alert)
        return;
    alert->stopAllActions();
    alert->runAction(eng::ProgressFromTo::create(kAlertSeconds, timer->getPercentage(), 0.0f));
}

// A from of -1 stands for the first bar's percentage at the time of the call, not after the delay.
// The change from 100 to 99 covers a percentage read this way too, so a full bar going to 40
// animates from 99 to 40.
void kvPuzzleTimeHpGaugeLayer::ProgressFromToHpGauge(float delay, float duration, float from, float to) {
    if (from == -1.0f) {
        eng::ProgressBar* first = barOf(hpGauge1_);
        from = first ? first->getPercentage() : 0.0f;
    }
    if (from == 100.0f)
        from = 99.0f;
    for (kvGaugeSprite* g : {hpGauge1_, hpGauge2_, hpGauge3_})
        if (eng::ProgressBar* bar = barOf(g))
            bar->runAction(eng::Sequence::create(
                {eng::DelayTime::create(delay), eng::ProgressFromTo::create(duration, from, to)}));
}

// The value is cut to PopNumber::kMaxValue before the cast to 32 bits, as the cast alone would
// wrap a larger one. The left edge is read after resetNumber because it depends on the number
// shown, and the slash and the current HP follow it.
void kvPuzzleTimeHpGaugeLayer::SetMaxHp(unsigned long v) {
    if (!maxHpNumber_)
        return;
    maxHpNumber_->resetNumber(static_cast<std::uint32_t>(std::min<unsigned long>(v, PopNumber::kMaxValue)));
    const float x = leftBottomX(maxHpNumber_);
    if (slash_)
        slash_->setPositionX(x);
    if (currentHpNumber_)
        currentHpNumber_->setPositionX(x - 20.0f);
}

unsigned long kvPuzzleTimeHpGaugeLayer::GetMaxHp() const {
    return maxHpNumber_ ? maxHpNumber_->getValue() : 0;
}

// The maximum label is the cap, so SetMaxHp has to come first: with a maximum of 500, a value of
// 800 shows as 500.
void kvPuzzleTimeHpGaugeLayer::SetCurrentHp(unsigned long v, float t) {
    if (!currentHpNumber_)
        return;
    const auto shown = static_cast<std::uint32_t>(std::min<unsigned long>(v, GetMaxHp()));
    currentHpNumber_->setPopAnimation(t > 0);
    currentHpNumber_->resetNumber(shown, t);
}

// While applyNumber is scheduled the label has not taken the new value yet, so the pending one is
// returned as the HP last set.
unsigned long kvPuzzleTimeHpGaugeLayer::GetCurrentHp() const {
    if (!currentHpNumber_)
        return 0;
    return currentHpNumber_->isScheduled(eng_schedule_selector(PopNumber::applyNumber))
               ? currentHpNumber_->getPendingValue()
               : currentHpNumber_->getValue();
}

// Heal and damage take turns on screen, so each setter hides the other's number and sign. The sign
// stays hidden for 0. With t > 0 the animation is put off by the same time as the number.
void kvPuzzleTimeHpGaugeLayer::SetHeal(unsigned long v, float t) {
    if (healNumber_) {
        healNumber_->resetNumber(static_cast<std::uint32_t>(std::min<unsigned long>(v, PopNumber::kMaxValue)),
                                 t);
        healNumber_->setVisible(true);
    }
    if (damageNumber_)
        damageNumber_->setVisible(false);
    if (plusSign_)
        plusSign_->setVisible(v != 0);
    if (minusSign_)
        minusSign_->setVisible(false);
    if (t > 0)
        scheduleOnce(eng_schedule_selector(kvPuzzleTimeHpGaugeLayer::playHealAnimation), t);
    else
        runAnimation("ANI_PC_HEAL");
}

void kvPuzzleTimeHpGaugeLayer::playHealAnimation(float) {
    runAnimation("ANI_PC_HEAL");
}

void kvPuzzleTimeHpGaugeLayer::SetDamage(unsigned long v) {
    if (damageNumber_) {
        damageNumber_->resetNumber(
            static_cast<std::uint32_t>(std::min<unsigned long>(v, PopNumber::kMaxValue)));
        damageNumber_->setVisible(true);
    }
    if (healNumber_)
        healNumber_->setVisible(false);
    if (plusSign_)
        plusSign_->setVisible(false);
    if (minusSign_)
        minusSign_->setVisible(v != 0);
    runAnimation("ANI_PC_BEATEN");
}

void kvPuzzleTimeHpGaugeLayer::pressedSkipTime(eng::Ref*) {
    if (!timeMode_)
        return;
    BoardSound::play(BoardSound::Ok);
    eng::ProgressBar* timer = barOf(timeGauge1_);
    // A missing timer bar reads as 0 and returns at the next check, so timer is not null below it.
    // The button is then disabled to keep a second press from starting another run; TimeOut
    // enables it again.
    const float x = timer ? timer->getPercentage() : 0.0f;
    if (x <= 0.0f)
        return;
    if (skipButton_)
        skipButton_->setEnabled(false);
    // The bar's running action is stopped so that it cannot write against the short run to zero,
    // and TimeOut is called only when that run has ended.
    timer->stopAllActions();
    timer->runAction(eng::Sequence::create(
        {eng::ProgressFromTo::create(kSkipSeconds, x, 0.0f), eng::CallFunc::create([this] { TimeOut(); })}));
    if (eng::ProgressBar* alert = barOf(timeGauge2_)) {
        alert->stopAllActions();
        alert->runAction(eng::ProgressFromTo::create(kSkipSeconds, x, 0.0f));
    }
}

void kvPuzzleTimeHpGaugeLayer::TimeOut() {
    if (skipButton_)
        skipButton_->setEnabled(true);
    kvPuzzleGame::sharedInstance()->timeOut();
}
