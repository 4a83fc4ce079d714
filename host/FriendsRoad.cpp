/*
 * Plays the friend screen and then the quest map's helper list by touch, logging rows, labels,
 * popups and requests. friendScreen() runs requestPopup() before it leaves the screen, and
 * helperPicker() starts from the menu bar. The steps meet in the popup manager: one tap opens a
 * popup, and the next step reads or answers whichever is current. The frames run between taps let
 * popups, lists and answers arrive, so dropping them can make the next lookup miss its control.
 */
#include "FriendsRoad.h"

#include "HostInput.h"
#include "HostTouch.h"
#include "NodeSearch.h"
#include "cards/kvCardDetailLayer.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvListBtnMenu.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "framework/kvTableView.h"
#include "framework/kvTableViewBtnLayer.h"
#include "front/kvHomeLayer.h"
#include "social/kvFriendBtn.h"
#include "social/kvFriendLayer.h"
#include "social/kvFriendListLayer.h"
#include "social/kvFriendRequestLayer.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvLargeAreaBtnLayer.h"
#include "world/kvLargeAreaLayer.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSmallAreaBtn.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/node/MenuItem.h"
#include "eng/node/MenuItemSprite.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/EditBox.h"

#include <set>
#include <string>

namespace {

// The button of a list's page cell: the next page's (the last row) or the previous page's (the first).
eng::Node* pageCell(kvTableView* list, bool next) {
    // An empty list has no first or last row to read. Callers ask again for each use instead of
    // keeping the cell, because the rows change with the page.
    if (!list || list->getRows().empty())
        return nullptr;
    auto* row = dynamic_cast<kvTableViewBtnLayer*>(next ? list->getRows().back() : list->getRows().front());
    return findInTree<eng::MenuItem>(row);
}

void say(const std::string& text) {
    eng::Log::emit("friends", text);
}

std::string text(const eng::TextLabel* label) {
    return label ? label->getString() : "";
}

// A row that is not a kvFriendBtn is logged as a page cell, so the log also shows where the paging
// rows stand.
void sayFriendRows(kvFriendLayer* table) {
    for (eng::Node* n : table->getRows()) {
        if (auto* row = dynamic_cast<kvFriendBtn*>(n))
            say("  row: " + text(row->getRankLabel()) + " | " + text(row->getNameLabel()) + " | " +
                text(row->getTimeLabel()) + " | " + text(row->getInfoLabel()));
        else
            say("  page cell");
    }
}

void sayScreen(kvFriendListLayer* screen) {
    say("friends " + text(screen->getFriendCountLabel()) + ", mail " + text(screen->getMailCountLabel()) +
        ", order \"" + text(screen->getSortLabel()) + "\"");
}

// A popup without a contents label reads "(no popup)" too.
std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : "(no popup)";
}

// Rows of another type are passed over silently here, unlike in the friend list.
void sayHelperRows(kvFriendSelectLayer* picker) {
    for (eng::Node* n : picker->getRows()) {
        auto* row = dynamic_cast<kvFriendSelectBtn*>(n);
        if (!row)
            continue;
        say("  helper: " + text(row->getNameLabel()) + " | " + text(row->getRelationLabel()) + " " +
            text(row->getPointLabel()) + " | " + text(row->getTimeLabel()) + " | " +
            text(row->getInfoLabel()));
    }
}

// The sort drop-down's entries in their order on the screen, each a button and its label.
constexpr const char* kOrderEntries[][2] = {
    {"BTN_GET_PCDR", "LAB_GET_PCDR"},
    {"BTN_ATTACK_PCDR", "LAB_ATTACK_PCDR"},
    {"BTN_COST_PCDR", "LAB_COST_PCDR"},
    {"BTN_LEVEL_PCDR", "LAB_LEVEL_PCDR"},
    {"BTN_ATTRIBUTE_PCDR", "LAB_ATTRIBUTE_PCDR"},
    {"BTN_RARE_PCDR", "LAB_RARE_PCDR"},
    {"BTN_HP_PCDR", "LAB_HP_PCDR"},
    {"BTN_HEAL_PCDR", "LAB_HEAL_PCDR"},
    {"BTN_TYPE_PCDR", "LAB_TYPE_PCDR"},
};

