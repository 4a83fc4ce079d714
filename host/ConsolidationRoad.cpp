/*
 * Plays the consolidation and evolution screens and logs what their labels, popups and requests
 * say. A run passes from the card menu to a screen, its drops, the request, the result and the
 * screen opened again, first for consolidation, then for evolution, and ends at home. Cards are
 * dropped by calling the view directly, while buttons are tapped through HostTouch. The logged
 * values are not compared with expected ones: a step fails when a control cannot be tapped or a
 * needed screen is absent, and that stops the run.
 */
#include "ConsolidationRoad.h"
#include "NodeSearch.h"

#include "HostInput.h"
#include "HostTouch.h"

#include "cards/kvCardScreenView.h"
#include "cards/kvConsResultView.h"
#include "cards/kvConsView.h"
#include "cards/kvEvolResultView.h"
#include "cards/kvEvolutionView.h"
#include "cards/kvTeamMenuLayer.h"
#include "data/kvNetworkSender.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

#include <string>

namespace {

void say(const std::string& text) {
    eng::Log::emit("consolidation", text);
}

// Null when the running scene holds no such screen. Look the screen up again after a scene change
// instead of keeping the old pointer.
template <class T> T* screen() {
    return findInTree<T>(eng::Director::instance()->getRunningScene());
}

// Handle 0 marks an empty slot. The card manager is asked before the card info is read, so a
// handle whose card is gone also reads "empty".
std::string name(int handle) {
    return handle && kvUserCardMgr::Instance()->getCard(handle) ? GetCardInfoByHandle(handle).name
                                                                : std::string("empty");
}

std::string popupText() {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : std::string("none");
}

// The tap's outcome is dropped, so a popup that never came shows up later, as a result screen that
// did not open.
void tapPopup(HostInput& input) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    HostTouch(input).tap(popup ? popup->getYesButton() : nullptr, "the popup's OK");
    HostInput::frames(0.3);
}

// Read from the player state, not from a label, so it can be logged when no screen with a gold
// label is at hand.
std::string gold() {
    return std::to_string(static_cast<int>(kvUserStatus::Instance()->gold()));
}

// A button the layout lacks reads "off", just like a disabled one.
std::string onOff(const kvLayoutMembers& m, const char* button) {
    eng::MenuItem* item = m.button(button);
    return item && item->isEnabled() ? "on" : "off";
}

// Handles count from 0 and the labels from 1: index 2 goes with TXT_CICON3_LEVEL_SCC. Empty slots
// are left out, so the line does not tell which slot a card lies in.
std::string materials(kvConsView* view) {
    std::string line;
    for (int i = 0; i < kvConsView::kMaterials; ++i)
        if (int handle = view->getMaterialHandle(i))
            line += (line.empty() ? "" : ", ") + name(handle) + " " +
                    view->members().textOf("TXT_CICON" + std::to_string(i + 1) + "_LEVEL_SCC");
    return line.empty() ? "none" : line;
}

void forecast(kvConsView* view) {
    const kvLayoutMembers& m = view->members();
    say("materials: " + materials(view) + "; exp +" + m.textOf("TXT_GETEXP_SCC") + ", cost " +
        m.textOf("TXT_USEMONEY_SCC") + " of gold " + m.textOf("TXT_MYMONEY_SCC") + ", gold mark " +
        (m.isShown("GRA_EXMARK_GOLD") ? "shown" : "hidden") + ", button " + onOff(m, "BTN_CARDCONS_SCC"));
}

// Logs the body from its CardID field on, without the leading "&": "x=1&CardID=7" gives
// "CardID=7". A body without that field is logged whole.
std::string request() {
    const std::string body = kvNetworkSender::Instance()->getBody();
    const size_t from = body.find("&CardID");
    return std::string(kvNetworkSender::Instance()->getPath()) + " " +
           (from == std::string::npos ? body : body.substr(from + 1));
}

