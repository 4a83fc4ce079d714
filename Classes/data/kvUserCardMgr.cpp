/*
 * Loads the player's cards and decks from the server and keeps several views of the same records.
 * The map owns the records; the dense table or the hash map holds plain pointers to them, and the
 * sorted handle list mirrors the keys, so a change to one view has to reach the others. Cards are
 * read before decks, because a deck place is filled only with a handle that is already owned.
 */
#include "data/kvUserCardMgr.h"

#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"

#include <algorithm>
#include <iterator>

namespace {

// getUserInfo() also brings stamina up to date, so asking for the account id has that side effect.
std::string accountId() {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    return user.accountId;
}

} // namespace

kvUserCardMgr* kvUserCardMgr::Instance() {
    return kvUserStatus::Instance()->GetUserCardMgr();
}

bool kvUserCardMgr::Init() {
    // A failed reload keeps the cards loaded before.
    const bool ok = update();
    m_loaded = m_loaded || ok;
    return ok;
}

bool kvUserCardMgr::update() {
    // Both answers are received and checked before either replaces anything: a failed deck
    // request must not leave new cards beside old decks.
    kvNetworkSender* sender = kvNetworkSender::Instance();
    if (!sender->SendGetCardList(accountId()))
        return false;
    // Taken as a copy, since the deck request below is answered through the same
    // getResponseData().
    const Json::Value cards = kvNetworkMgr::Instance()->getResponseData();
    if (!isCardList(cards))
        return false;
    if (!sender->SendGetCardDeckInfoMulti(accountId()))
        return false;
    const Json::Value decks = kvNetworkMgr::Instance()->getResponseData();
    if (!isDeckAnswer(decks))
        return false;
    // Order matters: readCardList() empties the decks, and readDecks() skips handles that
    // getCard() does not find.
    readCardList(cards);
    readDecks(decks);
    return true;
}

bool kvUserCardMgr::isCardList(const Json::Value& data) {
    if (!data.isArray())
        return false;
    for (const Json::Value& card : data)
        if (!card.isArray())
            return false;
    return true;
}

bool kvUserCardMgr::isDeckAnswer(const Json::Value& data) {
    if (!data.isArray())
        return false;
    // A null here is accepted and loops as an empty list, so such an answer places no cards.
    const Json::Value& pairs = kvJsonText::item(data, 1);
    if (!pairs.isNull() && !pairs.isArray())
        return false;
    for (const Json::Value& pair : pairs)
        if (!pair.isArray())
            return false;
    return true;
}

bool kvUserCardMgr::updateCardData() {
    if (!kvNetworkSender::Instance()->SendGetCardList(accountId()))
        return false;
    readCardList(kvNetworkMgr::Instance()->getResponseData());
    return true;
}

void kvUserCardMgr::readCardList(const Json::Value& data) {
    if (!isCardList(data))
        throw kvException_UNREADABLE_ANSWER;

    // Reached only after the whole list was checked, so a malformed answer leaves records and
    // decks untouched.
    clearCardData();
    for (const Json::Value& card : data) {
        // One pass over the card's values: positions beyond the answer read as null.
        const Json::Value* v[11];
        std::fill(std::begin(v), std::end(v), &Json::Value::nullSingleton());
        Json::ArrayIndex i = 0;
        for (auto it = card.begin(); it != card.end() && i < 11; ++it, ++i)
            v[i] = &*it;
        // A handle listed twice keeps its last record. The server lists handles in ascending
        // order, so each goes in at the end without a search.
        m_cards.insert_or_assign(
            m_cards.end(), kvJsonText::toInt(*v[0]),
            std::make_unique<kvUserCardData>(kvJsonText::toShort(*v[1]), kvJsonText::toShort(*v[5]),
                                             kvJsonText::toInt(*v[6]), kvJsonText::toShort(*v[7]),
                                             kvJsonText::toShort(*v[8]), kvJsonText::toShort(*v[9]),
                                             kvJsonText::toShort(*v[10]), -1, -1, -1, -1, -1, -1, -1));
    }
    // The map iterates in ascending order, which leaves this list sorted for the binary search in
    // removeCard().
    m_handles.reserve(m_cards.size());
    for (const auto& entry : m_cards)
        m_handles.push_back(entry.first);
    if (!m_cards.empty()) {
        // Held as long long so that the difference of two far apart int handles cannot overflow.
        // With 10 cards the limit is 4 * 10 + 1024 = 1064: handles 5000 to 6063 differ by 1063 and
        // get a table of 1064 places.
        const long long low = m_cards.begin()->first, high = m_cards.rbegin()->first;
        // A table at most a few times the card count; sparse handles use the map.
        if (high - low < 4 * static_cast<long long>(m_cards.size()) + 1024) {
            m_denseBase = static_cast<int>(low);
            m_dense.assign(static_cast<size_t>(high - low + 1), nullptr);
            for (const auto& [handle, record] : m_cards)
                m_dense[static_cast<size_t>(static_cast<long long>(handle) - low)] = record.get();
        } else {
            m_byHandle.reserve(m_cards.size());
            for (const auto& [handle, record] : m_cards)
                m_byHandle.emplace(handle, record.get());
        }
    }
    m_cardCount = static_cast<int>(m_cards.size());
}

