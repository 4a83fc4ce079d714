/*
 * Offers a summon paid with friend points. updateVisibility compares the player's balance with the
 * configured price and plays the matching animation. A press goes on only when the card box has
 * room; it then schedules the request, and after a successful send the price is taken from the
 * local balance and the result is shown. The shared base handles the box check, the scheduling and
 * the sending, while this class supplies the price, the request and the labels.
 */
#include "cards/kvFPSummonLayer.h"

#include "cards/SummonSteps.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"

#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

#include <algorithm>

namespace {

// A label the layout did not bind stays null and is skipped, so updateVisibility can write its
// texts without testing each one.
void stroke(eng::StrokeLabel*& label, const std::string& text) {
    if (label)
        setLabelWithStrokeText(label, text);
}

} // namespace

kvFPSummonLayer::kvFPSummonLayer() : kvSummonScreenBase(SCENE_FP_SUMMON_RESULT) {}

kvFPSummonLayer::~kvFPSummonLayer() = default;

bool kvFPSummonLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return kvCCBLayer::onAssignMember(target, name, node);
    static const struct {
        const char* member;
        const char* key;
    } texts[] = {{"LAB_TITLE_SSFP", "LAB_FPOINT_SUMMON"}, {"LAB_FSUMMON_DESC_SSFP", "LAB_FSUMMON_DESC"}};
    // A matching name is reported as handled even if its node is not a text label; the text is
    // then simply not set.
    for (const auto& t : texts)
        if (LayoutBinding::sameName(name, t.member)) {
            if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                text->setString(SummonSteps::label(t.key));
            return true;
        }
    // The chain stops at the first taker, so the base class sees only names that neither the
    // shared members nor the two point labels claimed.
    return bindShared(name, node, "_SSFP") || LayoutBinding::bind(name, "LAB_NEEDFP2_SSFP", node, price_) ||
           LayoutBinding::bind(name, "TXT_HAVEFP_SSFP", node, points_) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvFPSummonLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (name && std::string(name) == "BACK_SSFP")
        return eng_menu_selector(kvFPSummonLayer::pressedBackBtn);
    if (name && std::string(name) == "FSUMMON_SSFP")
        return eng_menu_selector(kvFPSummonLayer::pressedSummonBtn);
    return kvCCBLayer::onResolveMenuItemSelector(target, name);
}

void kvFPSummonLayer::updateVisibility() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    showBoxCount();
    const std::string unit = SummonSteps::label("LAB_POINT");
    stroke(price_, kvSqlite3Mgr::sharedInstance()->getConfigTable("FSUMMON_NEEDPOINT") + unit);
    stroke(points_, std::to_string(user.friendPoint) + unit);
    const int price = SummonSteps::price("FSUMMON_NEEDPOINT");
    // A price of 0 counts as no summon on offer, which also keeps summonsFor from being asked with
    // a zero price. A balance equal to the price is enough: 200 points at a price of 200 goes on
    // to the summon animation.
    if (price == 0 || price > user.friendPoint) {
        runAnimation("ANI_NOSUMMON_SSFP");
        return;
    }
    stroke(state_, SummonSteps::label("LAB_RECENT") +
                       std::to_string(SummonSteps::summonsFor(user.friendPoint, price)) +
                       SummonSteps::label("LAB_SUMMON_AVA"));
    runAnimation("ANI_SUMMON_SSFP");
}

void kvFPSummonLayer::pressedSummonBtn(eng::Ref* sender) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Falls back to the pressed item when the button is still unset; a value already there is
    // kept.
    if (!summonButton_)
        summonButton_ = dynamic_cast<eng::MenuItem*>(sender);
    if (roomInBox())
        TryToFPSummon();
}

// Also the callback given to sendSummon, so it can run again for the same press without repeating
// the sound or the box check.
void kvFPSummonLayer::TryToFPSummon() {
    // The text behind c_str() is a temporary that lasts only until this call ends, so it must not
    // be kept as a pointer.
    scheduleSummon(SummonSteps::label("LAB_CONNECT_SERVER").c_str(),
                   eng_schedule_selector(kvFPSummonLayer::sendFPSSummonInfoToNetwork));
}

void kvFPSummonLayer::sendFPSSummonInfoToNetwork(float) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    const auto send = [&user] {
        return kvNetworkSender::Instance()->SendSummonCollaboPointCard(user.accountId,
                                                                       SummonSteps::characterId());
    };
    // On false the method stops before the balance is touched, so a failed send costs no points
    // here.
    if (!sendSummon(send, eng_callfunc_selector(kvFPSummonLayer::TryToFPSummon)))
        return;
    // The price comes off at once and never below 0; the result screen reloads the balance.
    const int price = SummonSteps::price("FSUMMON_NEEDPOINT");
    // AddFriendPoint takes a difference, hence the subtraction below. With 500 points and a price
    // of 200, left is 300 and the difference -200; with 150 points, left is 0 and the difference
    // -150.
    const int left = std::max(0, user.friendPoint - price);
    kvUserStatus::Instance()->AddFriendPoint(left - user.friendPoint);
    showSummoned("Fri_gacha", price);
}
