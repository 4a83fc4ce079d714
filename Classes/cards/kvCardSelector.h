#pragma once

#include "cards/kvCardControllDelegate.h"
#include "framework/TouchModifier.h"

#include "eng/base/Geometry.h"
#include "eng/node/Layer.h"

#include <functional>
#include <vector>

class kvCardSelectorDelegate;
class kvUserCardData;
class kvUserCardUI;

namespace eng {
class Touch;
}

// Thrown by value; 0: no owned card passed the filters.
enum CARD_EXCEPTION { CARD_EXCEPTION_NO_CARD = 0 };

// The card carousel of the card-list screens: the listed cards stand on the rim of an ellipse, the
// front card at the top centre. A sideways drag turns it with inertia and snaps to a card, a tap
// chooses the front card, a downward drag hands a card to the controller. Twenty nodes show any
// number of cards (list card i on node i mod 20); only the cards near the front are bound.
class kvCardSelectorLayer : public eng::Layer, public TouchModifier, public kvCardControllDelegate {
public:
    using Filter = std::function<bool(kvUserCardData*)>;

    static kvCardSelectorLayer* create();
    static kvCardSelectorLayer* getCurrentSelector();
    ~kvCardSelectorLayer() override;

    void setDelegate(kvCardSelectorDelegate* delegate) { delegate_ = delegate; }
    kvUserCardUI* getCurrentSelectedItem() const;
    // The nodes of the cards within 120° of the front card, in list order.
    std::vector<kvUserCardUI*> getCurrentItems() const;
    int getCurrentSortMethod() const { return sortMethod_; }

    void sortCardUI_ByType(int method);
    // Step the order (9 wraps to 1 and back); the filter stays as it is.
    void sortCardUI_NextType();
    void sortCardUI_PrevType();

    // Replaces the filter predicates, in order; an empty list removes them.
    void setFilteringMethod(std::vector<Filter> filters) { filters_ = std::move(filters); }
    void setFiltering(bool on);
    bool isUsingFiltering() const { return usingFiltering_; }

    void initCardsFromCardMgr();
    void rotateToIndex(int index);
    void rotateToTopCard();
    void rotateToPercent(float percent);
    void showCardImages();

    // kvCardControllDelegate: the carousel claims touches on its cards and answers no drops.
    int hasTouchResponse(kvCardController*, const eng::Point&) override { return -1; }
    void didSelectionChanged(kvCardController*, int, int) override {}
    void didSelectionDecided(kvCardController*, int, int) override {}
    void didItemSelected(kvCardController*, int) override {}
    int ctrlTouchBegan(eng::TouchSet* touches) override;
    int ctrlTouchMoved(eng::TouchSet* touches) override;
    int ctrlTouchEnded(eng::TouchSet* touches) override;

    void visit() override;

    // The per-frame and one-shot steps.
    void decelerate(float dt);
    void rotateToTargetAngle(float dt);
    void showCardImagesStep(float dt);

    float getAngle() const { return angle_; }
    float getSpeed() const { return speed_; }
    float getTargetAngle() const { return targetAngle_; }
    int getFrontIndex() const { return frontIndex_; }
    const std::vector<int>& getCardHandles() const { return cardHandles_; }
    const std::vector<kvUserCardUI*>& getPool() const { return pool_; }
    const eng::Rect& getDragArea() const { return dragArea_; }
    bool isFrontChanged() const { return frontChanged_; }
    float getMaxAngle() const;
    float correctAccepableAngle(float angle) const;
    // Sets the angle and places the nodes as a turn of the wheel would.
    void setAngle(float angle);

    static constexpr int kPoolSize = 20;
    static constexpr float kStep = 18.0f;
    static constexpr float kRadiusX = 364.8f;
    static constexpr float kRadiusY = 204.8f;
    static constexpr float kMaxDragSpeed = 540.0f;
    static constexpr float kSnapSpeed = 504.0f;
    static constexpr float kMinimumSpeed = 40.0f;
    static constexpr float kDeceleration = 2200.0f;
    static constexpr float kOverPull = 15.0f;
    static constexpr float kBindWindow = 120.0f;
    static constexpr float kBelowLimit = 130.0f;
    static constexpr float kImageDelay = 0.2f;

private:
    kvCardSelectorLayer();
    bool initSelector();

    float getAngleForChoice(int index) const { return static_cast<float>(index) * kStep + angle_; }
    static float getAngleForPosition(const eng::Point& centre, const eng::Point& p);
    static float getScaleFromX(float centreX, float x);
    static eng::Point getAnchorFromX(float centreX, float x);
    void positionCards();
    void updateCardHandle();
    void notifyAngleChange();
    void sortCardHandles();
    void replaceSortedCards();
    void refreshCardHandlesWithMaterialItem(bool filtered);
    void stopInertia();
    kvUserCardUI* getCardByPosition(const eng::Point& local) const;
    void tapped(eng::Touch* touch);
    // Monotonic time in the drag-speed unit (µs / 110000).
    static double now();

    kvCardSelectorDelegate* delegate_ = nullptr;
    std::vector<kvUserCardUI*> pool_; // children
    std::vector<int> cardHandles_;
    std::vector<float> sinTheta_;
    int frontIndex_ = 0;
    bool rotated_ = false;
    bool cardDragStarted_ = false;
    bool frontChanged_ = false;
    float targetAngle_ = 0.0f;
    eng::Rect dragArea_;
    eng::Point centre_{0.0f, 10.0f};
    float angle_ = 0.0f;
    float speed_ = 0.0f;
    float lastAngle_ = 0.0f;
    double lastTime_ = 0.0;
    int sortMethod_ = 1;
    bool touchActive_ = false;
    bool usingFiltering_ = false;
    std::vector<Filter> filters_;
};
