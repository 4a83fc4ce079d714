/*
 * Plays a player's visit to the options, the registration of a transfer password, an age question
 * raised by a purchase, and the takeover of the account on a title with no account stored. Steps
 * mostly follow one pattern: press a button found by its handler, let frames run, then fetch the
 * layer that should have opened; a missing layer or failed tap returns false, and unlessStopped
 * logs the stop. playOptions leaves the option screen open, and exportAccount begins by looking
 * for it. The password typed in exportAccount and the migration code held by kvUserStatus are what
 * importOnTitle types in later.
 */
#include "TransferRoad.h"
#include "NodeSearch.h"

#include "HostActivity.h"
#include "HostInput.h"
#include "HostTessel.h"
#include "HostTouch.h"

#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvETCLayer.h"
#include "front/kvHomeLayer.h"
#include "front/kvInquiryPopupLayer.h"
#include "front/kvNonageCheckLayer.h"
#include "front/kvNonageInputLayer.h"
#include "front/kvOptionLayer.h"
#include "front/kvTitleLayer.h"
#include "front/kvTransferAdviceLayer.h"
#include "front/kvTransferInfoLayer.h"
#include "front/kvTransferInputLayer.h"
#include "front/kvTransferOutputLayer.h"
#include "front/kvTransferSetupLayer.h"
#include "shop/kvIapMgr.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/input/Keyboard.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Scene.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/ui/EditBox.h"

#include <functional>
#include <string>

