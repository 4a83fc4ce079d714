#pragma once

#include <string>

struct GAME_USER_INFO;

// "Last play: N <unit>" for a "%Y-%m-%d %T" text; "0000-00-00 00:00:00" (never played) shows 5 minutes.
std::string getTimeLabelFromString(const std::string& lastPlay);
// The reuse countdown of a friend's helper card, from the seconds until it may be borrowed again.
std::string getHelperRemainTimeLabel(int remainSeconds);
// A support player's label: a friend's reuse countdown, or a stranger's last play; "" without one.
std::string getTimeLabelFromUserInfo(const GAME_USER_INFO* record);
