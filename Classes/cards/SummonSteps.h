#pragma once

#include <string>

namespace eng {
class Node;
class Sprite;
} // namespace eng

// What the summon menu, the two summon screens, their result screens and the friend-point popup
// share: prices, counts, the kept summon answer, the rune of a card's rank and the menu bar.
namespace SummonSteps {

std::string label(const char* key);

// A summon price from the configuration; 0 when it is missing, not a number or not positive, so
// that no count is ever divided by it.
int price(const char* key);
// How many summons the balance pays for: held / price, 0 without a price.
int summonsFor(int held, int price);
// The badge's number: "" (hidden) below one summon, "99+" from 100.
std::string badgeText(int held, int price);

// The summon answer kept by the request layer names the card at positions 1 (data index) and
// 2 (level), both numbers as text.
bool answerReadable();
int answerDataIndex();
int answerLevel();

// The rune mark of the card's rank from the common atlas, made visible.
void showRune(eng::Sprite* sprite, int dataIndex);
// Switches off every button of the running scene's menu bar (the tutorial bar while the tutorial
// runs).
void disableMenuBar();
// Every menu under the node stops taking presses.
void disableMenus(eng::Node* node);

// The account id and the stored character id ("0" when none) the summon requests carry.
std::string accountId();
std::string characterId();

} // namespace SummonSteps
