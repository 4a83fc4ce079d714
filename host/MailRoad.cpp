/*
 * Plays the friend screen's mail tab with taps and logs what each step shows, sends and changes
 * under the "mail" tag. mailTab() opens the screen and must succeed first, because the steps on
 * single mails look their rows up in its table and the log helpers read it without a check. Those
 * steps share a pattern: find the row by message id, open its popup, take a count, tap, then log
 * the request and the new count. The invite rewards and postcards need just the popup manager and
 * come last. A step whose row is missing returns quietly, so play() fails through mailTab() alone.
 */
#include "MailRoad.h"

#include "HostActivity.h"
#include "HostInput.h"
#include "HostTouch.h"
#include "NodeSearch.h"
#include "battle/kvRuneLayer.h"
#include "cards/kvCardDetailLayer.h"
#include "data/USER_INFO.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "eng/node/MenuItemSprite.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvTableView.h"
#include "framework/kvTableViewBtnLayer.h"
#include "social/kvFriendListLayer.h"
#include "social/kvInviteRewardPopup.h"
#include "social/kvMailBtn.h"
#include "social/kvMailDetailPopupLayer.h"
#include "social/kvMailLayer.h"
#include "social/kvPostFirstLayer.h"
#include "social/kvPostLayer.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserMessagesMgr.h"

#include "eng/base/Log.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/Texture2D.h"

#include <string>

namespace {

// The button of a list's page cell: the next page's (the last row) or the previous page's (the first).
eng::Node* pageCell(kvTableView* list, bool next) {
    // A missing or empty list gives null. The cell is looked up again at each use instead of being
    // kept, since turning a page changes which rows stand first and last.
    if (!list || list->getRows().empty())
        return nullptr;
    auto* row = dynamic_cast<kvTableViewBtnLayer*>(next ? list->getRows().back() : list->getRows().front());
    return findInTree<eng::MenuItem>(row);
}

void say(const std::string& text) {
    eng::Log::emit("mail", text);
}

template <class T> std::string text(const T* label) {
    return label ? label->getString() : "";
}

std::string image(const eng::Sprite* sprite) {
    const std::string key = sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
    // Keeps the file name of the texture's key: "ui/cards/a.png" gives "a.png". Without a slash
    // find_last_of returns npos, and npos + 1 wraps to 0, so the whole key is kept; a missing
    // sprite or texture gives an empty text.
    return key.substr(key.find_last_of('/') + 1);
}

kvFriendListLayer* screen() {
    return kvFriendListLayer::currentInstance();
}

// Searches the rows now in the table, so a mail on another page is not found. Page cells fail the
// cast and are passed over. Callers take null as "skip this step".
kvMailBtn* rowOf(int messageId) {
    if (!screen() || !screen()->getMailTable())
        return nullptr;
    for (eng::Node* n : screen()->getMailTable()->getRows())
        if (auto* row = dynamic_cast<kvMailBtn*>(n))
            if (row->getMessageInfo() && row->getMessageInfo()->messageId == messageId)
                return row;
    return nullptr;
}

// Null when no popup is open or another kind is in front, which cardGift() uses to tell whether
// the card's own popup covers the mail.
kvMailDetailPopupLayer* detail() {
    return dynamic_cast<kvMailDetailPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
}

void sayCounts() {
    say("mail " + text(screen()->getMailCountLabel()) + ", rows " +
        std::to_string(screen()->getMailTable()->getRows().size()));
}

void saySent() {
    // Reads the sender's present path and body, so it belongs right after the tap whose request it
    // should show, before another request takes their place.
    say("sent " + kvNetworkSender::Instance()->getPath() + " " + kvNetworkSender::Instance()->getBody());
}

void sayPopup() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup) {
        say("no popup");
        return;
    }
    say("popup \"" + text(popup->getTitleLabel()) + "\": " + text(popup->getContentsLabel()));
}

