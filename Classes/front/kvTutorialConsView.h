#pragma once

#include "front/kvTutorialCardView.h"

// Scene 50: the pages before the first consolidation.
class kvTutorialConsView : public kvTutorialCardView {
public:
    static kvTutorialConsView* create();

private:
    kvTutorialConsView();
};
