/*
 * Shows a card's values and its active skill's state, and reports the player's yes or no to the
 * popup's delegate. The layout loader first hands over the labels by name, then asks for the
 * button handlers and signals that loading is done; fixed captions are filled in along the way.
 * After that the owner calls the setters with the card's figures. A label the layout lacks stays
 * null, and the setters skip it, so they have no effect before the layout is loaded.
 */
#include "battle/kvPopupUseSkillLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/TextUtil.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"

namespace {
constexpr int kEffectOk = 47;
// The two text colours of a card value: showValue picks the first for an unchanged value and the
// second for a changed one.
const eng::Color3B kUnchanged(255, 245, 222);
const eng::Color3B kChanged(255, 243, 110);

std::string label(const std::string& key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}
} // namespace

kvPopupUseSkillLayer* kvPopupUseSkillLayer::create() {
    auto* layer = new kvPopupUseSkillLayer();
    // Until autorelease the object belongs to this function, so a failed init deletes it directly.
    // The caller gets an autoreleased popup and must retain it or add it to a parent to keep it.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvPopupUseSkillLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    // The base class sees every name first; its answer is what counts for a name this popup does
    // not know.
    const bool base = kvCommonPopupLayer::onAssignMember(target, name, node);
    if (!name)
        return base;
    // The table is built on each call because it holds the addresses of this object's own members.
    const struct {
        const char* name;
        eng::TextLabel** member;
    } texts[] = {{"TXT_USE_TURN_PSTL", &turn_},
                 {"TXT_SKILL_STATE_PSTL", &usable_},
                 {"TXT_SKILL_STATE2_PSTL", &blocked_},
                 {"LAB_CARD_HP_PSTL", &hpCaption_},
                 {"LAB_CARD_ATTACK_PSTL", &attackCaption_},
                 {"LAB_CARD_HEAL_PSTL", &healCaption_},
                 {"LAB_CARD_SKILL_PSTL", &skillCaption_},
                 {"TXT_CARD_NAME_PSTL", &name_},
                 {"TXT_CARD_HP_PSTL", &hp_},
                 {"TXT_CARD_ATTACK_PSTL", &attack_},
                 {"TXT_CARD_HEAL_PSTL", &heal_}};
    for (const auto& t : texts)
        if (LayoutBinding::sameName(name, t.name)) {
            *t.member = dynamic_cast<eng::TextLabel*>(node);
            // The usable text is the same for every card, so it is set once here; SetUseSkillLimit
            // only shows or hides it.
            if (*t.member == usable_ && usable_)
                usable_->setString(label("LAB_SKILLSTATE_1"));
            // Stays hidden until SetUseSkillLimit gets a code other than 1.
            if (*t.member == blocked_ && blocked_)
                blocked_->setVisible(false);
            if (t.member == &hpCaption_ && hpCaption_)
                hpCaption_->setString(label("LAB_HP"));
            if (t.member == &attackCaption_ && attackCaption_)
                attackCaption_->setString(label("LAB_ATTACK"));
            if (t.member == &healCaption_ && healCaption_)
                healCaption_->setString(label("LAB_HEAL"));
            if (t.member == &skillCaption_ && skillCaption_)
                skillCaption_->setString(label("LAB_SKILL"));
            // A known name counts as taken even when the node is of another type; the member is
            // then null.
            return true;
        }
    if (LayoutBinding::sameName(name, "LAB_YES_POPUP"))
        yesCaption_ = dynamic_cast<eng::StrokeLabel*>(node);
    else if (LayoutBinding::sameName(name, "LAB_NO_POPUP"))
        noCaption_ = dynamic_cast<eng::StrokeLabel*>(node);
    else
        return base;
    return true;
}

eng::SEL_MenuHandler kvPopupUseSkillLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target != this || !name)
        return nullptr;
    if (std::string(name) == "YES_POPUP")
        return eng_menu_selector(kvPopupUseSkillLayer::pressedContinueYes);
    if (std::string(name) == "NO_POPUP")
        return eng_menu_selector(kvPopupUseSkillLayer::pressedContinueNo);
    return nullptr;
}

void kvPopupUseSkillLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    // The button captions get their text here rather than on assignment, so both must be assigned
    // by now.
    if (yesCaption_)
        yesCaption_->setString(label("LAB_USE_BTN"));
    if (noCaption_)
        noCaption_->setString(label("LAB_CANCEL_BTN"));
    kvCommonPopupLayer::onNodeLoaded(node, loader);
}

void kvPopupUseSkillLayer::pressedContinueYes(eng::Ref*) {
    // The delegate or the cleanup may drop the last reference to this popup, so a local one keeps
    // it alive until the handler returns. The delegate runs before the cleanup, while the popup is
    // still up.
    eng::RefPtr<kvPopupUseSkillLayer> keep(this);
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    runDelegate(POPUP_BTN_CONFIRM);
    kvPopUpMgr::instance()->cleanupPopup();
}

void kvPopupUseSkillLayer::pressedContinueNo(eng::Ref*) {
    // Same order and same guard as the yes button; only the code given to the delegate differs.
    eng::RefPtr<kvPopupUseSkillLayer> keep(this);
    kvSoundMgr::instance()->playSE(kEffectOk, false);
    runDelegate(POPUP_BTN_CANCEL);
    kvPopUpMgr::instance()->cleanupPopup();
}

void kvPopupUseSkillLayer::SetCardName(const std::string& name) {
    if (name_)
        name_->setString(name);
}

void kvPopupUseSkillLayer::SetSkillTurn(int turns, bool ready) {
    if (!turn_)
        return;
    // A downloadable label: its one placeholder takes the number, never a format of its own.
    turn_->setString(formatNumberText(label(ready ? "LAB_SKILL_REUSE_TURN" : "LAB_SKILL_USE_TURN"), turns));
    // Zero turns still show; a negative number gets its text too but hides the label.
    turn_->setVisible(turns >= 0);
}

// Exactly one of the two labels is visible afterwards, if both exist. Code 4, for example, hides
// the usable text and shows that of "LAB_SKILLSTATE_4".
void kvPopupUseSkillLayer::SetUseSkillLimit(int code) {
    if (usable_)
        usable_->setVisible(code == 1);
    if (blocked_) {
        blocked_->setVisible(code != 1);
        if (code != 1)
            blocked_->setString(label("LAB_SKILLSTATE_" + std::to_string(code)));
    }
}

// The parameter named label hides the text lookup function of the same name inside this method.
void kvPopupUseSkillLayer::showValue(eng::TextLabel* label, const std::string& text, bool unchanged) {
    if (!label)
        return;
    label->setString(text);
    label->setColor(unchanged ? kUnchanged : kChanged);
}

void kvPopupUseSkillLayer::SetCardHP(unsigned long value, bool unchanged) {
    showValue(hp_, std::to_string(value), unchanged);
}

void kvPopupUseSkillLayer::SetCardAttack(int value, bool unchanged) {
    showValue(attack_, std::to_string(value), unchanged);
}

void kvPopupUseSkillLayer::SetCardHeal(int value, bool unchanged) {
    showValue(heal_, std::to_string(value), unchanged);
}
