#pragma once

#include "cards/kvCardControllDelegate.h"
#include "framework/kvCCBLayer.h"

#include <cstdint>

namespace eng {
class Node;
class Sprite;
class TextLabel;
} // namespace eng
class kvControlSlider;

// The header bar of the card-list screens: owned cards against the card slots, the listed cards
// and the front card's place, its level, name and the value the order sorts by, the order's name,
// the sort buttons and the slider that mirrors and drives the carousel.
class kvCardInfoView : public kvCCBLayer, public kvCardControllDelegate {
public:
    ~kvCardInfoView() override;
    static kvCardInfoView* getCardInfoView();

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void reloadData();
    void updateCurrentSortMethod();
    void setSliderValue(float value);
    void savePrevSliderValue();
    static void resetPrevSliderValue();
    void restorePrevSliderValue();
    static float getPrevSliderValue();

    int hasTouchResponse(kvCardController*, const eng::Point&) override { return -1; }
    void didSelectionChanged(kvCardController* controller, int index, int cardHandle) override;
    void didSelectionDecided(kvCardController*, int, int) override {}
    void didItemSelected(kvCardController*, int) override {}
    int ctrlTouchBegan(eng::TouchSet*) override { return 0; }
    int ctrlTouchMoved(eng::TouchSet*) override { return 0; }
    int ctrlTouchEnded(eng::TouchSet*) override { return 0; }

    // Slider events and the delayed steps.
    void valueChanged(eng::Ref* sender, unsigned int event);
    void valueChangedStep(float dt);
    void sliderMoveEnded(eng::Ref* sender, unsigned int event);
    void updateGearVisiblity(float dt);
    void pressedSortLeft(eng::Ref* sender);
    void pressedSortRight(eng::Ref* sender);
    void pressedSortDrop(eng::Ref* sender);
    void sortPrevStep(float dt);
    void sortNextStep(float dt);
    void DropMenuCallback(int key);

    kvControlSlider* getSlider() const { return slider_; }
    eng::TextLabel* getLabel(const char* member) const;
    eng::Node* getGear(int n) const { return n == 1 ? gear1_ : gear2_; }

    static constexpr float kStepDelay = 0.1f;
    static constexpr std::int64_t kJumpInterval = 32;

private:
    void jump();

    enum Text {
        COUNT,
        COUNT_MAX,
        SCROLL_MAX,
        SCROLL_RECENT,
        SORT_INFO,
        LEVEL,
        NAME,
        CAPTION,
        VALUE,
        TEXT_COUNT
    };
    eng::TextLabel* texts_[TEXT_COUNT] = {};
    eng::Sprite* track_ = nullptr;
    eng::Sprite* progress_ = nullptr;
    eng::Sprite* thumb_ = nullptr;
    eng::Sprite* pressedThumb_ = nullptr;
    eng::Node* gear1_ = nullptr;
    eng::Node* gear2_ = nullptr;
    kvControlSlider* slider_ = nullptr; // a child
    int gearSteps_ = 0;
    bool gearState_ = true;
};
