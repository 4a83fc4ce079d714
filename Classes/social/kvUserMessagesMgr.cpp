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
