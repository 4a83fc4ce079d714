#pragma once

#include <array>
#include <string>

// One mail of the mailbox.
struct MessageInfo {
    int messageId = 0;
    int kind = 0;
    std::array<std::string, 4> texts; // entries 1, 2, 3 and 5
    short value1 = 0;                 // entry 4
    short value2 = 0;                 // entry 9
    short giftKind = 0;
    std::string giftText;
    std::array<int, 7> values{}; // entries 10 to 16
};

// Receives the mail list as it is read.
class kvMessageInfoDelegate {
public:
    virtual ~kvMessageInfoDelegate() = default;
    virtual void onMessageInfoBegin(int count) = 0;
    virtual void onMessageInfoUpdate(const MessageInfo* info) = 0;
    virtual void onMessageInfoEnd() = 0;
};
