#pragma once

#include "front/kvTutorialCardView.h"

// Scene 49: the pages before the first deck organisation.
class kvTutorialOrganizeView : public kvTutorialCardView {
public:
    static kvTutorialOrganizeView* create();

private:
    kvTutorialOrganizeView();
};
