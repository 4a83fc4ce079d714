#pragma once

#include "front/kvTutorialCardView.h"

// Scene 51: the pages before the first evolution.
class kvTutorialEvolutionView : public kvTutorialCardView {
public:
    static kvTutorialEvolutionView* create();

private:
    kvTutorialEvolutionView();
};
