/*
 * Fills the lead card's part of a user row: two sprites from the static card record and one text
 * from the user record and the list's order, skipping nodes the layout didn't supply.
 */
#include "social/UserCardIcons.h"

#include "data/kvStaticCardDB.h"
#include "framework/kvScreenHelpers.h"
#include "social/SortUser.h"

#include "eng/node/Sprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/SpriteFrameCache.h"

namespace UserCardIcons {

void show(eng::Sprite*& icon, eng::Sprite*& attribute, const STATIC_CARDINFO& card) {
    if (icon && isPlainImageName(card.iconImage))
        _ExchangeSprite(icon, card.iconImage, false);
    const std::string frame = GetElementSmallIconName(card.attribute);
    // The atlas has to be loaded before its frame can be used by name, so a failed load leaves the
    // attribute sprite unchanged.
    if (attribute && isPlainImageName(frame) &&
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ATLAS_CM.plist"))
        _ExchangeSprite(attribute, frame, true);
}

void showSortInfo(eng::TextLabel* info, const GAME_USER_INFO& record, int order) {
    if (!info)
        return;
    info->setString(userSortCardInfoText(record, order));
    // A label without a parent still gets its text; only the drawing order needs the parent.
    if (info->getParent())
        info->getParent()->reorderChild(info, 2);
}

} // namespace UserCardIcons
