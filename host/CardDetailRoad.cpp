/*
 * Walks the card book and its detail popup by simulated taps, and the deck organisation list by a
 * hand-built touch, logging what the widgets hold after the steps. playBook fetches the owned
 * cards first, then opens the book, and the layer that enterBook finds is what the page log, the
 * arrow taps and openSlot work on. Frames are run between an input and the reading of its outcome,
 * because scenes, popups and animations move on only as frames pass. A tap that fails ends the
 * walk early.
 */
#include "CardDetailRoad.h"
#include "NodeSearch.h"

#include "HostInput.h"
#include "HostTouch.h"

#include "cards/kvBigCardFrame.h"
#include "cards/kvCardBookIcon.h"
#include "cards/kvCardBookLayer.h"
#include "cards/kvCardBookMgr.h"
#include "cards/kvCardController.h"
#include "cards/kvCardDetailLayer.h"
#include "data/kvException.h"
#include "data/kvStaticCardDB.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvMoveAreaScene.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <functional>
#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("cards", text);
}

// Gives "none" both when the layer has no animation manager and when no sequence is running. The
// null test is needed because a std::string must not be built from a null pointer.
std::string sequence(kvCCBLayer* layer) {
    const char* name =
        layer->getAnimationManager() ? layer->getAnimationManager()->getRunningSequenceName() : nullptr;
    return name ? name : "none";
}

// Takes the first direct child of the slot's node that is a card icon. A slot without a node and a
// slot without an icon both give null, so callers treat them alike as "no card here".
kvCardBookIcon* iconIn(kvCardBookLayer* book, int slot) {
    eng::Node* node = book->getSlot(slot);
    if (!node)
        return nullptr;
    for (eng::Node* child : node->getChildren())
        if (auto* icon = dynamic_cast<kvCardBookIcon*>(child))
            return icon;
    return nullptr;
}

// Base height of the drag in playCancelledDrag, whose touch runs from 60 above it to 60 below it.
constexpr float kRowY = 700;

} // namespace

// Leaves the current scene for the card book and looks the layer up in whatever scene runs half a
// second later. On failure it has already logged the reason, so callers just stop on null.
kvCardBookLayer* CardDetailRoad::enterBook() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_CARD_BOOK, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
    kvCardBookLayer* book = findInTree<kvCardBookLayer>(eng::Director::instance()->getRunningScene());
    if (!book)
        say("the card book did not open");
    return book;
}

// Logs the page number and the cards on it from the icons present at that moment. Slots count from
// 1 and empty ones are skipped without renumbering, so cards in slots 1 and 3 are listed as 1 and
// 3.
void CardDetailRoad::page(kvCardBookLayer* book) {
    std::string line;
    for (int slot = 1; slot <= kvCardBookLayer::kSlots; ++slot) {
        kvCardBookIcon* icon = iconIn(book, slot);
        if (!icon)
            continue;
        // The comma depends on whether the line already has text, not on the slot number, so a
        // page whose first slot is empty does not start with a comma.
        line += (line.empty() ? "" : ", ") + std::to_string(slot) + " " +
                GetCardInfoByIndex(icon->getCardIndex()).name +
                (icon->getLock() && icon->getLock()->isVisible() ? " (locked)" : "");
    }
    say("card book page " + book->getRecentPageLabel()->getString() + " of " +
        book->getMaxPageLabel()->getString() + ": " + (line.empty() ? "no cards" : line));
}

// Null covers three cases: no card in the slot, a tap that failed, and a current popup that is not
// a card detail. The popup is not freed here; it stays with the popup manager.
kvCardDetailLayer* CardDetailRoad::openSlot(kvCardBookLayer* book, int slot) {
    kvCardBookIcon* icon = iconIn(book, slot);
    if (!icon)
        return nullptr;
    say("tap the card in slot " + std::to_string(slot));
    // The lookup starts from this slot's icon and not from the book, since the icons in the other
    // slots are of the same class and share this handler.
    if (!finger_.tap(HostTouch::findWired(icon, eng_menu_selector(kvCardBookIcon::pressedSelect)),
                     "the card in slot " + std::to_string(slot)))
        return nullptr;
    return dynamic_cast<kvCardDetailLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
}

// True tells that the tap was made, not that the popup has gone. Callers therefore run some frames
// before they touch the book again.
bool CardDetailRoad::close(kvCardDetailLayer* d) {
    return finger_.tap(HostTouch::findWired(d, eng_menu_selector(kvCardDetailLayer::pressedClose)),
                       "the card detail's close button");
}

