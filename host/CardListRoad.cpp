/*
 * Works the card list of deck organisation by drags and taps and logs the header, the order and
 * the front card as they change. play finds the selector, the info view and the controller once,
 * and the helpers fetch the current selector or header again through static getters. Besides these
 * readings, a delegate hung on the controller logs selection events while frames run, so its lines
 * fall between those of the steps. After a movement, settle has to run before the resting card is
 * read.
 */
#include "CardListRoad.h"
#include "HostTouch.h"

#include "HostInput.h"

#include "cards/kvCardController.h"
#include "cards/kvCardInfoView.h"
#include "cards/kvCardSelector.h"
#include "cards/kvControlSlider.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("cards", text);
}

// Handle 0 stands for no card and must not reach the card lookup.
std::string cardName(int handle) {
    return handle ? GetCardInfoByHandle(handle).name : std::string("none");
}

// Looks the header view up on each call. A question mark means that the view or the label is
// missing, which keeps that case apart from a label with empty text.
std::string text(const char* member) {
    kvCardInfoView* header = kvCardInfoView::getCardInfoView();
    eng::TextLabel* label = header ? header->getLabel(member) : nullptr;
    return label ? label->getString() : std::string("?");
}

// What the screen hears from the controller, told as the player sees it.
class Watcher : public kvCardControllDelegate {
public:
    // The touch callbacks return fixed values and do nothing else; the watcher logs just selection
    // changes and chosen cards.
    int hasTouchResponse(kvCardController*, const eng::Point&) override { return -1; }
    // The index counts from 0 and is logged from 1, so index 4 reads as front card 5.
    void didSelectionChanged(kvCardController*, int index, int handle) override {
        say("front card " + std::to_string(index + 1) + ": " + cardName(handle));
    }
    void didSelectionDecided(kvCardController*, int, int) override {}
    void didItemSelected(kvCardController*, int handle) override { say("chosen: " + cardName(handle)); }
    int ctrlTouchBegan(eng::TouchSet*) override { return 0; }
    int ctrlTouchMoved(eng::TouchSet*) override { return 0; }
    int ctrlTouchEnded(eng::TouchSet*) override { return 0; }
};

// An index at or past the end of the list gives handle 0 and so "none": an empty list with front
// index 0 reads "1: none".
std::string frontCard(kvCardSelectorLayer* selector) {
    const auto& handles = selector->getCardHandles();
    const int front = selector->getFrontIndex();
    return std::to_string(front + 1) + ": " +
           cardName(front < static_cast<int>(handles.size()) ? handles[static_cast<size_t>(front)] : 0);
}

// These are fixed screen positions for the card row and the two sort controls. They have to follow
// the layout if it moves, since a tap there is not looked up by its button.
constexpr float kRowY = 700;
const eng::Point kSortRight(580, 1000), kSortDrop(320, 1000);

} // namespace

void CardListRoad::header() {
    say("header: " + text("TXT_CARDCOUNT_CCL") + " of " + text("TXT_CARDCOUNT_MAX_CCL") + " card slots, " +
        text("TXT_CARDSCROLL_MAX_GSC") + " listed, " + text("TXT_SORT_INFO_GCI") + "; card " +
        text("TXT_CARDSCROLL_RECENT_GSC") + ": " + text("TXT_CARDLEVEL_GCI") + " " +
        text("TXT_CARDNAME_GCI") + ", " + text("LAB_CARDATTACK_GCI") + " " + text("TXT_CARDATTACK_GCI"));
}

// Names the cards in the selector's own sequence, which is what a new sort order changes. A handle
// without a user card is shown with level 0. There must be a current selector; play checks that
// before its first call.
void CardListRoad::order() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    std::string line;
    for (int handle : selector->getCardHandles()) {
        kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
        line += (line.empty() ? "" : ", ") + cardName(handle) + " Lv " +
                std::to_string(card ? static_cast<int>(card->getLevel()) : 0);
    }
    say("list: " + line);
}

