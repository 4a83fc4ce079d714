/*
 * Drives one icon that holds a rune picture with its glow copy, a card picture, a type picture, a
 * level text and a select button. Loading the layout fills the node pointers through
 * onAssignMember; the setters then change those nodes and skip any that are null. SetRuneLevel
 * also stores the level, which a press of the button hands to the card detail view along with the
 * card index.
 */
#include "battle/kvRuneLayer.h"

#include "cards/kvCardDetailLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/LayoutBinding.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"

#include "eng/base/Utf8.h"
#include "eng/node/MenuItem.h"
#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"

namespace {

constexpr const char* kAtlas = "ATLAS_CM.plist";

// The same sprite node shows the new picture, so the layout's timelines keep driving it.
void reinit(eng::Sprite* sprite, const std::string& file) {
    if (sprite && isPlainImageName(file))
        sprite->initWithFile(file);
}

} // namespace

kvRuneLayer* kvRuneLayer::create() {
    auto* layer = new kvRuneLayer();
    if (!layer->init()) {
        // Not autoreleased yet, so a failed init can delete it directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvRuneLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

eng::SEL_MenuHandler kvRuneLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (name && std::string(name) == "CICON_SELECT_SBR")
        return eng_menu_selector(kvRuneLayer::pressedButton);
    return nullptr;
}

eng::SEL_Control kvRuneLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

bool kvRuneLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    return name && (LayoutBinding::bind(name, "SPR_GETRUNE1_SBR", node, rune_) ||
                    LayoutBinding::bind(name, "SPR_GETRUNE1_SBR2", node, runeGlow_) ||
                    LayoutBinding::bind(name, "IMG_CICON_IMAGE_SBR", node, cardIcon_) ||
                    LayoutBinding::bind(name, "SPR_CICON_TYPE_SBR", node, typeIcon_) ||
                    LayoutBinding::bind(name, "TXT_CICON_LEVEL_SBR", node, levelLabel_) ||
                    LayoutBinding::bind(name, "BTN_CICON_SELECT_SBR", node, select_));
}

void kvRuneLayer::SetRuneIcon(const std::string& runeFrame, const std::string& cardIcon,
                              const std::string& typeIcon) {
    // An empty frame name leaves both rune sprites unchanged.
    if (!runeFrame.empty()) {
        // An unknown frame shows the engine's not-found picture.
        if (rune_)
            rune_->setFrameFromAtlas(kAtlas, runeFrame);
        if (runeGlow_)
            runeGlow_->setFrameFromAtlas(kAtlas, runeFrame);
    }
    reinit(cardIcon_, cardIcon);
    reinit(typeIcon_, typeIcon);
}

std::string kvRuneLayer::cutToBytes(std::string text, std::size_t maxBytes) {
    // No more code points than bytes fit; then whole code points off the end.
    text = eng::Utf8::truncate(text, maxBytes);
    // Three 2-byte characters with maxBytes 4 pass the truncation at 6 bytes; one drop leaves 4,
    // with no character split.
    while (text.size() > maxBytes)
        text = eng::Utf8::dropLast(text);
    return text;
}

void kvRuneLayer::SetRuneLevel(int level, bool isMax) {
    // Stored before the label check, since pressedButton needs the level even when the layout has
    // no label.
    level_ = level;
    if (!levelLabel_)
        return;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    // At the maximum a label replaces the number in the text only; level_ still holds the number.
    const std::string text = db->getUILabelTable("LAB_LEVEL_E") +
                             (isMax ? db->getUILabelTable("LAB_MAX_LEVEL") : std::to_string(level));
    levelLabel_->setString(cutToBytes(text, kMaxLevelTextBytes));
}

void kvRuneLayer::pressedButton(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // With index 0 the press still sounds, but no card detail opens.
    if (cardIndex_ == 0)
        return;
    kvCardDetailLayer::setTargetCardByIndex(cardIndex_, level_, 1, true);
    ShowCardDetail();
}

void kvRuneLayer::setSelectEnabled(bool enabled) {
    if (select_)
        select_->setEnabled(enabled);
}
