#include "data/kvUserCardMgr.h"

#include "data/kvCharStatus.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"

#include <json/value.h>

kvUserCardMgr* kvUserCardMgr::Instance() {
    static kvUserCardMgr instance;
    return &instance;
}

bool kvUserCardMgr::updateDeckData() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    if (!kvNetworkSender::Instance()->SendGetCardDeckInfoMulti(user.accountId))
        return false;
    const Json::Value& data = kvNetworkMgr::Instance()->getResponseData();
    if (!data.isArray())
        return true;
    kvCharStatus* hero = kvCharStatus::Instance();
    const int previousDeck = hero->getCurrentDeckIndex();
    const Json::Value& pairs = data.size() > 1 ? data[1] : Json::Value::nullSingleton();
    if (pairs.isArray()) {
        for (const Json::Value& pair : pairs) {
            if (!pair.isArray() || pair.size() < 2)
                continue;
            int handle = 0;
            int slot = 0;
            kvJsonText::JSONStringToInt(&pair[0], &handle);
            kvJsonText::JSONStringToInt(&pair[1], &slot);
            if (slot < 1 || slot > 30)
                continue;
            hero->changeDeck((slot - 1) / 5);
            hero->SetDeckCard((slot - 1) % 5, handle, -1);
        }
    }
    int deck = 0;
    if (data.size() > 0)
        kvJsonText::JSONStringToInt(&data[0], &deck);
    // A current deck the record cannot hold leaves the one in use before the answer.
    hero->changeDeck(deck >= 1 && deck <= 6 ? deck - 1 : previousDeck);
    return true;
}
