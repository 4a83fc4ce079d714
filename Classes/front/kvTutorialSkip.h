#pragma once

#include "eng/base/Ref.h"

#include <functional>

class kvCCBLayer;

// The tutorial skip of the explanation screens (the battle introduction and the three tutorial
// card screens). While the tutorial runs, SKIP asks first; yes marks the skip (before the request,
// kept whatever the answer), sends the skip request 0.1 s later behind the overlay, and on a kept
// result of 1 ends the screen as its own end does. Failures show OK popups whose OK runs the entry
// again. In a replay (the tutorial is over) SKIP ends the screen at once, without asking.
class kvTutorialSkip : public eng::Ref {
public:
    // screen: the layer whose touch input comes back on before an exception's popup (not
    // retained; the screen owns this). end: the screen's own end.
    static kvTutorialSkip* create(kvCCBLayer* screen, std::function<void()> end);

    // The SKIP button.
    void press();
    // YES of the question, and OK of every failure popup.
    void TryToSkipTutor();
    // The request step.
    void SkipTutor(float dt = 0);

    static constexpr float kRequestDelay = 0.1f;

private:
    kvTutorialSkip(kvCCBLayer* screen, std::function<void()> end);
    void closeQuestion();

    kvCCBLayer* screen_;
    std::function<void()> end_;
};
