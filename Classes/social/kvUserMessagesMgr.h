#pragma once

#include "data/kvMessageInfoDelegate.h"

#include <vector>

// The mailbox; it receives the message-list answer.
class kvUserMessagesMgr : public kvMessageInfoDelegate {
public:
    static kvUserMessagesMgr* Instance();

    void Init() { m_ready = true; }
    bool isReady() const { return m_ready; }
    const std::vector<MessageInfo>& messages() const { return m_messages; }
    int getMessageCount() const { return static_cast<int>(m_messages.size()); }
    // Messages whose read flag is 0.
    int getUnreadMessageCount() const;

    void onMessageInfoBegin(int count) override;
    void onMessageInfoUpdate(const MessageInfo* info) override;
    void onMessageInfoEnd() override {}

private:
    kvUserMessagesMgr() = default;

    bool m_ready = false;
    std::vector<MessageInfo> m_messages;
};
