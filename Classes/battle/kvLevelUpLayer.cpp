/*
 * Shows the level-up texts and, once OK is pressed, slides the panel away and then calls back
 * whoever registered. The press starts a move, the end of the move runs callCompleteDelegate, and
 * that schedules the registered function once on the director's scheduler. setCompleteDelegate
 * therefore has to be called before the slide ends, or nothing is reported.
 */
#include "battle/kvLevelUpLayer.h"

#include "framework/LayoutBinding.h"
#include "framework/OptionalNode.h"
#include "framework/kvSoundMgr.h"

#include "eng/action/ActionEase.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/RGBAProtocol.h"
#include "eng/node/TextLabel.h"
#include "eng/sched/Scheduler.h"

kvLevelUpLayer* kvLevelUpLayer::create() {
    auto* layer = new kvLevelUpLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvLevelUpLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

eng::SEL_MenuHandler kvLevelUpLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    // The handler name differs from the member name BTN_LEVELUP_OK_SBR under which the button
    // itself is bound.
    if (name && std::string(name) == "LEVELUP_OK_SBR")
        return eng_menu_selector(kvLevelUpLayer::pressedLevelUpOK);
    return nullptr;
}

eng::SEL_Control kvLevelUpLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

bool kvLevelUpLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    // The null check comes first, and the chain stops at the first bind that accepts the name.
    return name && (LayoutBinding::bind(name, "TXT_REWARD_UP_SBR", node, rewardUp_) ||
                    LayoutBinding::bind(name, "TXT_REWARD_RECENT_SBR", node, rewardRecent_) ||
                    LayoutBinding::bind(name, "LAB_FULL_STAMINA_SBR", node, stamina_) ||
                    LayoutBinding::bind(name, "BTN_LEVELUP_OK_SBR", node, ok_));
}

void kvLevelUpLayer::setOpacity(std::uint8_t opacity) {
    // The opacity goes to direct children only, and hidden ones or those without RGBAProtocol keep
    // their own value.
    for (eng::Node* child : getChildren())
        if (child->isVisible())
            if (auto* rgba = dynamic_cast<eng::RGBAProtocol*>(child))
                rgba->setOpacity(opacity);
}

void kvLevelUpLayer::SetTextRewardUp(const std::string& text) {
    OptionalNode::setLabel(rewardUp_, text);
}

void kvLevelUpLayer::SetTextRewardRecent(const std::string& text) {
    OptionalNode::setLabel(rewardRecent_, text);
}

void kvLevelUpLayer::SetTextStamina(const std::string& text) {
    OptionalNode::setLabel(stamina_, text);
}

void kvLevelUpLayer::setCompleteDelegate(eng::Ref* target, eng::SEL_SCHEDULE function) {
    // The target is stored as a plain pointer without a retain, so its owner must keep it alive
    // until the callback has run.
    target_ = target;
    function_ = function;
}

void kvLevelUpLayer::pressedLevelUpOK(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // A second press during the slide would run the sequence twice and report completion twice.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    // The destination is x 0 and y equal to the panel's own height; the ease first pulls back
    // slightly before moving off.
    auto* slide =
        eng::EaseBackIn::create(eng::MoveTo::create(kSlideSeconds, eng::Point(0, getContentSize().height)));
    runAction(eng::Sequence::create(
        {slide, eng::CallFunc::create(this, eng_callfunc_selector(kvLevelUpLayer::callCompleteDelegate))}));
}

void kvLevelUpLayer::callCompleteDelegate() {
    // Interval 0 with repeat 0 makes this a single call after kCallbackDelay. It is scheduled for
    // the target and not for this layer, so it does not depend on the panel's own timers.
    if (target_ && function_)
        eng::Director::instance()->getScheduler()->schedule(function_, target_, 0, 0, kCallbackDelay, false);
}
