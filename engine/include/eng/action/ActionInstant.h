#pragma once

#include "eng/action/Action.h"
#include "eng/base/Selectors.h"

#include <functional>

namespace eng {

// An action of no length: it acts once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return fired_; }
    void step(std::int64_t dtNanos) override { updateTime(0); }
    void updateTime(std::int64_t elapsedNanos) override;

protected:
    ActionInstant() = default;

private:
    bool fired_ = false;
};

// Calls a member of a target (retained while the action lives).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);
    ~CallFunc() override;
    void update(float t) override;

protected:
    explicit CallFunc(Ref* selectorTarget);

    Ref* selectorTarget_;

private:
    SEL_CallFunc selector_ = nullptr;
    std::function<void()> function_;
};

// Calls a member with the action's target node.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    void update(float t) override;

private:
    CallFuncN(Ref* selectorTarget, SEL_CallFuncN selector) : CallFunc(selectorTarget), selector_(selector) {}

    SEL_CallFuncN selector_;
};

// Calls a member with an object given at creation (retained while the action lives).
class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;
    void update(float t) override;

private:
    CallFuncO(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);

    SEL_CallFuncO selector_;
    Ref* object_;
};

} // namespace eng
