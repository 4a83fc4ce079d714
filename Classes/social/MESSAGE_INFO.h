#pragma once

#include <string>

// A mail the mailbox keeps; the mailbox owns it until it deletes it.
struct MESSAGE_INFO {
    int messageId = 0;
    int kind = 0;
    std::string senderName;
    std::string senderId;
    std::string message;
    std::string date;
    int readFlag = 0;
    int extra = 0;
    int giftKind = 0;
    int giftValue = 0;
    int giftLevel = 1;
    int giftRow = 0;
    int senderLevel = 1;
    int leaderCardIndex = 1;
    int leaderCardLevel = 1;
    int leaderSkillLevel = 1;
    int leaderHp = 80;
    int leaderAttack = 70;
    int leaderHeal = 50;
};

struct MessageInfo;

// The kept record of one delivered mail, its gift text read by its gift kind.
MESSAGE_INFO makeMessageRecord(const MessageInfo& info);
