/*
 * Actions without length that make one call per start, to a function object or to a member
 * function of a retained Ref. A parent action or the manager starts them, and the first updateTime
 * after that fires the call through update. Starting again rearms them, which is how a repeated
 * sequence calls its callbacks in every round.
 */
#include "eng/action/ActionInstant.h"

#include <utility>

namespace eng {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::updateTime(std::int64_t elapsedNanos) {
    if (fired_)
        return;
    // Set before the call, so a callback that leads back here does not fire a second time.
    fired_ = true;
    update(1);
}

CallFunc::CallFunc(Ref* selectorTarget) : selectorTarget_(selectorTarget) {
    if (selectorTarget_)
        selectorTarget_->retain();
}

CallFunc::~CallFunc() {
    if (selectorTarget_)
        selectorTarget_->release();
}

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    auto* a = new CallFunc(selectorTarget);
    a->selector_ = selector;
    a->autorelease();
    return a;
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc(nullptr);
    a->function_ = std::move(function);
    a->autorelease();
    return a;
}

// A function object wins over a selector; with neither, or with a null selector target, the action
// passes without a call.
void CallFunc::update(float) {
    if (function_)
        function_();
    else if (selectorTarget_ && selector_)
        (selectorTarget_->*selector_)();
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    auto* a = new CallFuncN(selectorTarget, selector);
    a->autorelease();
    return a;
}

void CallFuncN::update(float) {
    // The callback receives the node the action runs on, which is not the object whose method is
    // called.
    if (selectorTarget_ && selector_)
        (selectorTarget_->*selector_)(target_);
}

CallFuncO::CallFuncO(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object)
    : CallFunc(selectorTarget), selector_(selector), object_(object) {
    // The argument is held until the action dies, because the call may come long after create
    // returns.
    if (object_)
        object_->retain();
}

CallFuncO::~CallFuncO() {
    if (object_)
        object_->release();
}

CallFuncO* CallFuncO::create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    auto* a = new CallFuncO(selectorTarget, selector, object);
    a->autorelease();
    return a;
}

void CallFuncO::update(float) {
    if (selectorTarget_ && selector_)
        (selectorTarget_->*selector_)(object_);
}

} // namespace eng