// State 4 is what this code takes for a stranger. The ids go into a set, so two lists holding the
// same strangers in a different order compare equal.
std::set<std::string> strangers(kvFriendSelectLayer* picker) {
    std::set<std::string> out;
    for (GAME_USER_INFO* r : picker->shownList())
        if (r->helperState == 4)
            out.insert(r->uniqueId);
    return out;
}

} // namespace

bool FriendsRoad::chooseOrder(const std::string& shown) {
    // The player reads the entries and taps the one that says the order wanted.
    eng::Node* popup = kvPopUpMgr::instance()->getCurrentPopup();
    // The label must match the wanted text exactly. The button tapped comes from the same table
    // row as the label, so the two columns have to stay paired. Both are searched for inside the
    // popup only.
    for (size_t i = 0; i < std::size(kOrderEntries); ++i) {
        auto* label = dynamic_cast<eng::TextLabel*>(HostTouch::find(kOrderEntries[i][1], popup));
        if (!label || label->getString() != shown)
            continue;
        say("drop-down entry " + std::to_string(i + 1) + " reads \"" + shown + "\"; tap it");
        return finger_.tap(kOrderEntries[i][0], popup);
    }
    say("no drop-down entry reads \"" + shown + "\"");
    return false;
}

// Waits first, so that a popup just asked for can appear. Without a popup or the wanted button it
// returns with no log line, and callers learn nothing of it.
void FriendsRoad::tapPopupButton(bool yes) {
    HostInput::frames(0.3);
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    eng::MenuItem* button = popup ? (yes ? popup->getYesButton() : popup->getNoButton()) : nullptr;
    if (!button)
        return;
    say(std::string("tap ") + (yes ? "YES" : "NO"));
    finger_.tap(button, yes ? "the popup's YES" : "the popup's NO");
    HostInput::frames(0.3);
}

bool FriendsRoad::play() {
    // Kept in a variable so that helperPicker() runs even after the friend screen failed. Putting
    // both calls in one && with friendScreen() first would skip it.
    const bool friends = friendScreen();
    return helperPicker() && friends;
}

