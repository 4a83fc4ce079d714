/*
 * Fills a summon menu from its layout: named nodes are bound, then onNodeLoaded starts the music,
 * loads the notice and sets both badges from the player's balances. Entering the layer schedules
 * one relogin check 0.1 s later. The two buttons meet in goToSummon, which picks the scene to
 * change to. Badges are worked out only when the layout loads, so a later change of balance does
 * not reach them by itself.
 */
#include "cards/kvSummonMainLayer.h"

#include "cards/SummonSteps.h"
#include "data/USER_INFO.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonViewLayer.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "world/kvEventMgr.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/ui/ScrollView.h"

namespace {

constexpr float kStepDelay = 0.1f;
constexpr float kFade = 0.2f;

// A badge of summons: hidden below one summon, else its number.
void fillBadge(eng::Node* group, eng::BitmapLabel* count, int held, int price) {
    // An empty text is the sign to hide the group; the label then keeps its old string.
    const std::string text = SummonSteps::badgeText(held, price);
    if (group)
        group->setVisible(!text.empty());
    if (count && !text.empty())
        count->setString(text);
}

} // namespace

// kvCCBLayer is the first base and is already built when this is passed on, but the fields of this
// class are not yet set at that point.
kvSummonMainLayer::kvSummonMainLayer() : kvReloginMgr(this, this) {}

kvSummonMainLayer::~kvSummonMainLayer() = default;

bool kvSummonMainLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (!name)
        return kvCCBLayer::onAssignMember(target, name, node);
    if (LayoutBinding::sameName(name, "LAB_TITLE_GSM")) {
        if (auto* title = dynamic_cast<eng::TextLabel*>(node))
            title->setString(SummonSteps::label("LAB_SUMMON"));
        return true;
    }
    // The chain stops at the first bind that returns true, so the base class is asked only about
    // names none of them took.
    return LayoutBinding::bind(name, "SCV_NOTICE_SSMM", node, notice_) ||
           LayoutBinding::bind(name, "GROUP_EVENT", node, eventGroup_) ||
           LayoutBinding::bind(name, "GROUP_PSUMCOUNT", node, premiumGroup_) ||
           LayoutBinding::bind(name, "TXT_PSUMCOUNT_GSM", node, premiumCount_) ||
           LayoutBinding::bind(name, "GROUP_FSUMCOUNT", node, fpGroup_) ||
           LayoutBinding::bind(name, "TXT_FSUMCOUNT_GSM", node, fpCount_) ||
           kvCCBLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvSummonMainLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // The null test comes first because a std::string cannot be built from a null pointer.
    if (name && std::string(name) == "PREMIUM_GSM")
        return eng_menu_selector(kvSummonMainLayer::pressedVozSummonBtn);
    if (name && std::string(name) == "FPOINT_GSM")
        return eng_menu_selector(kvSummonMainLayer::pressedFpSummonBtn);
    return kvCCBLayer::onResolveMenuItemSelector(target, name);
}

void kvSummonMainLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    fillNotice();
    setTouchEnabled(false);
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    fillBadge(fpGroup_, fpCount_, user.friendPoint, SummonSteps::price("FSUMMON_NEEDPOINT"));
    fillBadge(premiumGroup_, premiumCount_, user.voz, SummonSteps::price("PSUMMON_NEEDRUA"));
}

void kvSummonMainLayer::fillNotice() {
    if (!notice_)
        return;
    noticeView_ = addLayerFromCCBIReader<kvCommonViewLayer>("COMMON_TEXT_VIEW_SUMMON.ccbi", notice_, "", true,
                                                            nullptr, true, nullptr);
    // Stays false unless the event lookup sets it, and false keeps the event group hidden.
    bool flag = false;
    const std::string text = kvEventMgr::Instance()->getSummonEvent(flag);
    if (noticeView_) {
        // The text is given the scroll's view size to fit, and the notice layer's size afterwards
        // becomes the scroll's content size.
        noticeView_->SetText(text, notice_->getViewSize());
        notice_->setContentSize(noticeView_->getContentSize());
    }
    if (eventGroup_)
        eventGroup_->setVisible(flag);
    // This comes last because the minimum offset depends on the content size set above. Only the
    // vertical part is used, and the jump is not animated.
    notice_->setContentOffset(eng::Point(0, notice_->minContainerOffset().y), false);
}

void kvSummonMainLayer::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvSummonMainLayer::CheckRelogin), kStepDelay);
}

void kvSummonMainLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvSummonMainLayer::goToSummon(int scene) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // A box already over its slots sends the player home; a full one still opens the summon
    // screen, which refuses the summon itself.
    const int target = kvPlayerStateLink::cardsExceedSlots() ? SCENE_HOME : scene;
    kvSceneChangeMgr::instance()->changeScene(target, nullptr, true, kFade, false);
}

void kvSummonMainLayer::pressedVozSummonBtn(eng::Ref*) {
    goToSummon(SCENE_PREMIUM_SUMMON);
}

void kvSummonMainLayer::pressedFpSummonBtn(eng::Ref*) {
    goToSummon(SCENE_FP_SUMMON);
}
