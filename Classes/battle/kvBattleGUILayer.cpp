/*
 * Shows a battle's running totals in a top bar and opens the battle menu from it. The layout
 * loader hands over the named nodes and the button's handler, onNodeLoaded fills in the one fixed
 * caption, and the totals arrive later through the setters. Node pointers stay null when the
 * layout lacks them, so the methods check or cast before use. Fly-out, flight time and bounce all
 * work on the same rune counter.
 */
#include "battle/kvBattleGUILayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMenuLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/action/ActionEase.h"
#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrameCache.h"

#include <cmath>
#include <cstring>

namespace {
// The cast gives null both for a null node and for one that is not a text label, so either is
// skipped quietly.
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::TextLabel*>(node))
        label->setString(text);
}
} // namespace

kvBattleGUILayer* kvBattleGUILayer::create() {
    auto* layer = new kvBattleGUILayer();
    // A failed init deletes the layer directly, since the autorelease pool does not own it yet. On
    // success the caller must add or retain it before the pool drains.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleGUILayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    const struct {
        const char* name;
        eng::Node** member;
    } members[] = {{"TXT_BATTLE_GETMONEY_BTI", &gold_},   {"TXT_BATTLE_GETRUNE_BTI", &runes_},
                   {"CONTINUE_GROUP", &continueGroup_},   {"TXT_CONTINUENUM_BTI", &continueCount_},
                   {"BTN_BATTLE_MENU_BTI", &menuButton_}, {"LAB_SUCCEED_BTI", &succeedLabel_}};
    for (const auto& m : members)
        if (LayoutBinding::sameName(name, m.name)) {
            *m.member = node;
            return true;
        }
    return false;
}

eng::SEL_MenuHandler kvBattleGUILayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (name && std::strcmp(name, "BATTLE_MENU_BTI") == 0)
        return eng_menu_selector(kvBattleGUILayer::pressedMenuBtn);
    return nullptr;
}

// The bar never swallows a touch: its handlers do nothing.
void kvBattleGUILayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setText(succeedLabel_, kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_CONTINUE_POR"));
    setTouchMode(eng::Layer::TouchMode::AllAtOnce);
    setTouchEnabled(true);
}

void kvBattleGUILayer::setGold(int total) {
    setText(gold_, std::to_string(total));
}

void kvBattleGUILayer::setLua(int total) {
    setText(runes_, std::to_string(total));
}

void kvBattleGUILayer::setContinueCount(int count) {
    // Zero or a negative count hides the group; the number is written even then.
    if (continueGroup_)
        continueGroup_->setVisible(count > 0);
    setText(continueCount_, std::to_string(count));
}

void kvBattleGUILayer::SetEnableMenuBtn(bool enabled) {
    if (auto* item = dynamic_cast<eng::MenuItem*>(menuButton_))
        item->setEnabled(enabled);
    // Whichever popup is current gets closed, not just the battle menu, and enabling the button
    // again reopens nothing.
    if (!enabled)
        if (kvCommonPopupLayer* open = kvPopUpMgr::instance()->getCurrentPopup())
            open->Close();
}

void kvBattleGUILayer::fillMenu(eng::Node* node) const {
    // A null node or another kind of popup ends here, so callers pass on what they got unchecked.
    auto* menu = dynamic_cast<kvBattleMenuLayer*>(node);
    if (!menu)
        return;
    menu->SetAreaInfo(kvUserStatus::Instance()->currentSArea);
    // The shared state machine is touched only when it can be used; otherwise the stage number is
    // left alone. Wave indexes start at 0, so index 2 shows as 3.
    if (kvBattleFSM::CanUseInstance())
        if (kvBattleLayer* battle = kvBattleFSM::sharedInstance()->getBattleLayer())
            menu->SetStageInfo(battle->getWaveIndex() + 1);
}

void kvBattleGUILayer::pressedMenuBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    // The click sounds even when an open popup blocks the menu.
    if (popups->isPopup())
        return;
    popups->showPopUp(POPUP_BATTLE_MENU);
    fillMenu(popups->getCurrentPopup());
}

void kvBattleGUILayer::ShowMenuPopup() {
    auto* menu = addLayerFromCCBIReader<kvCCBLayer>("POPUP_BATTLE_MENU.ccbi", this, "POPUP_BATTLE_MENU_LAYER",
                                                    true, this);
    if (!menu)
        return;
    fillMenu(menu);
    menu->runAnimation("OPEN");
}

void kvBattleGUILayer::pressedMenuBtnForDebugging(eng::Ref*) {
    addLayerFromCCBIReader<kvCCBLayer>("POPUP_BATTLE_SHOP.ccbi", this, "POPUP_BATTLE_SHOP_LAYER", true,
                                       nullptr);
}

// Time grows with distance at 0.002 seconds a unit: 300 across and 400 up make 500 units, so 1
// second. Without a rune counter the result is 0.
float kvBattleGUILayer::rewardFlightTime(const eng::Point& from) const {
    if (!runes_)
        return 0.0f;
    const eng::Point to = runes_->convertToWorldSpace(eng::Point(0, 0));
    return std::hypot(to.x - from.x, to.y - from.y) * 0.002f;
}

void kvBattleGUILayer::ShowRewardOutEffectRune(const eng::Point& from) {
    if (!runes_)
        return;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_PZ.plist");
    eng::Sprite* rune = eng::Sprite::createWithSpriteFrameName("PZ_IC_RUNE_1.png");
    if (!rune)
        return;
    rune->setAnchorPoint(eng::Point(0.5f, 0.5f));
    rune->setPosition(from);
    addChild(rune);
    const eng::Point to = runes_->convertToWorldSpace(eng::Point(0, 0));
    const float t = rewardFlightTime(from);
    // Moving and shrinking both last t: with t = 1 the rune is at scale 0.5 after half a second
    // and at 0.3 on arrival. Only then does the counter bounce, and after a 0.3 second fade the
    // sprite removes itself.
    rune->runAction(eng::Sequence::create(
        {eng::Spawn::createWithTwoActions(
             eng::EaseExponentialIn::create(eng::MoveTo::create(t, to)),
             eng::Sequence::create({eng::ScaleTo::create(t / 2, 0.5f), eng::ScaleTo::create(t / 2, 0.3f)})),
         eng::CallFunc::create([this] { ReActionDestObjUI(); }), eng::FadeOut::create(0.3f),
         eng::CallFunc::create([rune] {
             rune->removeAllChildren();
             rune->removeFromParent();
         })}));
}

void kvBattleGUILayer::ReActionDestObjUI() {
    // The scales are absolute, so overlapping bounces still settle at 1.0.
    if (runes_)
        runes_->runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f)}));
    kvSoundMgr::instance()->playSE(SE_P_SOUND, false);
}
