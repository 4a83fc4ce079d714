#pragma once

#include "framework/kvCommonPopupLayer.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class MenuItem;
class TextLabel;
} // namespace eng

// Receives the id of the chosen sort.
using SEL_SortMenuHandler = void (eng::Ref::*)(int);
#define kv_sortmenu_selector(f) static_cast<SEL_SortMenuHandler>(&f)

// The popup in which the player chooses how a list is sorted: nine choices set by the opening
// screen, one of them possibly greyed out; the chosen id goes back to the screen 0.1 s after the
// press, once the popup has closed.
class kvSortDropMenuLayer : public kvCommonPopupLayer {
public:
    using SortKey = std::pair<int, std::string>;
    static constexpr int kButtons = 9;

    static kvSortDropMenuLayer* create();
    kvSortDropMenuLayer() = default;
    ~kvSortDropMenuLayer() override;

    // Class-wide, set by the opening screen before it opens the popup.
    static void setDropMenuKeys(const std::vector<SortKey>& keys) { mSortkeys = keys; }
    static void setDropMenuDisableItem(int index) { mDisableItem = index; }
    static void setReturnCallBack(eng::Ref* target, SEL_SortMenuHandler callback);
    static const std::vector<SortKey>& getDropMenuKeys() { return mSortkeys; }
    static int getDropMenuDisableItem() { return mDisableItem; }
    static eng::Ref* getReturnTarget() { return mTarget; }

    void setText(int type, std::string text) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    void onExit() override;

    template <int I> void pressedSortButton(eng::Ref*) { pressButton(I); }
    void pressedClose(eng::Ref* sender);
    void resultStep(float dt);

    eng::MenuItem* getButton(int index) const { return buttons_[static_cast<size_t>(index)]; }
    eng::TextLabel* getLabel(int index) const { return labels_[static_cast<size_t>(index)]; }
    int getChosenIndex() const { return chosen_; }

    static constexpr float kResultDelay = 0.1f;
    static constexpr int kTouchPriority = -2147483647;

private:
    void pressButton(int index);
    void unregisterOwnTouch();

    static std::vector<SortKey> mSortkeys;
    static eng::Ref* mTarget;
    static SEL_SortMenuHandler mCallback;
    static int mDisableItem;

    std::array<eng::TextLabel*, kButtons> labels_{};
    std::array<eng::MenuItem*, kButtons> buttons_{};
    int chosen_ = -1;
    bool ownTouch_ = false;
};

// Opens the sort popup (popup type 4).
void ShowSortMenu();
