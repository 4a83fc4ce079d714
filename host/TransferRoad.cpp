#include "TransferRoad.h"
#include "NodeSearch.h"

#include "HostActivity.h"
#include "HostInput.h"
#include "HostTessel.h"

#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvETCLayer.h"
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

template <class T> T* popup() {
    return dynamic_cast<T*>(kvPopUpMgr::instance()->getCurrentPopup());
}

// The popup's menu items in layout order.
eng::MenuItem* item(eng::Node* node, int index) {
    int seen = 0;
    std::function<eng::MenuItem*(eng::Node*)> walk = [&](eng::Node* n) -> eng::MenuItem* {
        if (auto* i = dynamic_cast<eng::MenuItem*>(n))
            if (seen++ == index)
                return i;
        for (eng::Node* child : n->getChildren())
            if (eng::MenuItem* found = walk(child))
                return found;
        return nullptr;
    };
    return node ? walk(node) : nullptr;
}

std::string contents() {
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    return p && p->getContentsLabel() ? p->getContentsLabel()->getString() : "";
}

void typeEach(const std::string& text) {
    for (char c : text)
        eng::Keyboard::instance().type(std::string(1, c));
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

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

bool TransferRoad::play() {
    return playOptions() && playTransfer();
}

bool TransferRoad::playOptions() {
    return unlessStopped(extrasAndOptions());
}

bool TransferRoad::playTransfer() {
    return unlessStopped(exportAccount() && ageCheck() && importOnTitle());
}

bool TransferRoad::extrasAndOptions() {
    kvSceneChangeMgr* scenes = kvSceneChangeMgr::instance();
    say("from home to the extras screen");
    scenes->changeScene(SCENE_ETC, nullptr, true, 0.2f, false);
    HostInput::frames(0.5);
    kvETCLayer* etc = onScreen<kvETCLayer>();
    if (!etc)
        return false;
    say("extras screen shown; press the options button");
    etc->pressedOptionBtn();
    HostInput::frames(0.5);
    kvOptionLayer* option = onScreen<kvOptionLayer>();
    if (!option)
        return false;
    eng::Settings* settings = eng::Settings::getInstance();
    say("option screen: game id " + settings->getStringForKey("UniqueID", "0") + ", version " +
        settings->getStringForKey("version", "2.6.0"));
    say("music off");
    option->pressedBgSoundOff();
    HostInput::frames(0.2);
    say("music on");
    option->pressedBgSoundOn();
    HostInput::frames(0.2);
    say("effects off");
    option->pressedEfSoundOff();
    HostInput::frames(0.2);
    say("effects on");
    option->pressedEfSoundOn();
    HostInput::frames(0.2);
    kvUserStatus* user = kvUserStatus::Instance();
    say("the FAQ page");
    option->pressedFAQ();
    HostInput::frames(0.3);
    say("web view of kind " + std::to_string(user->getWebViewToLink()) + ": " + user->webPageAddress);
    s_ClosePopup();
    HostInput::frames(0.2);
    say("the coupon page");
    option->pressedCoupon();
    HostInput::frames(0.3);
    std::string names;
    for (const auto& [name, value] : user->webHeaders)
        names += (names.empty() ? "" : ", ") + name;
    say("web view of kind " + std::to_string(user->getWebViewToLink()) + " with the headers " + names);
    s_ClosePopup();
    HostInput::frames(0.2);
    say("share the game id");
    option->pressedSend();
    HostInput::frames(0.1);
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
    option->pressedTransferInfo();
    HostInput::frames(0.3);
    auto* info = popup<kvTransferInfoLayer>();
    if (!info)
        return false;
    say("popup 25: the transfer explained; press transfer");
    info->pressedTransferBtn(item(info, 0));
    HostInput::frames(0.3);
    auto* setup = popup<kvTransferSetupLayer>();
    if (!setup)
        return false;
    const std::string shownCode = setup->getIdLabel() ? setup->getIdLabel()->getString() : "";
    say("popup 26: the transfer id shown (" + std::to_string(shownCode.size()) +
        " characters), password keyboard open: " +
        yesNo(eng::Keyboard::instance().getOpenBox() == setup->getPasswordBox()));
    host::HostTessel& tessel = host::HostTessel::instance();
    const std::string password = kPassword;
    typeEach(password.substr(0, 7));
    say("seven characters typed; press OK");
    setup->pressedOkBtn(item(setup, 0));
    HostInput::frames(0.2);
    say("notice shown: " + yesNo(setup->getNoticeLabel() && setup->getNoticeLabel()->isVisible()) +
        ", password sent: " + yesNo(tessel.lastMigrationPassword() == password.substr(0, 7)));
    typeEach(password.substr(7));
    say("the rest typed (" + std::to_string(password.size()) + " characters); notice shown: " +
        yesNo(setup->getNoticeLabel() && setup->getNoticeLabel()->isVisible()) + "; press OK");
    setup->pressedOkBtn(item(setup, 0));
    HostInput::frames(0.5);
    auto* advice = popup<kvTransferAdviceLayer>();
    if (!advice || tessel.lastMigrationPassword() != password)
        return false;
    say("password registered; popup 27 shows the transfer id: " +
        yesNo(advice->getIdLabel() && advice->getIdLabel()->getString() == shownCode && !shownCode.empty()));
    advice->pressedOkBtn(nullptr);
    HostInput::frames(0.2);
    say("back to the extras screen");
    option->pressedBackBtn();
    HostInput::frames(0.5);
    kvETCLayer* etc = onScreen<kvETCLayer>();
    if (!etc)
        return false;
    say("press the help button");
    etc->pressedHelpBtn();
    HostInput::frames(0.3);
    say("popup: " + contents());
    s_ClosePopup();
    HostInput::frames(0.2);
    return true;
}

bool TransferRoad::ageCheck() {
    host::HostTessel& tessel = host::HostTessel::instance();
    const int group = tessel.config().ageGroup;
    tessel.config().ageGroup = 0;
    say("buy Voz; the service knows no age for this player");
    eng::RefPtr<PurchaseTarget> target(new PurchaseTarget());
    target->release();
    kvIapMgr::Instance()->BuyVoz_Zelt(2, target.get(), eng_schedule_selector(PurchaseTarget::onResult));
    HostInput::frames(0.5);
    tessel.config().ageGroup = group;
    auto* check = popup<kvNonageCheckLayer>();
    if (!check)
        return false;
    say("popup 30: the age question; press the minor button");
    check->pressedNonAgeBtn(item(check, 0));
    HostInput::frames(0.3);
    auto* input = popup<kvNonageInputLayer>();
    if (!input)
        return false;
    say("popup 31: year keyboard open: " + yesNo(eng::Keyboard::instance().getOpenBox() == input->getBox(0)));
    const char* date[] = {"2000", "02", "30"};
    for (int i = 0; i < 3; ++i) {
        input->getBox(i)->openKeyboard();
        eng::Keyboard::instance().type(date[i]);
        eng::Keyboard::instance().pressReturn();
    }
    say("an impossible date typed; press OK");
    const int before = tessel.answersDelivered();
    input->pressedOkBtn(nullptr);
    HostInput::frames(0.2);
    say("refused: day box cleared: " + yesNo(input->getBox(2)->getText().empty()) +
        ", registration sent: " + yesNo(tessel.answersDelivered() != before));
    input->getBox(2)->openKeyboard();
    eng::Keyboard::instance().type("28");
    eng::Keyboard::instance().pressReturn();
    say("a real day typed; press OK");
    input->pressedOkBtn(nullptr);
    HostInput::frames(0.3);
    const auto& requests = tessel.requests();
    say("age registered as a minor: " +
        yesNo(!requests.empty() && requests.back() == "payment.registerAge(true)") +
        "; popup open: " + yesNo(s_IsPopup()));
    return !s_IsPopup();
}

bool TransferRoad::importOnTitle() {
    // The id as the player wrote it down on the old device.
    const std::string code = kvUserStatus::Instance()->migrationCode;
    eng::Settings* settings = eng::Settings::getInstance();
    say("a second device: no account stored");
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
    title->touchInQuiry();
    HostInput::frames(0.3);
    auto* inquiry = popup<kvInquiryPopupLayer>();
    if (!inquiry)
        return false;
    say("popup 22; press transfer");
    inquiry->pressedTransferBtn(nullptr);
    HostInput::frames(0.3);
    auto* input = popup<kvTransferInputLayer>();
    if (!input)
        return false;
    say("popup 28: id keyboard open: " + yesNo(eng::Keyboard::instance().getOpenBox() == input->getIdBox()));
    eng::Keyboard::instance().type(code);
    input_.tap(input->getPasswordBox()->convertToWorldSpaceAR(eng::Point(0, 0)));
    say("the id typed; password box tapped: keyboard open: " +
        yesNo(eng::Keyboard::instance().getOpenBox() == input->getPasswordBox()));
    eng::Keyboard::instance().type(kPassword);
    say("the password typed (masked); press transfer");
    input->pressedOkBtn(item(input, 0));
    HostInput::frames(1.0);
    auto* output = popup<kvTransferOutputLayer>();
    if (!output)
        return false;
    say("verified; popup 29: Voz " + (output->getVozLabel() ? output->getVozLabel()->getString() : ""));
    output->pressedOkBtn(item(output, 0));
    HostInput::frames(1.0);
    say("transferred; the filter signed in: " + yesNo(host::HostTessel::instance().filterAuthorized()) +
        "; popup: " + contents());
    kvCommonPopupLayer* success = kvPopUpMgr::instance()->getCurrentPopup();
    if (!success)
        return false;
    success->pressedConfirmBtn(success->getYesButton());
    HostInput::frames(0.3);
    say("tap the start button");
    if (eng::MenuItem* start = title->getStartButton())
        input_.tap(start->convertToWorldSpaceAR(eng::Point(0, 0)));
    bool home = false;
    for (int frame = 0; frame < 60 * 10 && !home; ++frame) {
        HostInput::frame();
        if (kvPopUpMgr::instance()->isPopup()) {
            say("popup: " + contents());
            return false;
        }
        home = scenes->getCurrentSceneType() == SCENE_HOME;
    }
    say(home ? "the account looked up and logged in: the home screen, game id " +
                   settings->getStringForKey("UniqueID", "0")
             : "the title did not reach the home screen");
    HostInput::frames(0.3);
    return home;
}
