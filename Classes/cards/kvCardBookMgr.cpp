/*
 * Keeps the set of card indices the player has ever owned and works out the state of each numbered
 * book entry. A full login empties the set through init, and updateFromNetwork then merges the
 * server's list into it. getCardOwnershipState combines three sources: the database for the
 * numbering, the player's present cards, and this set for cards held earlier.
 */
#include "cards/kvCardBookMgr.h"

#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardData.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Accepts an optional minus and then digits only: "-12" passes, while "", "-", "+3" and "1.5"
// fail. The unsigned char parameter keeps std::isdigit defined for bytes above 127.
bool isDecimal(const std::string& text) {
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace

kvCardBookMgr* kvCardBookMgr::Instance() {
    static kvCardBookMgr instance;
    return &instance;
}

void kvCardBookMgr::init() {
    // clearAllData also drops the ready flag, so the flag must be raised after it.
    clearAllData();
    m_ready = true;
}

void kvCardBookMgr::clearAllData() {
    m_ready = false;
    m_cards.clear();
}

bool kvCardBookMgr::updateFromNetwork() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    if (!kvNetworkSender::Instance()->SendRequestOwnedCardList(user.accountId))
        return false;
    const Json::Value& data = kvNetworkMgr::Instance()->getResponseData();
    if (!data.isArray())
        throw kvException_UNREADABLE_ANSWER;
    // Read whole before adding, so that nothing of an answer that fails is kept.
    std::vector<int> listed;
    for (const Json::Value& element : data) {
        std::string text;
        if (!kvJsonText::textForm(&element, text) || !isDecimal(text))
            continue; // never card 0 for a stray element
        int index = 0;
        kvNetworkSender::JSONStringToInt(&element, &index);
        listed.push_back(index);
    }
    for (int index : listed)
        addOwnedCard(index);
    return true;
}

std::map<int, OWNERSHIP_INFO> kvCardBookMgr::getCardOwnershipState(int first, int end) const {
    const std::map<int, int> numbered = kvSqlite3Mgr::sharedInstance()->getCardIdxByOrder(first, end);
    std::set<int> ownedNow;
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    for (int handle : cards->getCardHandles())
        if (kvUserCardData* card = cards->getCard(handle))
            ownedNow.insert(card->getDataIndex());
    std::map<int, OWNERSHIP_INFO> states;
    for (const auto& [number, index] : numbered) {
        // Present ownership is tested first because a card held now may also be in the set. An
        // index in neither place is reported as never owned.
        OWNERSHIP_STATE state = ownedNow.count(index) ? OWNERSHIP_OWNED
                                : isOwnedCard(index)  ? OWNERSHIP_OWNED_BEFORE
                                                      : OWNERSHIP_NEVER;
        states[number] = OWNERSHIP_INFO{number, index, state};
    }
    return states;
}
