#pragma once

#include "../social/SocialEnv.h"

#include <map>
#include <string>
#include <vector>

class kvMailBtn;
class kvMailLayer;

// The fixture account with a mailbox of every kind and gift, logged in on the friend screen's
// mail tab; fixed answers by endpoint when given.
class MailEnv {
public:
    explicit MailEnv(const std::map<std::string, std::string>& answers = {});

    kvMailLayer* table() const;
    std::vector<kvMailBtn*> rows() const;
    kvMailBtn* rowOf(int messageId) const;
    // Presses a row's view button and waits for the read request.
    void view(int messageId);

    SocialEnv s;
};