// The card menu: the menu bar's card button, or a card screen's back button where it has no bar.
bool toCardMenu(HostTouch& finger) {
    // Nothing is tapped when the menu is already open, so this can be called from the menu as well
    // as from a card screen.
    if (screen<kvTeamMenuLayer>())
        return true;
    const bool tapped =
        HostTouch::shown(HostTouch::find("BTN_CARD_GCB"))
            ? finger.tap("BTN_CARD_GCB")
            : finger.tap(HostTouch::findWired(nullptr, eng_menu_selector(kvCardScreenView::pressedCloseBtn)),
                         "the back button");
    if (!tapped || !HostTouch::waitFor(
                       "the card menu", [] { return screen<kvTeamMenuLayer>() != nullptr; }, 2))
        return false;
    HostInput::frames(0.5);
    return true;
}

// The card menu, then its button wired to the selector.
bool menuTo(HostInput& input, void (kvTeamMenuLayer::*press)(eng::Ref*), const std::string& what) {
    HostTouch finger(input);
    // The order matters: the menu must be open before the second operand looks for kvTeamMenuLayer
    // in the scene. The cast gives the handler the engine's general selector type, which findWired
    // takes.
    if (!toCardMenu(finger) ||
        !finger.tap(HostTouch::findWired(screen<kvTeamMenuLayer>(), static_cast<eng::SEL_MenuHandler>(press)),
                    what))
        return false;
    HostInput::frames(0.6);
    return true;
}

} // namespace

