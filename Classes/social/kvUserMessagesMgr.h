#pragma once

#include "data/kvMessageInfoDelegate.h"
#include "social/MESSAGE_INFO.h"

#include <memory>
#include <string>
#include <vector>

// The mailbox; it receives the message-list answer. Records are owned one by one, so a handed-out
// pointer stays valid until that record is deleted or the next list arrives.
class kvUserMessagesMgr : public kvMessageInfoDelegate {
public:
    static kvUserMessagesMgr* Instance();

    void Init() { m_ready = true; }
    bool isReady() const { return m_ready; }
    int getMessageCount() const { return static_cast<int>(m_messages.size()); }
    // Messages whose read flag is 0.
    int getUnreadMessageCount() const;
    void SetReadUnreadMessage(int messageId);
    MESSAGE_INFO* getMessageAt(int index) const { return m_messages[static_cast<std::size_t>(index)].get(); }
    MESSAGE_INFO* getMessage(int messageId) const;
    // The first record with that id.
    bool deleteMessage(int messageId);
    // Every record of that kind from that sender.
    bool deleteMessage(int kind, const std::string& senderId);

    void onMessageInfoBegin(int count) override;
    void onMessageInfoUpdate(const MessageInfo* info) override;
    void onMessageInfoEnd() override {}

private:
    kvUserMessagesMgr() = default;

    bool m_ready = false;
    std::vector<std::unique_ptr<MESSAGE_INFO>> m_messages;
};
