#include "cards/kvFPSummonLayer.h"

#include "cards/SummonSteps.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

template <class T> bool bind(const char* name, const char* member, eng::Node* node, T*& out) {
    if (!boost::algorithm::iequals(name, member))
        return false;
    out = dynamic_cast<T*>(node);
    return true;
}

void stroke(eng::StrokeLabel*& label, const std::string& text) {
    if (label)
        setLabelWithStrokeText(label, text);
}

} // namespace

kvFPSummonLayer::kvFPSummonLayer() : kvReloginMgr(this, this) {}

kvFPSummonLayer::~kvFPSummonLayer() = default;

bool kvFPSummonLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return kvCCBLayer::onAssignMember(target, name, node);
    static const struct {
        const char* member;
        const char* key;
    } texts[] = {{"LAB_TITLE_SSFP", "LAB_FPOINT_SUMMON"}, {"LAB_FSUMMON_DESC_SSFP", "LAB_FSUMMON_DESC"}};
    for (const auto& t : texts)
        if (boost::algorithm::iequals(name, t.member)) {
            if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                text->setString(SummonSteps::label(t.key));
            return true;
        }
    return bind(name, "SPR_RESULT_RUNE_ICON", node, rune_) ||
           bind(name, "TXT_CARDCOUNT_SSFP", node, cardCount_) ||
           bind(name, "TXT_CARDCOUNT_MAX_SSFP", node, cardSlot_) ||
           bind(name, "LAB_NEEDFP2_SSFP", node, price_) || bind(name, "TXT_HAVEFP_SSFP", node, points_) ||
           bind(name, "TXT_SUMMON_STATE1_SSFP", node, state_) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFPSummonLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "BACK_SSFP")
        return eng_menu_selector(kvFPSummonLayer::pressedBackBtn);
    if (name && std::string(name) == "FSUMMON_SSFP")
        return eng_menu_selector(kvFPSummonLayer::pressedSummonBtn);
    return kvCCBLayer::onResolveMenuItemSelector(target, name);
}

void kvFPSummonLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    setTouchEnabled(false);
}

void kvFPSummonLayer::updateVisibility() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    if (cardCount_)
        cardCount_->setString(std::to_string(cards ? cards->getCardCount() : 0));
    if (cardSlot_)
        cardSlot_->setString(std::to_string(user.cardSlot));
    const std::string unit = SummonSteps::label("LAB_POINT");
    stroke(price_, kvSqlite3Mgr::sharedInstance()->getConfigTable("FSUMMON_NEEDPOINT") + unit);
    stroke(points_, std::to_string(user.friendPoint) + unit);
    const int price = SummonSteps::price("FSUMMON_NEEDPOINT");
    if (price == 0 || price > user.friendPoint) {
        runAnimation("ANI_NOSUMMON_SSFP");
        return;
    }
    stroke(state_, SummonSteps::label("LAB_RECENT") +
                       std::to_string(SummonSteps::summonsFor(user.friendPoint, price)) +
                       SummonSteps::label("LAB_SUMMON_AVA"));
    runAnimation("ANI_SUMMON_SSFP");
}

void kvFPSummonLayer::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvFPSummonLayer::CheckRelogin), kStepDelay);
}

void kvFPSummonLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvFPSummonLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_SUMMON_MAIN, nullptr, true, kFade, false);
}

void kvFPSummonLayer::pressedSummonBtn(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    if (!summonButton_)
        summonButton_ = dynamic_cast<eng::MenuItem*>(sender);
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    kvUserCardMgr* cards = kvUserStatus::Instance()->GetUserCardMgr();
    if (cards && cards->getCardCount() < user.cardSlot) {
        TryToFPSummon();
        return;
    }
    kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
}

void kvFPSummonLayer::TryToFPSummon() {
    if (summonButton_)
        summonButton_->setEnabled(false);
    showProgress(SummonSteps::label("LAB_CONNECT_SERVER").c_str());
    scheduleOnce(eng_schedule_selector(kvFPSummonLayer::sendFPSSummonInfoToNetwork), kStepDelay);
}

void kvFPSummonLayer::sendFPSSummonInfoToNetwork(float) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    int failure = 0;
    bool summoned = false;
    try {
        summoned = kvNetworkSender::Instance()->SendSummonCollaboPointCard(user.accountId,
                                                                           SummonSteps::characterId());
        if (summoned && !SummonSteps::answerReadable())
            failure = kvException_UNREADABLE_ANSWER;
    } catch (kvException e) {
        failure = e;
    }
    hideProgress();
    const std::string title = SummonSteps::label("LAB_NETWORK_FAIL_TITLE");
    if (failure == 15) {
        kvPopUpMgr::instance()->showPopUp(POPUP_FULL_CARDSLOT);
    } else if (failure == kvException_NETWORK_FAIL) {
        s_ShowPopup(SummonSteps::label("LAB_ERROR_TO_REQUEST").c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvFPSummonLayer::TryToFPSummon),
                    eng_callfunc_selector(kvFPSummonLayer::closePopupMenu));
    } else if (failure != 0) {
        s_ShowPopup(SummonSteps::label("LAB_NETWORK_RELOGIN_DESC").c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvFPSummonLayer::restartApp), nullptr);
    } else if (!summoned) {
        closePopupMenu();
    } else {
        // The price comes off at once and never below 0; the result screen reloads the balance.
        const int price = SummonSteps::price("FSUMMON_NEEDPOINT");
        const int left = std::max(0, user.friendPoint - price);
        kvUserStatus::Instance()->AddFriendPoint(left - user.friendPoint);
        const int dataIndex = SummonSteps::answerDataIndex();
        SummonSteps::showRune(rune_, dataIndex);
        SummonSteps::disableMenuBar();
        kvFiveRocks::instance()->Send5Rocks_Summon(dataIndex, "Fri_gacha", price, 1);
        runAnimation("ANI_SUMMON_RESULT");
    }
}

void kvFPSummonLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    if (name && std::string(name) == "ANI_SUMMON_RESULT")
        kvSceneChangeMgr::instance()->changeScene(SCENE_FP_SUMMON_RESULT, nullptr, false, 0, false);
}

void kvFPSummonLayer::closePopupMenu() {
    if (summonButton_)
        summonButton_->setEnabled(true);
}

void kvFPSummonLayer::restartApp() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, 0, false);
}
