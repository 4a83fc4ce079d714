#pragma once

#include "data/STATIC_CARDINFO.h"
#include "social/GAME_USER_INFO.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

// The lead card of a user row (friend, helper or friend request): its icon, its attribute icon
// and the card text of the list's order.
namespace UserCardIcons {

// The card's icon image and its attribute's frame from the shared atlas; a name that is not a
// plain image name leaves its sprite as it is.
void show(eng::Sprite*& icon, eng::Sprite*& attribute, const STATIC_CARDINFO& card);

// The card text of the order, drawn above the icon.
void showSortInfo(eng::TextLabel* info, const GAME_USER_INFO& record, int order);

} // namespace UserCardIcons