void sayRows() {
    for (eng::Node* n : screen()->getMailTable()->getRows()) {
        auto* row = dynamic_cast<kvMailBtn*>(n);
        if (!row) {
            say("  page cell");
            continue;
        }
        say("  row: " + image(row->getIcon()) + " | " + text(row->getRankLabel()) + " | " +
            text(row->getNameLabel()) + " | " + text(row->getTimeLabel()) + " | " +
            text(row->getInfoLabel()) + " | " + text(row->getMessageLabel()) +
            (row->getNewMark()->isVisible() ? " | new" : ""));
    }
}

// Filled anew at each call and returned by value, so receive() can compare a balance read before
// its request with one read after it.
USER_INFO user() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info;
}

} // namespace

bool MailRoad::tap(eng::Node* node, const std::string& name) {
    const bool tapped = finger_.tap(node, name);
    // The frames run even when the tap failed, so a caller that ignores the result still goes on
    // with the same timing.
    HostInput::frames(0.3);
    return tapped;
}

bool MailRoad::tapSub() {
    // The button is found by the handler it is wired to, not by its layout name. The mail detail
    // must be the popup in front, because the search starts at the current popup.
    return tap(HostTouch::findWired(kvPopUpMgr::instance()->getCurrentPopup(),
                                    eng_menu_selector(kvMailDetailPopupLayer::pressedSubBtn)),
               "the mail detail's receive button");
}

void MailRoad::tapYes() {
    // The popup gets time to open before its button is looked for. No popup, or one without a yes
    // button, is accepted silently, so callers may use this where an answer is optional.
    HostInput::frames(0.3);
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup || !popup->getYesButton())
        return;
    say("tap OK");
    tap(popup->getYesButton(), "the popup's OK");
}

bool MailRoad::play() {
    if (!mailTab())
        return false;
    receive(9001);
    cardGift();
    eventSummon();
    requests();
    inviteRewards();
    postcards();
    return true;
}

bool MailRoad::mailTab() {
    // The tab is chosen before the scene is requested; the check after the change then relies on
    // the mail table being there.
    kvFriendListLayer::InitTabType(FRIEND_TAB_MAIL);
    kvSceneChangeMgr::instance()->changeScene(SCENE_FRIEND_LIST, nullptr, true, 0.2f, true);
    HostInput::frames(0.5);
    if (!screen() || !screen()->getMailTable())
        return false;
    say("mail tab");
    sayCounts();
    sayRows();
    // The page cell is scrolled into view before the tap, and a failed scroll skips the tap.
    if (!finger_.scrollTo(screen()->getMailTable(), "the mail list",
                          pageCell(screen()->getMailTable(), true)) ||
        !tap(pageCell(screen()->getMailTable(), true), "the next page row"))
        return false;
    say("next page");
    sayRows();
    // Going back to the previous page is part of the setup: rowOf() sees a single page, and the
    // later steps look for their mails right after this one.
    return finger_.scrollTo(screen()->getMailTable(), "the mail list",
                            pageCell(screen()->getMailTable(), false)) &&
           tap(pageCell(screen()->getMailTable(), false), "the previous page row");
}

void MailRoad::receive(int messageId) {
    kvMailBtn* row = rowOf(messageId);
    if (!row)
        return;
    say("view mail " + std::to_string(messageId));
    tap(row->getViewButton(), "the mail's view button");
    saySent();
    if (kvMailDetailPopupLayer* popup = detail()) {
        say("detail \"" + text(popup->getTitleLabel()) + "\": " + text(popup->getTextView()->getTextLabel()) +
            " | gift " + text(popup->getGiftLabel()) +
            (popup->getGroup("GROUP_VOZ")->isVisible() ? " | Voz group" : ""));
    }
    // Counted between opening and receiving, so a change caused by viewing the mail shows apart
    // from one caused by taking its gift.
    sayCounts();
    // The balance has to be read before tapSub(), or the line below would show the same number
    // twice.
    const int voz = user().voz;
    tapSub();
    saySent();
    say("Voz " + std::to_string(voz) + " -> " + std::to_string(user().voz));
    sayPopup();
    tapYes();
    say(std::string("mail ") + std::to_string(messageId) +
        (kvUserMessagesMgr::Instance()->getMessage(messageId) ? " kept" : " gone"));
    sayCounts();
}

