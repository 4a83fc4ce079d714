#pragma once

#include <string>

// The current player's friend request to receiverId: the account, nickname and hero level, and the
// leader card the receiver sees. True when the server took it; the sender's failures are thrown.
bool sendFriendRequest(const std::string& receiverId);
