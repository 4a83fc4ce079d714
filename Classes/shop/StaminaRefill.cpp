/*
 * Sends the refill request and, as a separate step, writes its effect into the player state from
 * the values read before it.
 */
#include "shop/StaminaRefill.h"

#include "data/CHAR_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"

namespace StaminaRefill {

Answer send(const USER_INFO& player) {
    CHAR_INFO hero;
    if (kvCharStatus* current = kvCharStatus::Instance())
        current->getCharInfo(hero);
    Answer answer;
    try {
        answer.accepted =
            kvNetworkSender::Instance()->SendRestoreStaminaUseVoz(player.accountId, hero.charId);
    } catch (kvException e) {
        answer.exception = e;
    }
    return answer;
}

void apply(const USER_INFO& before, int price) {
    kvUserStatus* user = kvUserStatus::Instance();
    // With 5 Voz a price of 5 leaves 0; a price of 6 leaves the balance as it was.
    if (before.voz - price >= 0)
        user->voz() = before.voz - price;
    user->SetStamina(before.maxStamina);
}

} // namespace StaminaRefill