void MailRoad::cardGift() {
    kvMailBtn* row = rowOf(9006);
    if (!row)
        return;
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    if (!tap(row->getViewButton(), "the card gift's view button"))
        return;
    kvMailDetailPopupLayer* popup = detail();
    say("card gift: " + text(popup->getGiftLabel()) + " | " + image(popup->getCardIcon()) + " | " +
        text(popup->getCardLevelLabel()));
    tap(popup->getCardButton(), "the gift's card");
    // Tells "yes" for whatever popup now covers the mail detail. The cast below is stricter and
    // closes it just when it really is the card detail.
    say(std::string("card detail open: ") +
        (kvPopUpMgr::instance()->getCurrentPopup() && !detail() ? "yes" : "no"));
    HostInput::frames(0.3);
    if (auto* card = dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup())) {
        say("tap close");
        finger_.tap(HostTouch::findWired(card, eng_menu_selector(kvCardDetailLayer::pressedClose)),
                    "the card detail's close button");
    }
    HostInput::frames(0.2);
    say(std::string("back to the mail: ") + (detail() ? "yes" : "no"));
    // tapSub() searches the popup in front, so the gift is taken only once the mail detail is
    // there again.
    if (!detail())
        return;
    const std::size_t before = cards->getCardHandles().size();
    tapSub();
    sayPopup();
    tapYes();
    HostInput::frames(0.2);
    saySent();
    say("owned cards " + std::to_string(before) + " -> " + std::to_string(cards->getCardHandles().size()));
    sayCounts();
}

void MailRoad::eventSummon() {
    kvMailBtn* row = rowOf(9007);
    if (!row)
        return;
    if (!tap(row->getViewButton(), "the event summon's view button"))
        return;
    kvMailDetailPopupLayer* popup = detail();
    say("event summon: " + text(popup->getGiftLabel()) + " | rune " +
        (popup->getGroup("GROUP_SUMMON")->isVisible() ? "shown" : "hidden"));
    // The tap itself runs 0.3 s, and two waits of 0.4 s follow. The running sequence is thus
    // sampled at about 0.3 and 0.7 s, and the card group is checked at about 1.1 s after the
    // touch.
    tap(popup->getRevealButton(), "the rune");
    say(std::string("running ") + popup->getRuneLayer()->getAnimationManager()->getRunningSequenceName());
    HostInput::frames(0.4);
    say(std::string("running ") + popup->getRuneLayer()->getAnimationManager()->getRunningSequenceName());
    HostInput::frames(0.4);
    say(std::string("card ") + (popup->getGroup("GROUP_CARD")->isVisible() ? "shown" : "hidden") + " | " +
        image(popup->getCardIcon()) + " | " + text(popup->getCardLevelLabel()));
    const std::size_t before = kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size();
    tapSub();
    sayPopup();
    tapYes();
    HostInput::frames(0.2);
    say("owned cards " + std::to_string(before) + " -> " +
        std::to_string(kvUserStatus::Instance()->GetUserCardMgr()->getCardHandles().size()));
    sayCounts();
}