// Runs frames while the carousel is still slowing down or turning to its target angle, both seen
// from their scheduled callbacks. The limit of 600 frames keeps a carousel that never stops from
// hanging the run. Without a selector just the closing pause is left.
void CardListRoad::settle() {
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    for (int i = 0; i < 600 && selector &&
                    (selector->isScheduled(eng_schedule_selector(kvCardSelectorLayer::decelerate)) ||
                     selector->isScheduled(eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle)));
         ++i)
        HostInput::frame();
    HostInput::frames(0.3);
}

void CardListRoad::play() {
    say("open deck organisation");
    kvSceneChangeMgr::instance()->changeScene(SCENE_ORGANIZE, nullptr, true, 0.2f, true);
    HostInput::frames(0.5);
    kvCardSelectorLayer* selector = kvCardSelectorLayer::getCurrentSelector();
    kvCardInfoView* info = kvCardInfoView::getCardInfoView();
    // The selector's parent is the fallback; a controller found among the scene's direct children
    // replaces it, and the last match wins.
    auto* controller = dynamic_cast<kvCardController*>(selector ? selector->getParent() : nullptr);
    for (eng::Node* n : eng::Director::instance()->getRunningScene()->getChildren()) {
        if (auto* c = dynamic_cast<kvCardController*>(n))
            controller = c;
    }
    // All three are used without further checks below, so one missing is enough to stop.
    if (!selector || !info || !controller) {
        say("the card list did not open");
        return;
    }
    static Watcher watcher; // outlives the scene's controller
    controller->addDelegate(&watcher);
    header();
    order();

    say("fling to the left");
    // The steps grow from 60 to 120 to 220 units, so the finger is still gaining speed when it
    // lets go, which makes this a fling and not a slow drag.
    input_.drag({560, kRowY}, {{500, kRowY}, {380, kRowY}, {160, kRowY}});
    settle();
    say("rests on card " + frontCard(selector));

    say("tap the front card");
    input_.tap({330, kRowY});
    HostInput::frames(0.1);
    // An open detail has to go before the slider is dragged, or it would still lie over the list.
    // If none opened, the run continues without a line.
    if (kvPopUpMgr::instance()->isPopup()) {
        say("its detail opens; closed");
        kvPopUpMgr::instance()->cleanupPopup();
        HostInput::frames(0.1);
    }

    say("slider dragged to its end");
    kvControlSlider* slider = info->getSlider();
    // The thumb's position is relative to the slider, while input takes screen positions, hence
    // the conversion. The last point lies 600 units to the right of the start, to pull the thumb
    // as far as it will go.
    const eng::Point thumb = slider->convertToWorldSpace(slider->getThumbSprite()->getPosition());
    input_.drag(thumb, {thumb + eng::Point(150, 0), thumb + eng::Point(300, 0), thumb + eng::Point(600, 0)});
    settle();
    // Adding 0.5 before the cast rounds to the nearest percent: a value of 0.996 gives 100.1 and
    // prints 100, where plain truncation would print 99.
    say("rests on card " + frontCard(selector) + ", slider at " +
        std::to_string(static_cast<int>(slider->getValue() * 100 + 0.5f)) + "%");
    header();

    say("next order");
    input_.tap(kSortRight);
    HostInput::frames(0.2);
    header();
    order();

    say("open the order list");
    input_.tap(kSortDrop);
    HostInput::frames(0.3);
    // Null when no popup or one of another type is open. The choice is then skipped, and the
    // header and list logged below still show the previous order.
    auto* popup = dynamic_cast<kvSortDropMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    if (popup) {
        std::string offered;
        // An entry without a button is marked greyed just like one whose button is disabled.
        for (int i = 0; i < kvSortDropMenuLayer::kButtons; ++i) {
            eng::MenuItem* button = popup->getButton(i);
            offered += (i ? ", " : "") + popup->getLabel(i)->getString() +
                       (button && button->isEnabled() ? "" : " (greyed)");
        }
        say("orders offered: " + offered);
        say("choose " + popup->getLabel(5)->getString());
        // Index 5 is the sixth entry, so the menu needs at least six. This tap goes to the button
        // itself and does not depend on a fixed position.
        HostTouch(input_).tap(popup->getButton(5),
                              "the drop-down's " + popup->getLabel(5)->getString() + " entry");
        HostInput::frames(0.3);
    }
    header();
    order();

    say("back to the card menu");
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
}
