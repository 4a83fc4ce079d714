/*
 * Binds the panel's layout nodes by name and later fills them with card data. The loader calls
 * onAssignMember for each named node: value labels are kept for setText, fixed captions get their
 * text from the label table at once and are not kept, and the attribute sprite is kept for
 * setAttrIcon. The setters do nothing for a node that was not bound, so a layout may lack some of
 * them.
 */
#include "battle/kvCardSkillToolTip.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"

#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/TextureCache.h"

namespace {
std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}
} // namespace

kvCardSkillToolTip* kvCardSkillToolTip::create() {
    auto* layer = new kvCardSkillToolTip();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvCardSkillToolTip::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // The order must follow CARD_TOOLTIP_INFO, because the position found here is the index that
    // setText and text use later.
    static const char* const values[CARD_TOOLTIP_COUNT] = {
        "TXT_CARD_NAME_PCDT", "TXT_CARD_CATE_PCDT", "TXT_CARD_SKILL_PCDT",  "TXT_CARD_SKILLDESC_PCDT",
        "TXT_CARD_TURN_PCDT", "TXT_CARD_HP_PCDT",   "TXT_CARD_ATTACK_PCDT", "TXT_CARD_HEAL_PCDT"};
    for (std::size_t i = 0; i < CARD_TOOLTIP_COUNT; ++i)
        if (LayoutBinding::sameName(name, values[i])) {
            // A node of another type is stored as null, yet the name still counts as handled.
            texts_[i] = dynamic_cast<eng::TextLabel*>(node);
            return true;
        }
    static const struct {
        const char* member;
        const char* key;
    } captions[] = {{"LAB_CARD_CATE_PCDT", "LAB_CARD_CATE"}, {"LAB_CARD_TYPE_PCDT", "LAB_CARD_TYPE"},
                    {"LAB_CARD_SKILL_PCDT", "LAB_SKILL"},    {"LAB_CARD_HP_PCDT", "LAB_HP"},
                    {"LAB_CARD_ATTACK_PCDT", "LAB_ATTACK"},  {"LAB_CARD_HEAL_PCDT", "LAB_HEAL"}};
    for (const auto& c : captions)
        if (LayoutBinding::sameName(name, c.member)) {
            if (auto* caption = dynamic_cast<eng::TextLabel*>(node))
                caption->setString(label(c.key));
            return true;
        }
    if (LayoutBinding::sameName(name, "SPR_CARD_TYPE_PCDT")) {
        type_ = dynamic_cast<eng::Sprite*>(node);
        return true;
    }
    return false;
}

void kvCardSkillToolTip::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
}

eng::TextLabel* kvCardSkillToolTip::text(int index) const {
    // The negative check comes first, before the cast to an unsigned index; indexes outside 0 to 7
    // give null.
    return index >= 0 && index < CARD_TOOLTIP_COUNT ? texts_[static_cast<std::size_t>(index)] : nullptr;
}

void kvCardSkillToolTip::setText(int index, const std::string& value) {
    eng::TextLabel* target = text(index);
    if (!target)
        return;
    // Only the skill name gets the fallback text; any other empty value blanks its label.
    target->setString(index == CARD_TOOLTIP_SKILL && value.empty() ? label("LAB_NONE") : value);
}

void kvCardSkillToolTip::setAttrIcon(int attribute) {
    if (!type_)
        return;
    const std::string image = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
        "Resource_battlecard_type", attribute, "small_image");
    // With no image name, or a texture that fails to load, the icon keeps the picture it had.
    if (eng::Texture2D* texture = image.empty() ? nullptr : eng::TextureCache::getInstance()->addImage(image))
        type_->setTexture(texture);
}