bool ConsolidationRoad::consolidate() {
    if (!menuTo(input_, &kvTeamMenuLayer::goToCardReinforce, "the consolidate button"))
        return false;
    // This pointer serves until the result is confirmed; the screen is then opened anew and looked
    // up again.
    kvConsView* view = screen<kvConsView>();
    if (!view) {
        say("the consolidation screen did not open");
        return false;
    }
    const kvLayoutMembers& m = view->members();
    say("shown: consolidation, gold " + m.textOf("TXT_MYMONEY_SCC") + ", recommend " +
        onOff(m, "BTN_AUTO_SCC"));
    // The drop is reported straight to the view, with the card's handle and the slot, so no
    // carousel drag is needed to choose the target.
    view->didSelectionDecided(nullptr, 119, kvConsView::kTargetSlot);
    say("target " + name(view->getTargetHandle()) + " " + m.textOf("TXT_TARGETLEVEL_SCC") + ": exp " +
        m.textOf("TXT_TARGETEXP_SCC") + ", " + m.textOf("TXT_TARGETMAX_SCC") + " to the maximum, " +
        m.textOf("TXT_REMAINEXP_SCC") + " to the next level");
    // Slot numbers here run one ahead of the material slots: 4 is logged below as material slot 3,
    // so 2 and 3 are material slots 1 and 2.
    view->didSelectionDecided(nullptr, 111, 2);
    view->didSelectionDecided(nullptr, 113, 3);
    forecast(view);

    say("recommend");
    if (!HostTouch(input_).tap(
            HostTouch::findWired(view, eng_menu_selector(kvConsView::pressedRecommandMaterial)),
            "the recommend button"))
        return false;
    HostInput::frames(0.2);
    forecast(view);

    // The last three dragged back onto the carousel.
    for (int slot = 5; slot >= 3; --slot) {
        // The sprite's name takes the slot counted from 1 and the handle the same slot counted
        // from 0, so slot 5 reads handle index 4. A slot the recommendation left empty is skipped.
        eng::Sprite* icon = m.sprite("IMG_CICON" + std::to_string(slot) + "_IMAGE_SCC");
        // Taken before the drag, since the slot may no longer hold the card when its name is
        // logged.
        const int handle = view->getMaterialHandle(slot - 1);
        if (!icon || !handle)
            continue;
        // The icon's position is relative to its parent, so the parent converts it. An icon at
        // (100, 200) in the world is gripped at (100, 260) and dragged through (100, 330) and
        // (100, 560) to (320, 800), an end point shared by every slot.
        const eng::Point at = icon->getParent()->convertToWorldSpace(icon->getPosition()) + eng::Point(0, 60);
        input_.drag(at, {at + eng::Point(0, 70), at + eng::Point(0, 300), eng::Point(320, 800)});
        HostInput::frames(0.1);
        say(name(handle) + " dragged out of material slot " + std::to_string(slot));
    }
    // The forecast after this drop also shows what the drags left in the slots, which the drag
    // lines themselves do not check.
    view->didSelectionDecided(nullptr, 115, 4);
    say("Forest Sage 115 dropped on material slot 3");
    forecast(view);

    if (!HostTouch(input_).tap(HostTouch::findWired(view, eng_menu_selector(kvConsView::pressedConsBtn)),
                               "the consolidate button"))
        return false;
    // The question has to be read before tapPopup answers it.
    say("question: " + popupText());
    HostInput::frames(0.3);
    tapPopup(input_);
    // Logged before more frames run: the same two getters later return the refresh request, so the
    // consolidation request must be read first.
    say("request: " + request());
    HostInput::frames(0.3);
    kvConsResultView* result = screen<kvConsResultView>();
    if (!result) {
        say("the consolidation result did not open");
        return false;
    }
    const kvLayoutMembers& r = result->members();
    // One character for each effect group, "x" when shown: three materials in the first three
    // groups read "xxx--".
    std::string groups;
    for (int n = 1; n <= 5; ++n)
        groups += r.isShown("GROUP_MATERIAL_EFFECT" + std::to_string(n)) ? "x" : "-";
    // In each pair the TXT_B label stands left of the arrow and the TXT_A label right of it. The
    // grade is the first of the three groups that is shown, or "none".
    say("result: " + name(result->getCardHandle()) + " level " + r.textOf("TXT_BCARDLEVEL_SCRC") + " -> " +
        r.textOf("TXT_ACARDLEVEL_SCRC") + ", exp " + r.textOf("TXT_BCARDEXP_SCRC") + " -> " +
        r.textOf("TXT_ACARDEXP_SCRC") + ", HP " + r.textOf("TXT_BCARDHP_SCRC") + " -> " +
        r.textOf("TXT_ACARDHP_SCRC") + ", attack " + r.textOf("TXT_BCARDATTACK_SCRC") + " -> " +
        r.textOf("TXT_ACARDATTACK_SCRC") + ", heal " + r.textOf("TXT_BCARDHEAL_SCRC") + " -> " +
        r.textOf("TXT_ACARDHEAL_SCRC") + ", skill " + r.textOf("TXT_BCARDSLEVEL_SCRC") + " -> " +
        r.textOf("TXT_ACARDSLEVEL_SCRC") + "; materials " + groups + "; grade " +
        (r.isShown("GROUP_GOOD")      ? "good"
         : r.isShown("GROUP_GREAT")   ? "great"
         : r.isShown("GROUP_PERFECT") ? "perfect"
                                      : "none"));
    say("OK");
    // The handler belongs to kvCardResultBase, so evolve() finds its OK button by the same
    // selector.
    if (!HostTouch(input_).tap(
            HostTouch::findWired(result, eng_menu_selector(kvCardResultBase::pressedConfirmBtn)),
            "the result's OK"))
        return false;
    HostInput::frames(0.2);
    say("refreshed: " + request() + ", gold " + gold());
    HostInput::frames(0.5);
    // The view is fetched again after the result screen. From here use view->members(), as below:
    // m is still bound to the earlier view.
    view = screen<kvConsView>();
    if (!view) {
        say("the consolidation screen did not open again");
        return false;
    }
    say("scene " + std::to_string(kvSceneChangeMgr::instance()->getCurrentSceneType()) + ", target " +
        name(view->getTargetHandle()) + " " + view->members().textOf("TXT_TARGETLEVEL_SCC") + ", exp " +
        view->members().textOf("TXT_TARGETEXP_SCC"));
    return true;
}

