#pragma once

#include "framework/kvCCBLayer.h"

#include "eng/base/Geometry.h"

namespace eng {
class MenuItem;
class Touch;
} // namespace eng

// Scene 42: the five starter card sets as a carousel (set 3 in front at start), turned by the
// arrows or a swipe; the set in front is selected by its card or a tap, then confirmed or
// cancelled. Confirming provides the set through the server, logs in fully and reloads the hero
// and the cards (resuming at the step that failed), and the set's farewell leads to the first
// battle introduction.
class kvGoddessSelectLayer : public kvCCBLayer {
public:
    static kvGoddessSelectLayer* create();
    ~kvGoddessSelectLayer() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void completedAnimationSequenceNamed(const char* name) override;

    void pressARROW_R_SGOD(eng::Ref* sender = nullptr);
    void pressARROW_L_SGOD(eng::Ref* sender = nullptr);
    void pressCD1_SELECT_SGOD(eng::Ref* sender = nullptr);
    void pressCD2_SELECT_SGOD(eng::Ref* sender = nullptr);
    void pressCD3_SELECT_SGOD(eng::Ref* sender = nullptr);
    void pressCD4_SELECT_SGOD(eng::Ref* sender = nullptr);
    void pressCD5_SELECT_SGOD(eng::Ref* sender = nullptr);
    void pressGODDESS_SELECT_SGOD(eng::Ref* sender = nullptr);
    void pressGODDESS_CANCEL_SGOD(eng::Ref* sender = nullptr);
    void tryProvideGoddessCard();
    void network_provideGoddessCard(float dt = 0);
    void setEnableButton(bool enabled);
    void nextScene();
    void failToGetGoddessAndReturnTitle();
    void skipTutorial();

    int getCurrentIndex() const { return currentIndex_; }
    bool isSelected() const { return selected_; }
    int getRequestStep() const { return requestStep_; }

    // A touch that ends farther than this from its start is a swipe.
    static constexpr float kSwipeDistance = 300.0f;
    static constexpr float kRequestDelay = 0.1f;

private:
    using Handler = void (kvGoddessSelectLayer::*)(eng::Ref*);

    kvGoddessSelectLayer() = default;
    void select(int n);
    void requestFailed(int value);

    eng::MenuItem* arrowRight_ = nullptr;
    eng::MenuItem* arrowLeft_ = nullptr;
    eng::MenuItem* cards_[5] = {};
    eng::MenuItem* confirm_ = nullptr;
    eng::MenuItem* cancel_ = nullptr;
    int currentIndex_ = 3;
    bool selected_ = false;
    eng::Point touchStart_;
    int requestStep_ = 0;
    static const Handler kSelectHandlers[5];
};
