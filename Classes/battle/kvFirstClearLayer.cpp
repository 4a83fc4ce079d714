/*
 * Fills the popup's labels while the layout is being bound and closes it when OK is pressed.
 * Captions come from the label table and the reward amount from the configuration table, so no
 * caller has to pass any text in. Pressing OK only disables the button, plays a sound and starts
 * the closing animation; the layer does not remove itself here.
 */
#include "battle/kvFirstClearLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

void setText(eng::Node* node, const std::string& text) {
    // The cast also covers null, so a missing node or one that is not a label is skipped.
    if (auto* l = dynamic_cast<eng::TextLabel*>(node))
        l->setString(text);
}

} // namespace

kvFirstClearLayer* kvFirstClearLayer::create() {
    auto* layer = new kvFirstClearLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvFirstClearLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

eng::SEL_MenuHandler kvFirstClearLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    // This name selects the button's handler; onAssignMember receives the same name when it stores
    // the button itself.
    if (name && std::string(name) == "CLEAR_OK_SBR")
        return eng_menu_selector(kvFirstClearLayer::pressedOKButton);
    return nullptr;
}

eng::SEL_Control kvFirstClearLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

// Each recognised name also rewrites the reward text. Until the reward label is bound that call
// has no effect, and afterwards it repeats the same text, so the nodes may arrive in any order.
// Unknown names return false before reaching it.
bool kvFirstClearLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "LAB_CLEAR_REWARD_SBR")) {
        setText(node, label("LAB_FIRSTCLEAR"));
    } else if (LayoutBinding::sameName(name, "LAB_CLEAR_REWARD2_SBR")) {
        setText(node, label("LAB_BONUS_E"));
    } else if (LayoutBinding::sameName(name, "LAB_CLEAR_OK_SBR")) {
        setText(node, label("LAB_OK_BTN"));
    } else if (LayoutBinding::sameName(name, "TXT_CLEAR_REWARD_SBR")) {
        reward_ = dynamic_cast<eng::TextLabel*>(node);
    } else if (LayoutBinding::sameName(name, "CLEAR_OK_SBR")) {
        ok_ = dynamic_cast<eng::MenuItem*>(node);
    } else {
        return false;
    }
    // The reward text: the currency, the configured amount as stored, the unit, run together.
    setText(reward_, label("LAB_VOZ") + kvSqlite3Mgr::sharedInstance()->getConfigTable("FIRSTCLEAR_GETRUA") +
                         label("LAB_UNIT_GET"));
    return true;
}

void kvFirstClearLayer::pressedOKButton(eng::Ref* sender) {
    // Disabled first, so a second tap cannot start the closing animation again.
    if (auto* item = dynamic_cast<eng::MenuItem*>(sender))
        item->setEnabled(false);
    kvSoundMgr::instance()->playSE(SE_OK, false);
    runAnimation("FIRSTCLEAR_CLOSE");
}