bool ConsolidationRoad::evolve() {
    if (!menuTo(input_, &kvTeamMenuLayer::goToCardEvolution, "the evolve button"))
        return false;
    kvEvolutionView* view = screen<kvEvolutionView>();
    if (!view) {
        say("the evolution screen did not open");
        return false;
    }
    const kvLayoutMembers& m = view->members();
    say("shown: evolution, gold " + m.textOf("TXT_MYMONEY_SCE") + ", button " + onOff(m, "BTN_CARDEVOL_SCE"));
    // The view fills the material slots from the target, so no material is dropped by hand here.
    view->didSelectionDecided(nullptr, 116, kvEvolutionView::kTargetSlot);
    std::string owned;
    // Only slots whose owned count is shown are listed, which leaves out those this evolution does
    // not use.
    for (int i = 0; i < kvEvolutionView::kMaterials; ++i) {
        const std::string count = "TXT_CICON" + std::to_string(i + 1) + "_HAVE_SCE";
        if (m.isShown(count))
            owned += (owned.empty() ? "" : ", ") + name(view->getMaterialHandle(i)) + " (owned " +
                     m.textOf(count) + ")";
    }
    say("target " + name(116) + " " + m.textOf("TXT_TARGETLEVEL_SCE") + "; materials " + owned);
    // The first two slots alone decide between "all" and "missing". Another target may need a
    // different test.
    say(std::string("materials ") +
        (view->getMaterialHandle(0) && view->getMaterialHandle(1) ? "all" : "missing") + ", level mark " +
        (m.isShown("GRA_EXMARK_LEVEL") ? "shown" : "hidden") + ", gold mark " +
        (m.isShown("GRA_EXMARK_GOLD") ? "shown" : "hidden") + ", cost " + m.textOf("TXT_USEMONEY_SCE") +
        " of " + m.textOf("TXT_MYMONEY_SCE") + ", button " + onOff(m, "BTN_CARDEVOL_SCE"));
    // The name comes from card index 5, not from the screen, so it fits the evolution of card 116
    // only. The other values are read from the labels.
    say("preview: " + std::string(GetCardInfoByIndex(5).name) + " " + m.textOf("TXT_RESULTLEVEL_SCE") +
        ", HP " + m.textOf("TXT_RESULTHP_SCE") + ", attack " + m.textOf("TXT_RESULTATTACK_SCE") + ", heal " +
        m.textOf("TXT_RESULTHEAL_SCE") + ", skill " + m.textOf("TXT_RESULTSLEVEL_SCE"));
    if (!HostTouch(input_).tap(
            HostTouch::findWired(view, eng_menu_selector(kvEvolutionView::pressedEvolutionBtn)),
            "the evolve button"))
        return false;
    HostInput::frames(0.2);
    // No question popup is answered on this path: the request is logged soon after the tap, and
    // the result screen is looked for after a further wait.
    say("request: " + request());
    HostInput::frames(0.3);
    kvEvolResultView* result = screen<kvEvolResultView>();
    if (!result) {
        say("the evolution result did not open");
        return false;
    }
    std::string groups;
    for (int n = 1; n <= 5; ++n)
        groups += result->members().isShown("GROUP_MATERIAL_EFFECT" + std::to_string(n)) ? "x" : "-";
    say("result: materials " + groups +
        ", deck cost over: " + (kvEvolResultView::checkCostOver() ? "yes" : "no"));
    say("OK");
    if (!HostTouch(input_).tap(
            HostTouch::findWired(result, eng_menu_selector(kvCardResultBase::pressedConfirmBtn)),
            "the result's OK"))
        return false;
    HostInput::frames(0.2);
    // The evolved card is looked up under its old handle, 116, so the new name and level show that
    // the card changed in place. It must be in the card manager here.
    say("refreshed: " + request() + ", gold " + gold() + ", card 116 is " + name(116) + " level " +
        std::to_string(static_cast<int>(kvUserCardMgr::Instance()->getCard(116)->getLevel())));
    HostInput::frames(0.5);
    const int scene = kvSceneChangeMgr::instance()->getCurrentSceneType();
    view = screen<kvEvolutionView>();
    // A missing evolution screen is logged as "-" and does not fail the run, unlike the missing
    // screen at the end of consolidate().
    say("scene " + std::to_string(scene) + ", target " +
        (view ? name(view->getTargetHandle()) : std::string("-")));
    return true;
}

bool ConsolidationRoad::play() {
    HostTouch finger(input_);
    // Evaluated left to right, stopping at the first failure. The card menu comes before the home
    // button because a card screen may have no menu bar.
    if (!consolidate() || !evolve() || !toCardMenu(finger) || !finger.tap("BTN_HOME_GCB") ||
        !HostTouch::waitFor(
            "the home screen",
            [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_HOME; }, 2))
        return false;
    HostInput::frames(0.5);
    say("shown: home");
    return true;
}
