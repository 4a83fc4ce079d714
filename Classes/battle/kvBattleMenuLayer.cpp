/*
 * Runs the battle's menu popup, from binding its layout to acting on its buttons. The layout
 * loader hands nodes and button names to the two resolver methods, then onNodeLoaded brings the
 * sound buttons in line with the current switches, and onEnter fills in the wave labels. The sound
 * handlers keep a local copy of each switch, pass changes on to the sound manager and refresh
 * their button pair. Confirming replaces this popup with a yes/no question whose yes is wired to
 * the battle layer.
 */
#include "battle/kvBattleMenuLayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/TextLabel.h"

namespace {
constexpr int kEffectOk = 47;

// A null node or one that is not a text label is ignored, so a layout lacking one of the labels
// still works.
void showText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::TextLabel*>(node))
        label->setString(text);
}

std::string cell(const char* table, int row, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(table, row, column);
}
} // namespace

kvBattleMenuLayer* kvBattleMenuLayer::create() {
    // Two-step construction: a failed init deletes the object and yields null. On success it is
    // autoreleased, so the caller must attach or retain it to keep it.
    auto* layer = new kvBattleMenuLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Both switches are copied from the sound manager once. The handlers compare against these copies,
// so a change made elsewhere while the menu is open goes unnoticed.
kvBattleMenuLayer::kvBattleMenuLayer()
    : music_(kvSoundMgr::instance()->GetBgSoundOpt()), effects_(kvSoundMgr::instance()->GetEfSoundOpt()) {}

bool kvBattleMenuLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // Pairs each layout name with the address of the field it fills, so a new bound node needs
    // just a row here and a field. The nodes are stored as plain pointers without a retain.
    const struct {
        const char* name;
        eng::Node** member;
    } members[] = {{"TXT_AREANAME_PBM", &areaName_},
                   {"TXT_SAREANAME_PBM", &smallAreaName_},
                   {"TXT_RECENT_STAGE_PBM", &recentStage_},
                   {"TXT_MAX_STAGE_PBM", &maxStage_},
                   {"BTN_BGSOUND_ON", &bgOn_},
                   {"BTN_BGSOUND_OFF", &bgOff_},
                   {"BTN_EFSOUND_ON", &efOn_},
                   {"BTN_EFSOUND_OFF", &efOff_}};
    for (const auto& m : members)
        if (LayoutBinding::sameName(name, m.name)) {
            *m.member = node;
            return true;
        }
    // Unknown names are refused here and are not passed on to the base class.
    return false;
}

eng::SEL_MenuHandler kvBattleMenuLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (!name)
        return nullptr;
    if (LayoutBinding::sameName(name, "BGSOUND_ON"))
        return eng_menu_selector(kvBattleMenuLayer::pressedBgSoundOn);
    if (LayoutBinding::sameName(name, "BGSOUND_OFF"))
        return eng_menu_selector(kvBattleMenuLayer::pressedBgSoundOff);
    if (LayoutBinding::sameName(name, "EFSOUND_ON"))
        return eng_menu_selector(kvBattleMenuLayer::pressedEfSoundOn);
    if (LayoutBinding::sameName(name, "EFSOUND_OFF"))
        return eng_menu_selector(kvBattleMenuLayer::pressedEfSoundOff);
    if (LayoutBinding::sameName(name, "YES_POPUP"))
        return eng_menu_selector(kvBattleMenuLayer::pressedConfirmBtn);
    // Cancel uses the base popup's handler, while confirm above goes to this class's own override.
    if (LayoutBinding::sameName(name, "NO_POPUP"))
        return eng_menu_selector(kvCommonPopupLayer::pressedCancelBtn);
    return nullptr;
}

void kvBattleMenuLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCommonPopupLayer::onNodeLoaded(node, loader);
    // The button fields have to be filled before this point, since the update methods skip null
    // ones. Without these calls both buttons of a pair would keep the visibility the layout gave
    // them.
    updateBgSoundBtn();
    updateEfSoundBtn();
}

void kvBattleMenuLayer::onEnter() {
    kvCommonPopupLayer::onEnter();
    // Entering writes wave 1 over whatever the label held. The real wave must therefore be set
    // after the popup has entered the scene.
    SetStageInfo(1, kvStageInfoFromNetwork::Instance()->getWaveCount());
}

