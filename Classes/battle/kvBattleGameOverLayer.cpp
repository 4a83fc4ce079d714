/*
 * Asks the player whether to continue or stop, and reports the answer to the popup's delegate.
 * Binding stores the nodes, onNodeLoaded fills in the captions, and onEnter adds the two amounts
 * each time the popup comes on screen. Both buttons follow the same path: sound, delegate, then
 * cleanup through the popup manager. Nothing is charged here; acting on the answer is left to the
 * delegate.
 */
#include "battle/kvBattleGameOverLayer.h"

#include "data/ConfigNumber.h"
#include "data/USER_INFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/TextUtil.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/TextLabel.h"

namespace {
constexpr int kEffectOk = 47;

void showText(eng::Node* node, const std::string& text) {
    // Nodes missing from the layout reach this as null, fail the cast and are passed over.
    if (auto* label = dynamic_cast<eng::TextLabel*>(node))
        label->setString(text);
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}
} // namespace

kvBattleGameOverLayer* kvBattleGameOverLayer::create() {
    auto* layer = new kvBattleGameOverLayer();
    // Until autorelease is called the layer belongs to this function, so a failed init has to
    // delete it here.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleGameOverLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    const struct {
        const char* name;
        eng::Node** member;
    } members[] = {{"LAB_TITLE_POR", &title_},
                   {"LAB_USERRUA_POR", &price_},
                   {"LAB_DESC1_POR", &desc1_},
                   {"LAB_DESC2_POR", &desc2_},
                   {"LAB_RECENTRUA_POR", &vozCaption_},
                   {"TXT_RECENTRUA_POR", &voz_},
                   {"LAB_CONTINUE_POR", &continueCaption_},
                   {"LAB_STOP_POR", &stopCaption_},
                   {"BTN_CONTINUE_POR", &continueButton_},
                   {"BTN_STOP_POR", &stopButton_}};
    // The first matching name wins and stores the node; an unknown name returns false and changes
    // no member.
    for (const auto& m : members)
        if (LayoutBinding::sameName(name, m.name)) {
            *m.member = node;
            return true;
        }
    return false;
}

eng::SEL_MenuHandler kvBattleGameOverLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (!name)
        return nullptr;
    if (LayoutBinding::sameName(name, "CONTINUE_POR"))
        return eng_menu_selector(kvBattleGameOverLayer::pressedContinueYes);
    if (LayoutBinding::sameName(name, "STOP_POR"))
        return eng_menu_selector(kvBattleGameOverLayer::pressedContinueNo);
    return nullptr;
}

void kvBattleGameOverLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    showText(title_, label("LAB_TITLE_CONTINUE"));
    // This is still the raw label with its placeholder; onEnter replaces it with the priced text.
    showText(price_, label("LAB_CONTENTS_CONTINUE1"));
    showText(desc1_, label("LAB_CONTENTS_CONTINUE2"));
    showText(desc2_, label("LAB_CONTENTS_CONTINUE3"));
    showText(vozCaption_, label("LAB_HAVERUA"));
    showText(continueCaption_, label("LAB_CONTINUE_POR"));
    showText(stopCaption_, label("LAB_GAMESTOP"));
    kvCommonPopupLayer::onNodeLoaded(node, loader);
}

void kvBattleGameOverLayer::onEnter() {
    kvCommonPopupLayer::onEnter();
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    // The label comes from the downloadable database: its one placeholder takes the price.
    showText(price_,
             formatNumberText(label("LAB_CONTENTS_CONTINUE1"), ConfigNumber::readInt("CONTINUE_NEED_VOZ")));
    // Read on entering rather than on loading, so the amount is the one held when the popup
    // appears.
    SetCurrentLua(kvUserStatus::Instance()->voz().get());
}

void kvBattleGameOverLayer::SetCurrentLua(int amount) {
    showText(voz_, std::to_string(amount) + label("LAB_VOZ_UNIT"));
}

void kvBattleGameOverLayer::pressedContinueYes(eng::Ref*) {
    // The delegate or the cleanup may drop the last other reference to this popup, so this one
    // keeps it alive until the handler returns.
    eng::RefPtr<kvBattleGameOverLayer> keep(this);
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    runDelegate(POPUP_BTN_CONFIRM);
    kvPopUpMgr::instance()->cleanupPopup();
}

void kvBattleGameOverLayer::pressedContinueNo(eng::Ref*) {
    eng::RefPtr<kvBattleGameOverLayer> keep(this);
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    // The delegate hears the answer before the cleanup, while the popup is still in place. Cancel
    // and confirm differ only in the code passed here.
    runDelegate(POPUP_BTN_CANCEL);
    kvPopUpMgr::instance()->cleanupPopup();
}
