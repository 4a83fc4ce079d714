#pragma once

#include "cards/kvCardControllDelegate.h"
#include "cards/kvLayoutMembers.h"
#include "data/kvReloginMgr.h"
#include "framework/LayoutBinding.h"
#include "framework/TouchModifier.h"
#include "framework/kvCCBLayer.h"

#include <json/value.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

namespace eng {
class BitmapLabel;
class MenuItem;
class Sprite;
class StrokeLabel;
} // namespace eng
class kvCardSelectorLayer;
class kvSmallCardFrame;
class kvUserCardData;

// What the card-list screens (deck organisation, sell, consolidation, evolution) share: the
// loading steps, the day-change check on entering, the carousel's material filter and its
// caption, the card detail popup, the slot hit areas and the popups of a refused request.
class kvCardScreenView : public kvCCBLayer,
                         public TouchModifier,
                         public kvCardControllDelegate,
                         public kvReloginMgr {
public:
    using CardFilter = std::function<bool(kvUserCardData*)>;

    ~kvCardScreenView() override;

    // The main theme, and touches come only through the card controller.
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    // The day-change check 0.1 s after entering.
    void onEnter() override;
    void CheckRelogin(float);
    void restartApp();
    void closePopupMenu() {}

    void didSelectionChanged(kvCardController* controller, int index, int cardHandle) override;
    void didItemSelected(kvCardController* controller, int cardHandle) override;
    int ctrlTouchEnded(eng::TouchSet* touches) override;

    // The screen's filter becomes the carousel's only one, switched as last stored.
    void initMaterialVisibleState();
    virtual void refreshCards(bool all) = 0;
    virtual void refreshHideMaterialBtn() = 0;

    // Back to the card menu.
    virtual void pressedCloseBtn(eng::Ref* sender);
    // The detail popup of the carousel's front card.
    void pressedDetailBtn(eng::Ref* sender);
    // Flips the filter and stores what the carousel reports afterwards (it may refuse to hide
    // every card).
    void pressedHideMaterialBtn(eng::Ref* sender);

    // A slot icon's hit area: from its world position, w/2 to each side and 60 above its height.
    static bool iconContains(const eng::Sprite* icon, const eng::Point& world);

protected:
    struct MaterialFilter {
        const char* settingsKey;
        bool onByDefault;
        CardFilter shows;
    };
    explicit kvCardScreenView(MaterialFilter filter);

    template <class T> static T* createView() {
        auto* view = new T();
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        return view;
    }

    // Switches the carousel's filter (the evolution screen reads its rules once around it).
    virtual void applyFiltering(kvCardSelectorLayer* selector, bool on);
    // Feeds the touch to the TouchModifier; false without a touch.
    bool trackTouch(eng::TouchSet* touches, eng::Point& at);
    // The slot (the screen's hasTouchResponse) under a touch that begins, -1 when none.
    int touchedSlot(eng::TouchSet* touches);
    // The slot the current touch began on, while the carousel scrolls and the touch still covers
    // it; -1 otherwise.
    int draggedSlot(eng::TouchSet* touches);
    // Takes the card out of the slot the current touch is dragged from (see draggedSlot), when
    // that slot is firstSlot or later and holds one: held(slot) is emptied, then refresh runs.
    // The card taken out, 0 when none.
    int dragOutSlotCard(eng::TouchSet* touches, int firstSlot, const std::function<int&(int slot)>& held,
                        const std::function<void()>& refresh);
    // The card in a slot that has an icon button ("CICON<n>_SELECT..."), 0 when empty; answered by
    // the screens whose slots have them.
    virtual int slotIconCard(int slot) const { return 0; }
    // The selector of the slot icon button "CICON<n><suffix>", n = 1..slots (at most kIconSlots):
    // the detail popup of the card in slot n - 1, nothing for an empty slot. Null for another name.
    static eng::SEL_MenuHandler slotIconSelector(const std::string& name, const char* suffix, int slots);
    static constexpr int kIconSlots = 10;
    // A card (not 0) among the slots' handles.
    static bool holdsCard(std::span<const int> handles, int handle);
    // The first of the slot icons whose hit area holds the point, -1 when none.
    static int iconIndexAt(std::span<eng::Sprite* const> icons, const eng::Point& world);
    // The detail popup of an owned card; nothing for a card not owned.
    void showCardDetail(int handle);
    // The filter caption for the carousel's state; nothing without caption or carousel.
    static void setFilterCaption(eng::StrokeLabel*& caption);
    static void setFilterCaption(kvLayoutMembers& members, const std::string& name);
    // Every carousel item with a card that needs it (all, or those asking for an update) gets its
    // look from show, and is marked updated.
    static void refreshCardStates(bool all,
                                  const std::function<void(kvSmallCardFrame* frame, int handle)>& show);
    // The gold, or the cap's own text above the cap.
    static std::string goldText();
    static std::string levelText(int level, int maxLevel);
    // The filter of the screens where cards of types 7 and 8 (the materials) may be hidden.
    static bool showsNonMaterial(kvUserCardData* card);
    // A slot of separate members: the card's icon ("NO_SELECT_CARD.png" without a card), its level
    // and its attribute mark, both hidden without a card.
    static void showSlotCard(eng::Sprite*& icon, eng::BitmapLabel* level, eng::Sprite*& type, int handle,
                             kvUserCardData* card);
    // In any of the current hero's six decks.
    static bool isDeckCard(int handle);
    // The tutorial passes its card-screen step when the hero's tutorial stands at this screen.
    static void passTutorialStep(int tutorialNum);
    // Effect 47, and the header keeps its slider place for the way back.
    static void playOkKeepingSlider();
    // Asks first when a card of rarity above 2 is among the handles, else confirms at once.
    void confirmUnlessRare(std::span<const int> handles, eng::SEL_CallFunc confirm);
    // 15 the box-full popup (where the screen has it), 33 a retry, any other the way to the title.
    void showRequestFailure(int failure, eng::SEL_CallFunc retry, bool boxFullPopup);
    // The progress overlay and the request button off (when there is one), then send a step later.
    void scheduleRequest(eng::MenuItem* button, eng::SEL_SCHEDULE send);
    // A request whose kept answer the result scene reads (answerReadable says whether it can).
    // Sent: the result scene; else the button on again and the failure's popups.
    void requestForResult(const std::function<bool()>& send, bool (*answerReadable)(const Json::Value&),
                          int resultScene, eng::MenuItem* button, eng::SEL_CallFunc retry);

    // A text label named like one of the keys gets that key's label text; true when it is one.
    static bool bindCaption(const char* name, eng::Node* node, std::initializer_list<const char*> keys);
    // Member binding by name in any case; the numbered form "<prefix><n><suffix>", n = 1..N.
    template <class T>
    static bool bindMember(const char* name, const char* member, eng::Node* node, T*& out) {
        if (!LayoutBinding::sameName(name, member))
            return false;
        out = dynamic_cast<T*>(node);
        return true;
    }
    template <class T, std::size_t N>
    static bool bindNumbered(const char* name, const char* prefix, const char* suffix, eng::Node* node,
                             std::array<T*, N>& out) {
        for (std::size_t i = 0; i < N; ++i)
            if (LayoutBinding::sameName(name, prefix + std::to_string(i + 1) + suffix)) {
                out[i] = dynamic_cast<T*>(node);
                return true;
            }
        return false;
    }

    // The slot where the current touch began, -1 when none.
    int m_touchSlot = -1;

private:
    template <int Slot> void pressedSlotIcon(eng::Ref*) {
        if (const int handle = slotIconCard(Slot))
            showCardDetail(handle);
    }

    MaterialFilter filter_;
};