bool kvUserCardMgr::updateDeckData() {
    if (!kvNetworkSender::Instance()->SendGetCardDeckInfoMulti(accountId()))
        return false;
    const Json::Value& data = kvNetworkMgr::Instance()->getResponseData();
    if (!isDeckAnswer(data))
        throw kvException_UNREADABLE_ANSWER;
    readDecks(data);
    return true;
}

void kvUserCardMgr::readDecks(const Json::Value& data) {
    const Json::Value& pairs = kvJsonText::item(data, 1);
    kvCharStatus* hero = kvCharStatus::Instance();
    // Remembered because the loop below switches the current deck for each pair it places.
    const int previousDeck = hero->getCurrentDeckIndex();
    for (const Json::Value& pair : pairs) {
        const int handle = kvJsonText::toInt(kvJsonText::item(pair, 0));
        const int slot = kvJsonText::toShort(kvJsonText::item(pair, 1));
        if (slot < 1 || slot > kvCharStatus::kDecks * kvCharStatus::kDeckSize || !getCard(handle))
            continue;
        // Slots count from 1 through all decks. With five places a deck, slot 8 gives deck (8 - 1)
        // / 5 = 1 and position 7 - 5 = 2.
        const int deck = (slot - 1) / kvCharStatus::kDeckSize;
        hero->changeDeck(deck);
        hero->SetDeckCard((slot - 1) - kvCharStatus::kDeckSize * deck, handle, -1);
    }
    // The answer counts decks from 1 and changeDeck() from 0.
    const int current = kvJsonText::toInt(kvJsonText::item(data, 0));
    hero->changeDeck(current >= 1 && current <= kvCharStatus::kDecks ? current - 1 : previousDeck);
}

void kvUserCardMgr::clearCardData() {
    kvCharStatus* hero = kvCharStatus::Instance();
    for (int deck = 0; deck < kvCharStatus::kDecks; ++deck)
        for (int position = 0; position < kvCharStatus::kDeckSize; ++position)
            hero->SetDeckCard(position, 0, deck);
    // The lookup views point into m_cards, so they are emptied along with it.
    m_cards.clear();
    m_dense.clear();
    m_denseBase = 0;
    m_byHandle.clear();
    m_handles.clear();
    m_cardCount = 0;
}

kvUserCardData* kvUserCardMgr::getCard(int handle) const {
    // An empty table means the handles were sparse, or that there are no cards, and the hash map
    // answers.
    if (!m_dense.empty()) {
        // A handle below the base gives a negative position and so nullptr, as does a removed
        // handle, whose place was nulled.
        const long long at = static_cast<long long>(handle) - m_denseBase;
        return at >= 0 && at < static_cast<long long>(m_dense.size()) ? m_dense[static_cast<size_t>(at)]
                                                                      : nullptr;
    }
    const auto it = m_byHandle.find(handle);
    return it == m_byHandle.end() ? nullptr : it->second;
}

// A linear search comparing addresses, so an equal copy of a record is not found.
int kvUserCardMgr::getCardHandle(const kvUserCardData* card) const {
    for (const auto& [handle, record] : m_cards)
        if (record.get() == card)
            return handle;
    return 0;
}

void kvUserCardMgr::removeCard(int handle) {
    // Erasing destroys the record, so pointers from getCard() to it must not be used afterwards.
    // The decks are not touched here.
    if (m_cards.erase(handle) == 0)
        return;
    --m_cardCount;
    m_byHandle.erase(handle);
    // The handle was in m_cards, so its place lies inside the table and lower_bound() below lands
    // exactly on it.
    if (!m_dense.empty())
        m_dense[static_cast<size_t>(static_cast<long long>(handle) - m_denseBase)] = nullptr;
    m_handles.erase(std::lower_bound(m_handles.begin(), m_handles.end(), handle));
}