void MailRoad::requests() {
    kvMailBtn* row = rowOf(9011);
    if (!row)
        return;
    // Below the table's visible part: pressed as after a scroll.
    say("accept the request of \"" + text(row->getNameLabel()) + "\"");
    if (!finger_.scrollTo(screen()->getMailTable(), "the mail list", row->getAcceptButton()))
        return;
    tap(row->getAcceptButton(), "the request's accept button");
    saySent();
    kvUserFriendsMgr* friends = kvUserFriendsMgr::Instance();
    // The new friend is expected at the end of the list: with 5 friends the index is 4. The accept
    // above has to come first, or the line would describe an older friend.
    const GAME_USER_INFO* added = friends->getFriendAt(friends->getFriendCount() - 1);
    // The date is the server's clock at the acceptance, so only its presence is told.
    say("friends " + std::to_string(friends->getFriendCount()) + ", last " + added->nickName +
        (added->lastLogin.empty() ? " without a date" : " with the acceptance date"));
    // One acceptance is checked against two messages: "no" needs both 9011 and 9012 gone, and a
    // single one left gives "yes".
    say(std::string("requests of Aria left: ") +
        (kvUserMessagesMgr::Instance()->getMessage(9011) || kvUserMessagesMgr::Instance()->getMessage(9012)
             ? "yes"
             : "no"));
    // Looked up after the acceptance, not before, so the row belongs to the list as it stands now.
    // A missing request is skipped and the counts are still logged.
    if (kvMailBtn* stranger = rowOf(9003)) {
        say("reject the request of \"" + text(stranger->getNameLabel()) + "\"");
        tap(stranger->getRejectButton(), "the request's reject button");
        saySent();
    }
    sayCounts();
}

void MailRoad::inviteRewards() {
    kvPopUpMgr::instance()->showPopUp(POPUP_INVITE_REWARD);
    HostInput::frames(0.3);
    auto* popup = dynamic_cast<kvInviteRewardPopup*>(kvPopUpMgr::instance()->getCurrentPopup());
    if (!popup)
        return;
    // The groups are numbered from 1, so the bound is inclusive. Hidden groups are left out, and a
    // visible rune label takes the place of the amount.
    for (int k = 1; k <= kvInviteRewardPopup::kRewards; ++k) {
        if (!popup->getGroup(k)->isVisible())
            continue;
        say("invite " + std::to_string(k) + ": " + text(popup->getFriendsLabel(k)) + " | " +
            (popup->getRuneLabel(k)->isVisible() ? text(popup->getRuneLabel(k))
                                                 : text(popup->getAmountLabel(k))));
    }
    say("special 1: " + text(popup->getRankLabel(1)) + " " + text(popup->getSpecialVozLabel(1)) +
        ", special 8: " + text(popup->getRankLabel(8)) + " " + text(popup->getSpecialVozLabel(8)));
    // Closed directly instead of by a tap, so that the postcards start without this popup in
    // front.
    kvPopUpMgr::instance()->cleanupPopup();
}

void MailRoad::postcards() {
    host::HostActivity& activity = host::HostActivity::instance();
    kvUserStatus::Instance()->currentSArea = 1102;
    for (int type : {POPUP_POSTING_FIRST, POPUP_POSTING}) {
        kvPopUpMgr::instance()->showPopUp(type);
        HostInput::frames(0.3);
        auto* popup = kvPopUpMgr::instance()->getCurrentPopup();
        // Null for the ordinary postcard. Just the first one has its picture logged, and both are
        // posted through the same handler below.
        const auto* first = dynamic_cast<kvPostFirstLayer*>(popup);
        say(std::string(first ? "first postcard" : "postcard") +
            (first ? " " + image(first->getPostcard()) : std::string()));
        // Path and body before the tap, joined into one text. A request counts as sent when this
        // text differs afterwards; otherwise saySent() would repeat an older request as if it were
        // new.
        const std::string path =
            kvNetworkSender::Instance()->getPath() + kvNetworkSender::Instance()->getBody();
        const std::size_t shares = activity.shares.size();
        finger_.tap(HostTouch::findWired(popup, eng_menu_selector(kvPostLayer::pressedPostBtn)),
                    "the postcard's post button");
        HostInput::frames(0.2);
        // The list has to have grown before back() is read, or a share left by an earlier step
        // would be reported for this postcard.
        if (activity.shares.size() > shares) {
            const auto& share = activity.shares.back();
            say("shared \"" + share.a + "\", \"" + share.b + "\", \"" + share.c + "\"");
        }
        const std::string now =
            kvNetworkSender::Instance()->getPath() + kvNetworkSender::Instance()->getBody();
        if (now != path)
            saySent();
        else
            say("nothing sent");
        say(std::string("popup open: ") + (s_IsPopup() ? "yes" : "no"));
    }
}