void kvBattleMenuLayer::SetStageInfo(int current, int count) {
    showText(recentStage_, std::to_string(current));
    showText(maxStage_, std::to_string(count));
}

void kvBattleMenuLayer::SetStageInfo(int current) {
    showText(recentStage_, std::to_string(current));
}

void kvBattleMenuLayer::SetAreaInfo(int smallArea) {
    // An area of zero or below leaves both name labels as they are.
    if (smallArea <= 0)
        return;
    showText(smallAreaName_, cell("QuestData_SAreaData", smallArea, "Name"));
    // The chapter is found in two steps: the small area's row holds the number of its area, and
    // that number selects the row with the chapter name.
    const int area = ConfigNumber::toInt(cell("QuestData_SAreaData", smallArea, "Area"));
    showText(areaName_, cell("QuestData_AreaData", area, "Chapter_Name"));
}

void kvBattleMenuLayer::updateBgSoundBtn() {
    // The visible button is the action on offer, not the state: with music on, the ON button hides
    // and the OFF button shows. The effects pair follows the same rule.
    if (bgOn_)
        bgOn_->setVisible(!music_);
    if (bgOff_)
        bgOff_->setVisible(music_);
}

void kvBattleMenuLayer::updateEfSoundBtn() {
    if (efOn_)
        efOn_->setVisible(!effects_);
    if (efOff_)
        efOff_->setVisible(effects_);
}

void kvBattleMenuLayer::pressedBgSoundOn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    // Pressing while the switch is already on changes nothing beyond the click. Turning it on sets
    // the option; no track is started from here.
    if (!music_) {
        music_ = true;
        kvSoundMgr::instance()->SetBgSoundOpt(true);
    }
    updateBgSoundBtn();
}

void kvBattleMenuLayer::pressedBgSoundOff(eng::Ref*) {
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    if (music_) {
        music_ = false;
        kvSoundMgr::instance()->SetBgSoundOpt(false);
        // The option alone does not end the running track in this handler, so it is stopped
        // explicitly.
        kvSoundMgr::instance()->stopBGM();
    }
    updateBgSoundBtn();
}

// The click plays under the switch of before the press: silent when turning the effects on.
void kvBattleMenuLayer::pressedEfSoundOn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    if (!effects_) {
        effects_ = true;
        kvSoundMgr::instance()->SetEfSoundOpt(true);
    }
    updateEfSoundBtn();
}

void kvBattleMenuLayer::pressedEfSoundOff(eng::Ref*) {
    // The click is sent before the switch changes, so turning effects off is still acknowledged
    // under the old setting.
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    if (effects_) {
        effects_ = false;
        kvSoundMgr::instance()->SetEfSoundOpt(false);
    }
    updateEfSoundBtn();
}

void kvBattleMenuLayer::pressedConfirmBtn(eng::Ref*) {
    // Holds a reference until the method returns, because cleaning up the popups can drop the last
    // one while this code is still running.
    eng::RefPtr<kvBattleMenuLayer> keep(this);
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    runDelegate(POPUP_BTN_CONFIRM);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    // The menu is cleared before the question is shown; in the opposite order the cleanup would
    // take the question as well.
    popups->cleanupPopup();
    popups->showPopUp(POPUP_CONTENTS_YESNO);
    // The texts go to whichever popup is now current, and are skipped if none came up.
    if (kvCommonPopupLayer* ask = popups->getCurrentPopup()) {
        ask->setText(POPUP_LABEL_TITLE, kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_TITLE_GIVEUP"));
        ask->setText(POPUP_LABEL_CONTENTS,
                     kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CONTENTS_GIVEUP"));
    }
    // The menu is gone when the answer comes: the battle layer leaves for the quest map.
    if (kvBattleFSM::CanUseInstance())
        if (kvBattleLayer* battle = kvBattleFSM::sharedInstance()->getBattleLayer())
            popups->setPopupDelegate(POPUP_CONTENTS_YESNO, POPUP_BTN_CONFIRM, battle,
                                     eng_callfunc_selector(kvBattleLayer::backMenuConfirmBtn));
}
