/*
 * Offers four ways out of a lost battle, each a button that changes the scene. While the layout
 * loads, captions get their text at once and buttons are kept by index. A press must first be
 * taken through PopupPress, and only then do the sound and the scene change follow. The quest map
 * button has one more step in between, so it does not use the common path.
 */
#include "battle/kvBattleGameOverLinkLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/PopupPress.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

namespace {
// Each entry serves both as the node's name in the layout and as the key of its text in the label
// table.
const char* const kCaptions[] = {"LAB_PSUMMON_BGO", "LAB_CONS_BGO", "LAB_ORGA_BGO", "LAB_BATTLE_BGO"};
// The position here is the index in buttons_ and so the one getButton takes; reordering the names
// changes what its callers receive.
const char* const kButtons[] = {"BTN_PSUMMON_BGO", "BTN_CONS_BGO", "BTN_ORGA_BGO", "BTN_BATTLE_BGO"};
} // namespace

kvBattleGameOverLinkLayer* kvBattleGameOverLinkLayer::create() {
    auto* layer = new kvBattleGameOverLinkLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleGameOverLinkLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    for (const char* caption : kCaptions)
        if (LayoutBinding::sameName(name, caption)) {
            // The node is not stored, so the text is set once, at binding. The name counts as
            // handled even if the node is no text label.
            if (auto* label = dynamic_cast<eng::TextLabel*>(node))
                label->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable(caption));
            return true;
        }
    for (int i = 0; i < 4; ++i)
        if (LayoutBinding::sameName(name, kButtons[i])) {
            // A node that is not a menu item leaves null in the slot, which getButton then
            // returns.
            buttons_[i] = dynamic_cast<eng::MenuItem*>(node);
            return true;
        }
    return false;
}

eng::SEL_MenuHandler kvBattleGameOverLinkLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (!name)
        return nullptr;
    if (LayoutBinding::sameName(name, "PSUMMON_BGO"))
        return eng_menu_selector(kvBattleGameOverLinkLayer::pressedPSUMMON_BGO);
    if (LayoutBinding::sameName(name, "CONS_BGO"))
        return eng_menu_selector(kvBattleGameOverLinkLayer::pressedCONS_BGO);
    if (LayoutBinding::sameName(name, "ORGA_BGO"))
        return eng_menu_selector(kvBattleGameOverLinkLayer::pressedORGA_BGO);
    if (LayoutBinding::sameName(name, "BATTLE_BGO"))
        return eng_menu_selector(kvBattleGameOverLinkLayer::pressedBATTLE_BGO);
    return nullptr;
}

// The button disables itself first, so a second press cannot start a second change.
void kvBattleGameOverLinkLayer::go(eng::Ref* sender, int scene) {
    if (PopupPress::take(sender))
        leaveFor(scene);
}

// Does no press check of its own: callers must have taken the press first, or a double press would
// ask for two scene changes.
void kvBattleGameOverLinkLayer::leaveFor(int scene) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, false);
}

void kvBattleGameOverLinkLayer::pressedPSUMMON_BGO(eng::Ref* sender) {
    go(sender, SCENE_PREMIUM_SUMMON);
}

void kvBattleGameOverLinkLayer::pressedCONS_BGO(eng::Ref* sender) {
    go(sender, SCENE_CONS);
}

void kvBattleGameOverLinkLayer::pressedORGA_BGO(eng::Ref* sender) {
    go(sender, SCENE_ORGANIZE);
}

void kvBattleGameOverLinkLayer::pressedBATTLE_BGO(eng::Ref* sender) {
    // Taken here rather than through go, because the tab has to be set between the accepted press
    // and the scene change. A refused press leaves the tab as it was.
    if (!PopupPress::take(sender))
        return;
    // The quest map opens on the tab of the stage just lost.
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(kvUserStatus::Instance()->currentSArea);
    leaveFor(SCENE_MOVE_AREA);
}
