#pragma once

#include "eng/base/Selectors.h"

#include <string>

class kvCCBLayer;

namespace eng {
class MenuItem;
class Node;
} // namespace eng

// The explanation pages of the tutorial screens: the layout's timelines "1", "2", ... played in
// turn by NEXT. NEXT is enabled by the end of a page and disabled while the next one runs; each
// page turned plays the page sound. The layer owning the pages decides what their end does.
class kvTutorialPages {
public:
    // The layout's NEXT ("BTN_NEXT_STB") and SKIP ("BTN_SKIP_STB") members, letter case aside; true
    // when the member is one of them and a button.
    bool assignButton(const char* name, eng::Node* node);
    // The layout's NEXT ("NEXT_STB") and SKIP ("SKIP_STB") selectors, as the owning layer handles
    // them; null for any other name.
    static eng::SEL_MenuHandler buttonSelector(const std::string& name, eng::SEL_MenuHandler next,
                                               eng::SEL_MenuHandler skip);
    eng::MenuItem* getNextButton() const { return next_; }
    eng::MenuItem* getSkipButton() const { return skip_; }
    // The number of the last page shown (0 before the first has ended).
    int getCurrentPage() const { return currentPage_; }

    // The layout is loaded: NEXT waits for the end of the first page.
    void loaded();
    // A timeline of the layout ended: a page enables NEXT and becomes the current page.
    void timelineEnded(const char* name);
    // NEXT pressed: disables it and runs the next page on the layer; false when there is none.
    bool turn(kvCCBLayer& layer);

    // A page name ("1", "2", ...) as its number; 0 for anything else.
    static int pageNumber(const char* name);

private:
    int currentPage_ = 0;
    eng::MenuItem* next_ = nullptr;
    eng::MenuItem* skip_ = nullptr;
};
