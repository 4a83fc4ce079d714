/*
 * Steps numbered timelines with a NEXT button that is locked while a page plays. loaded() locks
 * it, timelineEnded() unlocks it and records the page, and turn() locks it again and starts the
 * following one.
 */
#include "front/kvTutorialPages.h"

#include "framework/LayoutBinding.h"
#include "framework/kvCCBLayer.h"
#include "framework/kvSoundMgr.h"

#include "eng/layout/AnimationManager.h"
#include "eng/node/MenuItem.h"

#include <charconv>
#include <string>

bool kvTutorialPages::assignButton(const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::bind(name, "BTN_NEXT_STB", node, next_))
        return next_ != nullptr;
    if (LayoutBinding::bind(name, "BTN_SKIP_STB", node, skip_))
        return skip_ != nullptr;
    return false;
}

eng::SEL_MenuHandler kvTutorialPages::buttonSelector(const std::string& name, eng::SEL_MenuHandler next,
                                                     eng::SEL_MenuHandler skip) {
    if (name == "NEXT_STB")
        return next;
    if (name == "SKIP_STB")
        return skip;
    return nullptr;
}

void kvTutorialPages::loaded() {
    if (next_)
        next_->setEnabled(false);
}

void kvTutorialPages::timelineEnded(const char* name) {
    const int page = pageNumber(name);
    // Timelines without a page name leave both NEXT and the current page alone.
    if (page == 0)
        return;
    if (next_)
        next_->setEnabled(true);
    currentPage_ = page;
}

bool kvTutorialPages::turn(kvCCBLayer& layer) {
    // Locked before the lookup, so NEXT also stays disabled when no page is left and a second
    // press cannot follow.
    if (next_)
        next_->setEnabled(false);
    // With page 2 current this looks for timeline "3"; if the layout lacks it, the pages are over.
    const std::string name = std::to_string(currentPage_ + 1);
    eng::AnimationManager* pages = layer.getAnimationManager();
    if (!pages || !pages->hasSequence(name))
        return false;
    layer.runAnimation(name.c_str());
    // Counted as soon as the page starts; its end stores the same number again.
    currentPage_ += 1;
    kvSoundMgr::instance()->playSE(SE_CUT_BUTTON, false);
    return true;
}

int kvTutorialPages::pageNumber(const char* name) {
    if (!name)
        return 0;
    const std::string text = name;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a positive number that fits an int: "12" gives 12, while "2a", "-1"
    // and an overflowing number give 0.
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}