bool FriendsRoad::friendScreen() {
    // Home by the menu bar, then the home screen's friends button.
    const auto scene = [] { return kvSceneChangeMgr::instance()->getCurrentSceneType(); };
    // The tap is skipped when the home screen is already up. The lambda asks for the scene type at
    // each call, so the wait sees the change.
    if (scene() != SCENE_HOME &&
        (!finger_.tap("BTN_HOME_GCB") || !HostTouch::waitFor(
                                             "the home screen", [&] { return scene() == SCENE_HOME; }, 2)))
        return false;
    HostInput::frames(0.5);
    if (!finger_.tap(HostTouch::findWired(nullptr, eng_menu_selector(kvHomeLayer::pressedFriendListBtn)),
                     "the home screen's friends button") ||
        !HostTouch::waitFor(
            "the friend screen", [&] { return kvFriendListLayer::currentInstance() != nullptr; }, 2))
        return false;
    HostInput::frames(0.5);
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    if (!screen || !screen->getFriendTable()) {
        say("the friend screen did not open");
        return false;
    }
    kvFriendLayer* table = screen->getFriendTable();
    sayScreen(screen);
    sayFriendRows(table);
    // The page row sits at the end of the list and may be out of view, so the list is scrolled to
    // it before the tap.
    if (!finger_.scrollTo(table, "the friend list", pageCell(table, true)) ||
        !finger_.tap(pageCell(table, true), "the next page row"))
        return false;
    HostInput::frame();
    say("next page");
    sayFriendRows(table);
    // On the second page the way back is the first row, hence pageCell() with false. This returns
    // the list to its first page for the steps below.
    if (!finger_.scrollTo(table, "the friend list", pageCell(table, false)) ||
        !finger_.tap(pageCell(table, false), "the previous page row"))
        return false;
    HostInput::frame();

    // The order: stepped back from 1 to 9 and on past 9 to 1, then chosen in the drop-down.
    if (!finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvFriendListLayer::pressedPrevSortBtn)),
                     "the previous order button"))
        return false;
    HostInput::frames(0.2);
    sayScreen(screen);
    if (!finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvFriendListLayer::pressedNextSortBtn)),
                     "the next order button"))
        return false;
    HostInput::frames(0.2);
    sayScreen(screen);
    if (!finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvFriendListLayer::pressedPopupSortBtn)),
                     "the order drop-down button"))
        return false;
    HostInput::frames(0.3);
    // The index counts from 0; adding 1 matches the entry numbers chooseOrder() logs.
    say("drop-down entry " + std::to_string(kvSortDropMenuLayer::getDropMenuDisableItem() + 1) + " disabled");
    if (!chooseOrder("Attribute"))
        return false;
    HostInput::frames(0.5);
    sayScreen(screen);
    sayFriendRows(table);

    // A friend's card, then a removal declined and one confirmed.
    auto* first = dynamic_cast<kvFriendBtn*>(table->getRows().front());
    // The row is read after the reordering, so it is the first friend by attribute. If the list
    // starts with a page cell, the card and removal steps are skipped without failing.
    if (first) {
        if (!finger_.tap(HostTouch::findWired(first, eng_menu_selector(kvFriendBtn::pressedUserIconBtn)),
                         "the first friend's icon"))
            return false;
        HostInput::frames(0.3);
        // The card detail is the current popup by now, so the search for its close button starts
        // there.
        if (!finger_.tap(HostTouch::findWired(kvPopUpMgr::instance()->getCurrentPopup(),
                                              eng_menu_selector(kvCardDetailLayer::pressedClose)),
                         "the card detail's close button"))
            return false;
        HostInput::frames(0.3);
        if (!finger_.tap(first->getDeleteButton(), "the first friend's delete button"))
            return false;
        // The name is logged while the row still exists. The first answer is NO, which must leave
        // the friend in the list for the second try.
        say("remove \"" + text(first->getNameLabel()) + "\"? " + popupText());
        tapPopupButton(false);
        // The second tap needs this button to be enabled again after the refusal.
        say(std::string("delete button enabled: ") + (first->getDeleteButton()->isEnabled() ? "yes" : "no"));
        if (!finger_.tap(first->getDeleteButton(), "the first friend's delete button"))
            return false;
        // From here on the row is not used again, since confirming the removal can take it out of
        // the list.
        tapPopupButton(true);
        HostInput::frames(0.3);
        say("sent " + kvNetworkSender::Instance()->getPath() + " " + kvNetworkSender::Instance()->getBody());
        sayScreen(screen);
        sayFriendRows(table);
    }

    if (!finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvFriendListLayer::pressedMailTabBtn)),
                     "the mail tab"))
        return false;
    HostInput::frames(0.4);
    say(std::string("mail tab; friend table shown: ") + (table->isVisible() ? "yes" : "no"));
    if (!finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvFriendListLayer::pressedFriendTabBtn)),
                     "the friend tab"))
        return false;
    HostInput::frames(0.4);
    say(std::string("friend tab; friend table shown: ") + (table->isVisible() ? "yes" : "no"));

    // The request popup opens from the friend screen, so it has to come before the back button.
    if (!requestPopup() ||
        !finger_.tap(HostTouch::findWired(screen, eng_menu_selector(kvFriendListLayer::pressedBackBtn)),
                     "the friend screen's back button"))
        return false;
    HostInput::frames(0.5);
    return true;
}

bool FriendsRoad::requestPopup() {
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    // Each entry goes through a request popup of its own. The empty one sends the form with
    // nothing typed; the others are typed key by key.
    for (const char* typed : {"", "1002", "9999", "1004"}) {
        if (!finger_.tap(HostTouch::findWired(
                             screen, eng_menu_selector(kvFriendListLayer::pressedPopupFriendInviteBtn)),
                         "the friend request button"))
            return false;
        HostInput::frame();
        // The cast makes sure the request popup is the current one before any keys are sent.
        auto* request = dynamic_cast<kvFriendRequestLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        if (!request)
            return false;
        if (*typed && !finger_.keys(typed))
            return false;
        // Logs the text the popup holds, not the text sent, so keys it did not take show up here.
        say(std::string("request popup, typed \"") + request->getTypedText() + "\"");
        tapPopupButton(true);
        HostInput::frames(0.3);
        // After YES and the wait, the current popup is the outcome, no longer the request. If
        // there is none, the log says so and the loop goes on.
        say("  " + popupText());
        kvCommonPopupLayer* outcome = kvPopUpMgr::instance()->getCurrentPopup();
        if (outcome && !finger_.tap(outcome->getYesButton(), "the outcome popup's OK"))
            return false;
        HostInput::frames(0.3);
    }
    return true;
}

