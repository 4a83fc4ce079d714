#include "battle/kvBattleGUILayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMenuLayer.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <boost/algorithm/string/predicate.hpp>

namespace {
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::TextLabel*>(node))
        label->setString(text);
}
} // namespace

kvBattleGUILayer* kvBattleGUILayer::create() {
    auto* layer = new kvBattleGUILayer();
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
    } members[] = {{"GOLD_COUNT", &gold_},
                   {"RUNE_COUNT", &runes_},
                   {"CONTINUE_GROUP", &continueGroup_},
                   {"CONTINUE_COUNT", &continueCount_},
                   {"BTN_MENU", &menuButton_}};
    for (const auto& m : members)
        if (boost::algorithm::iequals(name, m.name)) {
            *m.member = node;
            return true;
        }
    return false;
}

eng::SEL_MenuHandler kvBattleGUILayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (name && boost::algorithm::iequals(name, "onMenu"))
        return eng_menu_selector(kvBattleGUILayer::onMenu);
    return nullptr;
}

void kvBattleGUILayer::setGoldCount(unsigned long gold) {
    setText(gold_, std::to_string(gold));
}

void kvBattleGUILayer::setRuneCount(unsigned long runes) {
    setText(runes_, std::to_string(runes));
}

void kvBattleGUILayer::setContinueCount(int count) {
    if (continueGroup_)
        continueGroup_->setVisible(count > 0);
    setText(continueCount_, std::to_string(count));
}

void kvBattleGUILayer::SetEnableMenuBtn(bool enabled) {
    menuEnabled_ = enabled;
    if (auto* item = dynamic_cast<eng::MenuItem*>(menuButton_))
        item->setEnabled(enabled);
    if (!enabled && kvPopUpMgr::instance()->isPopup() && kvPopUpMgr::instance()->getCurrentPopup())
        kvPopUpMgr::instance()->cleanupPopup();
}

void kvBattleGUILayer::onMenu(eng::Ref*) {
    if (!menuEnabled_ || kvPopUpMgr::instance()->isPopup())
        return;
    kvPopUpMgr::instance()->showPopUp(POPUP_BATTLE_MENU);
    if (auto* menu = dynamic_cast<kvBattleMenuLayer*>(kvPopUpMgr::instance()->getCurrentPopup())) {
        menu->SetAreaInfo(kvUserStatus::Instance()->currentSArea);
        if (kvBattleFSM::CanUseInstance())
            if (kvBattleLayer* battle = kvBattleFSM::sharedInstance()->getBattleLayer())
                menu->SetStageInfo(battle->getWaveIndex() + 1);
    }
}
