/*
 * Walks from the home screen through its chain of popups, on to the card menu and back, tapping
 * the live widgets and writing to the trace what the labels hold after each step. Small helpers
 * find the home layer, the menu bar and the current popup afresh, because scenes and popups are
 * replaced along the way. Time passes only where frames are run, so each wait decides what the
 * next line of the trace can show. The steps depend on each other, and play() gives up at the
 * first one it cannot go on from.
 */
#include "HomeRoad.h"

#include "HostInput.h"
#include "HostTouch.h"

#include "cards/kvFPointInfoLayer.h"
#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Scene.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvHomeLayer.h"
#include "front/kvHomeScene.h"
#include "front/kvMenuBarLayer.h"
#include "platform/kvJavaBridge.h"
#include "social/kvUserMessagesMgr.h"
#include "world/kvAttendRewardLayer.h"
#include "world/kvNewNoticeLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include <cstdio>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("home", text);
}

// Rounded to a whole number, so 12.6 reads "13" and tiny float differences stay out of the trace.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// Null when no scene runs or the running one is not the home scene, which is how play() notices
// that home is not up.
kvHomeLayer* home() {
    auto* scene = dynamic_cast<kvHomeScene*>(eng::Director::instance()->getRunningScene());
    return scene ? scene->getLayer() : nullptr;
}

// Searches depth first in child order and returns the first bar found; a null node, as with no
// running scene, gives null.
kvMenuBarLayer* findBar(eng::Node* node) {
    if (!node)
        return nullptr;
    if (auto* bar = dynamic_cast<kvMenuBarLayer*>(node))
        return bar;
    for (eng::Node* child : node->getChildren())
        if (kvMenuBarLayer* found = findBar(child))
            return found;
    return nullptr;
}

kvMenuBarLayer* bar() {
    return findBar(eng::Director::instance()->getRunningScene());
}

// A missing label gives empty text, so in the trace it looks the same as an empty one.
std::string text(kvHomeLayer* layer, const char* member) {
    eng::TextLabel* label = layer->getText(member);
    return label ? label->getString() : "";
}

std::string barLine(kvMenuBarLayer* b) {
    return "stamina " + b->textOf("TXT_STAMINA_INFO_GCT") + " (" + b->textOf("TXT_STAMINA_REMAIN_GCT") +
           "), gold " + b->textOf("TXT_HAVEGOLD_GCT") + ", Voz " + b->textOf("TXT_HAVERUA_GCT") + ", level " +
           b->textOf("TXT_CHA_LEVEL_GCT") + ", exp " + b->textOf("TXT_EXP_INFO_GCT");
}

// Waits for the next popup of the chain, up to a few seconds.
kvCommonPopupLayer* waitForPopup(double seconds) {
    // Counts 60 frames to the second, so 3.0 allows 180. It looks before each frame, so a popup
    // that is already open costs no time, and once more after the last.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup())
            return popup;
        HostInput::frame();
    }
    return kvPopUpMgr::instance()->getCurrentPopup();
}

std::string popupTexts(kvCommonPopupLayer* popup) {
    const std::string title = popup->getTitleLabel() ? popup->getTitleLabel()->getString() : "";
    const std::string contents = popup->getContentsLabel() ? popup->getContentsLabel()->getString() : "";
    return "\"" + title + "\": \"" + contents + "\"";
}

// Days whose group is missing or hidden count neither as cleared nor as not cleared. With five
// visible days of which 1 and 2 are cleared, the line reads "cleared 1, 2; ...; not cleared 3".
std::string attendanceDays(kvAttendRewardLayer* card) {
    std::string cleared, stamped, shown;
    int plain = 0;
    for (int d = 1; d <= kvAttendRewardLayer::kDays; ++d) {
        const kvAttendRewardLayer::DayNodes& day = card->getDay(d);
        if (!day.group || !day.group->isVisible())
            continue;
        const bool isCleared = day.cleared && day.cleared->isVisible();
        if (isCleared)
            cleared += (cleared.empty() ? "" : ", ") + std::to_string(d);
        else
            ++plain;
        // Only the first six days have their text printed, which keeps the line short.
        if (d <= 6)
            shown += (shown.empty() ? "" : "; ") + std::to_string(d) + " \"" +
                     (day.value ? day.value->getString() : "") + "\"";
    }
    if (card->getStamp())
        stamped = card->getStamp()->isVisible() ? "stamp shown" : "stamp waiting";
    return "cleared " + cleared + "; " + stamped + "; not cleared " + std::to_string(plain) + "; days " +
           shown;
}

