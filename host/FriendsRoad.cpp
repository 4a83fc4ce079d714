#include "FriendsRoad.h"

#include "HostInput.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "social/kvFriendBtn.h"
#include "social/kvFriendLayer.h"
#include "social/kvFriendListLayer.h"
#include "social/kvFriendRequestLayer.h"
#include "social/kvFriendSelectBtn.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/base/Log.h"
#include "eng/input/Keyboard.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/EditBox.h"

#include <set>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("friends", text);
}

std::string text(const eng::TextLabel* label) {
    return label ? label->getString() : "";
}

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

std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : "(no popup)";
}

// The helper picker's callback target: the quest layer opens its helper panel.
class PickerOpener : public eng::Ref {
public:
    void open() {
        say("helper list ready");
        if (kvFriendSelectLayer* picker = kvFriendSelectLayer::getFriendSelectLayer())
            picker->reloadData();
        if (quest)
            quest->runAnimation("HELPER_OPEN");
    }
    kvMoveAreaLayer* quest = nullptr;
};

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

std::set<std::string> strangers(kvFriendSelectLayer* picker) {
    std::set<std::string> out;
    for (GAME_USER_INFO* r : picker->shownList())
        if (r->helperState == 4)
            out.insert(r->uniqueId);
    return out;
}

} // namespace

void FriendsRoad::tapPopupButton(bool yes) {
    HostInput::frames(0.3);
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    eng::MenuItem* button = popup ? (yes ? popup->getYesButton() : popup->getNoButton()) : nullptr;
    if (!button)
        return;
    say(std::string("tap ") + (yes ? "YES" : "NO"));
    input_.tap(button->convertToWorldSpaceAR(eng::Point(0, 0)));
    HostInput::frames(0.3);
}

bool FriendsRoad::play() {
    const bool friends = friendScreen();
    return helperPicker() && friends;
}

bool FriendsRoad::friendScreen() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    if (!screen || !screen->getFriendTable()) {
        say("the friend screen did not open");
        return false;
    }
    kvFriendLayer* table = screen->getFriendTable();
    sayScreen(screen);
    sayFriendRows(table);
    table->gotoNextPage(nullptr);
    HostInput::frame();
    say("next page");
    sayFriendRows(table);
    table->gotoPrevPage(nullptr);
    HostInput::frame();

    // The order: stepped past 9 to 1, then chosen in the drop-down.
    table->setSortType(9);
    screen->pressedNextSortBtn(nullptr);
    HostInput::frames(0.2);
    sayScreen(screen);
    screen->pressedPopupSortBtn(nullptr);
    HostInput::frames(0.3);
    say("drop-down entry " + std::to_string(kvSortDropMenuLayer::getDropMenuDisableItem() + 1) + " disabled");
    kvPopUpMgr::instance()->cleanupPopup();
    screen->DropMenuCallback(2);
    HostInput::frames(0.1);
    sayScreen(screen);
    sayFriendRows(table);

    // A friend's card, then a removal declined and one confirmed.
    auto* first = dynamic_cast<kvFriendBtn*>(table->getRows().front());
    if (first) {
        first->pressedUserIconBtn(nullptr);
        HostInput::frames(0.3);
        kvPopUpMgr::instance()->cleanupPopup();
        first->pressedDeleteBtn(first->getDeleteButton());
        say("remove \"" + text(first->getNameLabel()) + "\"? " + popupText());
        tapPopupButton(false);
        say(std::string("delete button enabled: ") + (first->getDeleteButton()->isEnabled() ? "yes" : "no"));
        first->pressedDeleteBtn(first->getDeleteButton());
        tapPopupButton(true);
        HostInput::frames(0.3);
        say("sent " + kvNetworkSender::Instance()->getPath() + " " + kvNetworkSender::Instance()->getBody());
        sayScreen(screen);
        sayFriendRows(table);
    }

    screen->pressedMailTabBtn(nullptr);
    HostInput::frames(0.4);
    say(std::string("mail tab; friend table shown: ") + (table->isVisible() ? "yes" : "no"));
    screen->pressedFriendTabBtn(nullptr);
    HostInput::frames(0.4);
    say(std::string("friend tab; friend table shown: ") + (table->isVisible() ? "yes" : "no"));

    requestPopup();
    screen->pressedBackBtn(nullptr);
    HostInput::frames(0.5);
    return true;
}

void FriendsRoad::requestPopup() {
    kvFriendListLayer* screen = kvFriendListLayer::currentInstance();
    for (const char* typed : {"", "1002", "9999", "1004"}) {
        screen->pressedPopupFriendInviteBtn(nullptr);
        HostInput::frame();
        auto* request = dynamic_cast<kvFriendRequestLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
        if (!request)
            return;
        if (*typed)
            eng::Keyboard::instance().type(typed);
        say(std::string("request popup, typed \"") + request->getTypedText() + "\"");
        tapPopupButton(true);
        HostInput::frames(0.3);
        say("  " + popupText());
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

bool FriendsRoad::helperPicker() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
    kvFriendSelectLayer* picker = kvFriendSelectLayer::getFriendSelectLayer();
    auto* quest = picker ? dynamic_cast<kvMoveAreaLayer*>(picker->getParent()) : nullptr;
    if (!quest) {
        say("the quest map has no helper list");
        return false;
    }
    eng::RefPtr<PickerOpener> opener(new PickerOpener());
    opener->release();
    opener->quest = quest;
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    helpers->updateHelperList(quest, opener.get(), eng_callfunc_selector(PickerOpener::open));
    say(std::string("quest layer touches: ") + (quest->isTouchEnabled() ? "on" : "off"));
    HostInput::frames(0.3);
    say("sent " + kvNetworkSender::Instance()->getPath() + " " + kvNetworkSender::Instance()->getBody());
    say(std::string("quest layer touches: ") + (quest->isTouchEnabled() ? "on" : "off"));
    sayHelperRows(picker);
    const std::set<std::string> drawn = strangers(picker);
    picker->setSortType(3);
    say(std::string("by attack; same strangers: ") + (strangers(picker) == drawn ? "yes" : "no"));
    sayHelperRows(picker);

    kvFriendSelectBtn* chosen = nullptr;
    for (eng::Node* n : picker->getRows())
        if (auto* row = dynamic_cast<kvFriendSelectBtn*>(n); row && row->getRecord()->helperState == 4)
            chosen = row;
    if (!chosen)
        return false;
    chosen->pressedFriendBtn(nullptr);
    say(std::string("timeline ") + (quest->getAnimationManager()->getRunningSequenceName()
                                        ? quest->getAnimationManager()->getRunningSequenceName()
                                        : ""));
    HostInput::frames(0.4);
    const bool relogged = kvUserStatus::Instance()->login();
    const GAME_USER_INFO* helper = helpers->getHelper();
    say(std::string("short login: ") + (relogged ? "ok" : "refused") + "; chosen helper " +
        (helper ? helper->uniqueId + " \"" + helper->nickName + "\"" : "none"));
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
    return true;
}
