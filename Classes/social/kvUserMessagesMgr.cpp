/*
 * Stores the player's messages and answers questions about them by scanning the list. Each new
 * answer replaces the old list: onMessageInfoBegin clears it, then onMessageInfoUpdate adds the
 * records. Reading and deleting change only this local list.
 */
#include "social/kvUserMessagesMgr.h"

#include <algorithm>

kvUserMessagesMgr* kvUserMessagesMgr::Instance() {
    static kvUserMessagesMgr instance;
    return &instance;
}

void kvUserMessagesMgr::onMessageInfoBegin(int) {
    m_messages.clear();
}

void kvUserMessagesMgr::onMessageInfoUpdate(const MessageInfo* info) {
    // Messages of kind 2 never enter the list, so they don't show in the total or the unread
    // count.
    if (!info || info->kind == 2)
        return;
    m_messages.push_back(std::make_unique<MESSAGE_INFO>(makeMessageRecord(*info)));
}

int kvUserMessagesMgr::getUnreadMessageCount() const {
    return static_cast<int>(
        std::count_if(m_messages.begin(), m_messages.end(), [](const auto& m) { return m->readFlag == 0; }));
}

MESSAGE_INFO* kvUserMessagesMgr::getMessage(int messageId) const {
    for (const auto& m : m_messages)
        if (m->messageId == messageId)
            return m.get();
    return nullptr;
}

// An unknown id changes nothing. The unread count is taken from the flags at each call, so no
// counter needs adjusting.
void kvUserMessagesMgr::SetReadUnreadMessage(int messageId) {
    if (MESSAGE_INFO* m = getMessage(messageId))
        m->readFlag = 1;
}

bool kvUserMessagesMgr::deleteMessage(int messageId) {
    auto it = std::find_if(m_messages.begin(), m_messages.end(),
                           [&](const auto& m) { return m->messageId == messageId; });
    if (it == m_messages.end())
        return false;
    m_messages.erase(it);
    return true;
}

bool kvUserMessagesMgr::deleteMessage(int kind, const std::string& senderId) {
    const auto before = m_messages.size();
    std::erase_if(m_messages, [&](const auto& m) { return m->kind == kind && m->senderId == senderId; });
    // The size tells whether at least one record went.
    return m_messages.size() != before;
}