// Needs an open popup. The frames after the tap give the popup time to act on it before the caller
// looks for the next one.
void tapOk(HostInput& input, kvCommonPopupLayer* popup) {
    say("tap OK");
    HostTouch(input).tap(popup->getYesButton(), "the popup's OK");
    HostInput::frames(0.05);
}

} // namespace

bool HomeRoad::play() {
    kvHomeLayer* layer = home();
    if (!layer) {
        say("the home screen is not shown");
        return false;
    }
    say("id " + text(layer, "TXT_USERID_GHM") + ", name " + text(layer, "TXT_NICKNAME_SHM") + ", cards " +
        text(layer, "TXT_LIBRARY_SHM") + ", friend points " + text(layer, "TXT_FPOINT_SHM") + ", mails " +
        text(layer, "TXT_MAILNUM_SHM"));
    say("background pictures " + std::to_string(layer->getBackgroundParent()->getChildrenCount()) +
        ", hero figures " + std::to_string(layer->getCharacterParent()->getChildrenCount()));
    eng::Node* row = layer->getNoticeRow();
    std::string copies;
    for (eng::Node* copy : row->getChildren())
        copies += (copies.empty() ? "" : ", ") + number(copy->getPosition().x);
    // An empty row gives a null pointer, which the cast passes on, and the trace then shows an
    // empty notice text.
    const auto* first =
        dynamic_cast<eng::TextLabel*>(row->getChildren().empty() ? nullptr : row->getChildren()[0]);
    say("notice line \"" + (first ? first->getString() : std::string()) + "\": copies at " + copies +
        ", period " + number(layer->getNoticePeriod()) + ", row at x " + number(row->getPosition().x));
    // The position is printed before and after this second, so the two lines together show whether
    // the row moves.
    HostInput::frames(1.0);
    say("a second later the notice row is at x " + number(row->getPosition().x));
    if (kvMenuBarLayer* b = bar())
        say("menu bar: " + barLine(b));

    // The chain: each popup answered as it comes.
    kvCommonPopupLayer* popup = waitForPopup(3.0);
    // Each kind is optional: a cast that fails leaves popup as it is for the next test. The tests
    // therefore have to stand in the order in which the chain shows the kinds.
    if (auto* banner = dynamic_cast<kvWebviewPopupLayer*>(popup)) {
        std::string pages;
        // The page's path: the loopback address of the stand-in differs from run to run.
        for (const std::string& page : banner->getPages()) {
            const std::size_t host = page.find("://");
            // With "://" at index 5 the search for the slash starts at 8, behind the scheme's own
            // slashes. A page without a scheme, or without a slash after the host, is printed
            // whole.
            const std::size_t path = host == std::string::npos ? 0 : page.find('/', host + 3);
            pages += (pages.empty() ? "" : ", ") + page.substr(path == std::string::npos ? 0 : path);
        }
        say("banner popup with " + pages);
        HostInput::frames(0.5);
        say("the player closes the banners");
        // The close button is found by the handler it is wired to.
        if (!HostTouch(input_).tap(
                HostTouch::findWired(banner, eng_menu_selector(kvWebviewPopupLayer::pressedCloseBtn)),
                "the banner popup's close button"))
            return false;
        HostInput::frames(0.05);
        // Taken anew after every answered popup; the old pointer is not used again once its popup
        // was told to close.
        popup = waitForPopup(3.0);
    }
    if (auto* notice = dynamic_cast<kvNewNoticeLayer*>(popup)) {
        const kvCommonViewLayer* body = notice->getTextView();
        say("today's notice \"" + (notice->getTitleLabel() ? notice->getTitleLabel()->getString() : "") +
            "\": \"" + (body && body->getTextLabel() ? body->getTextLabel()->getString() : "") + "\"");
        HostInput::frames(0.5);
        tapOk(input_, notice);
        popup = waitForPopup(3.0);
    }
    if (dynamic_cast<kvFPointInfoLayer*>(popup)) {
        say("friend points gained popup");
        HostInput::frames(0.5);
        tapOk(input_, popup);
        popup = waitForPopup(3.0);
    }
    if (auto* card = dynamic_cast<kvAttendRewardLayer*>(popup)) {
        // The card is described before and after the 0.6 seconds, so a stamp or a cleared day that
        // changes in between shows as a difference.
        say("attendance card: " + attendanceDays(card));
        HostInput::frames(0.6);
        say("after OPEN: " + attendanceDays(card));
        tapOk(input_, card);
        popup = waitForPopup(3.0);
    }
    // Whatever popup is left after the kinds above is taken for the new-mail one, without a test
    // of its type.
    if (!popup) {
        say("the chain showed no new-mail popup");
        return false;
    }
    // The mark has to be read before the tap, while the home layer is still on screen; OK leads
    // away from it.
    say("new mail popup " + popupTexts(popup) + ", mark " +
        (layer->getMailMark() && layer->getMailMark()->isVisible() ? "shown" : "hidden"));
    HostInput::frames(0.5);
    tapOk(input_, popup);
    // Gives the scene change time to happen before the scene type is read.
    HostInput::frames(0.5);
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    say("scene " + std::to_string(scenes->getCurrentSceneType()) + " (the mail tab)");

    // The bar's card button, then the card menu's home button.
    kvMenuBarLayer* friendsBar = bar();
    if (!friendsBar || !friendsBar->getButton("BTN_CARD_GCB")) {
        say("no menu bar on the friend screen");
        return false;
    }
    say("tap the bar's card button");
    if (!HostTouch(input_).tap(friendsBar->getButton("BTN_CARD_GCB"), "BTN_CARD_GCB"))
        return false;
    HostInput::frames(0.5);
    say("scene " + std::to_string(scenes->getCurrentSceneType()));
    // The bar is searched for again, because the scene has changed since the last one was found.
    kvMenuBarLayer* cardBar = bar();
    if (!cardBar) {
        say("no menu bar on the card menu");
        return false;
    }
    say("card menu bar: card button " +
        std::string(cardBar->getButton("BTN_CARD_GCB")->isEnabled() ? "enabled" : "disabled") + "; " +
        barLine(cardBar));
    // The same labels are read twice, a second apart, so a running countdown would show in the
    // trace.
    HostInput::frames(1.0);
    say("a second later: " + barLine(cardBar));
    say("tap the bar's home button");
    if (!HostTouch(input_).tap(cardBar->getButton("BTN_HOME_GCB"), "BTN_HOME_GCB"))
        return false;
    HostInput::frames(0.3);
    // The layer from the start belongs to the scene that was left, so it is replaced before any
    // label is read again.
    layer = home();
    if (!layer) {
        say("the home screen did not come back");
        return false;
    }
    // The second entry: the card-box and day tests, then the mailbox read behind the overlay.
    bool overlay = false;
    // At most 120 frames, two seconds. The first frame with the overlay sets the flag, and the
    // first one without it afterwards ends the loop; a missing overlay before that does not count
    // as finished.
    for (int frame = 0; frame < 60 * 2; ++frame) {
        HostInput::frame();
        if (isProgressShown() && !overlay) {
            overlay = true;
            say("overlay shown for the mailbox read");
        }
        if (overlay && !isProgressShown())
            break;
    }
    // Also reached when no overlay came up within the two seconds; the trace then lacks the
    // overlay line, and the values here are those shown at that time.
    say("mailbox read: mails " + text(layer, "TXT_MAILNUM_SHM") + ", unread " +
        std::to_string(kvUserMessagesMgr::Instance()->getUnreadMessageCount()) + ", mark " +
        (layer->getMailMark() && layer->getMailMark()->isVisible() ? "shown" : "hidden") + ", popup " +
        (kvPopUpMgr::instance()->isPopup() ? "open" : "none"));
    HostInput::frames(0.3);
    return true;
}