// Reads the texts from the popup's own labels, so the log shows what is displayed and not what the
// card data says. The rarity further down is the exception: it comes from the static card table.
void CardDetailRoad::describe(kvCardDetailLayer* d) {
    auto t = [d](const char* member) { return d->textOf(member); };
    say("card detail (" + sequence(d) + "): " + t("TXT_CARD_NUM_PCD") + " " + t("TXT_CARD_NAME_PCD") + ", " +
        t("TXT_CARD_TYPE_PCD") + ", cost " + t("TXT_CARD_COST_PCD") + ", level " + t("TXT_CARD_LEVEL_PCD") +
        " (" + t("TXT_CARD_MAX_PCD") + "), HP " + t("TXT_CARD_HP_PCD") + ", attack " +
        t("TXT_CARD_ATTACK_PCD") + ", heal " + t("TXT_CARD_HEAL_PCD"));
    // This row is optional: a missing member and a hidden one are both logged as having no
    // remaining-experience row.
    eng::Node* remaining = d->member("TXT_CARD_MAXEXP_PCD");
    say("  " + t("LAB_CARD_EXP_PCD") + " " + t("TXT_CARD_EXP_PCD") +
        (remaining && remaining->isVisible()
             ? ", " + t("LAB_CARD_MAXEXP_PCD") + " " + t("TXT_CARD_MAXEXP_PCD")
             : std::string(", no remaining-experience row")));
    say("  skill " + t("TXT_ASKILL_NAME_PCD") + " " + t("TXT_ASKILL_LEVEL_PCD") + t("TXT_ASKILL_TURN_PCD") +
        "; leader skill " + t("TXT_LSKILL_NAME_PCD") + "; got: " + t("TXT_CARDGET_DESC_PCD"));
    // The large card may be absent, and then its line is left out. The rank comes from the table
    // entry of the card being shown, and the frame key is worked out from that rank, so the two
    // can be compared in the log.
    if (kvBigCardFrame* frame = d->getBigCardFrame()) {
        const STATIC_CARDINFO info = GetCardInfoByIndex(d->getShownCardIndex());
        say("  large card: " + frame->getNameLabel()->getString() + ", frame of rarity " +
            std::to_string(info.rank) + " (" + kvBigCardFrame::frameKeyForRank(info.rank) + ")");
    }
}