namespace {

// The password the player sets on the old device; it lives in this road's memory only.
const char* const kPassword = "orv-pass-77";

void say(const std::string& text) {
    eng::Log::emit("transfer", text);
}

template <class T> T* onScreen() {
    return findInTree<T>(eng::Director::instance()->getRunningScene());
}

// Null both when no popup is open and when the open one is of another type, so a caller's null
// check also proves that the expected popup came up.
template <class T> T* popup() {
    return dynamic_cast<T*>(kvPopUpMgr::instance()->getCurrentPopup());
}

std::string contents() {
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    return p && p->getContentsLabel() ? p->getContentsLabel()->getString() : "";
}

// Sends one keyboard call per character, as single key presses would arrive, instead of the whole
// text in one go.
void typeEach(const std::string& text) {
    for (char c : text)
        eng::Keyboard::instance().type(std::string(1, c));
}

// A tap on the button of the node wired to the selector (the running scene when the node is null).
template <class Screen>
bool press(HostInput& input, eng::Node* on, void (Screen::*selector)(eng::Ref*), const std::string& what) {
    // The selector is what identifies the button, so a press does not depend on position or label.
    // The cast turns the screen's own handler type into the general menu handler that findWired
    // takes.
    return HostTouch(input).tap(HostTouch::findWired(on, static_cast<eng::SEL_MenuHandler>(selector)), what);
}

// The open popup closed as the player closes it: a web view by its close button, another by its OK.
bool closePopup(HostInput& input) {
    kvCommonPopupLayer* open = kvPopUpMgr::instance()->getCurrentPopup();
    // The web view has to be tested first: it is a popup too, but is closed through its own button
    // instead of the yes button. With no popup open the result is false.
    if (auto* web = dynamic_cast<kvWebviewPopupLayer*>(open))
        return press(input, web, &kvWebviewPopupLayer::pressedCloseBtn, "the web view's close button");
    return open && HostTouch(input).tap(open->getYesButton(), "the popup's OK");
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

// Receives the purchase callback in ageCheck. It logs the result held by kvIapMgr and then reports
// back through onBuyResult; the float is part of the scheduled-selector signature and is not used.
class PurchaseTarget : public eng::Ref {
public:
    void onResult(float) {
        say("purchase result " + std::to_string(kvIapMgr::Instance()->getPurchaseResult()) + " handed over");
        kvIapMgr::Instance()->onBuyResult(0);
    }
};

} // namespace

namespace {

bool unlessStopped(bool ok) {
    if (!ok)
        say("the transfer road stopped");
    return ok;
}

} // namespace

// The && keeps the transfer from starting when the options part failed, since the option screen it
// needs may not be open.
bool TransferRoad::play() {
    return playOptions() && playTransfer();
}

bool TransferRoad::playOptions() {
    return unlessStopped(extrasAndOptions());
}

bool TransferRoad::playTransfer() {
    // The order matters: exportAccount registers the password that importOnTitle later enters, and
    // importOnTitle goes last because it overwrites the stored account ids and leaves for the
    // title scene.
    return unlessStopped(exportAccount() && ageCheck() && importOnTitle());
}

bool TransferRoad::extrasAndOptions() {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    say("from home to the extras screen");
    // The null node makes the search start at the running scene, so no home layer has to be
    // fetched first. The scene type is then polled, because the press returns before the change of
    // scene is known to be done.
    if (!press(input_, nullptr, &kvHomeLayer::pressedETCBtn, "the home screen's extras button") ||
        !HostTouch::waitFor(
            "the extras screen", [scenes] { return scenes->getCurrentSceneType() == SCENE_ETC; }, 2))
        return false;
    HostInput::frames(0.5);
    kvETCLayer* etc = onScreen<kvETCLayer>();
    if (!etc)
        return false;
    say("extras screen shown; press the options button");
    if (!press(input_, etc, &kvETCLayer::pressedOptionBtn, "the options button"))
        return false;
    HostInput::frames(0.5);
    kvOptionLayer* option = onScreen<kvOptionLayer>();
    if (!option)
        return false;
    eng::Settings* settings = eng::Settings::getInstance();
    say("option screen: game id " + settings->getStringForKey("UniqueID", "0") + ", version " +
        settings->getStringForKey("version", "2.6.0"));
    // Music and effects are each switched off and then on again, so the road ends with "on" as the
    // last choice for both.
    say("music off");
    if (!press(input_, option, &kvOptionLayer::pressedBgSoundOff, "music off"))
        return false;
    HostInput::frames(0.2);
    say("music on");
    if (!press(input_, option, &kvOptionLayer::pressedBgSoundOn, "music on"))
        return false;
    HostInput::frames(0.2);
    say("effects off");
    if (!press(input_, option, &kvOptionLayer::pressedEfSoundOff, "effects off"))
        return false;
    HostInput::frames(0.2);
    say("effects on");
    if (!press(input_, option, &kvOptionLayer::pressedEfSoundOn, "effects on"))
        return false;
    HostInput::frames(0.2);
    kvUserStatus* user = kvUserStatus::Instance();
    say("the FAQ page");
    if (!press(input_, option, &kvOptionLayer::pressedFAQ, "the FAQ button"))
        return false;
    HostInput::frames(0.3);
    say("web view of kind " + std::to_string(user->getWebViewToLink()) + ": " + user->webPageAddress);
    if (!closePopup(input_))
        return false;
    HostInput::frames(0.2);
    say("the coupon page");
    if (!press(input_, option, &kvOptionLayer::pressedCoupon, "the coupon button"))
        return false;
    HostInput::frames(0.3);
    // Collects the header names and leaves out their values, so the log shows which headers go to
    // the page without their contents. Two headers named a and b give "a, b".
    std::string names;
    for (const auto& [name, value] : user->webHeaders)
        names += (names.empty() ? "" : ", ") + name;
    say("web view of kind " + std::to_string(user->getWebViewToLink()) + " with the headers " + names);
    if (!closePopup(input_))
        return false;
    HostInput::frames(0.2);
    say("share the game id");
    if (!press(input_, option, &kvOptionLayer::pressedSend, "the share button"))
        return false;
    HostInput::frames(0.1);
    // The list is checked before back() is called, as back() on an empty container is undefined;
    // an empty list means the share button produced nothing and stops the road.
    const auto& shares = host::HostActivity::instance().shares;
    if (shares.empty())
        return false;
    say("share sheet: \"" + shares.back().a + "\", \"" + shares.back().b + "\", " + shares.back().c);
    return true;
}

bool TransferRoad::exportAccount() {
    kvOptionLayer* option = onScreen<kvOptionLayer>();
    if (!option)
        return false;
    say("press the transfer button");
    if (!press(input_, option, &kvOptionLayer::pressedTransferInfo, "the transfer button"))
        return false;
    HostInput::frames(0.3);
    auto* info = popup<kvTransferInfoLayer>();
    if (!info)
        return false;
    say("popup 25: the transfer explained; press transfer");
    if (!press(input_, info, &kvTransferInfoLayer::pressedTransferBtn, "popup 25's transfer button"))
        return false;
    HostInput::frames(0.3);
    auto* setup = popup<kvTransferSetupLayer>();
    if (!setup)
        return false;
    // Kept to compare with the id on popup 27. It stays empty when popup 26 has no id label, and
    // the later comparison then says "no" instead of matching two empty texts.
    const std::string shownCode = setup->getIdLabel() ? setup->getIdLabel()->getString() : "";
    say("popup 26: the transfer id shown (" + std::to_string(shownCode.size()) +
        " characters), password keyboard open: " +
        yesNo(eng::Keyboard::instance().getOpenBox() == setup->getPasswordBox()));
    host::HostTessel& tessel = host::HostTessel::instance();
    const std::string password = kPassword;
    // A first try with seven of the password's eleven characters, to see how popup 26 treats a
    // short entry.
    typeEach(password.substr(0, 7));
    say("seven characters typed; press OK");
    if (!press(input_, setup, &kvTransferSetupLayer::pressedOkBtn, "popup 26's OK"))
        return false;
    HostInput::frames(0.2);
    // Both findings are logged and neither stops the road. A last password equal to the seven
    // characters would show that the short entry was sent to the service.
    say("notice shown: " + yesNo(setup->getNoticeLabel() && setup->getNoticeLabel()->isVisible()) +
        ", password sent: " + yesNo(tessel.lastMigrationPassword() == password.substr(0, 7)));
    // The remaining four characters follow the seven typed before, without clearing the box, so
    // popup 26 should now hold the full password.
    typeEach(password.substr(7));
    say("the rest typed (" + std::to_string(password.size()) + " characters); notice shown: " +
        yesNo(setup->getNoticeLabel() && setup->getNoticeLabel()->isVisible()) + "; press OK");
    if (!press(input_, setup, &kvTransferSetupLayer::pressedOkBtn, "popup 26's OK"))
        return false;
    HostInput::frames(0.5);
    auto* advice = popup<kvTransferAdviceLayer>();
    // Here the outcome does decide: popup 27 must be open and the service must have received the
    // complete password, not the short first try.
    if (!advice || tessel.lastMigrationPassword() != password)
        return false;
    say("password registered; popup 27 shows the transfer id: " +
        yesNo(advice->getIdLabel() && advice->getIdLabel()->getString() == shownCode && !shownCode.empty()));
    if (!press(input_, advice, &kvTransferAdviceLayer::pressedOkBtn, "popup 27's OK"))
        return false;
    HostInput::frames(0.2);
    say("back to the extras screen");
    // The option layer fetched at the start is used again; the popups opened over it and did not
    // replace it.
    if (!press(input_, option, &kvOptionLayer::pressedBackBtn, "the option screen's back button"))
        return false;
    HostInput::frames(0.5);
    kvETCLayer* etc = onScreen<kvETCLayer>();
    if (!etc)
        return false;
    say("press the help button");
    if (!press(input_, etc, &kvETCLayer::pressedHelpBtn, "the help button"))
        return false;
    HostInput::frames(0.3);
    say("popup: " + contents());
    if (!closePopup(input_))
        return false;
    HostInput::frames(0.2);
    return true;
}

bool TransferRoad::ageCheck() {
    host::HostTessel& tessel = host::HostTessel::instance();
    // The configured age group is saved, set to 0 for this purchase and put back before the first
    // return below, so a failed step cannot leave the changed value for later roads.
    const int group = tessel.config().ageGroup;
    tessel.config().ageGroup = 0;
    say("buy Voz; the service knows no age for this player");
    // The RefPtr keeps the target until ageCheck returns, which covers the frames in which the
    // purchase may call onResult. The release gives up the reference that came with new.
    eng::RefPtr<PurchaseTarget> target(new PurchaseTarget());
    target->release();
    kvIapMgr::Instance()->BuyVoz_Zelt(2, target.get(), eng_schedule_selector(PurchaseTarget::onResult));
    HostInput::frames(0.5);
    tessel.config().ageGroup = group;
    auto* check = popup<kvNonageCheckLayer>();
    if (!check)
        return false;
    say("popup 30: the age question; press the minor button");
    if (!press(input_, check, &kvNonageCheckLayer::pressedNonAgeBtn, "popup 30's minor button"))
        return false;
    HostInput::frames(0.3);
    auto* input = popup<kvNonageInputLayer>();
    if (!input)
        return false;
    say("popup 31: year keyboard open: " + yesNo(eng::Keyboard::instance().getOpenBox() == input->getBox(0)));
    // 30 February 2000 does not exist: 2000 was a leap year, but its February ended on the 29th.
    // Each part is plausible alone, so only a check of the whole date can refuse it.
    const char* date[] = {"2000", "02", "30"};
    const char* boxes[] = {"popup 31's year box", "popup 31's month box", "popup 31's day box"};
    for (int i = 0; i < 3; ++i) {
        // The index pairs each part with its box: 0 year, 1 month, 2 day. Return is pressed after
        // each part, before the next box is tapped.
        if (!HostTouch(input_).tap(input->getBox(i), boxes[i]))
            return false;
        eng::Keyboard::instance().type(date[i]);
        eng::Keyboard::instance().pressReturn();
    }
    say("an impossible date typed; press OK");
    // Counted before the press, so that any answer delivered in the following frames shows up as a
    // difference and is logged as a registration having been sent.
    const int before = tessel.answersDelivered();
    if (!press(input_, input, &kvNonageInputLayer::pressedOkBtn, "popup 31's OK"))
        return false;
    HostInput::frames(0.2);
    say("refused: day box cleared: " + yesNo(input->getBox(2)->getText().empty()) +
        ", registration sent: " + yesNo(tessel.answersDelivered() != before));
    // Only the day is typed again; year and month are left as entered, which makes the date 28
    // February 2000.
    if (!HostTouch(input_).tap(input->getBox(2), boxes[2]))
        return false;
    eng::Keyboard::instance().type("28");
    eng::Keyboard::instance().pressReturn();
    say("a real day typed; press OK");
    if (!press(input_, input, &kvNonageInputLayer::pressedOkBtn, "popup 31's OK"))
        return false;
    HostInput::frames(0.3);
    const auto& requests = tessel.requests();
    // The newest request is compared with the registration call expected for a minor, after a
    // check that there is one. This goes to the log; the return value depends on the popup being
    // closed.
    say("age registered as a minor: " +
        yesNo(!requests.empty() && requests.back() == "payment.registerAge(true)") +
        "; popup open: " + yesNo(s_IsPopup()));
    return !s_IsPopup();
}

// The code is copied out of kvUserStatus first, so the text typed into popup 28 stays the same
// whatever the title start does to the user data.
bool TransferRoad::importOnTitle() {
    // The id as the player wrote it down on the old device.
    const std::string code = kvUserStatus::Instance()->migrationCode;
    eng::Settings* settings = eng::Settings::getInstance();
    say("a second device: no account stored");
    // "0" is also the default this road uses when reading UniqueID, so it stands for no account.
    // The values are flushed before the title scene starts, so it opens on the cleared state.
    settings->setStringForKey("UniqueID", "0");
    settings->setStringForKey("CharID", "0");
    settings->flush();
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    scenes->startTitleScene();
    HostInput::frames(0.6);
    kvTitleLayer* title = onScreen<kvTitleLayer>();
    if (!title)
        return false;
    say("title shown; press the inquiry button");
    if (!press(input_, title, &kvTitleLayer::touchInQuiry, "the title's inquiry button"))
        return false;
    HostInput::frames(0.3);
    auto* inquiry = popup<kvInquiryPopupLayer>();
    if (!inquiry)
        return false;
    say("popup 22; press transfer");
    if (!press(input_, inquiry, &kvInquiryPopupLayer::pressedTransferBtn, "popup 22's transfer button"))
        return false;
    HostInput::frames(0.3);
    auto* input = popup<kvTransferInputLayer>();
    if (!input)
        return false;
    say("popup 28: id keyboard open: " + yesNo(eng::Keyboard::instance().getOpenBox() == input->getIdBox()));
    // No tap comes before this: popup 28 is expected to open with the keyboard on its id box. The
    // password box does need a tap first, to move the keyboard over.
    eng::Keyboard::instance().type(code);
    if (!HostTouch(input_).tap(input->getPasswordBox(), "popup 28's password box"))
        return false;
    say("the id typed; password box tapped: keyboard open: " +
        yesNo(eng::Keyboard::instance().getOpenBox() == input->getPasswordBox()));
    eng::Keyboard::instance().type(kPassword);
    say("the password typed (masked); press transfer");
    if (!press(input_, input, &kvTransferInputLayer::pressedOkBtn, "popup 28's transfer button"))
        return false;
    HostInput::frames(1.0);
    // Popup 29 is the proof that the id and password were accepted; any other popup gives null
    // here and stops the road.
    auto* output = popup<kvTransferOutputLayer>();
    if (!output)
        return false;
    say("verified; popup 29: Voz " + (output->getVozLabel() ? output->getVozLabel()->getString() : ""));
    if (!press(input_, output, &kvTransferOutputLayer::pressedOkBtn, "popup 29's OK"))
        return false;
    HostInput::frames(1.0);
    say("transferred; the filter signed in: " + yesNo(host::HostTessel::instance().filterAuthorized()) +
        "; popup: " + contents());
    kvCommonPopupLayer* success = kvPopUpMgr::instance()->getCurrentPopup();
    if (!success)
        return false;
    if (!HostTouch(input_).tap(success->getYesButton(), "the popup's OK"))
        return false;
    HostInput::frames(0.3);
    say("tap the start button");
    // The title layer fetched before the popups is still the one on screen, so its start button
    // can be tapped without a new search.
    if (!HostTouch(input_).tap(title->getStartButton(), "the start button"))
        return false;
    bool home = false;
    // Waits up to 600 frames for the home scene. A popup on the way is logged with its text and
    // ends the wait as a failure.
    for (int frame = 0; frame < 60 * 10 && !home; ++frame) {
        HostInput::frame();
        if (kvPopUpMgr::instance()->isPopup()) {
            say("popup: " + contents());
            return false;
        }
        home = scenes->getCurrentSceneType() == SCENE_HOME;
    }
    // UniqueID is read again from the settings, where this method had put "0", so the log shows
    // which account is stored after the login.
    say(home ? "the account looked up and logged in: the home screen, game id " +
                   settings->getStringForKey("UniqueID", "0")
             : "the title did not reach the home screen");
    HostInput::frames(0.3);
    return home;
}
