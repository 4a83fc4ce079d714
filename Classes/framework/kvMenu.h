#pragma once

#include "eng/layout/NodeLoadedListener.h"
#include "eng/node/Menu.h"

// A menu served before every other touch handler but one, so that the buttons of a popup stay
// pressable while the popup swallows everything else.
class kvMenu : public eng::Menu, public eng::NodeLoadedListener {
public:
    static kvMenu* create();
    using eng::Menu::init;
    void registerWithTouchDispatcher() override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    static constexpr int kTouchPriority = -2147483647;
};