bool FriendsRoad::helperPicker() {
    // The quest map from the menu bar, its first area and the first stage: the stage opens the
    // helper list, which asks the server for its helpers.
    say("tap the menu bar's quest button");
    if (!finger_.tap("BTN_QUEST_GCB") ||
        !HostTouch::waitFor(
            "the quest map", [] { return kvMoveAreaLayer::getLiveLayer() != nullptr; }, 2))
        return false;
    HostInput::frames(0.5);
    kvMoveAreaLayer* quest = kvMoveAreaLayer::getLiveLayer();
    kvLargeAreaLayer* map = kvLargeAreaLayer::getLargeAreaLayer();
    if (!map || map->buttons().empty() ||
        !finger_.tap(map->buttons().front()->getSelectButton(), "the first area"))
        return false;
    HostInput::frames(0.5);
    // Keeps the first stage row and ignores rows of other types. The loop runs on, but later
    // stages do not replace it.
    kvSmallAreaBtn* stage = nullptr;
    if (quest->getStageList())
        for (eng::Node* node : quest->getStageList()->getRows())
            if (auto* row = dynamic_cast<kvSmallAreaBtn*>(node); row && !stage)
                stage = row;
    if (!stage || !finger_.tap(stage->getMenuItem(), "the first stage"))
        return false;
    kvFriendSelectLayer* picker = kvFriendSelectLayer::getFriendSelectLayer();
    if (!picker) {
        say("the quest map has no helper list");
        return false;
    }
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    // Logged once right after the tap and again after the wait, so the two lines show whether the
    // layer's touches change while the helpers are fetched.
    say(std::string("quest layer touches: ") + (quest->isTouchEnabled() ? "on" : "off"));
    HostInput::frames(0.3);
    say("sent " + kvNetworkSender::Instance()->getPath() + " " + kvNetworkSender::Instance()->getBody());
    say(std::string("quest layer touches: ") + (quest->isTouchEnabled() ? "on" : "off"));
    sayHelperRows(picker);
    // Kept from before the reordering: sorting should only rearrange the helpers, so the strangers
    // are compared with this set afterwards.
    const std::set<std::string> drawn = strangers(picker);
    if (!finger_.tap(HostTouch::findWired(quest, eng_menu_selector(kvMoveAreaLayer::pressedSortDropMenuBtn)),
                     "the helper order drop-down button"))
        return false;
    HostInput::frames(0.3);
    if (!chooseOrder("Attack"))
        return false;
    HostInput::frames(0.5);
    say(std::string("by attack; same strangers: ") + (strangers(picker) == drawn ? "yes" : "no"));
    sayHelperRows(picker);

    // There is no break, so each later match replaces the earlier one and the last stranger in the
    // list is chosen.
    kvFriendSelectBtn* chosen = nullptr;
    for (eng::Node* n : picker->getRows())
        if (auto* row = dynamic_cast<kvFriendSelectBtn*>(n); row && row->getRecord()->helperState == 4)
            chosen = row;
    if (!chosen)
        return false;
    // The last stranger may lie below the list's shown part.
    if (!finger_.scrollTo(picker, "the helper list", chosen->getMenuItem()))
        return false;
    if (!finger_.tap(chosen->getMenuItem(), "the last stranger"))
        return false;
    // Read before more frames run, while the timeline started by the tap can still be running. The
    // name may be null, which a string cannot be built from, hence the test.
    say(std::string("timeline ") + (quest->getAnimationManager()->getRunningSequenceName()
                                        ? quest->getAnimationManager()->getRunningSequenceName()
                                        : ""));
    HostInput::frames(0.4);
    // The helper is fetched after this login, so the log shows whether the choice outlives it. A
    // refused login is logged but does not fail the run.
    const bool relogged = kvUserStatus::Instance()->login();
    const GAME_USER_INFO* helper = helpers->getHelper();
    say(std::string("short login: ") + (relogged ? "ok" : "refused") + "; chosen helper " +
        (helper ? helper->uniqueId + " \"" + helper->nickName + "\"" : "none"));
    // Only the tap is checked here; the arrival at the home screen is not waited for by scene
    // type, as friendScreen() does.
    if (!finger_.tap("BTN_HOME_GCB"))
        return false;
    HostInput::frames(0.5);
    return true;
}
