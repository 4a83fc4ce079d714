#pragma once

#include "HostTouch.h"

#include <string>

class HostInput;
namespace eng {
class Node;
}
class kvMailBtn;

// The friend screen's mail tab, the mail detail popup with its gifts, the invite reward popup and
// the postcard popups, played against the stand-in game server after the friends road; what the
// player sees goes to the trace.
class MailRoad {
public:
    explicit MailRoad(HostInput& input) : input_(input), finger_(input) {}
    // False when a screen did not open.
    bool play();

private:
    bool mailTab();
    void receive(int messageId);
    void cardGift();
    void eventSummon();
    void requests();
    void inviteRewards();
    void postcards();
    void tapYes();
    // A tap on the node, then 0.3 s; false when the tap could not be made.
    bool tap(eng::Node* node, const std::string& name);
    // The open mail detail's receive button.
    bool tapSub();
    HostInput& input_;
    HostTouch finger_;
};