// One long sequence in which later steps rely on where the earlier ones left the screen, so most
// failures return at once. It does not lead back to the card menu: the last step follows a link
// out of the book.
void CardDetailRoad::playBook() {
    say("open the card book");
    try {
        // Must come before cards() is read and the book is opened, so that both work from the
        // fetched list. The try block covers just this request; an exception from a later step
        // would leave the method.
        kvCardBookMgr::Instance()->updateFromNetwork();
    } catch (kvException e) {
        say("card book request failed (error " + std::to_string(static_cast<int>(e)) + ")");
        return;
    }
    std::string owned;
    for (int index : kvCardBookMgr::Instance()->cards())
        owned += (owned.empty() ? "" : ", ") + std::to_string(index);
    say("cards owned at some time: " + owned);
    kvCardBookLayer* book = enterBook();
    if (!book)
        return;
    page(book);
    // Captures book by reference, so it taps whatever layer the variable points to at the time of
    // the call.
    const auto turn = [&](eng::SEL_MenuHandler arrow, const char* name) {
        return finger_.tap(HostTouch::findWired(book, arrow), name);
    };
    const eng::SEL_MenuHandler right = eng_menu_selector(kvCardBookLayer::pressedRight);
    const eng::SEL_MenuHandler left = eng_menu_selector(kvCardBookLayer::pressedLeft);
    say("next page");
    if (!turn(right, "the right arrow"))
        return;
    page(book);
    // The page steps are +1, -2 and +1, which add up to zero. With wrapping pages and, say, five
    // of them, the walk goes 1, 2, 1, 5, 1, so the slots opened below are on the page the book
    // started with.
    say("previous page, twice");
    if (!turn(left, "the left arrow") || !turn(left, "the left arrow"))
        return;
    page(book);
    say("next page");
    if (!turn(right, "the right arrow"))
        return;
    page(book);

    kvCardDetailLayer* d = openSlot(book, 1);
    if (!d) {
        say("the card detail did not open");
        return;
    }
    describe(d);
    HostInput::frames(0.3);
    // Holds d by reference as well, so it is usable only while d points to an open popup.
    const auto press = [&](eng::SEL_MenuHandler button, const char* name) {
        return finger_.tap(HostTouch::findWired(d, button), name);
    };
    // The same button is pressed twice, and the running sequence is logged after each press to
    // show which animation that press started.
    const eng::SEL_MenuHandler zoom = eng_menu_selector(kvCardDetailLayer::pressedZoom);
    const eng::SEL_MenuHandler link = eng_menu_selector(kvCardDetailLayer::pressedLink);
    if (!press(zoom, "the zoom button"))
        return;
    say("zoom: " + sequence(d));
    HostInput::frames(0.3);
    if (!press(zoom, "the zoom button"))
        return;
    say("zoom: " + sequence(d));
    HostInput::frames(0.3);
    // The second press falls while the tooltip of the first may still be up. The waits of 0.2 s
    // and 0.8 s make the 1.0 s named in the log, counted from the first press, so the check shows
    // whether the second press kept the tooltip alive.
    say("link button, twice 0.2 s apart");
    if (!press(link, "the link button"))
        return;
    HostInput::frames(0.2);
    if (!press(link, "the link button"))
        return;
    HostInput::frames(0.8);
    // A popup without this member counts as hidden, the same as one whose tooltip is invisible.
    eng::Node* tooltip = d->member("GROUP_TOOLTIP");
    say(std::string("tooltip ") + (tooltip && tooltip->isVisible() ? "still shown" : "hidden") +
        " 1.0 s after it came");
    say("close");
    if (!close(d))
        return;
    HostInput::frames(0.2);

    // Unlike slot 1, an empty slot 3 is no reason to stop; the walk goes on to the back button.
    d = openSlot(book, 3);
    if (d) {
        describe(d);
        if (!close(d))
            return;
        HostInput::frames(0.2);
    }
    say("back");
    if (!finger_.tap(HostTouch::findWired(book, eng_menu_selector(kvCardBookLayer::pressedBack)),
                     "the card book's back button"))
        return;
    HostInput::frames(0.5);

    say("into the card book again");
    // The layer has to be fetched again, because the back button left the scene that the old
    // pointer belonged to.
    book = enterBook();
    if (!book)
        return;
    d = openSlot(book, 4);
    if (!d)
        return;
    describe(d);
    say("link button");
    if (!finger_.tap(HostTouch::findWired(d, eng_menu_selector(kvCardDetailLayer::pressedLink)),
                     "the link button"))
        return;
    HostInput::frames(0.6);
    // Logged only when the link led to the quest map; for any other scene the walk ends without a
    // line.
    if (auto* map = dynamic_cast<kvMoveAreaScene*>(kvSceneChangeMgr::instance()->getLastScene()))
        say("quest map opened on large area " + std::to_string(map->getBuiltTargetArea()) + ", tab " +
            std::to_string(kvMoveAreaLayer::mLastAreaType));
}

// Sends down, move and cancel by hand, because this touch has to end in a cancel and not in a
// release.
void CardDetailRoad::playCancelledDrag() {
    say("open deck organisation");
    kvSceneChangeMgr::instance()->changeScene(SCENE_ORGANIZE, nullptr, true, 0.2f, true);
    HostInput::frames(0.5);
    kvCardController* controller = findInTree<kvCardController>(eng::Director::instance()->getRunningScene());
    if (!controller) {
        say("the card list did not open");
        return;
    }
    say("drag the front card down");
    // Down, moves and cancel must carry the same id to count as one touch.
    const int id = input_.newId();
    // Inside the carousel's drag band, which starts below the card row on a tall screen.
    input_.down(id, {330, kRowY + 60});
    HostInput::frame();
    // The finger goes from y 760 to 670 and then 640 with x fixed at 330, a purely vertical pull.
    // A frame after each event lets the controller handle that position before the next one
    // arrives.
    input_.move(id, {330, kRowY - 30});
    HostInput::frame();
    input_.move(id, {330, kRowY - 60});
    HostInput::frame();
    // Must be read before the cancel below. Without an icon the dragged card is not looked up at
    // all.
    eng::Sprite* icon = controller->getDragIcon();
    say(icon ? "drag icon of " + GetCardInfoByHandle(controller->getDraggedCard()).name + " shown, opacity " +
                   std::to_string(static_cast<int>(icon->getOpacity()))
             : std::string("no drag icon"));
    say("the system cancels the touch");
    // Cancels at the last position, so that no further movement is mixed into the result.
    input_.cancel(id, {330, kRowY - 60});
    HostInput::frame();
    say(std::string(controller->getDragIcon() ? "drag icon still shown"
                                              : "drag icon removed, nothing dropped"));
    HostInput::frames(0.5);
    say("back to the card menu");
    kvSceneChangeMgr::instance()->changeScene(SCENE_TEAM_MENU, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
}
