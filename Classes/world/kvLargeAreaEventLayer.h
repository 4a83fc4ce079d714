#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

// The badge of an area event on the quest map: the event's picture and the time it still runs.
class kvLargeAreaEventLayer : public kvCCBLayer {
public:
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    // The picture of the area's event kind (kinds 1 to 5, read from the cache folder) and its
    // remaining time in days, hours or minutes.
    void setAreaEvent(int idx);
    // The picture of an event kind; "" outside 1 to 5.
    static const char* eventImage(int kind);

    eng::Sprite* getImage() const { return image_; }
    eng::TextLabel* getTimeLabel() const { return time_; }

private:
    eng::TextLabel* time_ = nullptr;
    eng::Sprite* image_ = nullptr;
    eng::TextLabel* caption_ = nullptr;
};
