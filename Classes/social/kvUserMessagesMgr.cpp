#include "social/kvUserMessagesMgr.h"

kvUserMessagesMgr* kvUserMessagesMgr::Instance() {
    static kvUserMessagesMgr instance;
    return &instance;
}

void kvUserMessagesMgr::onMessageInfoBegin(int) {
    m_messages.clear();
}

void kvUserMessagesMgr::onMessageInfoUpdate(const MessageInfo* info) {
    if (info)
        m_messages.push_back(*info);
}

int kvUserMessagesMgr::getUnreadMessageCount() const {
    int unread = 0;
    for (const MessageInfo& m : m_messages)
        unread += m.value1 == 0 ? 1 : 0;
    return unread;
}
