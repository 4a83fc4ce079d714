#pragma once

class kvCCBLayer;

namespace eng {
class MenuItem;
}

// The explanation pages of the tutorial screens: the layout's timelines "1", "2", ... played in
// turn by NEXT. NEXT is enabled by the end of a page and disabled while the next one runs; each
// page turned plays the page sound. The layer owning the pages decides what their end does.
class kvTutorialPages {
public:
    void setNextButton(eng::MenuItem* next) { next_ = next; }
    eng::MenuItem* getNextButton() const { return next_; }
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
};
