/*
 * Declares the layer behind the review list, which keeps pointers to two of its layout's nodes.
 */
#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class StrokeLabel;
class TextLabel;
} // namespace eng
class kvTutorialLayer;

// Scene 52: the list of the tutorial's explanation screens, each replayed from its row.
class kvTutorialReviewLayer : public kvCCBLayer {
public:
    static kvTutorialReviewLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setScrollBars();
    void pressedBackBtn(eng::Ref* sender = nullptr);

    // Null until the layout binds a list of the right type.
    kvTutorialLayer* getList() const { return list_; }

    static constexpr float kSceneFade = 0.2f;

private:
    // Both pointers are plain references that this class never deletes, set by onAssignMember and
    // null when the layout offers no matching node.
    kvTutorialLayer* list_ = nullptr;
    eng::StrokeLabel* backCaption_ = nullptr;
};
