/*
 * Shows one card of the card book and opens its detail view when pressed. Loading the layout
 * stores the nodes and connects the button; setData then fills the pictures and remembers the card
 * and its ownership, which pressedSelect uses later. Call setData after the layout is loaded,
 * since it skips a lock node that is not there yet.
 */
#include "cards/kvCardBookIcon.h"

#include "cards/kvCardDetailLayer.h"
#include "cards/kvCardImage.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "framework/LayoutBinding.h"
#include "framework/kvScreenHelpers.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/Sprite.h"

#include <cstring>

namespace {
// Names from downloaded data stay inside the resource folders; any other counts as missing.
void exchangeFromFile(eng::Sprite*& sprite, const std::string& file) {
    // A rejected name leaves the sprite as it was, so the picture from before stays on screen.
    if (kvCardImage::isPlainName(file))
        _ExchangeSprite(sprite, file, false);
}
} // namespace

kvCardBookIcon* kvCardBookIcon::create() {
    auto* icon = new kvCardBookIcon();
    if (!icon->init()) {
        delete icon;
        return nullptr;
    }
    icon->autorelease();
    return icon;
}

bool kvCardBookIcon::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    auto is = [name](const char* member) { return LayoutBinding::sameName(name, member); };
    if (is("SPR_CICON_IMAGE"))
        icon_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("SPR_CICON_TYPE"))
        attribute_ = dynamic_cast<eng::Sprite*>(node);
    else if (is("GRA_CARD_LOCK"))
        lock_ = node;
    else if (is("LAB_INVITE_LKI")) {
        // The label text is set here because it does not depend on the card, so setData need not
        // touch it.
        invite_ = dynamic_cast<eng::BitmapLabel*>(node);
        if (invite_)
            invite_->setString(kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_INVITE_SKK"));
    } else
        return false;
    return true;
}

eng::SEL_MenuHandler kvCardBookIcon::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Answers for this object alone; another target or name gets null, which means no handler from
    // here.
    if (target == this && name && std::strcmp(name, "CICON_SELECT") == 0)
        return eng_menu_selector(kvCardBookIcon::pressedSelect);
    return nullptr;
}

void kvCardBookIcon::setData(int cardIndex, OWNERSHIP_STATE state) {
    cardIndex_ = cardIndex;
    state_ = state;
    const STATIC_CARDINFO info = GetCardInfoByIndex(cardIndex);
    exchangeFromFile(icon_, info.iconImage);
    exchangeFromFile(attribute_, GetElementSmallIconName(info.attribute));
    // Set in both directions, so reusing the icon for another card also hides an old lock.
    if (lock_)
        lock_->setVisible(state == OWNERSHIP_NEVER);
}

void kvCardBookIcon::pressedSelect(eng::Ref*) {
    // The target has to be set first, because ShowCardDetail takes no argument to say which card
    // is meant.
    kvCardDetailLayer::setTargetCardByIndex(cardIndex_, 1, 1, state_ != OWNERSHIP_NEVER);
    ShowCardDetail();
}
