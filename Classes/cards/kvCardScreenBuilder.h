#pragma once

#include <string>

class kvCardController;
class kvCardInfoView;
class kvCardSelectorLayer;
class kvCCBIScene;
class kvCCBLayer;

// What a card-list scene is made of: the carousel, the screen view with the header and the
// carousel inside it, and the controller between them.
struct kvCardScreenParts {
    kvCardSelectorLayer* selector = nullptr;
    kvCCBLayer* screenView = nullptr;
    kvCardInfoView* header = nullptr;
    kvCardController* controller = nullptr;
};

// Builds the scenes of deck organisation, evolution, consolidation and sell in one order; the
// screen view's material filter is switched as last stored before the header's slider comes back.
class kvCardScreenBuilder {
public:
    struct Options {
        bool selectorTouch = false;      // the evolution screen's carousel takes touches itself
        bool restoreSliderValue = false; // consolidation and evolution come back to their place
    };
    static kvCardScreenParts build(kvCCBIScene* scene, const char* rootName, const std::string& file,
                                   Options options);
};
